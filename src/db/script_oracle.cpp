// Scripts on an Oracle connection: Oracle takes one statement per call and no
// batch syntax, so the script is normalised, cut at its leading keywords and
// run statement by statement.
#include "db/db_dll.h"
#include "db/texto_sql.h"

namespace db {

namespace {

// Searched in this order; the blanks belong to the keyword.
const char* const kPalabras[] = {"INSERT ", "DELETE ", "UPDATE ", "CREATE ", "DROP ", "ALTER ",
                                 "SET TRANSACTION", "COMMIT", "ROLLBACK", "IF NOT EXIST", "IF EXIST",
                                 "GRANT "};

// Smallest position of any keyword at or after `desde` in the structure of
// the script (never inside a literal, a quoted name or a comment).
qsizetype ProximaPalabra(const QString& estructura, qsizetype desde) {
    qsizetype menor = -1;
    for (const char* k : kPalabras) {
        const qsizetype p = estructura.indexOf(QLatin1String(k), desde, Qt::CaseInsensitive);
        if (p >= 0 && (menor < 0 || p < menor)) menor = p;
    }
    return menor;
}

constexpr qint32 kEstadoInformativo = 265929;

using ado::sql::TipoToken;
using ado::sql::Token;

// The significant token after `i` when it is one of `palabras`; -1 otherwise.
qsizetype SiguePalabra(const Tokens& t, qsizetype i, std::initializer_list<const char*> palabras) {
    const qsizetype j = SiguienteSignificativo(t, i + 1);
    if (j >= t.size()) return -1;
    for (const char* p : palabras)
        if (t[j].Es(p)) return j;
    return -1;
}

// Tokens [desde, hasta] become `texto`.
void Sustituir(Tokens& t, qsizetype desde, qsizetype hasta, const QString& texto) {
    for (qsizetype k = desde + 1; k <= hasta; ++k) t[k] = Token{};
    t[desde] = Token{TipoToken::Palabra, texto};
}

bool Blanco(QChar c) { return c == QLatin1Char(' ') || c == QLatin1Char('\n'); }

bool FinDeLinea(const Tokens& t, qsizetype i) {
    return i < 0 || i >= t.size() || (t[i].tipo == TipoToken::Espacio && t[i].texto.contains(QLatin1Char('\n')));
}

}  // namespace

QString NormalizarScriptOracle(const QString& script) {
    Tokens t = ado::sql::Tokenizar(script);
    for (qsizetype i = 0; i < t.size(); ++i) {
        Token& x = t[i];
        if (x.tipo == TipoToken::Comentario && x.texto.startsWith(QLatin1String("--"))) {
            // The lines are joined below: a line comment would swallow the
            // rest of the script.
            x = Token{};
        } else if (x.tipo == TipoToken::Espacio) {
            // Any line end (CR LF, CR or LF) counts as one.
            x.texto.replace(QLatin1String("\r\n"), QLatin1String("\n")).replace(QLatin1Char('\r'), QLatin1Char('\n'));
        } else if (x.Es("SET")) {
            const qsizetype nocount = SiguePalabra(t, i, {"NOCOUNT"});
            const qsizetype estado = nocount < 0 ? -1 : SiguePalabra(t, nocount, {"ON", "OFF"});
            if (estado >= 0) Sustituir(t, i, estado, QString());
        }
    }
    for (qsizetype i = 0; i < t.size(); ++i) {
        Token& x = t[i];
        if (x.Es("GO")) {
            // A line holding only the batch separator, or one between blanks.
            const bool enLinea = FinDeLinea(t, i - 1) && FinDeLinea(t, i + 1);
            const bool entreBlancos = i > 0 && i + 1 < t.size() && !t[i - 1].texto.isEmpty() &&
                                      !t[i + 1].texto.isEmpty() && Blanco(t[i - 1].texto.back()) &&
                                      Blanco(t[i + 1].texto.front());
            if (enLinea || entreBlancos) x = Token{TipoToken::Espacio, QStringLiteral(" ")};
        } else if (x.Es("BEGIN") || x.Es("COMMIT") || x.Es("ROLLBACK")) {
            const qsizetype trans = SiguePalabra(t, i, {"TRANSACTION", "TRANS"});
            const QString nuevo = x.Es("BEGIN") ? QStringLiteral("SET TRANSACTION") : x.texto.toUpper();
            if (trans >= 0) Sustituir(t, i, trans, nuevo);
        }
    }
    for (Token& x : t)
        if (x.tipo == TipoToken::Espacio) x.texto.replace(QLatin1Char('\n'), QLatin1Char(' '));
    return TextoDe(t);
}

bool SiguienteSentenciaOracle(const QString& script, QString& sentencia, QString& resto) {
    const QString estructura = Estructura(script);
    const qsizetype inicio = ProximaPalabra(estructura, 0);
    if (inicio < 0) return false;
    const qsizetype siguiente = ProximaPalabra(estructura, inicio + 1);
    const qsizetype fin = siguiente < 0 ? script.size() : siguiente;
    sentencia = script.mid(inicio, fin - inicio).trimmed();
    resto = script.mid(fin);
    return true;
}

QString DB_Dll::FiltraSentenciaOracle(const QString& sentencia) const {
    if (ContieneEnEstructura(sentencia, QStringLiteral("SET NOCOUNT")) ||
        ContieneEnEstructura(sentencia, QStringLiteral("IF NOT EXIST")))
        return QString();
    return sentencia;
}

// false when a statement failed: gCnn's errors tell why (or a rewrite threw);
// `script` then holds the text from the failing statement on.
bool DB_Dll::EjecutaScriptOracle(QString& script, qint64& registros) {
    script = NormalizarScriptOracle(script);
    QString sentencia;
    QString resto;
    while (SiguienteSentenciaOracle(script, sentencia, resto)) {
        // Drop what precedes the first keyword: it belongs to no statement.
        script = sentencia + QLatin1Char(' ') + resto;
        bool ok = true;
        if (sentencia.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            ok = gCnn->BeginTrans();
        } else if (sentencia.compare(QLatin1String("COMMIT"), Qt::CaseInsensitive) == 0) {
            ok = gCnn->CommitTrans();
        } else if (sentencia.compare(QLatin1String("ROLLBACK"), Qt::CaseInsensitive) == 0) {
            ok = gCnn->RollbackTrans();
        } else {
            const QString oracle = FiltraSentenciaOracle(ORACLE_Dicc(sentencia));
            if (!oracle.trimmed().isEmpty()) {
                qint64 filas = 0;
                ok = gCnn->Execute(oracle, &filas, nullptr, -1);
                if (ok && filas > 0) registros += filas;
            }
        }
        if (!ok) return false;
        script = resto;
    }
    auto& errores = gCnn->errors();
    if (errores.Count() == 1 && errores.Item(0).Number == kEstadoInformativo) errores.Clear();
    return true;
}

}  // namespace db
