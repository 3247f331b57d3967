/*
 * Rewrites one tokenized SQL Server statement into text SQLite runs by editing a list of pieces,
 * one per token, in place. Each piece keeps its token, the text it now writes, text placed before
 * and after it, and whether it is dropped. lectura_ answers questions of structure (depth, pairs,
 * expressions, branches) from the original tokens, so indexes stay valid however the pieces
 * change. Adaptar runs the passes in a fixed order: some record positions that later passes read
 * (CONVERT types, GETDATE calls, identity reads, TOP cuts), and the cuts are written last so the
 * ranges they copy carry every other rewrite.
 */
#include "platform/ado/sqlite/sentencia.h"

#include "platform/ado/sql/palabras.h"
#include "platform/ado/sqlite/mensajes.h"

#include <QSet>

#include <algorithm>

namespace ado::sqlite {

namespace {

// Functions whose result is text whatever their arguments.
const QSet<QString>& FuncionesTexto() {
    // EsTexto treats a call to any of these as text, so a + beside it becomes a concatenation.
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
    // QuitarSugerencias drops a WITH (...) only when every word inside it is one of these.
    static const QSet<QString> k = {
        QStringLiteral("NOLOCK"), QStringLiteral("READUNCOMMITTED"), QStringLiteral("ROWLOCK"),
        QStringLiteral("PAGLOCK"), QStringLiteral("TABLOCK"), QStringLiteral("TABLOCKX"),
        QStringLiteral("UPDLOCK"), QStringLiteral("XLOCK"), QStringLiteral("HOLDLOCK"),
        QStringLiteral("READPAST"), QStringLiteral("READCOMMITTED"),
        QStringLiteral("REPEATABLEREAD"), QStringLiteral("SERIALIZABLE"), QStringLiteral("NOWAIT")};
    return k;
}

QString TipoBase(const QString& tipo) {
    // "varchar(50)" gives "varchar", and a type without a parenthesis comes back whole. The sets
    // it is looked up in are lower case, so callers lower the type first.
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
    // Keys are base names, so "decimal(10,2)" and "decimal" give the same number. An unknown type
    // gives 0, and Tipos then records nothing for it.
    return k.value(TipoBase(tipo), 0);
}

QString SalidaInicial(const Token& t) {
    switch (t.tipo) {
    case TipoToken::Comentario:
        // A comment becomes one blank, so the words on either side of it stay apart.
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
    : contexto_(contexto), originales_(tokens), lectura_(tokens) {
    p_.reserve(tokens.size());
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        Pieza x;
        x.t = t;
        x.salida = SalidaInicial(t);
        // Depth is recorded for every piece, but a pair only for parentheses. Later passes read
        // pareja only on "(" and ")".
        x.prof = lectura_.Profundidad(i);
        if (t.tipo == TipoToken::Abre || t.tipo == TipoToken::Cierra) x.pareja = int(lectura_.Pareja(i));
        p_.append(x);
    }
}

int Sentenciador::Sig(int i) const {
    // Skips dropped pieces and those that are not significant (blanks, comments). It gives -1 past
    // either end, and Es takes -1 as "no match".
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
    // "a . b . c" after i gives the quoted parts joined by dots. *fin gets the last name's index,
    // or -1 when no name follows i.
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
    // Each piece writes its wrapper, prefix, text, suffix and closing, in that order, so a wrapper
    // opened by one pass sits outside a prefix added by another.
    for (const Pieza& x : p_) {
        if (x.quitado)
            continue;
        s += x.envuelve;
        s += x.prefijo;
        s += x.salida;
        s += x.sufijo;
        s += x.cierra;
    }
    return s.trimmed();
}

QString Sentenciador::Tramo(int desde, int hasta, bool conTop) const {
    QString s;
    // Covers the half-open range [desde, hasta) without trimming. With conTop it brings back the
    // TOP count pieces that Top dropped, which is how Cuenta copies a count that is no longer in
    // the output.
    for (int k = qMax(desde, 0); k < hasta && k < p_.size(); ++k) {
        const Pieza& x = p_[k];
        if (x.quitado && !(conTop && x.delTop))
            continue;
        s += x.envuelve;
        s += x.prefijo;
        s += x.salida;
        s += x.sufijo;
        s += x.cierra;
    }
    return s;
}

bool Sentenciador::Adaptar(QMap<QString, int>& tiposPorAlias) {
    // On false, error_ holds the message and any edits already made stay in the pieces.
    if (!Prohibidos())
        return false;
    QuitarDbo();
    QuitarSugerencias();
    // Funciones runs before Tipos, EsTexto and CotejoDe, which read the CONVERT types and GETDATE
    // positions it records.
    Funciones();
    AliasIguales();
    ColumnasDeDerivadas();
    if (!Top() || !Desplazamientos())
        return false;
    RamasEntreParentesis();
    Precedencia();
    Tipos(tiposPorAlias);
    // Concatenar runs before Cotejar, which treats a piece written as || as part of a
    // concatenation.
    Concatenar();
    Cotejar();
    Borrar();
    Identidad();
    EscribirCortes();
    // The LIMIT 1 from Identidad goes on after the cuts, so it follows any other suffix on the
    // same piece.
    for (const auto& [i, texto] : limites_)
        p_[i].sufijo += texto;
    return true;
}

bool Sentenciador::Prohibidos() {
    for (const Pieza& x : p_) {
        // A #name comes as a parameter token, and it names a temporary table.
        if (x.t.tipo == TipoToken::Parametro && x.t.texto.startsWith(u'#')) {
            error_ = mensajes::TablasTemporales();
            return false;
        }
        // A name still marked "@Admin_" would be read as a parameter here.
        if (x.t.tipo == TipoToken::Palabra && x.t.texto.startsWith(u'@') && !x.t.texto.startsWith(u"@@")) {
            error_ = mensajes::Variables();
            return false;
        }
        // Neither keyword is accepted anywhere in the statement, not only at its start.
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
    // In "t WITH (NOLOCK) WHERE" the blank before WITH stays, so the blank after ")" goes too,
    // giving "t WHERE". When significant tokens touch both ends, the first dropped piece comes
    // back as one blank so the neighbours do not run together.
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
        // "dbo.Clientes" becomes "Clientes". A dbo not followed by a dot and a name stays, and i =
        // punto resumes the scan at that name.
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
        // Empty parentheses count as no hints, so "WITH ()" is left for the engine to report.
        // "WITH (NOLOCK, ROWLOCK)" goes, "WITH (INDEX(ix))" stays, and a common table expression
        // never matches because "(" must follow WITH directly.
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
            // Tipos reads this position to give the alias of a bare GETDATE() item a date type.
            getdate_.append(i);
        } else if (w == QLatin1String("SYSTEM_USER") && !llamada && !calificado) {
            // Only the bare keyword is rewritten. A column t.SYSTEM_USER or a call
            // SYSTEM_USER(...) stays as written.
            p_[i].salida = QStringLiteral("system_user()");
        } else if (w == QLatin1String("@@IDENTITY")) {
            p_[i].salida = QStringLiteral("last_insert_rowid()");
            // Identidad reads these positions, which are the only marks of an identity read once
            // the text has been rewritten.
            identidad_.append(i);
        } else if (w == QLatin1String("@@ROWCOUNT")) {
            p_[i].salida = QStringLiteral("changes()");
        } else if (w == QLatin1String("SCOPE_IDENTITY") && llamada) {
            // The call keeps its own parentheses, so SCOPE_IDENTITY() becomes last_insert_rowid().
            p_[i].salida = QStringLiteral("last_insert_rowid");
            identidad_.append(i);
        } else if (w == QLatin1String("CONVERT") && llamada && p_[sig].pareja >= 0) {
            // CONVERT(type, x[, style]) -> sqlsrv_convert('type', x[, style])
            const int cierra = p_[sig].pareja;
            int coma = -1;
            for (int k = Sig(sig); k >= 0 && k < cierra; k = Sig(k)) {
                // Only a comma one level inside the call's "(" ends the type. The comma of
                // decimal(10,2) is deeper and is passed over.
                if (p_[k].t.tipo == TipoToken::Coma && p_[k].prof == p_[sig].prof + 1) {
                    coma = k;
                    break;
                }
            }
            if (coma < 0 || Sig(sig) == coma)
                continue;
            QString tipo;
            // The type's pieces are dropped and their text is joined, lowered and stripped of
            // blanks, so "VARCHAR (20)" becomes "varchar(20)".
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
            // The "(" now carries the type as a text literal and the comma stays.
            // CONVERT(varchar(20), x, 103) thus becomes sqlsrv_convert('varchar(20)', x, 103),
            // under whichever name the argument's class chose.
            p_[sig].salida = u'(' + Literal(tipo);
            // Keyed by the name's index. Tipos, EsTexto and CotejoDe read it.
            tipoConvert_.insert(i, tipo);
        }
    }
}


// SQL Server's "alias = expression" item is "expression AS alias".
void Sentenciador::AliasIguales() {
    for (const Expresion& e : lectura_.Expresiones())
        for (const Rama& r : e.ramas)
            for (const ItemLista& item : r.items) {
                if (item.forma != ItemLista::Forma::Igual)
                    continue;
                // "total = a + b" becomes "a + b AS total": the alias and its "=" are dropped and
                // " AS total" follows the item's last token. The name comes from the alias's
                // output text, taken before it is dropped.
                const int alias = int(item.alias);
                const int ultimo = Ant(int(item.hasta));
                const QString nombre = p_[alias].salida;
                Quitar(alias, Sig(alias));
                p_[ultimo].sufijo += QStringLiteral(" AS ") + nombre;
            }
}

// "(VALUES ...) AS q (a, b)" or "(SELECT ...) q (a, b)": the engine names no
// derived table's columns; a common table expression of its own does.
void Sentenciador::ColumnasDeDerivadas() {
    static const QString kNombre = QStringLiteral("\"vq_columnas\"");
    for (const Expresion& e : lectura_.Expresiones())
        for (const Rama& r : e.ramas)
            for (const ItemFrom& o : r.origenes) {
                if (o.abre < 0 || o.columnas < 0)
                    continue;
                const int abre = int(o.abre), cierra = p_[abre].pareja;
                const int columnas = int(o.columnas), finColumnas = p_[columnas].pareja;
                if (cierra < 0 || finColumnas < 0)
                    continue;
                // The list is copied with its parentheses, so "(VALUES (1, 2)) AS q (a, b)"
                // becomes "(WITH "vq_columnas" (a, b) AS (VALUES (1, 2)) SELECT * FROM
                // "vq_columnas") AS q".
                const QString lista = Tramo(columnas, finColumnas + 1).trimmed();
                p_[abre].salida = QStringLiteral("(WITH ") + kNombre + QLatin1Char(' ') + lista + QStringLiteral(" AS (");
                p_[cierra].salida = QStringLiteral(") SELECT * FROM ") + kNombre + QLatin1Char(')');
                Quitar(columnas, finColumnas);
            }
}

bool Sentenciador::RevisarCuenta(int desde, int hasta, const QString& clausula, bool& dinamica) {
    dinamica = false;
    int a = desde, b = hasta;
    // Strips parentheses that enclose the whole count, so "((5))" is read as 5. The check a < b
    // stops at an empty pair.
    while (EsTipo(a, TipoToken::Abre) && p_[a].pareja == b && a < b) {
        a = Sig(a);
        b = Ant(b);
    }
    if (a < 0 || b < a)
        return true;   // nothing there: the engine tells
    if (a == b && EsTipo(a, TipoToken::Numero))
        return true;
    // "(-3)" is refused here, while "(@n)" or "(?)" is marked as dynamic and wrapped by the
    // caller.
    if (EsTipo(a, TipoToken::Simbolo) && p_[a].t.texto == QLatin1String("-") && Sig(a) == b &&
        EsTipo(b, TipoToken::Numero)) {
        error_ = mensajes::CuentaNegativa(clausula);
        return false;
    }
    // An expression or a parameter: the engine checks it as it runs.
    dinamica = true;
    return true;
}

Expresion::Uso Sentenciador::UsoDe(int expresion) const {
    const QVector<Expresion>& ex = lectura_.Expresiones();
    // An expression used as a branch is looked up again through the parenthesis that opens it, up
    // to the first use that is not a branch. None found means the statement itself.
    while (expresion >= 0 && ex[expresion].uso == Expresion::Uso::Rama)
        expresion = lectura_.ExpresionDe(ex[expresion].abre);
    return expresion < 0 ? Expresion::Uso::Sentencia : ex[expresion].uso;
}

bool Sentenciador::Top() {
    // DELETE TOP (n) FROM t: SQLite cuts no write.
    const int verbo = Primera();
    // TOP must follow the verb directly, as in DELETE TOP (n).
    if ((Es(verbo, "DELETE") || Es(verbo, "UPDATE") || Es(verbo, "INSERT")) && Es(Sig(verbo), "TOP")) {
        error_ = mensajes::TopEnEscritura();
        return false;
    }
    const QVector<Expresion>& ex = lectura_.Expresiones();
    for (int e = 0; e < ex.size(); ++e) {
        for (const Rama& r : ex[e].ramas) {
            if (r.top < 0 || r.cuentaDesde < 0)
                continue;   // not a TOP clause SQLite could take: let it report
            Corte c;
            c.select = int(r.select);
            c.cuentaDesde = int(r.cuentaDesde);
            c.cuentaHasta = int(r.cuentaHasta);
            const int top = int(r.top);
            // fin is the last piece of the TOP clause: the end of WITH TIES, else PERCENT, else
            // the count.
            const int fin = int(r.empates >= 0 ? r.empates : r.porcentaje >= 0 ? r.porcentaje : r.cuentaHasta);
            if (r.porcentaje >= 0) {
                QString cifra = Tramo(c.cuentaDesde, c.cuentaHasta + 1);
                cifra.remove(u'(').remove(u')');
                // "TOP 100 PERCENT" or "TOP (100) PERCENT" keeps every row, so the clause simply
                // goes. Any other percentage is refused.
                if (cifra.trimmed().toDouble() != 100.0) {
                    error_ = mensajes::Porcentaje();
                    return false;
                }
                // Every row, ties or not.
                Quitar(top, fin);
                continue;
            }
            if (!RevisarCuenta(c.cuentaDesde, c.cuentaHasta, QStringLiteral("TOP"), c.comprobar))
                return false;
            c.empates = r.empates >= 0;
            c.lista = int(r.lista);
            c.finLista = int(r.finLista);
            // The count pieces are flagged before they are dropped, so Cuenta and
            // NumerarParametros still reach them.
            for (int k = c.cuentaDesde; k <= c.cuentaHasta; ++k)
                if (!p_[k].quitado)
                    p_[k].delTop = true;
            Quitar(top, fin);
            c.rama = ex[e].Compuesta();
            // The LIMIT closes the branch (in a compound) or the query.
            c.ultimo = Ant(int(c.rama ? r.fin : ex[e].fin));
            // Outside a compound, a TOP and an OFFSET would each end the query with its own LIMIT.
            if (!c.rama && ex[e].filasOffset >= 0) {
                error_ = mensajes::TopConOffset();
                return false;
            }
            if (c.empates && !LeerEmpates(c, e, r))
                return false;
            cortes_.append(c);
        }
    }
    std::sort(cortes_.begin(), cortes_.end(), [](const Corte& a, const Corte& b) { return a.select < b.select; });
    return true;
}

// Rows tied with the last one kept come too: the query keeps its ORDER BY
// and is cut after the rows of as many of its order's groups as its first
// n rows reach. The groups are read on the query's own rows, so its ORDER
// BY names their columns as it names its own: by position, by alias, or by
// an expression given a column of its own.
bool Sentenciador::LeerEmpates(Corte& c, int e, const Rama& r) {
    const Expresion& x = lectura_.Expresiones()[e];
    if (r.modificador >= 0 && Es(int(r.modificador), "DISTINCT")) {
        // The groups would count rows DISTINCT then merges.
        error_ = mensajes::EmpatesConDistinct();
        return false;
    }
    if (x.Compuesta() || x.orderBy < 0) {
        // A branch's ORDER BY is the compound's.
        error_ = mensajes::EmpatesSinOrden();
        return false;
    }
    if (UsoDe(e) == Expresion::Uso::Valor) {
        // The count is a LIMIT, where no outer column can be named.
        error_ = mensajes::EmpatesEnExpresion();
        return false;
    }
    c.orden = int(x.orderBy);
    QStringList alias;
    for (const ItemLista& item : r.items) {
        if (item.alias < 0)
            continue;
        const Token& a = originales_[item.alias];
        alias << NombreDeAlias(a);
    }
    for (const TerminoOrden& t : x.orden) {
        const qsizetype primero = lectura_.Siguiente(t.desde - 1);
        // uno means the term is exactly one significant token. "ORDER BY 2" orders by position and
        // "ORDER BY total" may name an alias, while "ORDER BY precio * 2" or a plain column not in
        // the aliases needs a hidden column of its own.
        const bool uno = primero < t.finExpresion && lectura_.Siguiente(primero) >= t.finExpresion;
        bool porNombre = false;
        if (uno && originales_[primero].tipo == TipoToken::Numero) {
            porNombre = true;
        } else if (uno && originales_[primero].EsNombre()) {
            const QString nombre = originales_[primero].Nombre();
            for (const QString& a : alias)
                porNombre = porNombre || a.compare(nombre, Qt::CaseInsensitive) == 0;
        }
        c.terminos.append(t);
        c.porNombre.append(porNombre);
    }
    return true;
}

// OFFSET n ROW[S] [FETCH FIRST | NEXT m ROW[S] ONLY] -> LIMIT n, m
// (LIMIT -1 OFFSET n without FETCH). A form it cannot read is left to the
// engine to report.
bool Sentenciador::Desplazamientos() {
    auto comprobar = [&](int desde, int hasta, const QString& clausula) {
        // A dynamic count is wrapped in place, so "OFFSET @n ROWS" becomes "LIMIT -1 OFFSET
        // sqlsrv_filas(@n, 'OFFSET')".
        p_[desde].prefijo = QStringLiteral("sqlsrv_filas(") + p_[desde].prefijo;
        p_[hasta].sufijo += QStringLiteral(", '") + clausula + QStringLiteral("')");
    };
    for (const Expresion& e : lectura_.Expresiones()) {
        if (e.offset < 0 || e.filasOffset < 0)
            continue;
        const int i = int(e.offset), filas = int(e.filasOffset);
        bool offsetDinamico = false, fetchDinamico = false;
        if (!RevisarCuenta(Sig(i), Ant(filas), QStringLiteral("OFFSET"), offsetDinamico))
            return false;
        const int cuentaOffset = Sig(i), finOffset = Ant(filas);
        if (e.fetch < 0) {
            // "OFFSET 10 ROWS" becomes "LIMIT -1 OFFSET 10". A negative LIMIT sets no upper bound
            // in SQLite.
            p_[i].salida = QStringLiteral("LIMIT -1 OFFSET");
            Quitar(filas, filas);
            if (offsetDinamico)
                comprobar(cuentaOffset, finOffset, QStringLiteral("OFFSET"));
            continue;
        }
        const int fetch = int(e.fetch), siguiente = Sig(fetch);
        const int filas2 = int(e.filasFetch), solo = int(e.only);
        if (!(Es(siguiente, "FIRST") || Es(siguiente, "NEXT")) || filas2 < 0 || solo < 0 || Sig(filas2) != solo)
            continue;   // not SQL Server's form: let the engine report
        if (!RevisarCuenta(Sig(siguiente), Ant(filas2), QStringLiteral("FETCH"), fetchDinamico))
            return false;
        const int cuentaFetch = Sig(siguiente), finFetch = Ant(filas2);
        // "OFFSET 10 ROWS FETCH NEXT 5 ROWS ONLY" becomes "LIMIT 10, 5". SQLite reads the first
        // number after LIMIT as the offset.
        p_[i].salida = QStringLiteral("LIMIT");
        p_[filas].salida = QStringLiteral(",");
        // Blanks between the offset count and ROWS are dropped so the comma follows the count
        // directly.
        for (int k = Ant(filas) + 1; k < filas; ++k)
            p_[k].quitado = true;
        Quitar(fetch, siguiente);
        Quitar(filas2, solo);
        if (offsetDinamico)
            comprobar(cuentaOffset, finOffset, QStringLiteral("OFFSET"));
        if (fetchDinamico)
            comprobar(cuentaFetch, finFetch, QStringLiteral("FETCH"));
    }
    return true;
}

// (SELECT ...) UNION (SELECT ...): SQLite takes a query in parentheses only
// as a table, so each such branch of a compound (or the whole statement
// written so) is read from one.
void Sentenciador::RamasEntreParentesis() {
    for (const Expresion& e : lectura_.Expresiones()) {
        // Only compound expressions, and expressions not opened by a parenthesis of their own (the
        // statement itself), qualify. "(SELECT a FROM t) UNION (SELECT a FROM u)" becomes "SELECT
        // * FROM (SELECT a FROM t) UNION SELECT * FROM (SELECT a FROM u)".
        if (!e.Compuesta() && e.abre >= 0)
            continue;
        for (const Rama& r : e.ramas)
            if (r.abre >= 0)
                p_[r.abre].prefijo = QStringLiteral("SELECT * FROM ") + p_[r.abre].prefijo;
    }
}

// INTERSECT binds tighter than UNION and EXCEPT in SQL Server; the engine
// reads them left to right. Branches joined by INTERSECT after the first
// are read as one table of their own.
void Sentenciador::Precedencia() {
    for (const Expresion& e : lectura_.Expresiones()) {
        int desde = -1;
        // Operator k joins branches k and k + 1, and k == size closes the last run. In A UNION B
        // INTERSECT C the run starts at 1, so B INTERSECT C is wrapped. In A INTERSECT B UNION C
        // the run starts at 0, and left-to-right order already gives the right result.
        for (int k = 0; k <= e.operadores.size(); ++k) {
            const bool interseccion = k < e.operadores.size() && Es(int(e.operadores[k]), "INTERSECT");
            if (interseccion && desde < 0)
                desde = k;
            if (interseccion || desde < 0)
                continue;
            if (desde > 0) {
                const int primero = int(e.ramas[desde].inicio);
                const int ultimo = Ant(int(e.ramas[k].fin));
                p_[primero].envuelve = QStringLiteral("SELECT * FROM (") + p_[primero].envuelve;
                p_[ultimo].cierra += QLatin1Char(')');
            }
            desde = -1;
        }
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
    // When no bare ? lies inside a cut's span, every number is left for the engine to give.
    if (!mueve)
        return;
    int mayor = 0;
    QSet<QString> nombrados;
    for (Pieza& x : p_) {
        // Dropped pieces are skipped except TOP counts, which come back through Cuenta. "SELECT
        // TOP (?) a FROM t WHERE b = ?" gives ?1 and ?2, and the LIMIT copied from the count keeps
        // ?1. A ?N raises the counter, and a named parameter takes a number only at its first
        // sight.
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
    // Numbering comes first so every copy of a count carries its numbered ?.
    NumerarParametros();
    for (const Corte& c : cortes_) {
        if (c.empates)
            continue;
        const QString n = Cuenta(c);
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
    // The deepest cuts come first: an outer tie count copies its query's text with Tramo, so the
    // LIMIT of any cut inside it must already be in the pieces. The sort is stable, so cuts at the
    // same depth keep statement order.
    std::stable_sort(empates.begin(), empates.end(),
                     [&](const Corte* a, const Corte* b) { return p_[a->select].prof > p_[b->select].prof; });
    for (const Corte* c : empates)
        p_[c->ultimo].sufijo += QStringLiteral(" LIMIT ") + TextoEmpates(*c);
}

QString Sentenciador::Cuenta(const Corte& c) const {
    const QString n = Tramo(c.cuentaDesde, c.cuentaHasta + 1, true).trimmed();
    // A dynamic count becomes sqlsrv_filas(n, 'TOP'). A fixed count such as "(5)" is copied as
    // written.
    return c.comprobar ? QStringLiteral("sqlsrv_filas(") + n + QStringLiteral(", 'TOP')") : n;
}

// Gives the number of rows to keep as a subquery. It groups the query's rows by the order terms
// and counts how many groups its first n ordered rows reach. It then sums the rows of that many
// groups in order. For ordered values 1, 1, 2, 2, 2, 3 and TOP 3 WITH TIES, the first three rows
// reach 2 groups, whose rows sum to 2 + 3 = 5, so the query ends with LIMIT 5.
QString Sentenciador::TextoEmpates(const Corte& c) const {
    QStringList ocultas, grupos, orden;
    for (int j = 0; j < c.terminos.size(); ++j) {
        const TerminoOrden& t = c.terminos[j];
        QString expresion = Tramo(int(t.desde), int(t.finExpresion)).trimmed();
        if (!c.porNombre[j]) {
            // A term not named by position or alias is given a column of its own in the list,
            // vq_orden1, vq_orden2 and so on, which the grouping can name.
            const QString columna = QStringLiteral("\"vq_orden%1\"").arg(j + 1);
            ocultas << expresion + QStringLiteral(" AS ") + columna;
            expresion = columna;
        }
        // Its COLLATE groups as it orders; ASC, DESC and NULLS only order.
        QString cotejo, sentido;
        // Reads the pieces after the expression up to the term's end. A COLLATE and its name go
        // into both the grouping and the ordering, while ASC, DESC and NULLS go into the ordering
        // only.
        for (int k = Sig(int(t.finExpresion) - 1); k >= 0 && k < t.hasta; k = Sig(k)) {
            if (Es(k, "COLLATE") && Sig(k) >= 0 && Sig(k) < t.hasta) {
                cotejo += QStringLiteral(" COLLATE ") + p_[Sig(k)].salida;
                k = Sig(k);
            } else {
                sentido += QLatin1Char(' ') + p_[k].salida;
            }
        }
        grupos << expresion + cotejo;
        orden << expresion + cotejo + sentido;
    }
    // The select list without TOP, plus any hidden columns. resto is everything between the list
    // and ORDER BY (FROM, WHERE, GROUP BY and the rest).
    const QString lista = Tramo(c.select, c.finLista).trimmed() +
                          (ocultas.isEmpty() ? QString() : QStringLiteral(", ") + ocultas.join(QStringLiteral(", ")));
    const QString resto = Tramo(c.finLista, c.orden).trimmed();
    const QString filas = lista + (resto.isEmpty() ? QString() : QLatin1Char(' ') + resto);
    // primeras is the query with its ORDER BY and the TOP count as a LIMIT: its first n rows,
    // whose distinct groups set the outer LIMIT.
    const QString primeras =
        filas + QLatin1Char(' ') + Tramo(c.orden, c.ultimo + 1).trimmed() + QStringLiteral(" LIMIT ") + Cuenta(c);
    const QString porGrupo = grupos.join(QStringLiteral(", "));
    return QStringLiteral("(SELECT coalesce(sum(\"vq_filas\"), 0) FROM (SELECT *, count(*) AS \"vq_filas\" FROM (") +
           filas + QStringLiteral(") GROUP BY ") + porGrupo + QStringLiteral(" ORDER BY ") +
           orden.join(QStringLiteral(", ")) + QStringLiteral(" LIMIT (SELECT count(*) FROM (SELECT * FROM (") +
           primeras + QStringLiteral(") GROUP BY ") + porGrupo + QStringLiteral("))))");
}

void Sentenciador::Tipos(QMap<QString, int>& tiposPorAlias) {
    for (const Expresion& e : lectura_.Expresiones())
        for (const Rama& r : e.ramas)
            for (const ItemLista& item : r.items) {
                if (item.alias < 0)
                    continue;
                // The item is the call itself, with its alias.
                const int nombre = Sig(int(item.expresion) - 1);
                const int abre = Sig(nombre);
                const int cierra = Ant(int(item.finExpresion));
                if (nombre < 0 || !EsTipo(abre, TipoToken::Abre) || p_[abre].pareja != cierra)
                    continue;
                int tipo = 0;
                if (tipoConvert_.contains(nombre))
                    tipo = TipoAdo(tipoConvert_.value(nombre));
                else if (getdate_.contains(nombre))
                    tipo = 135;
                if (tipo == 0)
                    continue;
                const Token& a = originales_[item.alias];
                const QString alias = NombreDeAlias(a);
                if (!alias.isEmpty())
                    tiposPorAlias.insert(alias.toLower(), tipo);
            }
}

bool Sentenciador::EsComparacion(int i) const {
    if (i < 0 || p_[i].t.tipo != TipoToken::Simbolo)
        return false;
    // Includes SQL Server's !< and !>. Only symbol tokens are looked at.
    static const QSet<QString> k = {
        QStringLiteral("="), QStringLiteral("<>"), QStringLiteral("!="), QStringLiteral("<"),
        QStringLiteral("<="), QStringLiteral(">"), QStringLiteral(">="), QStringLiteral("!<"),
        QStringLiteral("!>")};
    return k.contains(p_[i].t.texto);
}

// An operand that ends at `i`: a literal, a name (dotted), a call, a value
// in parentheses, a CASE ... END.
Sentenciador::Rango Sentenciador::PrimarioQueTermina(int i) const {
    // Walks back from i: "t.col" gives {t, col}, "f(x)" gives {f, )}, "(a + b)" after no callable
    // name gives the parentheses, and END gives its whole CASE. Anything else gives an empty
    // range.
    if (i < 0)
        return {};
    const Token& t = p_[i].t;
    if (t.tipo == TipoToken::Texto || t.tipo == TipoToken::Numero)
        return {i, i};
    if (t.Es("END")) {
        const int caso = int(lectura_.Pareja(i));
        return caso >= 0 ? Rango{caso, i} : Rango{};
    }
    int ini = -1;
    if (t.tipo == TipoToken::Cierra) {
        if (p_[i].pareja < 0)
            return {};
        ini = p_[i].pareja;
        const int nombre = Ant(ini);
        if (nombre < 0 || !EsLlamable(p_[nombre].t))
            return {ini, i};
        ini = nombre;
    } else if (EsNombreLibre(t) || EsValor(t)) {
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
    if (t.Es("CASE")) {
        const int fin = int(lectura_.Pareja(i));
        return fin >= 0 ? Rango{i, fin} : Rango{};
    }
    // "(" takes its pair, and a callable word must be followed by "(". "upper(x)" gives {upper,
    // )}, while a callable word standing alone gives nothing.
    if (t.tipo == TipoToken::Abre)
        return p_[i].pareja < 0 ? Rango{} : Rango{i, p_[i].pareja};
    if (!EsNombreLibre(t) && !EsValor(t) && !EsLlamable(t))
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
    else if (!EsNombreLibre(t) && !EsValor(t))
        return {};
    return {i, fin};
}

int Sentenciador::NombreDeLlamada(const Rango& r) const {
    // "upper(x)" gives the index of upper. "(x)", a literal and a bare name give -1.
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
        // SYSTEM_USER, now written system_user(), gives the user's name as text.
        if (primero.Es("SYSTEM_USER"))
            return true;
    }
    if (primero.Es("CASE"))
        return CasoTexto(r.ini, r.fin);
    if (primero.tipo == TipoToken::Abre) {
        const int interior = Sig(r.ini);
        // A query in parentheses takes the kind of its single column. Any other parenthesis takes
        // the kind of what it encloses.
        if (Es(interior, "SELECT") || Es(interior, "WITH") || Es(interior, "VALUES") || EsTipo(interior, TipoToken::Abre))
            if (lectura_.ExpresionEn(r.ini) >= 0)
                return SubconsultaTexto(r.ini);
        return ExpresionTexto(interior, Ant(r.fin));
    }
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
            // The type is the text of every token after the AS that sits one level inside CAST's
            // "(", so CAST(x AS nvarchar(10)) gives "nvarchar(10)".
            for (int k = Sig(abre); k >= 0 && k < r.fin; k = Sig(k)) {
                if (trasAs)
                    tipo += p_[k].t.texto;
                else if (p_[k].prof == p_[abre].prof + 1 && Es(k, "AS"))
                    trasAs = true;
            }
            return EsTipoTexto(tipo.toLower());
        }
        // Each gives one of its arguments, of the kind the argument has.
        if (f == QLatin1String("ISNULL") || f == QLatin1String("IFNULL") || f == QLatin1String("COALESCE") ||
            f == QLatin1String("NULLIF") || f == QLatin1String("MIN") || f == QLatin1String("MAX")) {
            int desde = Sig(abre);
            // An argument ends at a comma one level inside the call's "(" or at its ")". ISNULL(n,
            // 'none') is text because its second argument is.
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
    // A column: the kind it is declared with, where the statement tells
    // which one it is; else any text column of that name.
    if (const std::optional<ClaseColumna> clase = ClaseDeColumna(r.ini, r.fin))
        return *clase == ClaseColumna::Texto;
    return contexto_.columnasTexto.contains(p_[r.fin].t.Nombre().toLower());
}

// A CASE gives text when one of its results (after THEN or ELSE) is text.
bool Sentenciador::CasoTexto(int caso, int fin) const {
    const int nivel = p_[caso].prof;
    int desde = -1;
    for (int k = Sig(caso); k >= 0 && k <= fin; k = Sig(k)) {
        // Only pieces at the CASE's own depth are read. WHEN starts a condition, which is not
        // checked, and THEN or ELSE starts a result. For CASE WHEN x THEN 'a' ELSE 0 END, the
        // result 'a' makes it text.
        if (p_[k].prof != nivel)
            continue;
        const bool cierra = k == fin || Es(k, "WHEN") || Es(k, "THEN") || Es(k, "ELSE");
        if (cierra && desde >= 0 && ExpresionTexto(desde, Ant(k)))
            return true;
        if (Es(k, "THEN") || Es(k, "ELSE"))
            desde = Sig(k);
        else if (cierra)
            desde = -1;
        else if (Es(k, "CASE") && lectura_.Pareja(k) > k)
            k = int(lectura_.Pareja(k));   // a CASE inside a result is that result's
    }
    return false;
}

// A query for a value gives the kind of its one column.
bool Sentenciador::SubconsultaTexto(int abre) const {
    const int e = lectura_.ExpresionEn(abre);
    if (e < 0 || lectura_.Expresiones()[e].ramas.isEmpty())
        return false;
    const Rama& r = lectura_.Expresiones()[e].ramas.first();
    // Only the first branch decides. A branch in parentheses is followed inward, and a list with
    // other than one item, or with *, is not text.
    if (r.abre >= 0)
        return SubconsultaTexto(int(r.abre));
    if (r.select < 0 || r.items.size() != 1 || r.items.first().estrella)
        return false;
    const ItemLista& item = r.items.first();
    return ExpresionTexto(Sig(int(item.expresion) - 1), Ant(int(item.finExpresion)));
}

bool Sentenciador::ExpresionTexto(int ini, int fin) const {
    if (ini < 0 || fin < ini || Es(ini, "SELECT"))
        return false;
    const Rango unico = PrimarioQueEmpieza(ini);
    // When the whole range is one operand, that operand decides. Otherwise a top-level || decides,
    // or a top-level + beside a text operand. Operators inside parentheses are passed over.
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
        // Operands are keyed by their first piece, so the second + of a + b + c finds b already in
        // the chain of the first and joins it.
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
    // "nombre + ' ' + apellido" with a text column becomes "nombre || ' ' || apellido". "'1' + 2"
    // keeps its + because 2 is written as a number.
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
    // A parenthesis around one operand takes that operand's collation. A query or an expression in
    // parentheses takes SQLSRV.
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
        // A literal that already carries COLLATE keeps it.
        if (p_[i].t.tipo != TipoToken::Texto || Es(Sig(i), "COLLATE"))
            continue;
        QString cotejo;
        const int antes = Ant(i);
        const int despues = Sig(i);
        auto esConcatenacion = [&](int k) { return k >= 0 && p_[k].salida == QLatin1String("||"); };
        if (EsComparacion(antes)) {
            const Rango r = PrimarioQueTermina(Ant(antes));
            // In "a || b = 'x'" the operand found is b alone. Its || shows it belongs to a
            // concatenation, which takes SQLSRV. With "upper(a) = 'X'" the literal gets COLLATE
            // SQLSRV, and with "col = 'x'" it gets none.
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
    // "DELETE t WHERE ..." becomes "DELETE FROM t WHERE ...". A bare DELETE is left alone, and
    // DELETE TOP has already been refused by Top.
    if (Es(primera, "DELETE") && sig >= 0 && !Es(sig, "FROM") && !Es(sig, "TOP")) {
        p_[primera].sufijo += QStringLiteral(" FROM");
    } else if (Es(primera, "TRUNCATE") && Es(sig, "TABLE")) {
        // "TRUNCATE TABLE t" becomes "DELETE FROM t".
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
        // Only the statement's own level counts. FROM is its first FROM, and ultimo its last
        // significant piece. LIMIT and OFFSET are read from the original tokens, so a clause
        // Desplazamientos rewrote still stops the pass.
        if (p_[k].prof == 0 && from < 0 && Es(k, "FROM"))
            from = k;
        // A compound's other branches, or a cut of its own, decide its rows.
        if (p_[k].prof == 0 && (lectura_.EsOperador(k) || Es(k, "LIMIT") || Es(k, "OFFSET")))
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
        // The alias may be a name or a text literal, but never the FROM itself.
        if (k >= 0 && k < from && (p_[k].t.EsNombre() || p_[k].t.tipo == TipoToken::Texto))
            k = Sig(k);
        if (k == from)
            break;
        if (!EsTipo(k, TipoToken::Coma))
            return;
        k = Sig(k);
    }
    // "SELECT @@IDENTITY AS ID FROM T" ends with " LIMIT 1" after T.
    limites_.append({ultimo, QStringLiteral(" LIMIT 1")});
}

}  // namespace ado::sqlite
