/*
 * Reads an ODBC row set into rows of QVariant. DescribirFilas asks the driver for each column's
 * name, type, size and base table, and ComoLeer picks a read mode from the SQL type. LeerFila then
 * reads the row the last SQLFetch reached with SQLGetData, column by column in ascending order,
 * each in its mode. Materializar chains the two with SQLFetch until the set runs out. A FormaFilas
 * built once serves every row of its set.
 */
#include "platform/ado/odbc/odbc_lectura.h"

#include "platform/ado/odbc/odbc_manejador.h"
#include "platform/ado/odbc/odbc_tipos.h"

#include <QDateTime>

#include <array>
#include <vector>

namespace ado::odbc {

namespace {

// Exact numbers are read as double too; any type not listed, character types included, is read as
// text.
Lectura ComoLeer(SQLSMALLINT tipoSql) {
    switch (tipoSql) {
    case SQL_INTEGER: case SQL_SMALLINT: case SQL_TINYINT: case SQL_BIGINT: case SQL_BIT:
        return Lectura::Entero;
    case SQL_REAL: case SQL_FLOAT: case SQL_DOUBLE: case SQL_DECIMAL: case SQL_NUMERIC:
        return Lectura::Real;
    case SQL_DATETIME: case SQL_TIMESTAMP: case SQL_TYPE_TIMESTAMP: case SQL_TYPE_DATE:
        return Lectura::Fecha;
    case SQL_TIME: case SQL_TYPE_TIME:
        return Lectura::Hora;
    case SQL_BINARY: case SQL_VARBINARY: case SQL_LONGVARBINARY:
        return Lectura::Binario;
    default:
        return Lectura::Texto;
    }
}

// The buffer size is given in bytes and the answer comes in bytes, so it is divided into SQLWCHAR
// units and clamped to 255: a 40-byte reply gives 20 characters, a longer name comes back cut.
QString AtributoTexto(SQLHSTMT st, SQLUSMALLINT col, SQLUSMALLINT campo) {
    std::array<SQLWCHAR, 256> buf{};
    SQLSMALLINT bytes = 0;
    if (!Exito(SQLColAttributeW(st, col, campo, buf.data(), SQLSMALLINT(sizeof(buf)), &bytes, nullptr)))
        return {};
    const qsizetype n = std::clamp<qsizetype>(bytes / qsizetype(sizeof(SQLWCHAR)), 0, qsizetype(buf.size()) - 1);
    return DesdeW(buf.data(), n);
}

// As in LeerDiagnosticos, a name longer than the buffer makes it grow to largo + 1 and the column
// be described again.
bool Describir(SQLHSTMT st, SQLUSMALLINT col, Columna& c, Lectura& modo) {
    std::vector<SQLWCHAR> nombre(256);
    SQLSMALLINT largo = 0, tipo = 0, decimales = 0, nulos = 0;
    SQLULEN tamano = 0;
    SQLRETURN rc = SQLDescribeColW(st, col, nombre.data(), SQLSMALLINT(nombre.size()), &largo, &tipo, &tamano,
                                   &decimales, &nulos);
    if (Exito(rc) && largo >= SQLSMALLINT(nombre.size())) {
        nombre.resize(size_t(largo) + 1);
        rc = SQLDescribeColW(st, col, nombre.data(), SQLSMALLINT(nombre.size()), &largo, &tipo, &tamano,
                             &decimales, &nulos);
    }
    if (!Exito(rc)) return false;
    c.nombre = DesdeW(nombre.data(), std::min<qsizetype>(largo, qsizetype(nombre.size()) - 1));
    c.tipo = TipoAdo(tipo, AtributoTexto(st, col, SQL_DESC_TYPE_NAME));
    c.tamano = qint64(tamano);
    // The precision is the column size capped at 255: size 10 keeps 10, size 8000 gets 255.
    c.precision = int(std::min<SQLULEN>(tamano, 255));
    c.escala = decimales;
    c.tablaBase = AtributoTexto(st, col, SQL_DESC_BASE_TABLE_NAME);
    c.columnaBase = AtributoTexto(st, col, SQL_DESC_BASE_COLUMN_NAME);
    modo = ComoLeer(tipo);
    return true;
}

// A text or binary value in pieces, so no length limit applies.
template <typename Unidad, SQLSMALLINT TipoC, typename Destino>
bool LeerPorPartes(SQLHSTMT st, SQLUSMALLINT col, QVariant& v) {
    // Wide text pieces end in a terminator, so only kBytes less one unit carry data; binary pieces
    // use every byte. With 2-byte SQLWCHAR, kUtiles is 8190 for text and 4096 for binary.
    constexpr qsizetype kUnidades = 4096;
    constexpr bool kTerminado = TipoC == SQL_C_WCHAR;
    std::array<Unidad, kUnidades> buf;
    constexpr SQLLEN kBytes = SQLLEN(sizeof(buf));
    constexpr SQLLEN kUtiles = kBytes - (kTerminado ? SQLLEN(sizeof(Unidad)) : 0);
    Destino valor;
    for (;;) {
        SQLLEN ind = 0;
        const SQLRETURN rc = SQLGetData(st, col, TipoC, buf.data(), kBytes, &ind);
        // SQL_NO_DATA ends the loop with what has been gathered so far.
        if (rc == SQL_NO_DATA) break;
        if (!Exito(rc)) return false;
        if (ind == SQL_NULL_DATA) {
            v = QVariant();
            return true;
        }
        // A piece is partial when the driver warns and either cannot tell the total or the
        // remaining total exceeds the usable bytes; the buffer is then full and another call
        // follows. A 20000-byte text gives pieces of 8190, 8190 (ind 11810) and 3620, where the
        // last one stops.
        const bool partido = rc == SQL_SUCCESS_WITH_INFO && (ind == SQL_NO_TOTAL || ind > kUtiles);
        const SQLLEN bytes = partido ? kUtiles : std::clamp<SQLLEN>(ind, 0, kUtiles);
        if constexpr (TipoC == SQL_C_WCHAR)
            valor.append(DesdeW(buf.data(), bytes / qsizetype(sizeof(Unidad))));
        else
            valor.append(reinterpret_cast<const char*>(buf.data()), bytes);
        if (!partido) break;
    }
    v = QVariant(valor);
    return true;
}

bool LeerValor(SQLHSTMT st, SQLUSMALLINT col, Lectura modo, QVariant& v) {
    SQLLEN ind = 0;
    SQLRETURN rc = SQL_SUCCESS;
    switch (modo) {
    case Lectura::Entero: {
        SQLBIGINT n = 0;
        rc = SQLGetData(st, col, SQL_C_SBIGINT, &n, sizeof(n), &ind);
        // `v` is set before `rc` and `ind` are checked; below, a failure returns false and NULL
        // replaces the value.
        v = QVariant(qint64(n));
        break;
    }
    case Lectura::Real: {
        double x = 0;
        rc = SQLGetData(st, col, SQL_C_DOUBLE, &x, sizeof(x), &ind);
        v = QVariant(x);
        break;
    }
    case Lectura::Fecha:
    case Lectura::Hora: {
        SQL_TIMESTAMP_STRUCT ts{};
        // Dates and times are both fetched as timestamps. For Hora the driver's date part is
        // dropped, and the fraction, in nanoseconds, becomes milliseconds: 123456789 gives 123.
        rc = SQLGetData(st, col, SQL_C_TYPE_TIMESTAMP, &ts, sizeof(ts), &ind);
        // A bare time is a time of the platform's day zero.
        const QDate dia = modo == Lectura::Hora ? QDate(1899, 12, 30) : QDate(ts.year, ts.month, ts.day);
        v = QVariant(QDateTime(dia, QTime(ts.hour, ts.minute, ts.second, int(ts.fraction / 1000000))));
        break;
    }
    case Lectura::Texto:
        return LeerPorPartes<SQLWCHAR, SQL_C_WCHAR, QString>(st, col, v);
    case Lectura::Binario:
        return LeerPorPartes<char, SQL_C_BINARY, QByteArray>(st, col, v);
    }
    if (!Exito(rc)) return false;
    if (ind == SQL_NULL_DATA) v = QVariant();
    return true;
}

}  // namespace

// A positive `columnas` is taken as given, otherwise the driver is asked; a negative count is
// clamped to 0, giving an empty shape.
bool DescribirFilas(SQLHSTMT st, SQLSMALLINT columnas, FormaFilas& forma) {
    if (columnas <= 0 && !Exito(SQLNumResultCols(st, &columnas))) return false;
    columnas = std::max<SQLSMALLINT>(columnas, 0);
    forma.columnas.resize(columnas);
    forma.modos.resize(columnas);
    for (SQLSMALLINT i = 0; i < columnas; ++i)
        if (!Describir(st, SQLUSMALLINT(i + 1), forma.columnas[i], forma.modos[i])) return false;
    return true;
}

// Columns are read from 1 upwards, an order every ODBC driver accepts for SQLGetData.
bool LeerFila(SQLHSTMT st, const FormaFilas& forma, QVector<QVariant>& fila) {
    const qsizetype columnas = forma.modos.size();
    fila.resize(columnas);
    for (qsizetype i = 0; i < columnas; ++i)
        if (!LeerValor(st, SQLUSMALLINT(i + 1), forma.modos[i], fila[i])) return false;
    return true;
}

// The column descriptions move into `r` while `forma.modos` stays for LeerFila. `conFilas` is set
// even when no row comes. On a failure, `r` keeps the rows already read.
bool Materializar(SQLHSTMT st, SQLSMALLINT columnas, Resultado& r) {
    FormaFilas forma;
    if (!DescribirFilas(st, columnas, forma)) return false;
    r.columnas = std::move(forma.columnas);
    r.conFilas = true;
    for (;;) {
        const SQLRETURN rc = SQLFetch(st);
        if (rc == SQL_NO_DATA) break;
        if (!Exito(rc)) return false;
        QVector<QVariant> fila;
        if (!LeerFila(st, forma, fila)) return false;
        r.filas.append(std::move(fila));
    }
    return true;
}

}  // namespace ado::odbc
