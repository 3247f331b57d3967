#pragma once
// The name a voucher's print goes by in the spooler's queue and in the
// preview's window: its type's description and its number as the voucher
// prints it ("Recibo de Cobranza 0001-00000037"), so that a queue of vouchers
// can be told apart.
#include <QString>

namespace kit {
class DLL_Print;
}

namespace printing {

// The description of type `tc` (its code when the type has none) and the
// number of `idComprobante`: branch "-" number, the letter apart.
QString TituloComprobante(const QString& tc, const QString& idComprobante);

// While it lives, the prints of `dllPrint` go by `titulo`; then by the name
// they had before.
class TituloDeTrabajo {
public:
    TituloDeTrabajo(kit::DLL_Print& dllPrint, const QString& titulo);
    ~TituloDeTrabajo();
    TituloDeTrabajo(const TituloDeTrabajo&) = delete;
    TituloDeTrabajo& operator=(const TituloDeTrabajo&) = delete;

private:
    kit::DLL_Print& dll_;
    QString anterior_;
};

}  // namespace printing
