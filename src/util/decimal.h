#pragma once
// An exact decimal number as the suite's fixed-point decimal type holds it: a
// 96-bit magnitude, a sign and a scale of 0 to 28 decimal places (28 to 29
// significant digits). JSON numbers are read into it so that 1.5 stays 1.5
// and no binary rounding creeps into the texts a script prints.
#include <QString>
#include <QStringView>
#include <cstdint>

namespace util {

class Decimal {
public:
    enum class Lectura { Correcta, Conversion, Desbordamiento };

    Decimal() = default;
    static Decimal DesdeEntero(qint64 valor);

    // Reads a number written as JSON writes it ("." as the point, "e"/"E" for
    // the exponent), also with a leading "+", leading zeros, ".5" or "5.".
    // Digits beyond the 28th decimal place, or beyond what 96 bits hold, are
    // rounded half to even; a magnitude above 79228162514264337593543950335
    // is an overflow; anything else not of that form a conversion failure.
    static Lectura Leer(QStringView texto, Decimal& salida);

    // The value as digits with `separador` before the decimals, no grouping,
    // no trailing zeros; "0" for zero.
    QString Texto(QChar separador = QLatin1Char('.')) const;
    double ADouble() const;

    bool EsCero() const { return mantisa_ == 0; }
    bool Negativo() const { return negativo_; }
    int Escala() const { return escala_; }

    // Values are kept normalised (no trailing zeros, no negative zero), so
    // equal values compare equal member by member.
    bool operator==(const Decimal&) const = default;

private:
    unsigned __int128 mantisa_ = 0;
    std::uint8_t escala_ = 0;
    bool negativo_ = false;

    void Normalizar();
};

}  // namespace util
