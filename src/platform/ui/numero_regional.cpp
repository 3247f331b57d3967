/*
 * Lays out a number with the regional separators. A C-style digit string is split at its "." into
 * integer and fraction, and the integer is grouped by threes. The two parts are then joined with
 * the regional decimal separator. The double and currency forms only build such a string and pass
 * it on.
 */
#include "platform/ui/numero_regional.h"

#include <algorithm>

namespace ui {

namespace {

bool SoloCeros(QStringView t) {
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c == QLatin1Char('0'); });
}

}  // namespace

QString NumeroRegional(QStringView cifras, FormaNumero forma, const Regional& r) {
    bool negativo = cifras.startsWith(QLatin1Char('-'));
    if (negativo) cifras = cifras.mid(1);
    const qsizetype punto = cifras.indexOf(QLatin1Char('.'));
    const QStringView entero = punto < 0 ? cifras : cifras.left(punto);
    QStringView fraccion = punto < 0 ? QStringView() : cifras.mid(punto + 1);
    // The sign stays only if some digit is non-zero: "-0.00" gives "0,00".
    negativo = negativo && !(SoloCeros(entero) && SoloCeros(fraccion));
    if (forma.sinCerosFinales)
        while (fraccion.endsWith(QLatin1Char('0'))) fraccion.chop(1);

    QString texto;
    texto.reserve(cifras.size() + entero.size() / 3 + 1);
    if (negativo) texto += QLatin1Char('-');
    for (qsizetype i = 0; i < entero.size(); ++i) {
        // A separator goes before each digit that has a multiple of three digits from it to the
        // end: "1234567" gets one at i=1 and i=4, giving "1.234.567".
        if (forma.miles && i > 0 && (entero.size() - i) % 3 == 0) texto += r.separadorMiles;
        texto += entero[i];
    }
    if (punto >= 0 && !(forma.sinCerosFinales && fraccion.isEmpty())) {
        texto += r.separadorDecimal;
        texto += fraccion;
    }
    return texto;
}

QString NumeroRegional(double v, int decimales, FormaNumero forma, const Regional& r) {
    return NumeroRegional(QString::number(v, 'f', decimales), forma, r);
}

QString MonedaRegional(qint64 diezmilesimos, int decimales, FormaNumero forma, const Regional& r) {
    const bool negativo = diezmilesimos < 0;
    // Subtracting in unsigned arithmetic gives the magnitude of the most negative qint64 too.
    const quint64 absoluto = negativo ? 0 - quint64(diezmilesimos) : quint64(diezmilesimos);
    QString fraccion = QStringLiteral("%1").arg(absoluto % 10000, 4, 10, QLatin1Char('0'));
    // Digits are cut, not rounded: -50 with 2 decimals gives "-0.00", which is shown as "0,00".
    if (decimales <= 4) fraccion.truncate(std::max(decimales, 0));
    else fraccion += QString(decimales - 4, QLatin1Char('0'));
    const QString cifras = (negativo ? QStringLiteral("-") : QString()) + QString::number(absoluto / 10000) +
                           QLatin1Char('.') + fraccion;
    return NumeroRegional(cifras, forma, r);
}

}  // namespace ui
