#include "startup/numeros.h"

#include <cmath>
#include <limits>

namespace startup {

double NumeroInicial(const QString& texto) {
    QString limpio;
    limpio.reserve(texto.size());
    // Blanks inside the number are removed too, so "1 2.5" reads as 12.5.
    for (QChar c : texto)
        if (c != QLatin1Char(' ') && c != QLatin1Char('\t') && c != QLatin1Char('\n') && c != QLatin1Char('\r'))
            limpio.append(c);
    qsizetype i = 0;
    QString numero;
    if (i < limpio.size() && (limpio[i] == QLatin1Char('-') || limpio[i] == QLatin1Char('+')))
        numero.append(limpio[i++]);
    bool digitos = false;
    bool punto = false;
    for (; i < limpio.size(); ++i) {
        const QChar c = limpio[i];
        // Only ASCII digits count. Any other Unicode digit ends the number.
        if (c.isDigit() && c.unicode() < 128) {
            numero.append(c);
            digitos = true;
        } else if (c == QLatin1Char('.') && !punto) {
            numero.append(c);
            punto = true;
        } else {
            break;
        }
    }
    // A lone sign or point gives 0: "-", "." and "-.x" all read as 0.
    if (!digitos) return 0.0;
    if (i < limpio.size() && (limpio[i] == QLatin1Char('e') || limpio[i] == QLatin1Char('E') ||
                              limpio[i] == QLatin1Char('d') || limpio[i] == QLatin1Char('D'))) {
        qsizetype j = i + 1;
        QString exponente = QStringLiteral("e");
        if (j < limpio.size() && (limpio[j] == QLatin1Char('-') || limpio[j] == QLatin1Char('+')))
            exponente.append(limpio[j++]);
        bool conDigitos = false;
        for (; j < limpio.size() && limpio[j].isDigit() && limpio[j].unicode() < 128; ++j) {
            exponente.append(limpio[j]);
            conDigitos = true;
        }
        // An exponent with no digits is dropped, so "3e" and "3e+" read as 3. A "d" is written out
        // as "e".
        if (conDigitos) numero += exponente;
    }
    bool ok = false;
    const double v = numero.toDouble(&ok);
    // An out-of-range value such as "1e999" gives 0 rather than infinity.
    return ok && std::isfinite(v) ? v : 0.0;
}

double RedondeoBancario(double valor) {
    return std::nearbyint(valor);   // the default rounding mode is to nearest, ties to even
}

namespace {
template <typename T>
std::optional<T> EnteroDe(const QString& texto) {
    const double v = RedondeoBancario(NumeroInicial(texto));
    // Example for qint16: "32767.5" rounds to 32768 and is refused, while "2.5" rounds to 2 and
    // "3.5" to 4.
    if (v < double(std::numeric_limits<T>::min()) || v > double(std::numeric_limits<T>::max()))
        return std::nullopt;
    return static_cast<T>(v);
}
}  // namespace

std::optional<qint16> Entero16(const QString& texto) { return EnteroDe<qint16>(texto); }
std::optional<qint32> Entero32(const QString& texto) { return EnteroDe<qint32>(texto); }

}  // namespace startup
