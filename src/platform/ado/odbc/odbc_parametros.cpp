/*
 * Binds QVariant values to the marks of a prepared statement. Enlazar makes one Valor for each
 * value, holding the number, timestamp, text or bytes SQLBindParameter points into, plus the
 * length indicator the driver reads at execution. The Valor array lives in the Parametros object,
 * so the object must outlive the execution. Each call frees the buffers of the call before.
 */
#include "platform/ado/odbc/odbc_parametros.h"

#include "platform/ado/odbc/odbc_manejador.h"

#include <QDateTime>

#include <vector>

namespace ado::odbc {

// Only the member matching the value's type is bound; `vacio` is the one-byte buffer given for a
// NULL, and `largo` the indicator for every kind.
struct Parametros::Valor {
    SQLBIGINT entero = 0;
    unsigned char bit = 0;
    double real = 0;
    SQL_TIMESTAMP_STRUCT fecha{};
    std::vector<SQLWCHAR> texto;
    QByteArray bytes;
    char vacio = 0;
    SQLLEN largo = 0;
};

Parametros::Parametros() = default;
Parametros::~Parametros() = default;

namespace {

// Texts and binaries longer than the largest plain column of SQL Server go
// as long data.
constexpr qsizetype kTextoCorto = 4000;
constexpr qsizetype kBinarioCorto = 8000;

// The fields are copied as the QDateTime holds them, with no zone conversion; milliseconds become
// nanoseconds, so 250 ms gives 250000000.
SQL_TIMESTAMP_STRUCT Marca(const QDateTime& f) {
    SQL_TIMESTAMP_STRUCT ts{};
    const QDate d = f.date();
    const QTime t = f.time();
    ts.year = SQLSMALLINT(d.year());
    ts.month = SQLUSMALLINT(d.month());
    ts.day = SQLUSMALLINT(d.day());
    ts.hour = SQLUSMALLINT(t.hour());
    ts.minute = SQLUSMALLINT(t.minute());
    ts.second = SQLUSMALLINT(t.second());
    ts.fraction = SQLUINTEGER(t.msec()) * 1000000u;
    return ts;
}

}  // namespace

bool Parametros::Enlazar(SQLHSTMT st, const QVector<QVariant>& valores) {
    // Replacing the array frees the buffers an earlier call bound.
    valores_ = std::make_unique<Valor[]>(size_t(valores.size()));
    for (qsizetype i = 0; i < valores.size(); ++i) {
        const QVariant& v = valores.at(i);
        Valor& b = valores_[size_t(i)];
        const SQLUSMALLINT n = SQLUSMALLINT(i + 1);
        // These defaults describe a NULL varchar of size 1 pointing at `vacio` with capacity 0;
        // each branch overwrites only what its type needs.
        SQLSMALLINT tipoC = SQL_C_CHAR, tipoSql = SQL_VARCHAR, decimales = 0;
        SQLULEN tamano = 1;
        SQLPOINTER datos = &b.vacio;
        SQLLEN capacidad = 0;
        if (!v.isValid() || v.isNull()) {
            b.largo = SQL_NULL_DATA;
            // The engine's own idea of the mark's type, when it has one, so
            // a NULL fits binary columns too.
            SQLSMALLINT tipo = 0, dec = 0, nulos = 0;
            SQLULEN tam = 0;
            // When SQLDescribeParam fails or reports type 0, the defaults stay; a reported size of
            // 0 is raised to 1.
            if (Exito(SQLDescribeParam(st, n, &tipo, &tam, &dec, &nulos)) && tipo != 0) {
                tipoSql = tipo;
                tamano = std::max<SQLULEN>(tam, 1);
                decimales = dec;
            }
        } else {
            switch (v.typeId()) {
            case QMetaType::Bool:
                b.bit = v.toBool() ? 1 : 0;
                tipoC = SQL_C_BIT;
                tipoSql = SQL_BIT;
                datos = &b.bit;
                break;
            // Every integer kind goes through toLongLong and binds as SQL_BIGINT, with precision
            // 19 for its 19 digits.
            case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
            case QMetaType::Short: case QMetaType::UShort: case QMetaType::Long: case QMetaType::ULong:
            case QMetaType::Char: case QMetaType::SChar: case QMetaType::UChar:
                b.entero = v.toLongLong();
                tipoC = SQL_C_SBIGINT;
                tipoSql = SQL_BIGINT;
                tamano = 19;
                datos = &b.entero;
                break;
            case QMetaType::Double: case QMetaType::Float:
                b.real = v.toDouble();
                tipoC = SQL_C_DOUBLE;
                tipoSql = SQL_DOUBLE;
                tamano = 15;
                datos = &b.real;
                break;
            case QMetaType::QDateTime: case QMetaType::QDate: case QMetaType::QTime:
                // A bare time is a time of the platform's day zero.
                b.fecha = Marca(v.typeId() == QMetaType::QTime ? QDateTime(QDate(1899, 12, 30), v.toTime())
                                                               : v.toDateTime());
                tipoC = SQL_C_TYPE_TIMESTAMP;
                tipoSql = SQL_TYPE_TIMESTAMP;
                // A size of 23 is the length of "yyyy-mm-dd hh:mm:ss.fff", with 3 decimals for the
                // milliseconds.
                tamano = 23;
                decimales = 3;
                datos = &b.fecha;
                break;
            case QMetaType::QByteArray:
                b.bytes = v.toByteArray();
                tipoC = SQL_C_BINARY;
                // A 9000-byte array goes as SQL_LONGVARBINARY and an 8000-byte one as
                // SQL_VARBINARY; an empty array binds size 1 with length 0.
                tipoSql = b.bytes.size() > kBinarioCorto ? SQL_LONGVARBINARY : SQL_VARBINARY;
                tamano = SQLULEN(std::max<qsizetype>(b.bytes.size(), 1));
                datos = b.bytes.data();
                capacidad = SQLLEN(b.bytes.size());
                b.largo = capacidad;
                break;
            default: {
                const QString s = v.toString();
                // The text is copied as UTF-16 with a terminator: the capacity counts the
                // terminator and the length does not, so "abc" gives a capacity of 8 bytes and a
                // length of 6.
                b.texto.assign(s.utf16(), s.utf16() + s.size());
                b.texto.push_back(0);
                tipoC = SQL_C_WCHAR;
                // A 4001-character text goes as SQL_WLONGVARCHAR, and a 4000-character one as
                // SQL_WVARCHAR.
                tipoSql = s.size() > kTextoCorto ? SQL_WLONGVARCHAR : SQL_WVARCHAR;
                tamano = SQLULEN(std::max<qsizetype>(s.size(), 1));
                datos = b.texto.data();
                capacidad = SQLLEN(b.texto.size() * sizeof(SQLWCHAR));
                b.largo = SQLLEN(s.size() * qsizetype(sizeof(SQLWCHAR)));
                break;
            }
            }
        }
        // Marks are numbered from 1. The first failed bind returns false and leaves the earlier
        // marks bound.
        if (!Exito(SQLBindParameter(st, n, SQL_PARAM_INPUT, tipoC, tipoSql, tamano, decimales, datos, capacidad,
                                    &b.largo)))
            return false;
    }
    return true;
}

}  // namespace ado::odbc
