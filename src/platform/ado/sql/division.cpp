#include "platform/ado/sql/division.h"

#include "platform/ado/sql/palabras.h"

#include <QSet>

namespace ado::sql {

namespace {

struct EnCurso {
    bool significativos = false;   // it holds more than blanks and comments
    QString primera;        // first word
    QString verbo;          // SELECT / INSERT / UPDATE / DELETE seen at depth 0
    QString previa;         // previous significant token (words upper-cased)
    bool operador = false;  // `previa` is a set operator, or the ALL / DISTINCT after one
    bool cierraOperando = true;   // `previa` ends an operand (CierraOperando)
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
        // After a set operator (and its ALL or DISTINCT), or an AS (CREATE
        // VIEW v AS): the same query goes on.
        if (e.operador || e.previa == QLatin1String("AS") || cteSinVerbo)
            return false;
        if (e.verbo == QLatin1String("INSERT") && !e.conValues && !e.conSelect)
            return false;   // INSERT INTO t (...) SELECT ...
        return true;
    }
    if (w == QLatin1String("INSERT") || w == QLatin1String("UPDATE") || w == QLatin1String("DELETE")) {
        // A keyword that expects what follows it (ON DELETE, FOR UPDATE,
        // UPDATE OF, DO UPDATE) keeps the verb in its statement.
        return e.cierraOperando && !cteSinVerbo;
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

struct Tramo {
    qsizetype desde, hasta;
};

// Where each statement lies: token ranges without their separators.
QVector<Tramo> Cortar(const Tokens& tokens) {
    QVector<Tramo> sentencias;
    EnCurso actual;
    qsizetype inicio = 0;
    auto cerrar = [&](qsizetype fin, qsizetype siguiente) {
        if (actual.significativos)
            sentencias.append({inicio, fin});
        actual = EnCurso();
        inicio = siguiente;
    };
    int profundidad = 0;
    qsizetype anterior = -1;   // the previous significant token
    for (qsizetype i = 0; i < tokens.size(); ++i) {
        const Token& t = tokens[i];
        const QString w = t.Clave();
        if (profundidad == 0) {
            if (t.tipo == TipoToken::PuntoYComa || EsLineaGo(tokens, i)) {
                cerrar(i, i + 1);
                continue;
            }
            if (!w.isEmpty() && !actual.Vacia() && actual.previa != QLatin1String(".") &&
                EmpiezaSentencia(w, actual))
                cerrar(i, i);
        }
        if (!t.Significativo())
            continue;
        actual.significativos = true;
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
        const qsizetype despues = SiguienteSignificativo(tokens, i);
        actual.operador = profundidad == 0 &&
                          (EsOperadorDeConjunto(tokens, i, anterior, despues) ||
                           ((w == QLatin1String("ALL") || w == QLatin1String("DISTINCT")) && actual.operador));
        actual.cierraOperando = CierraOperando(t);
        actual.previa = w.isEmpty() ? t.texto : w;
        anterior = i;
        if (t.tipo == TipoToken::Abre)
            ++profundidad;
        else if (t.tipo == TipoToken::Cierra && profundidad > 0)
            --profundidad;
    }
    cerrar(tokens.size(), tokens.size());
    return sentencias;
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
    for (const Tramo& t : Cortar(tokens))
        sentencias.append(tokens.mid(t.desde, t.hasta - t.desde));
    return sentencias;
}

bool VariasSentencias(const Tokens& tokens) { return Cortar(tokens).size() > 1; }

}  // namespace ado::sql
