/*
 * Number, date and field-value conversions for kit::Texto. LeerCifras splits a text into a sign,
 * whole digits and fraction digits under the regional separators. LeerNumero turns those parts
 * into a double, and TextoAMoneda, Numero and TextoAEntero each shape that one result.
 * FechaParaFormula and ValorCampo format dates and QVariant values, and TextoDeNumero gives
 * doubles the regional decimal sign.
 */
#include "platform/kit/texto.h"

#include "platform/kit/cifras_texto.h"
#include "platform/ui/regional.h"

#include <QDateTime>
#include <QLocale>
#include <QRegularExpression>
#include <cmath>
#include <limits>
#include <optional>

namespace kit {

namespace {

bool SoloDigitos(const QString& t) {
    for (const QChar c : t)
        if (c < QLatin1Char('0') || c > QLatin1Char('9')) return false;
    return true;
}

// "1.234" or "12.345.678": the grouped thousands form, not a decimal point.
bool EsAgrupado(const QString& t, QChar grupo) {
    const QString g = QRegularExpression::escape(QString(grupo));
    // One to three leading digits, then groups of exactly three. With "." as the group sign,
    // "1.234" and "12.345.678" match, but "1.23" and "1234.567" do not.
    const QRegularExpression patron(QStringLiteral("^[0-9]{1,3}(%1[0-9]{3})+$").arg(g));
    return patron.match(t).hasMatch();
}

// The number a text stands for; an infinity when its whole part has too
// many digits for a double.
std::optional<double> LeerNumero(const QString& texto) {
    const std::optional<CifrasTexto> cifras = LeerCifras(texto);
    if (!cifras) return std::nullopt;
    const QString& entero = cifras->entero;
    bool ok = false;
    // The digits are rejoined in C form, so regional separators never reach the parse: ".5"
    // becomes "0.5" and "12" becomes "12.0".
    const double valor = QLocale::c().toDouble(
        (entero.isEmpty() ? QStringLiteral("0") : entero) + QLatin1Char('.') +
            (cifras->fraccion.isEmpty() ? QStringLiteral("0") : cifras->fraccion),
        &ok);
    if (!ok || !std::isfinite(valor)) {
        // Well-formed digits fail only by overflowing (or underflowing to 0).
        const qsizetype primerCifra = entero.indexOf(QRegularExpression(QStringLiteral("[1-9]")));
        // A failed parse counts as an overflow only with at least 300 whole digits from the first
        // non-zero one; any other failure reads as no number.
        if (primerCifra < 0 || entero.size() - primerCifra < 300) return std::nullopt;
        const double infinito = std::numeric_limits<double>::infinity();
        return cifras->negativo ? -infinito : infinito;
    }
    return cifras->negativo ? -valor : valor;
}

QString TextoDeNumero(double valor) {
    if (valor == 0) valor = 0;   // a negative zero shows as "0", never "-0"
    // 'f' with FloatingPointShortest gives the fewest digits that read back as the same double,
    // with no exponent. Under a comma decimal sign, 2.5 shows as "2,5".
    QString t = QLocale::c().toString(valor, 'f', QLocale::FloatingPointShortest);
    t.replace(QLatin1Char('.'), ui::regional().separadorDecimal);
    return t;
}

}  // namespace

std::optional<CifrasTexto> LeerCifras(const QString& texto) {
    const ui::Regional& r = ui::regional();
    const QChar decimal = r.separadorDecimal;
    const QChar grupo = r.separadorMiles;

    QString t;
    for (const QChar c : texto)
        if (!c.isSpace() && c != QLatin1Char('$')) t.append(c);
    CifrasTexto cifras;
    // Either one leading sign or one trailing "-" is taken, so "12-" is negative. A trailing "+"
    // stays and later fails the digit check.
    if (t.startsWith(QLatin1Char('-')) || t.startsWith(QLatin1Char('+'))) {
        cifras.negativo = t.front() == QLatin1Char('-');
        t.remove(0, 1);
    } else if (t.endsWith(QLatin1Char('-'))) {
        cifras.negativo = true;
        t.chop(1);
    }
    // A text made only of a sign, blanks or "$" holds no number.
    if (t.isEmpty()) return std::nullopt;

    QString entero = t;
    QString fraccion;
    // When both separators are the same character, no decimal separator is looked for. Otherwise
    // the last decimal separator splits the text: with "," as the decimal sign, "1.234,5" gives
    // whole "1.234" and fraction "5".
    const qsizetype posDecimal = decimal != grupo ? t.lastIndexOf(decimal) : -1;
    // When the regional decimal sign is absent, a single "." still splits as a decimal point,
    // unless "." is the group sign and the text is grouped. With "," as decimal and "." as group,
    // "1.5" reads 1.5 but "1.234" reads 1234.
    if (posDecimal >= 0) {
        entero = t.left(posDecimal);
        fraccion = t.mid(posDecimal + 1);
    } else if (decimal != QLatin1Char('.') && t.count(QLatin1Char('.')) == 1 &&
               !(grupo == QLatin1Char('.') && EsAgrupado(t, grupo))) {
        // A plain "." decimal point, as the database and other programs write it.
        const qsizetype punto = t.indexOf(QLatin1Char('.'));
        entero = t.left(punto);
        fraccion = t.mid(punto + 1);
    }
    if (grupo != decimal && entero.contains(grupo)) {
        // Group signs must stand in well-formed places. With "," as the group sign, "1,234" reads
        // 1234, while "1,23" makes the text no number.
        if (!EsAgrupado(entero, grupo)) return std::nullopt;
        entero.remove(grupo);
    }
    // Anything left that is not a digit makes the text no number. A lone "." leaves both parts
    // empty and is refused too.
    if (!SoloDigitos(entero) || !SoloDigitos(fraccion) || (entero.isEmpty() && fraccion.isEmpty()))
        return std::nullopt;
    cifras.entero = entero;
    cifras.fraccion = fraccion;
    return cifras;
}

CifrasTexto CifrasDeDoble(double valor) {
    // The sign is kept apart and the digits of the absolute value are split at the C point: -2.5
    // gives negative, "2" and "5", and 3 gives "3" with an empty fraction.
    const QString t = QLocale::c().toString(std::fabs(valor), 'f', QLocale::FloatingPointShortest);
    const qsizetype punto = t.indexOf(QLatin1Char('.'));
    return {valor < 0, punto < 0 ? t : t.left(punto), punto < 0 ? QString() : t.mid(punto + 1)};
}

double Texto::TextoAMoneda(const QString& texto) const {
    const std::optional<double> valor = LeerNumero(texto);
    if (!valor || !std::isfinite(*valor)) return 0.0;
    // Rounded to four decimals, so 1.23456 gives 1.2346. No number, or too many whole digits,
    // gives 0.
    const double redondeado = std::round(*valor * 10000.0) / 10000.0;
    return redondeado == 0.0 ? 0.0 : redondeado;   // no "-0"
}

std::optional<double> Texto::Numero(const QString& texto) const { return LeerNumero(texto); }

qint64 Texto::TextoAEntero(const QString& texto) const {
    const std::optional<double> valor = LeerNumero(texto);
    if (!valor || !std::isfinite(*valor)) return 0;
    const double truncado = std::trunc(*valor);
    // Values beyond about ±9.2e18 are clamped to the qint64 limits before the cast. Truncation
    // goes toward zero, so -7.9 gives -7.
    if (truncado >= 9.2e18) return std::numeric_limits<qint64>::max();
    if (truncado <= -9.2e18) return std::numeric_limits<qint64>::min();
    return static_cast<qint64>(truncado);
}

QString Texto::FechaParaFormula(const QDate& fecha) const {
    if (!fecha.isValid()) return QString();
    // The year is zero-padded to four digits and the month and day to two.
    return QStringLiteral("Date(%1,%2,%3)")
        .arg(fecha.year(), 4, 10, QLatin1Char('0'))
        .arg(fecha.month(), 2, 10, QLatin1Char('0'))
        .arg(fecha.day(), 2, 10, QLatin1Char('0'));
}

QString Texto::FechaParaFormula(const QString& fecha) const {
    // Anything after the first space, such as a time, is ignored. Formats are tried in order
    // (regional short, "d/M/yyyy", ISO) and the first valid match wins.
    const QString soloFecha = fecha.trimmed().section(QLatin1Char(' '), 0, 0);
    for (const QString& formato : {ui::regional().fechaCorta, QStringLiteral("d/M/yyyy"),
                                   QStringLiteral("yyyy-MM-dd")}) {
        const QDate d = QDate::fromString(soloFecha, formato);
        if (d.isValid()) return FechaParaFormula(d);
    }
    return QString();
}

QString Texto::ValorCampo(const QVariant& valor) const {
    if (!valor.isValid() || valor.isNull()) return QString();
    const ui::Regional& r = ui::regional();
    switch (valor.typeId()) {
    case QMetaType::QDate:
        return valor.toDate().toString(r.fechaCorta);
    case QMetaType::QTime:
        return valor.toTime().toString(r.hora);
    case QMetaType::QDateTime: {
        const QDateTime dt = valor.toDateTime();
        // A date-time at exactly midnight shows as the date alone, without a time.
        if (dt.time() == QTime(0, 0)) return dt.date().toString(r.fechaCorta);
        return dt.toString(r.fechaCorta + QLatin1Char(' ') + r.hora);
    }
    case QMetaType::Double:
    case QMetaType::Float:
        return TextoDeNumero(valor.toDouble());
    case QMetaType::Bool:
        return valor.toBool() ? QStringLiteral("Verdadero") : QStringLiteral("Falso");
    case QMetaType::QByteArray:
        // Byte arrays are read as Latin-1, one character per byte.
        return QString::fromLatin1(valor.toByteArray());
    default:
        // Integers and strings fall through to QVariant::toString, so integers show without
        // grouping.
        return valor.toString();
    }
}

}  // namespace kit
