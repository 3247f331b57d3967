// SQL literals, column-type tests and object-name helpers.
#include "db/db_dll.h"
#include "db/texto_sql.h"

#include "platform/kit/texto.h"
#include "platform/ui/regional.h"

#include <QDate>
#include <QDateTime>
#include <QTime>
#include <cmath>

namespace db {

namespace {

bool EsNulo(const QVariant& v) { return !v.isValid() || v.isNull(); }

// Only arithmetic types count here; Bool is handled separately in TextoDeValor.
bool EsNumero(const QVariant& v) {
    switch (v.typeId()) {
    case QMetaType::Int: case QMetaType::UInt: case QMetaType::LongLong: case QMetaType::ULongLong:
    case QMetaType::Double: case QMetaType::Float: case QMetaType::Short: case QMetaType::UShort:
    case QMetaType::Long: case QMetaType::ULong: case QMetaType::Char: case QMetaType::SChar:
    case QMetaType::UChar:
        return true;
    default:
        return false;
    }
}

// The text of a value as the platform converts it, except that numbers always
// use "." so they read the same whatever the regional settings.
QString TextoDeValor(const QVariant& v) {
    if (EsNulo(v)) return QString();
    if (EsNumero(v)) {
        // Floating values go through NumeroSql; integer types use their own text.
        if (v.typeId() == QMetaType::Double || v.typeId() == QMetaType::Float) return NumeroSql(v.toDouble());
        return v.toString();
    }
    const auto& reg = ui::regional();
    switch (v.typeId()) {
    case QMetaType::Bool:
        return v.toBool() ? QStringLiteral("1") : QStringLiteral("0");
    case QMetaType::QDate:
        return v.toDate().toString(reg.fechaCorta);
    case QMetaType::QTime:
        return v.toTime().toString(reg.hora);
    case QMetaType::QDateTime: {
        const QDateTime dt = v.toDateTime();
        // A value at exactly midnight is written as the regional short date alone; any other time
        // adds a space and the regional time.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(reg.fechaCorta);
        return dt.date().toString(reg.fechaCorta) + QLatin1Char(' ') + dt.time().toString(reg.hora);
    }
    default:
        return v.toString();
    }
}

// Non-numeric values are parsed with TextoAMoneda, then rounded to four decimals. Example:
// 12.34567 times 10000 is 123456.7, which rounds to 123457, giving 12.3457.
QString TextoDeImporte(const QVariant& v) {
    double importe = 0.0;
    if (EsNumero(v)) importe = v.toDouble();
    else importe = kit::Texto().TextoAMoneda(TextoDeValor(v));
    importe = std::round(importe * 10000.0) / 10000.0;
    return NumeroSql(importe);
}

// The type number compared by value: text that reads as a number counts, a
// value that is not a whole number matches no type.
int TipoDe(const QVariant& Qtype, bool& ok) {
    ok = false;
    if (EsNulo(Qtype)) return 0;
    const double v = Qtype.toDouble(&ok);
    // Rejects text that is not numeric, fractions such as 7.5, and magnitudes over 1e9, so the int
    // conversion cannot overflow.
    if (!ok || v != std::trunc(v) || std::fabs(v) > 1e9) {
        ok = false;
        return 0;
    }
    return static_cast<int>(v);
}

}  // namespace

// With Tipo "@" the value is an amount, and null counts as 0. With Tipo "'" the text is quoted and
// single quotes are doubled: O'Hara gives 'O''Hara'. Any other Tipo returns the bare text. For
// every Tipo except "@", null becomes NULL.
QString LiteralSql(const QVariant& valor, const QString& tipo) {
    if (tipo == QLatin1String("@")) return TextoDeImporte(EsNulo(valor) ? QVariant(0) : valor);
    const bool comillas = tipo == QLatin1String("'");
    if (EsNulo(valor)) return QStringLiteral("NULL");
    QString literal = TextoDeValor(valor);
    if (!comillas) return literal;
    literal.replace(QLatin1Char('\''), QLatin1String("''"));
    return QLatin1Char('\'') + literal + QLatin1Char('\'');
}

// SQLValue and SQLValue2 give the same result.
QString DB_Dll::SQLValue(const QVariant& Valor, const QString& Tipo) { return LiteralSql(Valor, Tipo); }
QString DB_Dll::SQLValue2(const QVariant& Valor, const QString& Tipo) { return LiteralSql(Valor, Tipo); }

// Accepts the listed type numbers, also when they are given as numeric text such as "135"; the
// same holds for the other tests below.
bool DB_Dll::adodate(const QVariant& Qtype) const {
    bool ok = false;
    switch (TipoDe(Qtype, ok)) {
    case 7: case 64: case 133: case 134: case 135: case 137: return ok;
    default: return false;
    }
}

bool DB_Dll::ADOText(const QVariant& Qtype) const {
    bool ok = false;
    switch (TipoDe(Qtype, ok)) {
    case 8: case 129: case 130: case 200: case 201: case 202: case 203: return ok;
    default: return false;
    }
}

bool DB_Dll::ADONumeric(const QVariant& Qtype) const {
    bool ok = false;
    switch (TipoDe(Qtype, ok)) {
    case 2: case 3: case 4: case 5: case 14: case 16: case 17: case 18: case 19: case 20: case 21:
    case 131:
        return ok;
    default:
        return false;
    }
}

bool DB_Dll::ADOCurrency(const QVariant& Qtype) const {
    bool ok = false;
    return TipoDe(Qtype, ok) == 6 && ok;
}

bool DB_Dll::ADOBoolean(const QVariant& Qtype) const {
    bool ok = false;
    return TipoDe(Qtype, ok) == 11 && ok;
}

// Gives "'" for types in the date or text groups and an empty string otherwise, matching the Tipo
// that LiteralSql quotes on.
QString DB_Dll::ADOComilla(const QVariant& Qtype) const {
    return (adodate(Qtype) || ADOText(Qtype)) ? QStringLiteral("'") : QString();
}

// With no dot the name is returned unchanged. With one dot, rnPart picks the part after it,
// otherwise the part before: "dbo.Tabla" with rnPart true gives "Tabla". With two or more dots,
// StripOwner is used, and it also rewrites rsName.
QString DB_Dll::stSTF(QString& rsName, bool rnPart) {
    const qsizetype p = rsName.indexOf(QLatin1Char('.'));
    if (p < 0) return rsName;
    if (rsName.indexOf(QLatin1Char('.'), p + 1) >= 0) return StripOwner(rsName);
    return rnPart ? rsName.mid(p + 1) : rsName.left(p);
}

QString DB_Dll::AddBrackets(const QString& rObjName) const {
    // Brackets only names that contain a space and do not already start with "[".
    if (rObjName.contains(QLatin1Char(' ')) && !rObjName.startsWith(QLatin1Char('[')))
        return QLatin1Char('[') + rObjName + QLatin1Char(']');
    return rObjName;
}

// Also drops the character just before "->": "T1 ->db" gives "T1".
QString DB_Dll::StripConnect(const QString& rsTblName) const {
    const qsizetype p = rsTblName.indexOf(QLatin1String("->"));
    if (p < 0) return rsTblName;
    return rsTblName.left(qMax<qsizetype>(0, p - 1));
}

QString DB_Dll::StripBrackets(const QString& rsObjName) const {
    if (!rsObjName.startsWith(QLatin1Char('['))) return rsObjName;
    // Drops the first and last characters: "[a b]" gives "a b".
    return rsObjName.mid(1, qMax<qsizetype>(0, rsObjName.size() - 2));
}

// Removes everything up to and including the first dot, and writes the result back into the
// argument.
QString DB_Dll::StripOwner(QString& rsTblName) {
    const qsizetype p = rsTblName.indexOf(QLatin1Char('.'));
    if (p < 0) return rsTblName;
    rsTblName = rsTblName.mid(p + 1);
    return rsTblName;
}

QString DB_Dll::StripFileName(const QString& rsFileName) const {
    // Cuts at the later of the last backslash or slash; with neither, the result is an empty
    // string.
    const qsizetype p = qMax(rsFileName.lastIndexOf(QLatin1Char('\\')), rsFileName.lastIndexOf(QLatin1Char('/')));
    if (p < 0) return QString();
    return rsFileName.left(p);
}

}  // namespace db
