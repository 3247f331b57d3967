/*
 * Turns SQL Server script text into SQLite statements. AdaptarSqlServer tokenizes the text,
 * refuses it when nested too deep, splits it into statements and sends each one to
 * AdaptarCondicional when it starts with IF, or to AdaptarSimple otherwise. Both append to the one
 * Adaptacion, and the types by alias it holds carry over from one statement to the next.
 * AdaptarSimple drops session-only statements, maps transaction words and hands the rest to
 * Sentenciador. An EXISTS test on sysobjects becomes a query on sqlite_master or folds into DROP
 * ... IF EXISTS; any other test is adapted as a query and kept as the guarded statement's
 * condition.
 */
#include "platform/ado/sqlite/adaptador.h"

#include "platform/ado/sql/division.h"
#include "platform/ado/sql/palabras.h"
#include "platform/ado/sqlite/mensajes.h"
#include "platform/ado/sqlite/sentencia.h"

namespace ado::sqlite {

namespace {

// Returns -1 rather than t.size() when only blanks and comments remain, so every caller tests for
// a negative index.
int SiguienteSignificativo(const Tokens& t, int i) {
    for (int j = i + 1; j < t.size(); ++j)
        if (t[j].Significativo())
            return j;
    return -1;
}

// `i` may be the -1 of SiguienteSignificativo; that yields false instead of indexing out of range.
bool EsPalabra(const Tokens& t, int i, const char* palabra) {
    return i >= 0 && t[i].Es(palabra);
}

// Adapts a statement that is not an IF guard: none, one or (ALTER VIEW) two
// SQLite statements.
bool AdaptarSimple(const Tokens& tokens, const ContextoAdaptacion& contexto,
                   QMap<QString, int>& tipos, QStringList& salida, QString& error) {
    // A statement of only blanks and comments adds nothing and is no error.
    const int primera = SiguienteSignificativo(tokens, -1);
    if (primera < 0)
        return true;
    const int segunda = SiguienteSignificativo(tokens, primera);
    const QString w = tokens[primera].Clave();
    if (w == QLatin1String("SET")) {
        // SET options (NOCOUNT, QUOTED_IDENTIFIER, DATEFORMAT...) mean nothing here.
        if (segunda >= 0 && tokens[segunda].texto.startsWith(u'@')) {
            error = mensajes::Variables();
            return false;
        }
        return true;
    }
    if (w == QLatin1String("GRANT") || w == QLatin1String("REVOKE") || w == QLatin1String("DENY") ||
        w == QLatin1String("PRINT"))
        return true;
    if (w == QLatin1String("DECLARE")) {
        error = mensajes::Variables();
        return false;
    }
    if (w == QLatin1String("BEGIN")) {
        // BEGIN TRAN, TRANSACTION or DISTRIBUTED becomes a bare BEGIN; any other BEGIN opens a
        // block and is refused.
        if (EsPalabra(tokens, segunda, "TRAN") || EsPalabra(tokens, segunda, "TRANSACTION") ||
            EsPalabra(tokens, segunda, "DISTRIBUTED")) {
            salida.append(QStringLiteral("BEGIN"));
            return true;
        }
        error = mensajes::Bloques();
        return false;
    }
    if (w == QLatin1String("END")) {
        error = mensajes::Bloques();
        return false;
    }
    if (w == QLatin1String("COMMIT") || w == QLatin1String("ROLLBACK")) {
        // `w` comes from Clave and is upper case, so "commit tran t1" is emitted as just "COMMIT".
        salida.append(w);
        return true;
    }
    Sentenciador s(tokens, contexto);
    if (!s.Adaptar(tipos)) {
        error = s.Error();
        return false;
    }
    const int p = s.Primera();
    const int clase = s.Sig(p);
    if (s.Es(p, "ALTER") && s.Es(clase, "VIEW")) {
        // SQLite has no ALTER VIEW: the view is made again.
        salida.append(QStringLiteral("DROP VIEW IF EXISTS ") + s.NombreTras(clase));
        s.Reescribir(p, QStringLiteral("CREATE"));
    }
    salida.append(s.Texto());
    return true;
}

// IF ... ELSE: the guarded statement would be followed by an alternative,
// which the engine's one-condition statements cannot express. An ELSE of a
// CASE is not one.
bool TieneElse(const Tokens& t) {
    // `prof` counts open parentheses and `casos` counts open CASE at the top level, so in "SELECT
    // CASE WHEN a THEN 1 ELSE 2 END" the ELSE comes with casos at 1 and is skipped.
    int prof = 0;
    int casos = 0;
    for (const Token& x : t) {
        if (x.tipo == TipoToken::Abre)
            ++prof;
        else if (x.tipo == TipoToken::Cierra)
            --prof;
        else if (prof == 0 && x.Es("CASE"))
            ++casos;
        else if (prof == 0 && x.Es("END"))
            --casos;
        else if (prof == 0 && casos <= 0 && x.Es("ELSE"))
            return true;
    }
    return false;
}

// What an existence test on sysobjects asks for.
struct Catalogo {
    bool esCatalogo = false;
    QString nombre;
    QString tipo;   // "view", "table", "otro" (nothing SQLite has) or empty (any)
};

// The last name token of the text: "dbo.[Ventas]" gives Ventas; empty when the text holds no name.
QString UltimaParte(const QString& nombre) {
    QString parte;
    for (const Token& t : Tokenizar(nombre))
        if (t.EsNombre())
            parte = t.Nombre();
    return parte;
}

QString TipoPorPropiedad(const QString& propiedad) {
    const QString p = propiedad.toLower();
    if (p == QLatin1String("isview"))
        return QStringLiteral("view");
    if (p == QLatin1String("isusertable") || p == QLatin1String("istable"))
        return QStringLiteral("table");
    // Any other property gives "otro", which ConsultaCatalogo turns into a test that never finds a
    // row.
    return QStringLiteral("otro");
}

QString TipoPorXtype(const QString& xtype) {
    const QString x = xtype.trimmed().toUpper();
    if (x == QLatin1String("V"))
        return QStringLiteral("view");
    if (x == QLatin1String("U"))
        return QStringLiteral("table");
    // The type is trimmed first: 'U ' is a table, while 'P' gives "otro".
    return QStringLiteral("otro");
}

Catalogo LeerCatalogo(const Tokens& t) {
    Catalogo c;
    // A later OBJECTPROPERTY or xtype overwrites the type. OBJECT_ID always sets the name, but
    // name = '...' only fills an empty one, so OBJECT_ID wins whichever comes first.
    for (int i = SiguienteSignificativo(t, -1); i >= 0; i = SiguienteSignificativo(t, i)) {
        if (t[i].EsNombre() && t[i].Nombre().compare(QLatin1String("sysobjects"), Qt::CaseInsensitive) == 0)
            c.esCatalogo = true;
        const int a = SiguienteSignificativo(t, i);
        const int b = a < 0 ? -1 : SiguienteSignificativo(t, a);
        if (t[i].Es("OBJECT_ID") && a >= 0 && t[a].tipo == TipoToken::Abre && b >= 0 &&
            t[b].tipo == TipoToken::Texto) {
            c.nombre = UltimaParte(t[b].Contenido());
        } else if (t[i].Es("OBJECTPROPERTY")) {
            // OBJECTPROPERTY(id, 'IsView'): the literal before the closing parenthesis
            for (int k = a; k >= 0 && t[k].tipo != TipoToken::Cierra; k = SiguienteSignificativo(t, k))
                if (t[k].tipo == TipoToken::Texto)
                    c.tipo = TipoPorPropiedad(t[k].Contenido());
        } else if ((t[i].Es("xtype") || t[i].Es("type")) && a >= 0 && t[a].texto == QLatin1String("=") &&
                   b >= 0 && t[b].tipo == TipoToken::Texto) {
            c.tipo = TipoPorXtype(t[b].Contenido());
        } else if (t[i].Es("name") && a >= 0 && t[a].texto == QLatin1String("=") && b >= 0 &&
                   t[b].tipo == TipoToken::Texto && c.nombre.isEmpty()) {
            c.nombre = t[b].Contenido();
        }
    }
    return c;
}

QString ConsultaCatalogo(const Catalogo& c) {
    // A query that yields no rows, so EXISTS is false and NOT EXISTS true.
    if (c.tipo == QLatin1String("otro"))
        return QStringLiteral("SELECT 1 WHERE 0");
    const QString tipos = c.tipo.isEmpty() ? QStringLiteral("type IN ('table', 'view')")
                                           : QStringLiteral("type = ") + Literal(c.tipo);
    // The name matches in any case: {table, Ventas} gives "SELECT 1 FROM sqlite_master WHERE type
    // = 'table' AND name = 'Ventas' COLLATE NOCASE".
    return QStringLiteral("SELECT 1 FROM sqlite_master WHERE ") + tipos +
           QStringLiteral(" AND name = ") + Literal(c.nombre) + QStringLiteral(" COLLATE NOCASE");
}

// "IF [NOT] EXISTS (sysobjects...) DROP VIEW|TABLE x" as SQLite's own
// "DROP ... IF EXISTS"; empty when the guarded statement is not of that shape.
QString DropSiExiste(const Tokens& guardada, const Catalogo& c, const ContextoAdaptacion& contexto) {
    Sentenciador s(guardada, contexto);
    QMap<QString, int> tipos;
    // A guarded statement that fails to adapt is simply not of this shape; the caller then adapts
    // it again and reports the error.
    if (!s.Adaptar(tipos))
        return QString();
    const int drop = s.Primera();
    const int clase = s.Sig(drop);
    const bool vista = s.Es(clase, "VIEW");
    const bool tabla = s.Es(clase, "TABLE");
    // A DROP that already has IF EXISTS is left to the general path.
    if (!s.Es(drop, "DROP") || !(vista || tabla) || s.Es(s.Sig(clase), "IF"))
        return QString();
    // When the test names a table, a DROP VIEW does not fold into DROP VIEW IF EXISTS, and the
    // same holds the other way round.
    if ((vista && c.tipo == QLatin1String("table")) || (tabla && c.tipo == QLatin1String("view")) ||
        c.tipo == QLatin1String("otro"))
        return QString();
    int fin = -1;
    const QString nombre = s.NombreTras(clase, &fin);
    // Anything after the name, such as a second table in "DROP TABLE a, b", leaves the statement
    // unfolded.
    if (nombre.isEmpty() || s.Sig(fin) >= 0)
        return QString();
    return QStringLiteral("DROP ") + (vista ? QStringLiteral("VIEW") : QStringLiteral("TABLE")) +
           QStringLiteral(" IF EXISTS ") + nombre;
}

// IF [NOT] EXISTS (select) statement. `i` moves past the guarded statement
// when the splitter cut it off as a statement of its own.
bool AdaptarCondicional(const QVector<Tokens>& sentencias, qsizetype& i,
                        const ContextoAdaptacion& contexto, Adaptacion& a) {
    const Tokens& s = sentencias[i];
    // Skips the IF itself; `k` then points at NOT or EXISTS.
    int k = SiguienteSignificativo(s, SiguienteSignificativo(s, -1));
    const bool negada = EsPalabra(s, k, "NOT");
    if (negada)
        k = SiguienteSignificativo(s, k);
    const int abre = EsPalabra(s, k, "EXISTS") ? SiguienteSignificativo(s, k) : -1;
    if (abre < 0 || s[abre].tipo != TipoToken::Abre) {
        a.error = mensajes::Condicion();
        return false;
    }
    int cierra = -1;
    int prof = 0;
    // Ends at the ")" that closes `abre`, so parentheses nested in the subquery stay inside
    // `interior`.
    for (int j = abre; j < s.size() && cierra < 0; ++j) {
        if (s[j].tipo == TipoToken::Abre)
            ++prof;
        else if (s[j].tipo == TipoToken::Cierra && --prof == 0)
            cierra = j;
    }
    if (cierra < 0) {
        a.error = mensajes::Condicion();
        return false;
    }
    const Tokens interior = s.mid(abre + 1, cierra - abre - 1);
    Tokens guardada = s.mid(cierra + 1);
    // When the splitter cut the guarded statement off after "IF EXISTS (...)", the next statement
    // is taken and `i` moves past it, so the outer loop does not adapt it again.
    if (SiguienteSignificativo(guardada, -1) < 0) {
        if (i + 1 >= sentencias.size()) {
            a.error = mensajes::Condicion();
            return false;
        }
        guardada = sentencias[++i];
    }
    // A nested IF or an IF ... ELSE has no form as one condition on one statement.
    if (PrimeraPalabra(guardada) == QLatin1String("IF") || TieneElse(guardada)) {
        a.error = mensajes::Condicion();
        return false;
    }

    QString condicion;
    const Catalogo catalogo = LeerCatalogo(interior);
    if (catalogo.esCatalogo && !catalogo.nombre.isEmpty()) {
        // Only the positive test folds into DROP ... IF EXISTS. A NOT EXISTS guard keeps the
        // catalog query as its condition.
        if (!negada) {
            const QString drop = DropSiExiste(guardada, catalogo, contexto);
            if (!drop.isEmpty()) {
                a.sentencias.append({drop, QString(), false});
                return true;
            }
        }
        condicion = ConsultaCatalogo(catalogo);
    } else {
        Sentenciador c(interior, contexto);
        QMap<QString, int> sinUso;
        // The subquery's types by alias go into a throwaway map; only the guarded statement adds
        // to a.tiposPorAlias.
        if (!c.Adaptar(sinUso)) {
            a.error = c.Error();
            return false;
        }
        condicion = c.Texto();
    }

    QStringList textos;
    if (!AdaptarSimple(guardada, contexto, a.tiposPorAlias, textos, a.error))
        return false;
    // ALTER VIEW adapts to two statements, and a single condition cannot guard both of them.
    if (textos.size() > 1) {
        a.error = mensajes::Condicion();
        return false;
    }
    for (const QString& t : textos)
        a.sentencias.append({t, condicion, negada});
    return true;
}

}  // namespace

Adaptacion AdaptarSqlServer(const QString& sql, const ContextoAdaptacion& contexto) {
    Adaptacion a;
    const Tokens tokens = Tokenizar(sql);
    // Deeper than the engine reads: refused before anything walks it.
    if (Anidamiento(tokens) > kProfundidadMaxima) {
        a.error = mensajes::Anidamiento();
        return a;
    }
    const QVector<Tokens> sentencias = DividirSentencias(tokens);
    // `i` is passed by reference because AdaptarCondicional may consume the statement after the
    // IF.
    for (qsizetype i = 0; i < sentencias.size(); ++i) {
        bool bien = true;
        if (PrimeraPalabra(sentencias[i]) == QLatin1String("IF")) {
            bien = AdaptarCondicional(sentencias, i, contexto, a);
        } else {
            QStringList textos;
            bien = AdaptarSimple(sentencias[i], contexto, a.tiposPorAlias, textos, a.error);
            for (const QString& t : textos)
                a.sentencias.append({t, QString(), false});
        }
        if (!bien)
            break;
    }
    // On error the statements already adapted are dropped, so a caller gets either every statement
    // or only the error.
    if (!a.error.isEmpty())
        a.sentencias.clear();
    return a;
}

}  // namespace ado::sqlite
