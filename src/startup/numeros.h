#pragma once
// Reading numbers out of texts the way the suite's programs do.
#include <QString>
#include <optional>

namespace startup {

// The number at the start of a text: blanks skipped, an optional sign,
// digits with "." as decimal point and an optional exponent; 0 when the text
// begins with no number.
double NumeroInicial(const QString& texto);

// Round half to even, as the platform's integer conversion does.
double RedondeoBancario(double valor);

// The leading number rounded to a whole number of the given range; nullopt
// when it lies beyond it (the conversion overflows).
std::optional<qint16> Entero16(const QString& texto);
std::optional<qint32> Entero32(const QString& texto);

}  // namespace startup
