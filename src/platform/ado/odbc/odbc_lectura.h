#pragma once
// Reading an ODBC row set into the layer's materialised form.
#include "platform/ado/backend.h"

#include <sql.h>

namespace ado::odbc {

// Describes the current row set of `st` (`columnas` of them, 0 to ask) and
// fetches every row. NULL -> invalid QVariant, integers qint64, approximate
// and exact numbers double, dates and times QDateTime, texts QString and
// binaries QByteArray, both read whole whatever their length. false on a
// driver failure, its diagnostics left on `st`.
bool Materializar(SQLHSTMT st, SQLSMALLINT columnas, Resultado& r);

enum class Lectura { Entero, Real, Fecha, Hora, Texto, Binario };

// The columns of the current row set and how each is read.
struct FormaFilas {
    QVector<Columna> columnas;
    QVector<Lectura> modos;
};
bool DescribirFilas(SQLHSTMT st, SQLSMALLINT columnas, FormaFilas& forma);
// The row the last SQLFetch reached, by the rules of Materializar.
bool LeerFila(SQLHSTMT st, const FormaFilas& forma, QVector<QVariant>& fila);

}  // namespace ado::odbc
