#pragma once
// The platform's currency type: an exact amount in ten-thousandths within
// ±922 337 203 685 477,5807. Every amount the program turns into a currency
// value, adds up or formats as one comes through here: beyond the range it is
// the type's overflow (kit::Desbordamiento), never another number. The range
// is symmetric, so every amount has its negative.
#include "platform/kit/desbordamiento.h"

#include <QString>
#include <compare>
#include <limits>

namespace kit {

class Moneda {
public:
    static constexpr qint64 kMaximo = std::numeric_limits<qint64>::max();   // in ten-thousandths

    constexpr Moneda() = default;
    // Each throws Desbordamiento beyond the range.
    static Moneda DeDiezmilesimos(qint64 diezmilesimos);
    // The value's shortest decimal form rounded to ten-thousandths, a half
    // away from zero; a value that is not a number is beyond every range.
    static Moneda De(double valor);
    // The amount a text stands for, read as the text tools read numbers and
    // rounded to ten-thousandths (a half away from zero) from its own digits,
    // with no binary fraction in between: "922.337.203.685.477,5807" is the
    // top of the range. 0 when the text holds no number.
    static Moneda DeTexto(const QString& texto);

    qint64 Diezmilesimos() const { return v_; }
    double Valor() const { return static_cast<double>(v_) / 10000.0; }
    // As the platform writes the number: the regional decimal separator, no
    // grouping, no trailing zeros.
    QString Texto() const;
    bool EsCero() const { return v_ == 0; }
    bool Positivo() const { return v_ > 0; }

    // `decimales` (0 to 4) kept, a half to the even neighbour; throws
    // Desbordamiento when the rounding leaves the range.
    Moneda Redondeada(int decimales) const;

    // Throw Desbordamiento when the result leaves the range.
    Moneda operator+(Moneda o) const;
    Moneda operator-(Moneda o) const;
    Moneda operator*(Moneda o) const;   // rounded to ten-thousandths, a half away from zero
    Moneda operator-() const { return Moneda(-v_); }
    Moneda& operator+=(Moneda o) { return *this = *this + o; }
    Moneda& operator-=(Moneda o) { return *this = *this - o; }
    auto operator<=>(const Moneda&) const = default;

private:
    constexpr explicit Moneda(qint64 v) : v_(v) {}
    static Moneda Dentro(__int128 v);
    static Moneda DeCifras(bool negativo, QString entero, const QString& fraccion);
    qint64 v_ = 0;
};

}  // namespace kit
