/*
 * Turns values into SQLite literal text, buffers rows into multi-row INSERT statements, and runs
 * script files statement by statement, all through an ado::Connection. A Lote builds its INSERT
 * header once, appends one parenthesised group per row, and executes when filasPorSentencia rows
 * are pending or when Terminar is called. After a failed write it refuses further rows and keeps
 * the message. Every message includes the connection's first error description and native code.
 */
#include "demo/sql_demo.h"

#include "platform/ado/connection.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <utility>

namespace demo {

QString TextoSql(const QString& valor) {
    QString s = valor;
    // Example: it's becomes 'it''s'.
    s.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + s + QLatin1Char('\'');
}

QString EnteroSql(qint64 valor) { return QString::number(valor); }

QString DecimalSql(double valor, int decimales) { return QString::number(valor, 'f', decimales); }

QString FechaSql(const QDateTime& valor) {
    if (!valor.isValid()) return NuloSql();
    // Whole seconds only; milliseconds are dropped.
    return QLatin1Char('\'') + valor.toString(QStringLiteral("yyyy-MM-dd HH:mm:ss")) + QLatin1Char('\'');
}

QString NuloSql() { return QStringLiteral("NULL"); }

QString ErrorConexion(const ado::Connection& cnn) {
    // With no recorded error there is nothing to describe, so a generic text is returned.
    if (cnn.errors().Count() == 0) return QStringLiteral("error desconocido");
    const ado::Error& e = cnn.errors().Item(0);
    return QStringLiteral("%1 (%2)").arg(e.Description).arg(e.NativeError);
}

Lote::Lote(ado::Connection& cnn, QString tabla, const QStringList& columnas, int filasPorSentencia)
    : cnn_(cnn), tabla_(std::move(tabla)), filasPorSentencia_(filasPorSentencia > 0 ? filasPorSentencia : 1) {
    cabecera_ = QStringLiteral("INSERT INTO ") + tabla_ + QStringLiteral(" (") + columnas.join(QStringLiteral(", ")) +
                QStringLiteral(") VALUES ");
}

bool Lote::Agregar(const QStringList& valores) {
    if (!error_.isEmpty()) return false;
    // The first pending row starts from the header; each later row is joined with a comma.
    // Example: two rows give "INSERT INTO t (a, b) VALUES (1,'x'),(2,'y')".
    if (pendientes_ == 0) {
        pendiente_ = cabecera_;
    } else {
        pendiente_ += QLatin1Char(',');
    }
    pendiente_ += QLatin1Char('(') + valores.join(QLatin1Char(',')) + QLatin1Char(')');
    ++pendientes_;
    // With the default of 400, the 400th pending row triggers the write.
    if (pendientes_ >= filasPorSentencia_) return Escribir();
    return true;
}

bool Lote::Terminar() {
    if (!error_.isEmpty()) return false;
    // With nothing pending, it succeeds without executing anything.
    return pendientes_ == 0 || Escribir();
}

bool Lote::Escribir() {
    qint64 afectadas = 0;
    if (!cnn_.Execute(pendiente_, &afectadas)) {
        error_ = QStringLiteral("No se pudieron escribir las filas de %1: %2").arg(tabla_, ErrorConexion(cnn_));
        return false;
    }
    // `filas_` counts the rows sent in successful statements; the affected count returned by
    // Execute is not used.
    filas_ += pendientes_;
    pendientes_ = 0;
    pendiente_.clear();
    return true;
}

bool Ejecutar(ado::Connection& cnn, const QString& sql, const QString& que, QString* error) {
    if (cnn.Execute(sql)) return true;
    if (error) *error = QStringLiteral("%1: %2").arg(que, ErrorConexion(cnn));
    return false;
}

bool EjecutarScript(ado::Connection& cnn, const QString& archivo, QString* error) {
    QFile f(archivo);
    if (!f.open(QIODevice::ReadOnly)) {
        if (error) *error = QStringLiteral("No se pudo leer el archivo %1").arg(archivo);
        return false;
    }
    // The file is decoded as UTF-8 whatever the system locale is.
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString texto = utf8.decode(f.readAll());
    const QString nombre = QFileInfo(archivo).fileName();
    QString sentencia;
    int numero = 0;
    int linea = 0;
    int inicio = 1;
    const auto ejecutar = [&]() {
        // Empty statements, such as two ";" lines in a row, are skipped and do not advance the
        // statement number.
        if (sentencia.trimmed().isEmpty()) return true;
        ++numero;
        const bool ok =
            Ejecutar(cnn, sentencia,
                     QStringLiteral("Error en %1, sentencia %2 (línea %3)").arg(nombre).arg(numero).arg(inicio), error);
        sentencia.clear();
        return ok;
    };
    for (const QString& crudo : texto.split(QLatin1Char('\n'))) {
        ++linea;
        const QString l = crudo.trimmed();
        // Only a line holding just ";" (after trimming) ends a statement. A ";" at the end of a
        // code line stays in the text.
        if (l == QLatin1String(";")) {
            if (!ejecutar()) return false;
            continue;
        }
        // Only lines that begin with "--" are dropped; "--" after code on the same line is kept.
        if (l.startsWith(QLatin1String("--"))) continue;
        if (l.isEmpty()) continue;
        // Blank lines are skipped before this point, so they never become a statement's start
        // line.
        if (sentencia.isEmpty()) inicio = linea;
        // The raw line is kept with its indentation. A "\r" from CRLF files stays inside the
        // statement, because the split is on "\n" only.
        sentencia += crudo + QLatin1Char('\n');
    }
    // A final statement without a closing ";" line still runs.
    return ejecutar();
}

}  // namespace demo
