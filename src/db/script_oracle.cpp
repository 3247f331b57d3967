// Scripts on an Oracle connection: Oracle takes one statement per call and no
// batch syntax, so the script is normalised, cut at its leading keywords and
// run statement by statement.
#include "db/db_dll.h"
#include "db/texto_sql.h"

#include <QRegularExpression>

namespace db {

namespace {

// Searched in this order; the blanks belong to the keyword.
const char* const kPalabras[] = {"INSERT ", "DELETE ", "UPDATE ", "CREATE ", "DROP ", "ALTER ",
                                 "SET TRANSACTION", "COMMIT", "ROLLBACK", "IF NOT EXIST", "IF EXIST",
                                 "GRANT "};

// Smallest position of any keyword at or after `desde` outside literals.
qsizetype ProximaPalabra(const QString& mascara, qsizetype desde) {
    qsizetype menor = -1;
    for (const char* k : kPalabras) {
        const qsizetype p = mascara.indexOf(QLatin1String(k), desde, Qt::CaseInsensitive);
        if (p >= 0 && (menor < 0 || p < menor)) menor = p;
    }
    return menor;
}

constexpr qint32 kEstadoInformativo = 265929;

}  // namespace

QString NormalizarScriptOracle(const QString& script) {
    QString s = ReemplazarFueraDeLiterales(script, QStringLiteral("SET NOCOUNT ON"), QString());
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("SET NOCOUNT OFF"), QString());
    // Any line end (CR LF, CR or LF) counts as one.
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("\r\n"), QStringLiteral("\n"));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("\r"), QStringLiteral("\n"));
    // A line holding only the batch separator.
    static const QRegularExpression lineaGo(QStringLiteral("(^|\\n)[ \\t]*GO[ \\t]*(?=\\n|$)"),
                                            QRegularExpression::CaseInsensitiveOption);
    s = ReemplazarPatronFueraDeLiterales(s, lineaGo, QStringLiteral(" "));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("\n"), QStringLiteral(" "));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral(" GO "), QStringLiteral(" "));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("BEGIN TRANSACTION"), QStringLiteral("SET TRANSACTION"));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("BEGIN TRANS"), QStringLiteral("SET TRANSACTION"));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("COMMIT TRANSACTION"), QStringLiteral("COMMIT"));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("COMMIT TRANS"), QStringLiteral("COMMIT"));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("ROLLBACK TRANSACTION"), QStringLiteral("ROLLBACK"));
    s = ReemplazarFueraDeLiterales(s, QStringLiteral("ROLLBACK TRANS"), QStringLiteral("ROLLBACK"));
    return s;
}

bool SiguienteSentenciaOracle(const QString& script, QString& sentencia, QString& resto) {
    const QString m = EnmascararLiterales(script);
    const qsizetype inicio = ProximaPalabra(m, 0);
    if (inicio < 0) return false;
    const qsizetype siguiente = ProximaPalabra(m, inicio + 1);
    const qsizetype fin = siguiente < 0 ? script.size() : siguiente;
    sentencia = script.mid(inicio, fin - inicio).trimmed();
    resto = script.mid(fin);
    return true;
}

QString DB_Dll::FiltraSentenciaOracle(const QString& sentencia) const {
    if (sentencia.contains(QLatin1String("SET NOCOUNT"), Qt::CaseInsensitive) ||
        sentencia.contains(QLatin1String("IF NOT EXIST"), Qt::CaseInsensitive))
        return QString();
    return sentencia;
}

// false when a statement failed: gCnn's errors tell why (or a rewrite threw);
// `script` then holds the text from the failing statement on.
bool DB_Dll::EjecutaScriptOracle(QString& script, qint64& registros) {
    script = NormalizarScriptOracle(script);
    QString sentencia;
    QString resto;
    bool abierta = false;
    while (SiguienteSentenciaOracle(script, sentencia, resto)) {
        // Drop what precedes the first keyword: it belongs to no statement.
        script = sentencia + QLatin1Char(' ') + resto;
        bool ok = true;
        if (sentencia.compare(QLatin1String("SET TRANSACTION"), Qt::CaseInsensitive) == 0) {
            ok = gCnn->BeginTrans();
            abierta = abierta || ok;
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
        if (!ok) {
            // A transaction the script opened ends with it: the next one can start.
            transaccionDeScript_ = abierta;
            if (abierta && gCnn->EnTransaccion()) {
                const QList<ado::Error> causa = gCnn->errors().Lista();
                gCnn->RollbackTrans();
                gCnn->errors().Clear();
                for (const ado::Error& e : causa) gCnn->errors().Add(e);
            }
            return false;
        }
        script = resto;
    }
    auto& errores = gCnn->errors();
    if (errores.Count() == 1 && errores.Item(0).Number == kEstadoInformativo) errores.Clear();
    return true;
}

}  // namespace db
