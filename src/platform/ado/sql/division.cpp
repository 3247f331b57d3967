#include "platform/ado/sql/division.h"

#include "platform/ado/sql/palabras.h"


namespace ado::sql {

namespace {

struct EnCurso {
    bool significativos = false;   // it holds more than blanks and comments
    QString primera;        // first word, upper-cased
    QString verbo;          // SELECT / INSERT / UPDATE / DELETE seen at depth 0
    const Token* previa = nullptr;   // previous significant token
    bool operador = false;  // `previa` is a set operator, or the ALL / DISTINCT after one
    bool cierraOperando = true;   // `previa` ends an operand (CierraOperando)
    bool conCte = false;    // a WITH clause (WITH name ... AS ( ) seen at depth 0 before any verb
    bool conValues = false; // VALUES seen at depth 0
    bool conSelect = false; // SELECT seen at depth 0
    bool conClausula = false; // ALTER TABLE t: an ADD / DROP / ALTER clause seen

    bool Vacia() const { return primera.isEmpty() && !previa; }
    bool Previa(const char* palabra) const { return previa && previa->Es(palabra); }
};

bool EsAlguna(const Token& t, std::initializer_list<const char*> palabras) {
    for (const char* p : palabras)
        if (t.Es(p))
            return true;
    return false;
}

// Whether the word `w`, found at depth 0 of the statement `e`, begins a new
// statement. Only keywords that T-SQL reads as a statement start are listed;
// the exceptions are the places where they continue the current one.
bool EmpiezaSentencia(const Token& w, const EnCurso& e) {
    const auto siempre = [](const Token& t) {
        return EsAlguna(t, {"CREATE", "ALTER", "BEGIN", "COMMIT", "ROLLBACK", "DECLARE", "TRUNCATE", "EXEC",
                            "EXECUTE", "GRANT", "REVOKE", "DENY", "PRINT"});
    };
    const bool permisos = e.primera == QLatin1String("GRANT") || e.primera == QLatin1String("REVOKE") ||
                          e.primera == QLatin1String("DENY");
    if (permisos && !siempre(w))
        return false;   // GRANT SELECT, INSERT ON ...
    // CREATE VIEW v AS WITH q AS (...) SELECT: the query its WITH clause leads to.
    const bool cteSinVerbo = (e.primera == QLatin1String("WITH") || e.conCte) && e.verbo.isEmpty();
    // ALTER TABLE t DROP COLUMN c / ALTER COLUMN c ...: the first clause
    if (e.primera == QLatin1String("ALTER") && !e.conClausula && (w.Es("DROP") || w.Es("ALTER")))
        return false;
    if (siempre(w))
        return true;
    if (w.Es("SELECT")) {
        // After a set operator (and its ALL or DISTINCT), or an AS (CREATE
        // VIEW v AS): the same query goes on.
        if (e.operador || e.Previa("AS") || cteSinVerbo)
            return false;
        if (e.verbo == QLatin1String("INSERT") && !e.conValues && !e.conSelect)
            return false;   // INSERT INTO t (...) SELECT ...
        return true;
    }
    if (w.Es("INSERT") || w.Es("UPDATE") || w.Es("DELETE")) {
        // A keyword that expects what follows it (ON DELETE, FOR UPDATE,
        // UPDATE OF, DO UPDATE) keeps the verb in its statement.
        return e.cierraOperando && !cteSinVerbo;
    }
    if (w.Es("SET")) {
        if (e.verbo == QLatin1String("UPDATE") || e.primera == QLatin1String("UPDATE") ||
            e.primera == QLatin1String("ALTER"))
            return false;
        return !e.Previa("DELETE") && !e.Previa("UPDATE");
    }
    if (w.Es("DROP"))
        return true;
    if (w.Es("IF")) {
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
        const bool palabra = t.tipo == TipoToken::Palabra;
        if (profundidad == 0) {
            if (t.tipo == TipoToken::PuntoYComa || EsLineaGo(tokens, i)) {
                cerrar(i, i + 1);
                continue;
            }
            if (palabra && !actual.Vacia() && !(actual.previa && actual.previa->tipo == TipoToken::Punto) &&
                EmpiezaSentencia(t, actual))
                cerrar(i, i);
        }
        if (!t.Significativo())
            continue;
        actual.significativos = true;
        const bool alInicio = actual.Vacia();
        if (alInicio)
            actual.primera = t.Clave();
        if (profundidad == 0 && palabra) {
            if (t.Es("VALUES"))
                actual.conValues = true;
            if (t.Es("SELECT"))
                actual.conSelect = true;
            if (!alInicio && actual.primera == QLatin1String("ALTER") &&
                (t.Es("ADD") || t.Es("DROP") || t.Es("ALTER")))
                actual.conClausula = true;
            if (actual.verbo.isEmpty() && t.Es("WITH") && EsClausulaWith(tokens, i))
                actual.conCte = true;
            if (actual.verbo.isEmpty() && (t.Es("SELECT") || t.Es("INSERT") || t.Es("UPDATE") || t.Es("DELETE")))
                actual.verbo = t.Clave();
        }
        const qsizetype despues = Siguiente(tokens, i);
        actual.operador = profundidad == 0 && (EsOperadorDeConjunto(tokens, i, anterior, despues) ||
                                               ((t.Es("ALL") || t.Es("DISTINCT")) && actual.operador));
        actual.cierraOperando = CierraOperando(t);
        actual.previa = &t;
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
