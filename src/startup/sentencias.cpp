/*
 * Builds INSERT and UPDATE texts from column-value pairs. AgregarCampoValor fills the shared list
 * from gCampos with finished SQL literals, and ArmarSentenciaSQL or ArmarListaValores turn a pair
 * list into text added to the caller's list or string. Because the list is shared, each
 * statement's pairs must start with a reiniciar call and be turned into text before the next
 * statement begins. AdaptarSQLOracle rewrites a TOP clause and LEN when the connection is Oracle.
 */
#include "startup/sentencias.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"

namespace startup {

QList<CampoValor>& gCampos() {
    static QList<CampoValor> lista;
    return lista;
}

bool AgregarCampoValor(const QString& campo, const QString& valor, const QString& tipo, bool reiniciar) {
    QList<CampoValor>& lista = gCampos();
    // Without reiniciar the pair joins a statement already begun. An empty list means none was
    // begun, so nothing is added.
    if (!reiniciar && lista.isEmpty()) return false;
    QString limpio = valor;   // a copy: the caller's text keeps its apostrophes
    limpio.remove(QLatin1Char('\''));
    CampoValor par;
    par.Campo = campo;
    // The NULL test runs on the text after its apostrophes are removed, so a quoted 'null' also
    // becomes Null.
    par.Valor = limpio.compare(QLatin1String("NULL"), Qt::CaseInsensitive) == 0
                    ? QStringLiteral("Null")
                    : db::gDB().SQLValue(limpio, tipo);
    // Clearing only at this point makes this pair the first of a new statement.
    if (reiniciar) lista.clear();
    lista.append(par);
    return true;
}

namespace {
QString Columnas(const QList<CampoValor>& pares) {
    QStringList c;
    for (const CampoValor& p : pares) c.append(p.Campo);
    return c.join(QLatin1Char(','));
}
QString Valores(const QList<CampoValor>& pares) {
    QStringList v;
    for (const CampoValor& p : pares) v.append(p.Valor);
    return v.join(QLatin1Char(','));
}
}  // namespace

bool ArmarSentenciaSQL(QList<CampoValor>& pares, QStringList& sentencias, const QString& tabla, bool esUpdate,
                       QString& condicion, bool conservar) {
    if (pares.isEmpty()) return false;
    QString sentencia;
    if (!esUpdate) {
        sentencia = QStringLiteral("INSERT INTO ") + tabla + QStringLiteral(" (") + Columnas(pares) +
                    QStringLiteral(") VALUES (") + Valores(pares) + QLatin1Char(')');
    } else {
        QStringList asignaciones;
        for (const CampoValor& p : pares) asignaciones.append(p.Campo + QStringLiteral(" = ") + p.Valor);
        // For example, the condition "Id = 3" becomes " WHERE Id = 3", both here and for the
        // caller, which gives "UPDATE t SET a = 1  WHERE Id = 3".
        if (!condicion.contains(QLatin1String("WHERE"), Qt::CaseInsensitive))
            condicion = QStringLiteral(" WHERE ") + condicion;
        sentencia = QStringLiteral("UPDATE ") + tabla + QStringLiteral(" SET ") + asignaciones.join(QLatin1Char(',')) +
                    QLatin1Char(' ') + condicion;
    }
    sentencias.append(sentencia);
    // The transaction runner in registros.h runs only non-blank statements, so these separators
    // are never executed.
    sentencias.append(QString());
    // The list is reset to one empty pair rather than to no pairs. A later AgregarCampoValor
    // without reiniciar therefore finds it non-empty and appends after that pair.
    if (!conservar) pares = {CampoValor()};
    return true;
}

bool ArmarSentenciaSQL(QList<CampoValor>& pares, QStringList& sentencias, const QString& tabla, bool esUpdate) {
    QString sinCondicion;
    // The local condition is empty, so an UPDATE built through this overload ends in " WHERE ".
    return ArmarSentenciaSQL(pares, sentencias, tabla, esUpdate, sinCondicion, false);
}

bool ArmarListaValores(QString& sentencia, QList<CampoValor>& pares, bool vaciar) {
    if (pares.isEmpty()) return false;
    sentencia += QLatin1Char('(') + Columnas(pares) + QStringLiteral(") VALUES (") + Valores(pares) +
                 QLatin1Char(')');
    if (vaciar) pares.clear();
    return true;
}

QString AdaptarSQLOracle(const QString& sentenciaSQL) {
    // The test looks for "oracle" anywhere in the connection string, ignoring case. Any other
    // connection gets the text back unchanged.
    if (!db::gDB().gConnString.contains(QLatin1String("oracle"), Qt::CaseInsensitive)) return sentenciaSQL;
    int palabras = 0;
    kit::Texto().ContarPalabras(sentenciaSQL, palabras);
    // A single word is treated as a function name, and LEN is the only one that is mapped.
    if (palabras <= 1) {
        if (sentenciaSQL.compare(QLatin1String("LEN"), Qt::CaseInsensitive) == 0) return QStringLiteral("LENGTH");
        return sentenciaSQL;
    }
    if (!sentenciaSQL.contains(QLatin1String("top "), Qt::CaseInsensitive)) return sentenciaSQL;
    const qsizetype p = sentenciaSQL.indexOf(QLatin1String("top"), 0, Qt::CaseInsensitive);
    const QString cabeza = sentenciaSQL.left(p);
    const QString resto = sentenciaSQL.mid(p + 3);
    const qsizetype estrella = resto.indexOf(QLatin1Char('*'));
    if (estrella < 0) throw db::FalloEjecucion(db::ErrorArgumentoInvalido());
    const QString cuenta = resto.left(estrella);
    const QString cola = resto.mid(estrella + 1);
    // For example, "SELECT TOP 10 * FROM t" splits into cabeza "SELECT ", cuenta " 10 " and cola "
    // FROM t", and the result is "SELECT  *  FROM t WHERE ROWNUM <= 10 ".
    return cabeza + QStringLiteral(" * ") + cola + QStringLiteral(" WHERE ROWNUM <= ") + cuenta;
}

}  // namespace startup
