#include "platform/ado/sqlite/sentencia.h"

#include "platform/ado/sql/consulta.h"
#include "platform/ado/sqlite/mensajes.h"

#include <QSet>

#include <algorithm>

namespace ado::sqlite {

namespace {

// Words that never stand for a value: an expression operand is none of them.
const QSet<QString>& PalabrasReservadas() {
    static const QSet<QString> k = {
        QStringLiteral("SELECT"), QStringLiteral("FROM"), QStringLiteral("WHERE"),
        QStringLiteral("AND"), QStringLiteral("OR"), QStringLiteral("NOT"), QStringLiteral("IN"),
        QStringLiteral("IS"), QStringLiteral("LIKE"), QStringLiteral("BETWEEN"),
        QStringLiteral("CASE"), QStringLiteral("WHEN"), QStringLiteral("THEN"),
        QStringLiteral("ELSE"), QStringLiteral("END"), QStringLiteral("AS"), QStringLiteral("ON"),
        QStringLiteral("JOIN"), QStringLiteral("INNER"), QStringLiteral("LEFT"),
        QStringLiteral("RIGHT"), QStringLiteral("OUTER"), QStringLiteral("FULL"),
        QStringLiteral("CROSS"), QStringLiteral("GROUP"), QStringLiteral("ORDER"),
        QStringLiteral("BY"), QStringLiteral("HAVING"), QStringLiteral("UNION"),
        QStringLiteral("ALL"), QStringLiteral("DISTINCT"), QStringLiteral("TOP"),
        QStringLiteral("EXISTS"), QStringLiteral("VALUES"), QStringLiteral("SET"),
        QStringLiteral("INTO"), QStringLiteral("INSERT"), QStringLiteral("UPDATE"),
        QStringLiteral("DELETE"), QStringLiteral("ESCAPE"), QStringLiteral("COLLATE"),
        QStringLiteral("ASC"), QStringLiteral("DESC"), QStringLiteral("WITH"),
        QStringLiteral("OVER"), QStringLiteral("EXCEPT"), QStringLiteral("INTERSECT"),
        QStringLiteral("CREATE"), QStringLiteral("VIEW"), QStringLiteral("TABLE"),
        QStringLiteral("DROP"), QStringLiteral("ALTER"), QStringLiteral("IF"),
        QStringLiteral("DEFAULT"), QStringLiteral("CONSTRAINT"), QStringLiteral("PRIMARY"),
        QStringLiteral("KEY"), QStringLiteral("UNIQUE"), QStringLiteral("CHECK"),
        QStringLiteral("REFERENCES"), QStringLiteral("PERCENT")};
    return k;
}

// Functions whose result is text whatever their arguments.
const QSet<QString>& FuncionesTexto() {
    static const QSet<QString> k = {
        QStringLiteral("LTRIM"), QStringLiteral("RTRIM"), QStringLiteral("TRIM"),
        QStringLiteral("UPPER"), QStringLiteral("LOWER"), QStringLiteral("SUBSTRING"),
        QStringLiteral("LEFT"), QStringLiteral("RIGHT"), QStringLiteral("REPLACE"),
        QStringLiteral("REPLICATE"), QStringLiteral("SPACE"), QStringLiteral("STR"),
        QStringLiteral("CHAR"), QStringLiteral("NCHAR"), QStringLiteral("STUFF"),
        QStringLiteral("REVERSE"), QStringLiteral("QUOTENAME"), QStringLiteral("CONCAT")};
    return k;
}

// Table hints SQLite has no use for.
const QSet<QString>& Sugerencias() {
    static const QSet<QString> k = {
        QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("ROWLOCK"),
        QStringLiteral("PAGLOCK"), QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"),
        QStringLiteral("UPDLOCK"), QStringLiteral("XLOCK"), QStringLiteral("HOLDLOCK"),
        QStringLiteral("READPAST"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"), QStringLiteral("NOWAIT")};
    return k;
}

QString TipoBase(const QString& tipo) {
    const qsizetype p = tipo.indexOf(u'(');
    return p < 0 ? tipo : tipo.left(p);
}

bool EsTipoTexto(const QString& tipo) {
    static const QSet<QString> k = {
        QStringLiteral("char"), QStringLiteral("varchar"), QStringLiteral("nchar"),
        QStringLiteral("nvarchar"), QStringLiteral("text"), QStringLiteral("ntext"),
        QStringLiteral("sysname")};
    return k.contains(TipoBase(tipo));
}

bool EsTipoFecha(const QString& tipo) {
    static const QSet<QString> k = {
        QStringLiteral("datetime"), QStringLiteral("smalldatetime"), QStringLiteral("datetime2"),
        QStringLiteral("date")};
    return k.contains(TipoBase(tipo));
}

// ADO type number of a CONVERT target; 0 when none fits.
int TipoAdo(const QString& tipo) {
    static const QHash<QString, int> k = {
        {QStringLiteral("decimal"), 131}, {QStringLiteral("numeric"), 131},
        {QStringLiteral("money"), 6},     {QStringLiteral("smallmoney"), 6},
        {QStringLiteral("nvarchar"), 202}, {QStringLiteral("nchar"), 130},
        {QStringLiteral("varchar"), 200}, {QStringLiteral("char"), 129},
        {QStringLiteral("text"), 201},    {QStringLiteral("ntext"), 203},
        {QStringLiteral("int"), 3},       {QStringLiteral("bigint"), 20},
        {QStringLiteral("smallint"), 2},  {QStringLiteral("tinyint"), 17},
        {QStringLiteral("bit"), 11},      {QStringLiteral("float"), 5},
        {QStringLiteral("real"), 4},      {QStringLiteral("datetime"), 135},
        {QStringLiteral("smalldatetime"), 135}, {QStringLiteral("datetime2"), 135}};
    return k.value(TipoBase(tipo), 0);
}

QString SalidaInicial(const Token& t) {
    switch (t.tipo) {
    case TipoToken::Comentario:
        return QStringLiteral(" ");
    case TipoToken::Identificador:
        // SQLite reads [..] up to the first "]"; a doubled one needs quoting.
        if (t.texto.startsWith(u'[') && t.texto.contains(QLatin1String("]]")))
            return IdentificadorCitado(t.Nombre());
        return t.texto;
    default:
        return t.texto;
    }
}

}  // namespace

Sentenciador::Sentenciador(const Tokens& tokens, const ContextoAdaptacion& contexto)
    : contexto_(contexto), originales_(tokens) {
    p_.reserve(tokens.size());
    QVector<int> abiertos;
    for (const Token& t : tokens) {
        Pieza x;
        x.t = t;
        x.salida = SalidaInicial(t);
        x.prof = int(abiertos.size());
        x.dentro = abiertos.isEmpty() ? -1 : abiertos.last();
        const int i = int(p_.size());
        if (t.tipo == TipoToken::Abre) {
            abiertos.append(i);
        } else if (t.tipo == TipoToken::Cierra && !abiertos.isEmpty()) {
            const int a = abiertos.takeLast();
            p_[a].pareja = i;
            x.pareja = a;
            x.prof = int(abiertos.size());
            x.dentro = p_[a].dentro;
        }
        p_.append(x);
    }
}

int Sentenciador::Sig(int i) const {
    for (int j = i + 1; j < p_.size(); ++j)
        if (!p_[j].quitado && p_[j].t.Significativo())
            return j;
    return -1;
}

int Sentenciador::Ant(int i) const {
    for (int j = i - 1; j >= 0; --j)
        if (!p_[j].quitado && p_[j].t.Significativo())
            return j;
    return -1;
}

bool Sentenciador::Es(int i, const char* palabra) const {
    return i >= 0 && p_[i].t.Es(palabra);
}

QString Sentenciador::NombreTras(int i, int* fin) const {
    QStringList partes;
    int k = Sig(i);
    int ultimo = -1;
    while (k >= 0 && p_[k].t.EsNombre()) {
        partes.append(IdentificadorCitado(p_[k].t.Nombre()));
        ultimo = k;
        const int punto = Sig(k);
        if (!EsTipo(punto, TipoToken::Punto))
            break;
        k = Sig(punto);
    }
    if (fin)
        *fin = ultimo;
    return partes.join(u'.');
}

void Sentenciador::Reescribir(int i, const QString& texto) {
    if (i >= 0)
        p_[i].salida = texto;
}

QString Sentenciador::Texto() const {
    QString s;
    for (const Pieza& x : p_) {
        if (x.quitado)
            continue;
        s += x.prefijo;
        s += x.salida;
        s += x.sufijo;
    }
    return s.trimmed();
}

QString Sentenciador::Tramo(int desde, int hasta, bool conTop) const {
    QString s;
    for (int k = qMax(desde, 0); k < hasta && k < p_.size(); ++k) {
        const Pieza& x = p_[k];
        if (x.quitado && !(conTop && x.delTop))
            continue;
        s += x.prefijo;
        s += x.salida;
        s += x.sufijo;
    }
    return s;
}

bool Sentenciador::Adaptar(QMap<QString, int>& tiposPorAlias) {
    if (!Prohibidos())
        return false;
    QuitarDbo();
    QuitarSugerencias();
    Funciones();
    if (!Top())
        return false;
    Desplazamientos();
    RamasEntreParentesis();
    Tipos(tiposPorAlias);
    Concatenar();
    Cotejar();
    Borrar();
    Identidad();
    EscribirCortes();
    for (const auto& [i, texto] : limites_)
        p_[i].sufijo += texto;
    return true;
}

bool Sentenciador::Prohibidos() {
    for (const Pieza& x : p_) {
        if (x.t.tipo == TipoToken::Parametro && x.t.texto.startsWith(u'#')) {
            error_ = mensajes::TablasTemporales();
            return false;
        }
        // A name still marked "@Admin_" would be read as a parameter here.
        if (x.t.tipo == TipoToken::Palabra && x.t.texto.startsWith(u'@') && !x.t.texto.startsWith(u"@@")) {
            error_ = mensajes::Variables();
            return false;
        }
        if (x.t.Es("EXEC") || x.t.Es("EXECUTE")) {
            error_ = mensajes::Procedimientos();
            return false;
        }
    }
    return true;
}

// Removes a token group and the blanks it leaves double, keeping the words
// around it apart.
void Sentenciador::Quitar(int desde, int hasta) {
    for (int k = desde; k <= hasta; ++k)
        p_[k].quitado = true;
    int antes = desde - 1;
    while (antes >= 0 && p_[antes].quitado)
        --antes;
    const bool espacioAntes = antes < 0 || !p_[antes].t.Significativo();
    if (espacioAntes) {
        for (int k = hasta + 1; k < p_.size() && (p_[k].quitado || p_[k].t.tipo == TipoToken::Espacio); ++k)
            p_[k].quitado = true;
        return;
    }
    int despues = hasta + 1;
    while (despues < p_.size() && p_[despues].quitado)
        ++despues;
    if (despues < p_.size() && p_[despues].t.Significativo()) {
        Pieza& x = p_[desde];
        x.quitado = false;
        x.t.tipo = TipoToken::Espacio;
        x.salida = QStringLiteral(" ");
        x.sufijo.clear();
    }
}

void Sentenciador::QuitarDbo() {
    for (int i = Primera(); i >= 0; i = Sig(i)) {
        if (!p_[i].t.EsNombre() || p_[i].t.Nombre().compare(QLatin1String("dbo"), Qt::CaseInsensitive) != 0)
            continue;
        const int punto = Sig(i);
        if (!EsTipo(punto, TipoToken::Punto))
            continue;
        const int nombre = Sig(punto);
        if (nombre < 0 || !p_[nombre].t.EsNombre())
            continue;
        for (int k = i; k <= punto; ++k)
            p_[k].quitado = true;
        i = punto;
    }
}

void Sentenciador::QuitarSugerencias() {
    for (int i = Primera(); i >= 0; i = Sig(i)) {
        if (!Es(i, "WITH"))
            continue;
        const int abre = Sig(i);
        if (!EsTipo(abre, TipoToken::Abre) || p_[abre].pareja < 0)
            continue;
        const int cierra = p_[abre].pareja;
        bool soloSugerencias = Sig(abre) != cierra;
        for (int k = Sig(abre); k >= 0 && k < cierra && soloSugerencias; k = Sig(k)) {
            soloSugerencias = p_[k].t.tipo == TipoToken::Coma ||
                              Sugerencias().contains(p_[k].t.Clave());
        }
        if (!soloSugerencias)
            continue;
        Quitar(i, cierra);
        i = cierra;
    }
}

void Sentenciador::Funciones() {
    for (int i = Primera(); i >= 0; i = Sig(i)) {
        const QString w = p_[i].t.Clave();
        if (w.isEmpty())
            continue;
        const int sig = Sig(i);
        const bool llamada = EsTipo(sig, TipoToken::Abre);
        const bool calificado = EsTipo(Ant(i), TipoToken::Punto);
        if (w == QLatin1String("ISNULL") && llamada) {
            // ISNULL is a postfix operator in SQLite, never a function.
            p_[i].salida = QStringLiteral("ifnull");
        } else if (w == QLatin1String("GETDATE") && llamada) {
            p_[i].salida = QStringLiteral("getdate");
            getdate_.append(i);
        } else if (w == QLatin1String("SYSTEM_USER") && !llamada && !calificado) {
            p_[i].salida = QStringLiteral("system_user()");
        } else if (w == QLatin1String("@@IDENTITY")) {
            p_[i].salida = QStringLiteral("last_insert_rowid()");
            identidad_.append(i);
        } else if (w == QLatin1String("@@ROWCOUNT")) {
            p_[i].salida = QStringLiteral("changes()");
        } else if (w == QLatin1String("SCOPE_IDENTITY") && llamada) {
            p_[i].salida = QStringLiteral("last_insert_rowid");
            identidad_.append(i);
        } else if (w == QLatin1String("CONVERT") && llamada && p_[sig].pareja >= 0) {
            // CONVERT(type, x[, style]) -> sqlsrv_convert('type', x[, style])
            const int cierra = p_[sig].pareja;
            int coma = -1;
            for (int k = Sig(sig); k >= 0 && k < cierra; k = Sig(k)) {
                if (p_[k].t.tipo == TipoToken::Coma && p_[k].prof == p_[sig].prof + 1) {
                    coma = k;
                    break;
                }
            }
            if (coma < 0 || Sig(sig) == coma)
                continue;
            QString tipo;
            for (int k = sig + 1; k < coma; ++k) {
                if (p_[k].t.Significativo())
                    tipo += p_[k].t.tipo == TipoToken::Identificador ? p_[k].t.Nombre() : p_[k].t.texto;
                p_[k].quitado = true;
            }
            tipo = tipo.toLower();
            tipo.remove(u' ');
            // Without a style only a date takes the date style: a text
            // column's value, whatever it looks like, stays as stored. A
            // numeric column's value that its type does not hold (a text
            // the file let another program write) stays as stored too.
            const std::optional<ClaseColumna> clase = ClaseDeArgumento(coma, cierra);
            p_[i].salida = EsTipoTexto(tipo) && clase == ClaseColumna::Texto ? QStringLiteral("sqlsrv_texto")
                           : clase == ClaseColumna::Numero                   ? QStringLiteral("sqlsrv_numero")
                                                                             : QStringLiteral("sqlsrv_convert");
            p_[sig].salida = u'(' + Literal(tipo);
            tipoConvert_.insert(i, tipo);
        }
    }
}

bool Sentenciador::EsOperadorDeConjunto(int i) const {
    return Es(i, "UNION") || Es(i, "EXCEPT") || Es(i, "INTERSECT");
}

int Sentenciador::FinDeNivel(int abre) const {
    return abre >= 0 && p_[abre].pareja >= 0 ? p_[abre].pareja : int(p_.size());
}

// The level inside `abre` (-1: the statement's own) joins queries by a set operator.
bool Sentenciador::NivelCompuesto(int abre) const {
    const int fin = FinDeNivel(abre);
    for (int k = Sig(abre); k >= 0 && k < fin; k = Sig(k))
        if (p_[k].dentro == abre && EsOperadorDeConjunto(k))
            return true;
    return false;
}

// ORDER BY or LIMIT: where a compound's own order and cut begin.
bool Sentenciador::CortaNivel(int i) const {
    return (Es(i, "ORDER") && Es(Sig(i), "BY")) || Es(i, "LIMIT");
}

// The last token of the query that `select` begins: up to the end of its
// level or the next set operator there; in a compound, up to the
// compound's own ORDER BY or LIMIT too.
int Sentenciador::FinDeRama(int select, bool compuesto) const {
    const int dentro = p_[select].dentro;
    const int fin = FinDeNivel(dentro);
    int ultimo = select;
    for (int k = Sig(select); k >= 0 && k < fin; k = Sig(k)) {
        if (p_[k].dentro == dentro && (EsOperadorDeConjunto(k) || (compuesto && CortaNivel(k))))
            break;
        ultimo = k;
    }
    return ultimo;
}

// SQL Server's "ORDER BY ... OFFSET n ROW[S]": an OFFSET where a clause
// begins after the level's ORDER BY (not after a LIMIT), with its ROW or
// ROWS further on.
bool Sentenciador::EsDesplazamiento(int i) const {
    if (!Es(i, "OFFSET"))
        return false;
    const int dentro = p_[i].dentro;
    const int antes = Ant(i);
    if (antes < 0 || EsTipo(antes, TipoToken::Coma) || EsTipo(antes, TipoToken::Simbolo) ||
        EsTipo(antes, TipoToken::Abre) || Es(antes, "BY") || Es(antes, "COLLATE") || Es(antes, "AND") ||
        Es(antes, "OR") || Es(antes, "NOT"))
        return false;
    bool tras = false;
    for (int k = Ant(i); k >= 0 && k > dentro; k = Ant(k)) {
        if (p_[k].dentro != dentro)
            continue;
        if (Es(k, "LIMIT") || EsOperadorDeConjunto(k))
            return false;
        if (Es(k, "ORDER") && Es(Sig(k), "BY")) {
            tras = true;
            break;
        }
    }
    if (!tras)
        return false;
    const int fin = FinDeNivel(dentro);
    for (int k = Sig(i); k >= 0 && k < fin; k = Sig(k))
        if (p_[k].dentro == dentro && (Es(k, "ROW") || Es(k, "ROWS")))
            return true;
    return false;
}

// The query inside `abre` stands for a value (IN, EXISTS, a comparison, a
// select-list item), where it may name the outer query's columns; a derived
// table, a common table expression or the statement's own query does not.
bool Sentenciador::EnExpresion(int abre) const {
    if (abre < 0)
        return false;
    const int antes = Ant(abre);
    if (antes < 0 || Es(antes, "FROM") || Es(antes, "JOIN") || Es(antes, "AS"))
        return false;
    if (EsTipo(antes, TipoToken::Coma)) {
        // FROM a, (SELECT ...) b
        for (int k = Ant(antes); k >= 0; k = Ant(k)) {
            if (p_[k].dentro != p_[abre].dentro)
                continue;
            if (Es(k, "FROM"))
                return false;
            if (Es(k, "SELECT") || Es(k, "WHERE") || Es(k, "ON") || Es(k, "BY") || Es(k, "HAVING") ||
                Es(k, "SET") || Es(k, "VALUES") || Es(k, "USING"))
                return true;
        }
        return true;
    }
    // A branch of a compound, or a query in parentheses of its own: as the
    // level it stands in.
    if (EsOperadorDeConjunto(antes) || Es(antes, "ALL") || Es(antes, "DISTINCT") ||
        EsTipo(antes, TipoToken::Abre) || EsTipo(antes, TipoToken::Cierra))
        return EnExpresion(p_[abre].dentro);
    return true;
}

bool Sentenciador::Top() {
    // DELETE TOP (n) FROM t: SQLite cuts no write.
    const int verbo = Primera();
    if ((Es(verbo, "DELETE") || Es(verbo, "UPDATE") || Es(verbo, "INSERT")) && Es(Sig(verbo), "TOP")) {
        error_ = mensajes::TopEnEscritura();
        return false;
    }
    for (int i = Primera(); i >= 0; i = Sig(i)) {
        if (!Es(i, "SELECT"))
            continue;
        int top = Sig(i);
        const bool distinct = Es(top, "DISTINCT");
        if (Es(top, "ALL") || distinct)
            top = Sig(top);
        if (!Es(top, "TOP"))
            continue;
        const int valor = Sig(top);
        int fin = valor;
        if (EsTipo(valor, TipoToken::Abre) && p_[valor].pareja >= 0)
            fin = p_[valor].pareja;
        else if (!EsTipo(valor, TipoToken::Numero))
            continue;   // not a TOP clause SQLite could take: let it report
        Corte c;
        c.select = i;
        c.cuentaDesde = valor;
        c.cuentaHasta = fin;
        bool porcentaje = false;
        if (Es(Sig(fin), "PERCENT")) {
            porcentaje = true;
            fin = Sig(fin);
        }
        if (Es(Sig(fin), "WITH") && Es(Sig(Sig(fin)), "TIES")) {
            c.empates = true;
            fin = Sig(Sig(fin));
        }
        if (porcentaje) {
            QString cifra = Tramo(valor, c.cuentaHasta + 1);
            cifra.remove(u'(').remove(u')');
            if (cifra.trimmed().toDouble() != 100.0) {
                error_ = mensajes::Porcentaje();
                return false;
            }
            // Every row, ties or not.
            Quitar(top, fin);
            continue;
        }
        c.lista = fin + 1;
        for (int k = c.cuentaDesde; k <= c.cuentaHasta; ++k)
            if (!p_[k].quitado)
                p_[k].delTop = true;
        Quitar(top, fin);
        const bool compuesto = NivelCompuesto(p_[i].dentro);
        c.rama = compuesto;
        c.ultimo = FinDeRama(i, compuesto);
        for (int k = Sig(i); k >= 0 && k <= c.ultimo; k = Sig(k)) {
            if (p_[k].dentro == p_[i].dentro && EsDesplazamiento(k)) {
                error_ = mensajes::TopConOffset();
                return false;
            }
        }
        if (c.empates && !LeerEmpates(c, distinct, compuesto))
            return false;
        cortes_.append(c);
    }
    return true;
}

// Rows tied with the last one kept come too: the query keeps its ORDER BY
// and is cut after as many rows as rank at most n (the first m rows in that
// order are exactly those).
bool Sentenciador::LeerEmpates(Corte& c, bool distinct, bool compuesto) {
    if (distinct) {
        // The rank would count rows DISTINCT then merges.
        error_ = mensajes::EmpatesConDistinct();
        return false;
    }
    const int dentro = p_[c.select].dentro;
    if (!compuesto) {
        for (int k = Sig(c.select); k >= 0 && k <= c.ultimo; k = Sig(k))
            if (p_[k].dentro == dentro && Es(k, "ORDER") && Es(Sig(k), "BY")) {
                c.orden = k;
                break;
            }
    }
    if (c.orden < 0) {
        // A branch's ORDER BY is the compound's.
        error_ = mensajes::EmpatesSinOrden();
        return false;
    }
    if (EnExpresion(dentro)) {
        // The count is a LIMIT, where no outer column can be named.
        error_ = mensajes::EmpatesEnExpresion();
        return false;
    }
    // The select list as the shared reading finds it, on the tokens as they came.
    const Consulta q(Unir(originales_.mid(c.select, c.ultimo + 1 - c.select)));
    QVector<QString> alias;
    QVector<bool> asterisco;
    for (const ItemSelect& item : q.items) {
        c.items.append({c.select + int(item.desde), c.select + int(item.finExpresion)});
        const Token* a = item.alias >= 0 ? &q.Tokens()[item.alias] : nullptr;
        alias.append(!a ? QString() : a->tipo == TipoToken::Texto ? a->Contenido() : a->Nombre());
        QString ultimo;
        for (qsizetype k = item.desde; k < item.finExpresion; ++k)
            if (q.Tokens()[k].Significativo())
                ultimo = q.Tokens()[k].texto;
        asterisco.append(ultimo == QLatin1String("*"));
    }
    int desde = Sig(Sig(c.orden));
    for (int k = desde;; k = Sig(k)) {
        const bool fin = k < 0 || k > c.ultimo;
        if (!fin && !(EsTipo(k, TipoToken::Coma) && p_[k].dentro == dentro))
            continue;
        Corte::Termino t;
        t.desde = desde;
        t.hasta = fin ? c.ultimo + 1 : k;
        t.finExpresion = t.hasta;
        int unico = -1, significativos = 0;
        for (int j = desde; j >= 0 && j < t.hasta; j = Sig(j)) {
            if (p_[j].dentro == dentro &&
                (Es(j, "COLLATE") || Es(j, "ASC") || Es(j, "DESC") || Es(j, "NULLS"))) {
                t.finExpresion = j;
                break;
            }
            unico = j;
            ++significativos;
        }
        if (significativos == 1 && EsTipo(unico, TipoToken::Numero)) {
            // A position: inside OVER a number is only a constant.
            bool ok = false;
            const int n = p_[unico].t.texto.toInt(&ok);
            if (ok && n >= 1 && n <= c.items.size()) {
                if (asterisco[n - 1]) {
                    error_ = mensajes::EmpatesPorPosicion();
                    return false;
                }
                t.item = n - 1;
            }
        } else if (significativos == 1 && p_[unico].t.EsNombre()) {
            for (int j = 0; j < alias.size() && t.item < 0; ++j)
                if (!alias[j].isEmpty() && alias[j].compare(p_[unico].t.Nombre(), Qt::CaseInsensitive) == 0)
                    t.item = j;
        }
        // A window function orders by rows the rank does not see: no rank of it.
        const int desdeExpr = t.item >= 0 ? c.items[t.item].first : t.desde;
        const int hastaExpr = t.item >= 0 ? c.items[t.item].second : t.finExpresion;
        for (int j = desdeExpr; j >= 0 && j < hastaExpr; j = Sig(j)) {
            if (Es(j, "OVER")) {
                error_ = mensajes::EmpatesPorVentana();
                return false;
            }
        }
        c.terminos.append(t);
        if (fin)
            break;
        desde = Sig(k);
    }
    return true;
}

// OFFSET n ROW[S] [FETCH FIRST | NEXT m ROW[S] ONLY] -> LIMIT n, m
// (LIMIT -1 OFFSET n without FETCH). A form it cannot read is left to the
// engine to report.
void Sentenciador::Desplazamientos() {
    for (int i = Primera(); i >= 0; i = Sig(i)) {
        if (!EsDesplazamiento(i))
            continue;
        const int dentro = p_[i].dentro;
        // The next ROW or ROWS of the level, after `k`.
        const auto filasTras = [&](int k) {
            k = Sig(k);
            while (k >= 0 && !(p_[k].dentro == dentro && (Es(k, "ROW") || Es(k, "ROWS"))))
                k = Sig(k);
            return k;
        };
        const int filas = filasTras(i);
        const int fetch = Sig(filas);
        if (!Es(fetch, "FETCH")) {
            p_[i].salida = QStringLiteral("LIMIT -1 OFFSET");
            Quitar(filas, filas);
            continue;
        }
        const int siguiente = Sig(fetch);
        const int filas2 = filasTras(siguiente);
        const int solo = Sig(filas2);
        if (!(Es(siguiente, "FIRST") || Es(siguiente, "NEXT")) || !Es(solo, "ONLY"))
            continue;   // not SQL Server's form: let the engine report
        p_[i].salida = QStringLiteral("LIMIT");
        p_[filas].salida = QStringLiteral(",");
        for (int k = Ant(filas) + 1; k < filas; ++k)
            p_[k].quitado = true;
        Quitar(fetch, siguiente);
        Quitar(filas2, solo);
        i = solo;
    }
}

// (SELECT ...) UNION (SELECT ...): SQLite takes a query in parentheses only
// as a table, so each such branch (or the whole statement written so) is
// read from one.
void Sentenciador::RamasEntreParentesis() {
    for (int k = Primera(); k >= 0; k = Sig(k)) {
        if (!EsTipo(k, TipoToken::Abre) || p_[k].pareja < 0)
            continue;
        int interior = Sig(k);
        while (EsTipo(interior, TipoToken::Abre))
            interior = Sig(interior);
        if (!Es(interior, "SELECT") && !Es(interior, "VALUES") && !Es(interior, "WITH"))
            continue;
        const int nivel = p_[k].dentro;
        const int finNivel = FinDeNivel(nivel);
        const int antes = Ant(k);
        const int despues = Sig(p_[k].pareja);
        const bool alFinal = despues < 0 || despues >= finNivel;
        const bool antesDeOperador = !alFinal && EsOperadorDeConjunto(despues);
        if (!alFinal && !antesDeOperador && !CortaNivel(despues) && !EsDesplazamiento(despues))
            continue;
        const bool trasOperador = EsOperadorDeConjunto(antes) ||
                                  ((Es(antes, "ALL") || Es(antes, "DISTINCT")) && EsOperadorDeConjunto(Ant(antes)));
        const bool alInicio = antes < 0 || antes == nivel;
        if (trasOperador || (alInicio && (nivel < 0 || NivelCompuesto(nivel))) ||
            (antesDeOperador && (Es(antes, "AS") || EsTipo(antes, TipoToken::Cierra))))
            p_[k].prefijo = QStringLiteral("SELECT * FROM ") + p_[k].prefijo;
    }
}

// A bare "?" takes the number after the highest one before it: one that a
// cut moves or copies would take another's value. Each is given its own
// number where it stands, as the engine would have given it.
void Sentenciador::NumerarParametros() {
    bool mueve = false;
    for (const Corte& c : cortes_)
        for (int k = c.select; k <= c.ultimo && !mueve; ++k)
            mueve = p_[k].t.tipo == TipoToken::Parametro && p_[k].t.texto == QLatin1String("?");
    if (!mueve)
        return;
    int mayor = 0;
    QSet<QString> nombrados;
    for (Pieza& x : p_) {
        if (x.t.tipo != TipoToken::Parametro || (x.quitado && !x.delTop))
            continue;
        const QString& t = x.t.texto;
        if (t == QLatin1String("?")) {
            x.salida = QLatin1Char('?') + QString::number(++mayor);
        } else if (t.startsWith(u'?')) {
            mayor = qMax(mayor, t.mid(1).toInt());
        } else if (!nombrados.contains(t)) {
            nombrados.insert(t);
            ++mayor;
        }
    }
}

void Sentenciador::EscribirCortes() {
    NumerarParametros();
    for (const Corte& c : cortes_) {
        if (c.empates)
            continue;
        const QString n = Tramo(c.cuentaDesde, c.cuentaHasta + 1, true).trimmed();
        if (c.rama) {
            // The branch's own rows, cut before they meet the other branches.
            p_[c.select].prefijo = QStringLiteral("SELECT * FROM (") + p_[c.select].prefijo;
            p_[c.ultimo].sufijo += QStringLiteral(" LIMIT ") + n + QLatin1Char(')');
        } else {
            // The LIMIT closes the SELECT's own level.
            p_[c.ultimo].sufijo += QStringLiteral(" LIMIT ") + n;
        }
    }
    // The count of ties reads its query as written, inner cuts included.
    QVector<const Corte*> empates;
    for (const Corte& c : cortes_)
        if (c.empates)
            empates.append(&c);
    std::stable_sort(empates.begin(), empates.end(),
                     [&](const Corte* a, const Corte* b) { return p_[a->select].prof > p_[b->select].prof; });
    for (const Corte* c : empates)
        p_[c->ultimo].sufijo += QStringLiteral(" LIMIT ") + TextoEmpates(*c);
}

QString Sentenciador::TextoEmpates(const Corte& c) const {
    static const QString kRango = QStringLiteral("\"vq_rango_empate\"");
    QStringList orden;
    for (const Corte::Termino& t : c.terminos) {
        QString termino = t.item >= 0 ? Tramo(c.items[t.item].first, c.items[t.item].second).trimmed()
                                      : Tramo(t.desde, t.finExpresion).trimmed();
        const QString resto = Tramo(t.finExpresion, t.hasta).trimmed();
        if (!resto.isEmpty())
            termino += QLatin1Char(' ') + resto;
        orden << termino;
    }
    const QString n = Tramo(c.cuentaDesde, c.cuentaHasta + 1, true).trimmed();
    return QStringLiteral("(SELECT count(*) FROM (SELECT rank() OVER (ORDER BY ") + orden.join(QStringLiteral(", ")) +
           QStringLiteral(") AS ") + kRango + QStringLiteral(", ") + Tramo(c.lista, c.orden).trimmed() +
           QStringLiteral(") WHERE ") + kRango + QStringLiteral(" <= ") + n + QLatin1Char(')');
}

void Sentenciador::Tipos(QMap<QString, int>& tiposPorAlias) {
    auto anotar = [&](int nombre, int tipo) {
        if (tipo == 0)
            return;
        const int antes = Ant(nombre);
        const bool alInicio = EsTipo(antes, TipoToken::Coma) || Es(antes, "SELECT") ||
                              Es(antes, "DISTINCT") || Es(antes, "ALL");
        const int abre = Sig(nombre);
        if (!alInicio || abre < 0 || p_[abre].pareja < 0)
            return;
        int alias = Sig(p_[abre].pareja);
        const bool conAs = Es(alias, "AS");
        if (conAs)
            alias = Sig(alias);
        if (alias < 0)
            return;
        const Token& t = p_[alias].t;
        QString nombreAlias;
        if (t.tipo == TipoToken::Identificador)
            nombreAlias = t.Nombre();
        else if (conAs && t.tipo == TipoToken::Palabra)
            nombreAlias = t.texto;
        else if (conAs && t.tipo == TipoToken::Texto)
            nombreAlias = t.Contenido();
        if (!nombreAlias.isEmpty())
            tiposPorAlias.insert(nombreAlias.toLower(), tipo);
    };
    for (auto it = tipoConvert_.cbegin(); it != tipoConvert_.cend(); ++it)
        anotar(it.key(), TipoAdo(it.value()));
    for (int i : getdate_)
        anotar(i, 135);
}

bool Sentenciador::EsComparacion(int i) const {
    if (i < 0 || p_[i].t.tipo != TipoToken::Simbolo)
        return false;
    static const QSet<QString> k = {
        QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("!<"),
        QStringLiteral("!>")};
    return k.contains(p_[i].t.texto);
}

Sentenciador::Rango Sentenciador::PrimarioQueTermina(int i) const {
    if (i < 0)
        return {};
    const Token& t = p_[i].t;
    if (t.tipo == TipoToken::Texto || t.tipo == TipoToken::Numero)
        return {i, i};
    int ini = -1;
    if (t.tipo == TipoToken::Cierra) {
        if (p_[i].pareja < 0)
            return {};
        ini = p_[i].pareja;
        const int nombre = Ant(ini);
        if (nombre < 0 || !p_[nombre].t.EsNombre() || PalabrasReservadas().contains(p_[nombre].t.Clave()))
            return {ini, i};
        ini = nombre;
    } else if (t.EsNombre() && !PalabrasReservadas().contains(t.Clave())) {
        ini = i;
    } else {
        return {};
    }
    // qualified name: a.b.c
    for (;;) {
        const int punto = Ant(ini);
        const int antes = Ant(punto);
        if (!EsTipo(punto, TipoToken::Punto) || antes < 0 || !p_[antes].t.EsNombre())
            break;
        ini = antes;
    }
    return {ini, i};
}

Sentenciador::Rango Sentenciador::PrimarioQueEmpieza(int i) const {
    if (i < 0)
        return {};
    const Token& t = p_[i].t;
    if (t.tipo == TipoToken::Texto || t.tipo == TipoToken::Numero)
        return {i, i};
    if (t.tipo == TipoToken::Abre)
        return p_[i].pareja < 0 ? Rango{} : Rango{i, p_[i].pareja};
    if (!t.EsNombre() || PalabrasReservadas().contains(t.Clave()))
        return {};
    int fin = i;
    for (;;) {
        const int punto = Sig(fin);
        const int despues = Sig(punto);
        if (!EsTipo(punto, TipoToken::Punto) || despues < 0 || !p_[despues].t.EsNombre())
            break;
        fin = despues;
    }
    const int abre = Sig(fin);
    if (EsTipo(abre, TipoToken::Abre) && p_[abre].pareja >= 0)
        fin = p_[abre].pareja;
    return {i, fin};
}

int Sentenciador::NombreDeLlamada(const Rango& r) const {
    if (!r.Valido() || p_[r.fin].t.tipo != TipoToken::Cierra || p_[r.ini].t.tipo == TipoToken::Abre)
        return -1;
    return Ant(p_[r.fin].pareja);
}

bool Sentenciador::EsTexto(const Rango& r) const {
    if (!r.Valido())
        return false;
    const Token& primero = p_[r.ini].t;
    if (r.ini == r.fin) {
        if (primero.tipo == TipoToken::Texto)
            return true;
        if (primero.tipo == TipoToken::Numero)
            return false;
        if (primero.Es("SYSTEM_USER"))
            return true;
    }
    if (primero.tipo == TipoToken::Abre)
        return ExpresionTexto(Sig(r.ini), Ant(r.fin));
    const int nombre = NombreDeLlamada(r);
    if (nombre >= 0) {
        if (tipoConvert_.contains(nombre))
            return EsTipoTexto(tipoConvert_.value(nombre));
        const QString f = p_[nombre].t.Clave();
        const int abre = p_[r.fin].pareja;
        if (FuncionesTexto().contains(f))
            return true;
        if (f == QLatin1String("CAST")) {
            QString tipo;
            bool trasAs = false;
            for (int k = Sig(abre); k >= 0 && k < r.fin; k = Sig(k)) {
                if (trasAs)
                    tipo += p_[k].t.texto;
                else if (p_[k].prof == p_[abre].prof + 1 && Es(k, "AS"))
                    trasAs = true;
            }
            return EsTipoTexto(tipo.toLower());
        }
        if (f == QLatin1String("ISNULL") || f == QLatin1String("IFNULL") ||
            f == QLatin1String("COALESCE") || f == QLatin1String("NULLIF")) {
            int desde = Sig(abre);
            for (int k = desde; k >= 0 && k <= r.fin; k = Sig(k)) {
                const bool separa = k == r.fin ||
                                    (p_[k].t.tipo == TipoToken::Coma && p_[k].prof == p_[abre].prof + 1);
                if (!separa)
                    continue;
                if (ExpresionTexto(desde, Ant(k)))
                    return true;
                desde = Sig(k);
            }
        }
        return false;
    }
    return contexto_.columnasTexto.contains(p_[r.fin].t.Nombre().toLower());
}

bool Sentenciador::ExpresionTexto(int ini, int fin) const {
    if (ini < 0 || fin < ini || Es(ini, "SELECT"))
        return false;
    const Rango unico = PrimarioQueEmpieza(ini);
    if (unico.Valido() && unico.fin == fin)
        return EsTexto(unico);
    const int base = p_[ini].prof;
    for (int k = ini; k >= 0 && k <= fin; k = Sig(k)) {
        if (p_[k].prof != base || p_[k].t.tipo != TipoToken::Simbolo)
            continue;
        if (p_[k].salida == QLatin1String("||"))
            return true;
        if (p_[k].t.texto == QLatin1String("+") &&
            (EsTexto(PrimarioQueTermina(Ant(k))) || EsTexto(PrimarioQueEmpieza(Sig(k)))))
            return true;
    }
    return false;
}

// "a + b + c" is one chain: it concatenates when any operand is text and
// none is a number written as such (SQL Server would add).
void Sentenciador::Concatenar() {
    QHash<int, int> cadenaDe;   // first token of an operand -> chain
    struct Cadena {
        bool texto = false;
        bool numero = false;
        QVector<int> signos;
    };
    QVector<Cadena> cadenas;
    for (int k = Primera(); k >= 0; k = Sig(k)) {
        if (p_[k].t.tipo != TipoToken::Simbolo || p_[k].t.texto != QLatin1String("+"))
            continue;
        const Rango izq = PrimarioQueTermina(Ant(k));
        const Rango der = PrimarioQueEmpieza(Sig(k));
        if (!izq.Valido() || !der.Valido())
            continue;
        int id = cadenaDe.value(izq.ini, -1);
        if (id < 0) {
            id = int(cadenas.size());
            cadenas.append(Cadena());
            cadenaDe.insert(izq.ini, id);
            cadenas[id].texto = EsTexto(izq);
            cadenas[id].numero = p_[izq.ini].t.tipo == TipoToken::Numero;
        }
        cadenaDe.insert(der.ini, id);
        Cadena& c = cadenas[id];
        c.texto = c.texto || EsTexto(der);
        c.numero = c.numero || p_[der.ini].t.tipo == TipoToken::Numero;
        c.signos.append(k);
    }
    for (const Cadena& c : cadenas) {
        if (!c.texto || c.numero)
            continue;
        for (int k : c.signos)
            p_[k].salida = QStringLiteral("||");
    }
}

QString Sentenciador::CotejoDe(const Rango& r) const {
    if (!r.Valido())
        return QString();
    if (p_[r.ini].t.tipo == TipoToken::Abre) {
        const int ini = Sig(r.ini);
        const int fin = Ant(r.fin);
        if (ini < 0 || fin < ini)
            return QString();
        const Rango unico = PrimarioQueEmpieza(ini);
        if (!Es(ini, "SELECT") && unico.Valido() && unico.fin == fin)
            return CotejoDe(unico);
        return QStringLiteral("SQLSRV");
    }
    const int nombre = NombreDeLlamada(r);
    if (nombre < 0)
        return QString();   // a column keeps its own collation
    const QString f = p_[nombre].t.Clave();
    if (f == QLatin1String("FN_SOLO_FECHA") || f == QLatin1String("GETDATE") ||
        (tipoConvert_.contains(nombre) && EsTipoFecha(tipoConvert_.value(nombre))))
        return QStringLiteral("SQLFECHA");
    return QStringLiteral("SQLSRV");
}

// A function result or a concatenation has no collation in SQLite, so a
// text literal compared with one carries the database's own.
void Sentenciador::Cotejar() {
    for (int i = Primera(); i >= 0; i = Sig(i)) {
        if (p_[i].t.tipo != TipoToken::Texto || Es(Sig(i), "COLLATE"))
            continue;
        QString cotejo;
        const int antes = Ant(i);
        const int despues = Sig(i);
        auto esConcatenacion = [&](int k) { return k >= 0 && p_[k].salida == QLatin1String("||"); };
        if (EsComparacion(antes)) {
            const Rango r = PrimarioQueTermina(Ant(antes));
            cotejo = esConcatenacion(Ant(r.ini)) ? QStringLiteral("SQLSRV") : CotejoDe(r);
        } else if (EsComparacion(despues)) {
            const Rango r = PrimarioQueEmpieza(Sig(despues));
            cotejo = r.Valido() && esConcatenacion(Sig(r.fin)) ? QStringLiteral("SQLSRV") : CotejoDe(r);
        }
        if (!cotejo.isEmpty())
            p_[i].sufijo += QStringLiteral(" COLLATE ") + cotejo;
    }
}

void Sentenciador::Borrar() {
    const int primera = Primera();
    const int sig = Sig(primera);
    if (Es(primera, "DELETE") && sig >= 0 && !Es(sig, "FROM") && !Es(sig, "TOP")) {
        p_[primera].sufijo += QStringLiteral(" FROM");
    } else if (Es(primera, "TRUNCATE") && Es(sig, "TABLE")) {
        p_[primera].salida = QStringLiteral("DELETE");
        p_[sig].salida = QStringLiteral("FROM");
    }
}

// "SELECT @@IDENTITY AS ID FROM T" gives one row, not one per row of T. Only
// a statement that reads the last id is one: its select list holds nothing
// but @@IDENTITY or SCOPE_IDENTITY(), each with its alias or not. The id in a
// condition, or beside a column, leaves the rows as they are.
void Sentenciador::Identidad() {
    const int select = Primera();
    if (!Es(select, "SELECT") || identidad_.isEmpty())
        return;
    int desde = Sig(select);
    if (Es(desde, "ALL") || Es(desde, "DISTINCT"))
        desde = Sig(desde);
    int from = -1;
    int ultimo = -1;
    for (int k = desde; k >= 0; k = Sig(k)) {
        if (p_[k].prof == 0 && from < 0 && Es(k, "FROM"))
            from = k;
        // A compound's other branches, or a cut of its own, decide its rows.
        if (p_[k].prof == 0 && (EsOperadorDeConjunto(k) || Es(k, "LIMIT") || Es(k, "OFFSET")))
            return;
        ultimo = k;
    }
    if (from < 0)
        return;
    for (const Corte& c : cortes_)
        if (p_[c.ultimo].prof == 0 && c.ultimo == ultimo)
            return;
    // Each item of the list: the id, in parentheses or not, then [AS] alias.
    int k = desde;
    for (;;) {
        int abiertos = 0;
        while (EsTipo(k, TipoToken::Abre)) {
            ++abiertos;
            k = Sig(k);
        }
        if (identidad_.contains(k) && p_[k].t.Clave() == QLatin1String("@@IDENTITY")) {
            k = Sig(k);
        } else if (identidad_.contains(k) && EsTipo(Sig(k), TipoToken::Abre) && p_[Sig(k)].pareja == Sig(Sig(k))) {
            k = Sig(Sig(Sig(k)));   // SCOPE_IDENTITY()
        } else {
            return;
        }
        for (; abiertos > 0; --abiertos, k = Sig(k))
            if (!EsTipo(k, TipoToken::Cierra))
                return;
        if (Es(k, "AS"))
            k = Sig(k);
        if (k >= 0 && k < from && (p_[k].t.EsNombre() || p_[k].t.tipo == TipoToken::Texto))
            k = Sig(k);
        if (k == from)
            break;
        if (!EsTipo(k, TipoToken::Coma))
            return;
        k = Sig(k);
    }
    limites_.append({ultimo, QStringLiteral(" LIMIT 1")});
}

}  // namespace ado::sqlite
