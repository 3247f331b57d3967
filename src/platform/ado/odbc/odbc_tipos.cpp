/*
 * Maps an ODBC SQL type code, together with the driver's name for the type, to the platform's ad*
 * column type.
 */
#include "platform/ado/odbc/odbc_tipos.h"

#include "platform/ado/tipos.h"

#include <sql.h>
#include <sqlext.h>

namespace ado::odbc {

int TipoAdo(int tipoSql, const QString& nombreTipo) {
    switch (tipoSql) {
    case SQL_INTEGER: return adInteger;
    case SQL_SMALLINT: return adSmallInt;
    case SQL_TINYINT: return adUnsignedTinyInt;
    case SQL_BIGINT: return adBigInt;
    case SQL_REAL: return adSingle;
    case SQL_FLOAT:
    case SQL_DOUBLE: return adDouble;
    case SQL_DECIMAL:
    case SQL_NUMERIC: {
        // Only decimal and numeric look at the name: "money" or " SMALLMONEY " (after trimming and
        // lower-casing) give adCurrency, any other name adNumeric.
        const QString n = nombreTipo.trimmed().toLower();
        return n == QLatin1String("money") || n == QLatin1String("smallmoney") ? adCurrency : adNumeric;
    }
    case SQL_BIT: return adBoolean;
    case SQL_DATETIME:
    case SQL_TIMESTAMP:
    case SQL_TYPE_TIMESTAMP: return adDBTimeStamp;
    case SQL_TYPE_DATE: return adDBDate;
    case SQL_TIME:
    case SQL_TYPE_TIME: return adDBTime;
    case SQL_CHAR: return adChar;
    case SQL_WCHAR: return adWChar;
    case SQL_VARCHAR: return adVarChar;
    case SQL_WVARCHAR: return adVarWChar;
    case SQL_LONGVARCHAR: return adLongVarChar;
    case SQL_WLONGVARCHAR: return adLongVarWChar;
    case SQL_BINARY: return adBinary;
    case SQL_VARBINARY: return adVarBinary;
    case SQL_LONGVARBINARY: return adLongVarBinary;
    // Any code not listed, driver-specific ones included, comes out as adVarWChar.
    default: return adVarWChar;
    }
}

}  // namespace ado::odbc
