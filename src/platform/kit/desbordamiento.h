#pragma once
// The platform's overflow: a value beyond the range of the type it goes
// into. Numbered and worded as the platform reports it, so the error dialogs
// show "(6) Desbordamiento".
#include <QString>
#include <stdexcept>

namespace kit {

class Desbordamiento : public std::overflow_error {
public:
    Desbordamiento() : std::overflow_error("Desbordamiento") {}
    static constexpr qint32 kNumero = 6;
    static QString Descripcion() { return QStringLiteral("Desbordamiento"); }
};

}  // namespace kit
