#include "platform/ado/sql/division.h"

#include <QSet>

namespace ado::sql {

namespace {

struct EnCurso {
    Tokens tokens;
    QString primera;        // first word
    QString verbo;          // SELECT / INSERT / UPDATE / DELETE seen at depth 0
    QString previa;         // previous significant token (words upper-cased)
    QString antes;          // the significant token before `previa`
    bool conCte = false;    // a WITH clause (WITH name ... AS ( ) seen at depth 0 before any verb
    bool conValues = false; // VALUES seen at depth 0
    bool conSelect = false; // SELECT seen at depth 0
    bool conClausula = false; // ALTER TABLE t: an ADD / DROP / ALTER clause seen

    bool Vacia() const { return primera.isEmpty() && previa.isEmpty(); }
};

// Whether the word `w`, found at depth 0 of the statement `e`, begins a new
// statement. Only keywords that T-SQL reads as a statement start are listed;
// the exceptions are the places where they continue the current one.
bool EmpiezaSentencia(const QString& w, const EnCurso& e) {
    static const QSet<QString> kSiempre = {
        QStringLiteral("CREATE"), QStringLiteral("ALTER"),  QStringLiteral("BEGIN"),
        QStringLiteral("COMMIT"), QStringLiteral("ROLLBACK"), QStringLiteral("DECLARE"),
        QStringLiteral("TRUNCATE"), QStringLiteral("EXEC"), QStringLiteral("EXECUTE"),
        QStringLiteral("GRANT"), QStringLiteral("REVOKE"), QStringLiteral("DENY"),
        QStringLiteral("PRINT")};
    static const QSet<QString> kPermisos = {QStringLiteral("GRANT"), QStringLiteral("REVOKE"),
                                            QStringLiteral("DENY")};
    if (kPermisos.contains(e.primera) && !kSiempre.contains(w))
        return false;   // GRANT SELECT, INSERT ON ...
    // CREATE VIEW v AS WITH q AS (...) SELECT: the query its WITH clause leads to.
    const bool cteSinVerbo = (e.primera == QLatin1String("WITH") || e.conCte) && e.verbo.isEmpty();
    // ALTER TABLE t DROP COLUMN c / ALTER COLUMN c ...: the first clause
    if (e.primera == QLatin1String("ALTER") && !e.conClausula &&
        (w == QLatin1String("DROP") || w == QLatin1String("ALTER")))
        return false;
    if (kSiempre.contains(w))
        return true;
    if (w == QLatin1String("SELECT")) {
        static const QSet<QString> kContinua = {
            QStringLiteral("UNION"), QStringLiteral("ALL"), QStringLiteral("EXCEPT"),
            QStringLiteral("INTERSECT"), QStringLiteral("AS")};
        if (kContinua.contains(e.previa) || cteSinVerbo)
            return false;
        // Oracle's MINUS, where it can join two queries (not a table's name or alias).
        static const QSet<QString> kNombran = {QStringLiteral("FROM"), QStringLiteral("JOIN"), QStringLiteral("AS"),
                                               QStringLiteral(","), QStringLiteral(".")};
        if (e.previa == QLatin1String("MINUS") && !kNombran.contains(e.antes))
            return false;
        if (e.verbo == QLatin1String("INSERT") && !e.conValues && !e.conSelect)
            return false;   // INSERT INTO t (...) SELECT ...
        return true;
    }
    if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")) {
        static const QSet<QString> kContinua = {QStringLiteral("ON"), QStringLiteral("FOR"),
                                                QStringLiteral("OF"), QStringLiteral("DO")};
        return !kContinua.contains(e.previa) && !cteSinVerbo;
    }
    if (w == QLatin1String("SET")) {
        if (e.verbo == QLatin1String("UPDATE") || e.primera == QLatin1String("UPDATE") ||
            e.primera == QLatin1String("ALTER"))
            return false;
        return e.previa != QLatin1String("DELETE") && e.previa != QLatin1String("UPDATE");
    }
    if (w == QLatin1String("DROP"))
        return true;
    if (w == QLatin1String("IF")) {
        // CREATE TABLE IF NOT EXISTS, DROP VIEW IF EXISTS
        return e.primera != QLatin1String("CREATE") && e.primera != QLatin1String("DROP") &&
               e.primera != QLatin1String("ALTER");
    }
    return false;
}

bool EsLineaGo(const Tokens& tokens, qsizetype i) {
    if (!tokens[i].Es("GO"))
        return false;
    const bool alInicio = i == 0 || tokens[i - 1].TieneSaltoLinea();
    const bool alFinal = i + 1 == tokens.size() || tokens[i + 1].TieneSaltoLinea();
    return alInicio && alFinal;
}

qsizetype SiguienteSignificativo(const Tokens& t, qsizetype i) {
    for (++i; i < t.size(); ++i)
        if (t[i].Significativo())
            return i;
    return t.size();
}

// WITH [RECURSIVE] name [(columns)] AS (: a common table expression, not a
// table hint's WITH (NOLOCK) nor an option's WITH CHECK.
bool EsClausulaWith(const Tokens& t, qsizetype with) {
    qsizetype k = SiguienteSignificativo(t, with);
    if (k < t.size() && t[k].Es("RECURSIVE"))
        k = SiguienteSignificativo(t, k);
    if (k >= t.size() || !t[k].EsNombre())
        return false;
    k = SiguienteSignificativo(t, k);
    if (k < t.size() && t[k].tipo == TipoToken::Abre) {
        int profundidad = 0;
        for (; k < t.size(); ++k) {
            if (t[k].tipo == TipoToken::Abre)
                ++profundidad;
            else if (t[k].tipo == TipoToken::Cierra && --profundidad == 0)
                break;
        }
        k = SiguienteSignificativo(t, k);
    }
    if (k >= t.size() || !t[k].Es("AS"))
        return false;
    k = SiguienteSignificativo(t, k);
    return k < t.size() && (t[k].tipo == TipoToken::Abre || t[k].Es("NOT") || t[k].Es("MATERIALIZED"));
}

bool TieneSignificativos(const Tokens& tokens) {
    for (const Token& t : tokens)
        if (t.Significativo())
            return true;
    return false;
}

}  // namespace

QString PrimeraPalabra(const Tokens& sentencia) {
    for (const Token& t : sentencia)
        if (t.Significativo())
            return t.Clave();
    return QString();
}

QVector<Tokens> DividirSentencias(const Tokens& tokens) {
    QVector<Tokens> sentencias;
    EnCurso actual;
    auto cerrar = [&] {
        if (TieneSignificativos(actual.tokens))
            sentencias.append(actual.tokens);
        actual = EnCurso();
    };
    int profundidad = 0;
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        if (profundidad == 0) {
            if (t.tipo == TipoToken::PuntoYComa) {
                cerrar();
                continue;
            }
            if (EsLineaGo(tokens, i)) {
                cerrar();
                continue;
            }
            const QString w = t.Clave();
            if (!w.isEmpty() && !actual.Vacia() && actual.previa != QLatin1String(".") &&
                EmpiezaSentencia(w, actual))
                cerrar();
        }
        actual.tokens.append(t);
        if (!t.Significativo())
            continue;
        const QString w = t.Clave();
        const bool alInicio = actual.Vacia();
        if (alInicio)
            actual.primera = w;
        if (profundidad == 0 && !w.isEmpty()) {
            if (w == QLatin1String("VALUES"))
                actual.conValues = true;
            if (w == QLatin1String("SELECT"))
                actual.conSelect = true;
            if (!alInicio && actual.primera == QLatin1String("ALTER") &&
                (w == QLatin1String("ADD") || w == QLatin1String("DROP") || w == QLatin1String("ALTER")))
                actual.conClausula = true;
            if (actual.verbo.isEmpty() && w == QLatin1String("WITH") && EsClausulaWith(tokens, i))
                actual.conCte = true;
            if (actual.verbo.isEmpty() &&
                (w == QLatin1String("SELECT") || w == QLatin1String("INSERT") ||
                 w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")))
                actual.verbo = w;
        }
        actual.antes = actual.previa;
        actual.previa = w.isEmpty() ? t.texto : w;
        if (t.tipo == TipoToken::Abre)
            ++profundidad;
        else if (t.tipo == TipoToken::Cierra && profundidad > 0)
            --profundidad;
    }
    cerrar();
    return sentencias;
}

}  // namespace ado::sql
