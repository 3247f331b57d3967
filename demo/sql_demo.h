#pragma once
// Writing the demo data through the record-access layer: SQL literals, INSERTs
// of many rows at once, and the ";"-separated script files of the demo folder.
#include <QDateTime>
#include <QString>
#include <QStringList>

namespace ado {
class Connection;
}

namespace demo {

// Literals as the SQLite engine takes them: texts quoted with their
// apostrophes doubled, numbers with "." and no grouping, date-times as ISO
// text, NULL for a null value.
QString TextoSql(const QString& valor);
QString EnteroSql(qint64 valor);
QString DecimalSql(double valor, int decimales = 2);
QString FechaSql(const QDateTime& valor);  // NULL when invalid
QString NuloSql();

// The first error of the connection's last operation, for a message.
QString ErrorConexion(const ado::Connection& cnn);

// Accumulates rows for one table and writes them as multi-row INSERTs.
class Lote {
public:
    Lote(ado::Connection& cnn, QString tabla, const QStringList& columnas, int filasPorSentencia = 400);
    // `valores` are literals, in the order of the columns. false once a write failed.
    bool Agregar(const QStringList& valores);
    // Writes what is pending. false with Error() set on failure.
    bool Terminar();
    const QString& Error() const { return error_; }
    qint64 Filas() const { return filas_; }

private:
    bool Escribir();

    ado::Connection& cnn_;
    QString tabla_;
    QString cabecera_;
    QString pendiente_;
    int pendientes_ = 0;
    int filasPorSentencia_;
    qint64 filas_ = 0;
    QString error_;
};

// Runs every statement of a script file: statements end at a line that holds
// only ";", lines beginning with "--" are comments. false and a Spanish
// message in `error` on the first failure.
bool EjecutarScript(ado::Connection& cnn, const QString& archivo, QString* error);

// Runs one statement; false and a Spanish message naming `que` on failure.
bool Ejecutar(ado::Connection& cnn, const QString& sql, const QString& que, QString* error);

}  // namespace demo
