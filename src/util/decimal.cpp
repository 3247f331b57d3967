/*
 * Implements a decimal held as a sign, an unsigned mantissa below 2^96 and a scale of 0 to 28, so
 * the value is mantissa × 10^-scale. Leer parses text into that form, and Redondear rounds half to
 * even any digits that do not fit. Values built here end in Normalizar, which strips trailing
 * zeros from the mantissa so equal values share one form. Texto writes the value back using a
 * separator the caller chooses.
 */
#include "util/decimal.h"

#include <algorithm>
#include <string>

namespace util {

namespace {

using U128 = unsigned __int128;
constexpr int kEscalaMaxima = 28;
constexpr int kDigitosMaximos = 29;  // 2^96 - 1 has 29 digits
// Every stored mantissa stays below this bound.
const U128 kLimite = U128(1) << 96;

bool EsDigito(QChar c) { return c >= QLatin1Char('0') && c <= QLatin1Char('9'); }

// The first `k` digits of `d` (zeros past its end) rounded half to even on
// the digits that follow. `k` is at most 29, so the result fits 128 bits.
U128 Redondear(const std::string& d, qint64 k) {
    if (k < 0) return 0;
    U128 m = 0;
    for (qint64 i = 0; i < k; ++i) m = m * 10 + (i < qint64(d.size()) ? U128(d[i] - '0') : 0);
    if (k >= qint64(d.size())) return m;
    const int siguiente = d[k] - '0';
    bool restoNoCero = false;
    for (size_t i = size_t(k) + 1; i < d.size() && !restoNoCero; ++i) restoNoCero = d[i] != '0';
    // For example, digits "125" with k 2 give m 12; the next digit is 5 with nothing after it and
    // 12 is even, so the result stays 12. Digits "135" give 14.
    if (siguiente > 5 || (siguiente == 5 && (restoNoCero || (m & 1)))) ++m;
    return m;
}

}  // namespace

Decimal Decimal::DesdeEntero(qint64 valor) {
    Decimal d;
    d.negativo_ = valor < 0;
    // Negating valor + 1 and then adding 1 avoids overflow for the smallest qint64, whose
    // magnitude has no positive qint64.
    d.mantisa_ = valor < 0 ? U128(-(valor + 1)) + 1 : U128(valor);
    d.Normalizar();
    return d;
}

Decimal::Lectura Decimal::Leer(QStringView t, Decimal& salida) {
    const qsizetype n = t.size();
    qsizetype i = 0;
    bool negativo = false;
    if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
        negativo = t[i] == QLatin1Char('-');
        ++i;
    }
    std::string digitos;  // significant digits, leading zeros dropped
    qint64 decimales = 0;
    bool hayDigito = false, hayPunto = false;
    for (; i < n; ++i) {
        const QChar c = t[i];
        if (EsDigito(c)) {
            hayDigito = true;
            if (hayPunto) ++decimales;
            // Leading zeros are not stored, but zeros after the point still count as decimals. For
            // example, "0.05" keeps "5" with 2 decimals.
            if (!digitos.empty() || c != QLatin1Char('0')) digitos.push_back(char(c.unicode()));
        } else if (c == QLatin1Char('.') && !hayPunto) {
            hayPunto = true;
        } else {
            break;
        }
    }
    if (!hayDigito) return Lectura::Conversion;
    qint64 exponente = 0;
    if (i < n && (t[i] == QLatin1Char('e') || t[i] == QLatin1Char('E'))) {
        ++i;
        bool expNegativo = false;
        if (i < n && (t[i] == QLatin1Char('+') || t[i] == QLatin1Char('-'))) {
            expNegativo = t[i] == QLatin1Char('-');
            ++i;
        }
        bool hayDigitoExp = false;
        for (; i < n && EsDigito(t[i]); ++i) {
            hayDigitoExp = true;
            // Far beyond any representable exponent: stop growing, keep reading.
            if (exponente < 1'000'000'000) exponente = exponente * 10 + (t[i].unicode() - '0');
        }
        if (!hayDigitoExp) return Lectura::Conversion;
        if (expNegativo) exponente = -exponente;
    }
    // Anything left over, such as a space or a second point, makes the whole text fail.
    if (i != n) return Lectura::Conversion;

    Decimal r;
    // The value is digitos × 10^e.
    qint64 e = exponente - decimales;
    while (!digitos.empty() && digitos.back() == '0') {
        digitos.pop_back();
        ++e;
    }
    // Input made only of zeros reads as a plain zero, whatever its exponent.
    if (digitos.empty()) {
        salida = r;
        return Lectura::Correcta;
    }
    const qint64 largo = qint64(digitos.size());
    // largo + e is the count of integer digits. For example, 30 digits with e 0 overflow.
    if (largo + e > kDigitosMaximos) return Lectura::Desbordamiento;
    // For example, "1.2345" gives digits 12345, e -4, scale 4 and k 5.
    qint64 escala = std::clamp<qint64>(-e, 0, kEscalaMaxima);
    // Digits kept at that scale; never more than 29.
    qint64 k = largo + e + escala;
    if (k > kDigitosMaximos) {
        escala -= k - kDigitosMaximos;
        k = kDigitosMaximos;
    }
    U128 m = Redondear(digitos, k);
    // If rounding carries the mantissa to 2^96 or beyond, one decimal place is dropped and the
    // digits are rounded again. With no decimals left to drop, the value overflows.
    while (m >= kLimite) {
        if (escala == 0) return Lectura::Desbordamiento;
        --escala;
        --k;
        m = Redondear(digitos, k);
    }
    r.mantisa_ = m;
    r.escala_ = std::uint8_t(escala);
    r.negativo_ = negativo;
    r.Normalizar();
    salida = r;
    return Lectura::Correcta;
}

void Decimal::Normalizar() {
    while (escala_ > 0 && mantisa_ % 10 == 0) {
        mantisa_ /= 10;
        --escala_;
    }
    if (mantisa_ == 0) {
        escala_ = 0;
        negativo_ = false;
    }
}

QString Decimal::Texto(QChar separador) const {
    std::string d;
    U128 m = mantisa_;
    do {
        d.push_back(char('0' + int(m % 10)));
        m /= 10;
    } while (m != 0);
    while (d.size() < size_t(escala_) + 1) d.push_back('0');
    std::reverse(d.begin(), d.end());
    QString s;
    s.reserve(int(d.size()) + 2);
    if (negativo_) s += QLatin1Char('-');
    const size_t enteros = d.size() - escala_;
    s += QLatin1String(d.data(), qsizetype(enteros));
    if (escala_ > 0) {
        s += separador;
        s += QLatin1String(d.data() + enteros, qsizetype(escala_));
    }
    return s;
}

double Decimal::ADouble() const { return Texto().toDouble(); }

}  // namespace util
