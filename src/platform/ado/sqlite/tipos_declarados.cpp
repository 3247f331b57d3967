/*
 * Turns the type text SQLite keeps for a column into a record-access type with a size, precision
 * and scale, and tells how a value of each type is read back. LeerTipoDeclarado trims and
 * upper-cases the declaration, splits the name from its parenthesized arguments, and looks the
 * name up in the exact table. When that fails it falls back to substring rules, then fills the
 * size from TamanoPorDefecto and adjusts it from the arguments. TamanoPorDefecto and LecturaDe
 * both lean on EsTipoTexto to group the six text types.
 */
#include "platform/ado/sqlite/tipos_declarados.h"

#include "platform/ado/tipos.h"

#include <QStringList>

namespace ado::sqlite {

namespace {

// Size given to the long types and to a "(MAX)" argument: the largest signed 32-bit value.
constexpr qint64 kLargo = 2147483647;

struct Nombre {
    const char* nombre;
    int tipo;
};

// Exact type names, SQL Server's first.
const Nombre kNombres[] = {
    {"DATETIME", adDBTimeStamp}, {"DATETIME2", adDBTimeStamp}, {"SMALLDATETIME", adDBTimeStamp},
    {"DATE", adDBTimeStamp}, {"TIMESTAMP", adDBTimeStamp},
    {"DECIMAL", adNumeric}, {"NUMERIC", adNumeric},
    {"MONEY", adCurrency}, {"SMALLMONEY", adCurrency},
    {"INT", adInteger}, {"INTEGER", adInteger}, {"MEDIUMINT", adInteger},
    {"SMALLINT", adSmallInt}, {"TINYINT", adUnsignedTinyInt},
    {"BIGINT", adBigInt}, {"UNSIGNED BIG INT", adBigInt}, {"INT8", adBigInt},
    {"REAL", adDouble}, {"FLOAT", adDouble}, {"DOUBLE", adDouble}, {"DOUBLE PRECISION", adDouble},
    {"BIT", adBoolean}, {"BOOLEAN", adBoolean}, {"BOOL", adBoolean},
    {"VARCHAR", adVarChar}, {"CHARACTER VARYING", adVarChar}, {"VARYING CHARACTER", adVarChar},
    {"NVARCHAR", adVarWChar}, {"NATIONAL VARCHAR", adVarWChar}, {"NATIVE CHARACTER", adVarWChar},
    {"CHAR", adChar}, {"CHARACTER", adChar},
    {"NCHAR", adWChar}, {"NATIONAL CHARACTER", adWChar},
    {"TEXT", adLongVarChar}, {"CLOB", adLongVarChar}, {"NTEXT", adLongVarWChar},
    {"BLOB", adLongVarBinary}, {"IMAGE", adLongVarBinary}, {"VARBINARY", adLongVarBinary},
    {"BINARY", adLongVarBinary},
};

// Byte size of the fixed-size types; 0 for any type not listed, which TamanoPorDefecto then
// returns unchanged.
qint64 TamanoFijo(int tipo) {
    switch (tipo) {
    case adUnsignedTinyInt: return 1;
    case adSmallInt: case adBoolean: return 2;
    case adInteger: return 4;
    case adBigInt: case adDouble: case adCurrency: return 8;
    case adNumeric: return 19;
    case adDBTimeStamp: return 16;
    default: return 0;
    }
}

}  // namespace

bool EsTipoTexto(int tipo) {
    return tipo == adChar || tipo == adWChar || tipo == adVarChar || tipo == adVarWChar ||
           tipo == adLongVarChar || tipo == adLongVarWChar;
}

qint64 TamanoPorDefecto(int tipo) {
    // A plain "NVARCHAR" with no length gets 255, and "TEXT" gets kLargo.
    if (tipo == adLongVarChar || tipo == adLongVarWChar || tipo == adLongVarBinary) return kLargo;
    if (EsTipoTexto(tipo) || tipo == adVarBinary) return 255;
    return TamanoFijo(tipo);
}

TipoDeclarado LeerTipoDeclarado(const QString& declaracion) {
    TipoDeclarado t;
    const QString decl = declaracion.trimmed().toUpper();
    if (decl.isEmpty()) return t;
    // Only the first '(' and the first ')' after it count, and with no ')' the arguments run to
    // the end: "DECIMAL(10, 2)" gives the name "DECIMAL" and the arguments "10" and "2".
    // simplified() turns "UNSIGNED   BIG INT" into the table's single-spaced form.
    const qsizetype abre = decl.indexOf(QLatin1Char('('));
    const QString nombre = (abre < 0 ? decl : decl.left(abre)).simplified();
    QStringList args;
    if (abre >= 0) {
        const qsizetype cierra = decl.indexOf(QLatin1Char(')'), abre);
        args = decl.mid(abre + 1, (cierra < 0 ? decl.size() : cierra) - abre - 1).split(QLatin1Char(','));
        for (QString& a : args) a = a.trimmed();
    }
    for (const Nombre& n : kNombres) {
        if (nombre == QLatin1String(n.nombre)) {
            t.tipo = n.tipo;
            break;
        }
    }
    // The tests run in order, so a name holding both "INT" and "CHAR" becomes adInteger. A name
    // matching none returns with tipo 0 and size 0.
    if (t.tipo == 0) {
        // SQLite's own affinity rules for any other name.
        if (nombre.contains(QLatin1String("INT"))) t.tipo = adInteger;
        else if (nombre.contains(QLatin1String("CHAR")) || nombre.contains(QLatin1String("CLOB")) ||
                 nombre.contains(QLatin1String("TEXT")))
            t.tipo = adVarWChar;
        else if (nombre.contains(QLatin1String("BLOB"))) t.tipo = adLongVarBinary;
        else if (nombre.contains(QLatin1String("REAL")) || nombre.contains(QLatin1String("FLOA")) ||
                 nombre.contains(QLatin1String("DOUB")))
            t.tipo = adDouble;
        else
            return t;
    }
    t.tamano = TamanoPorDefecto(t.tipo);
    // The binary names are tested by name because both map to adLongVarBinary. "(MAX)" turns the
    // variable text types into their long forms, and a positive number becomes the size. Anything
    // else (0, a negative, a non-number) keeps the default. Examples: "NVARCHAR(MAX)" gives
    // adLongVarWChar of kLargo, and "VARBINARY(16)" gives size 16.
    if (EsTipoTexto(t.tipo) || nombre == QLatin1String("VARBINARY") || nombre == QLatin1String("BINARY")) {
        const QString n = args.value(0);
        if (n == QLatin1String("MAX")) {
            if (t.tipo == adVarChar) t.tipo = adLongVarChar;
            if (t.tipo == adVarWChar) t.tipo = adLongVarWChar;
            t.tamano = kLargo;
        } else if (n.toLongLong() > 0) {
            t.tamano = n.toLongLong();
        }
    } else if (t.tipo == adNumeric) {
        // No arguments gives precision 18 and scale 0. "NUMERIC(10)" gives 10 and 0, since the
        // missing second argument is an empty text that reads as 0.
        t.precision = args.isEmpty() ? 18 : args.value(0).toInt();
        t.escala = args.value(1).toInt();
    } else if (t.tipo == adCurrency) {
        t.precision = 19;
        t.escala = 4;
    }
    return t;
}

// A null pointer gives the default TipoDeclarado, tipo 0.
TipoDeclarado LeerTipoDeclarado(const char* declaracion) {
    return declaracion ? LeerTipoDeclarado(QString::fromUtf8(declaracion)) : TipoDeclarado();
}

// Any type not listed here and not a text type, adDBTime and adBSTR among them, is read by the
// stored value's own class.
Lectura LecturaDe(int tipo) {
    switch (tipo) {
    case adDBTimeStamp: case adDBDate: case adDate: return Lectura::Fecha;
    case adBoolean: return Lectura::Logico;
    case adInteger: case adSmallInt: case adUnsignedTinyInt: case adTinyInt: case adBigInt: return Lectura::Entero;
    case adDouble: case adSingle: case adCurrency: case adNumeric: case adDecimal: return Lectura::Real;
    case adLongVarBinary: case adVarBinary: case adBinary: return Lectura::Binario;
    default: return EsTipoTexto(tipo) ? Lectura::Texto : Lectura::PorClase;
    }
}

}  // namespace ado::sqlite
