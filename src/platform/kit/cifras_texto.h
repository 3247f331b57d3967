#pragma once
// The digits of a number, apart from its sign: of a text written in the
// workstation's regional form, as the text tools read every number (blanks
// and "$" ignored, a leading or trailing sign, grouped thousands, the
// regional decimal separator or a plain "."), or of a double.
#include <QString>
#include <optional>

namespace kit {

struct CifrasTexto {
    bool negativo = false;
    QString entero;     // digits only; may be empty when there is a fraction
    QString fraccion;   // digits only
};

// Nothing when the text holds no number.
std::optional<CifrasTexto> LeerCifras(const QString& texto);

// The digits of a finite double's shortest decimal form: the decimal number
// it was read from ("0.1", not the binary fraction's expansion).
CifrasTexto CifrasDeDoble(double valor);

}  // namespace kit
