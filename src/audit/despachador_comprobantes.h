#pragma once
// Where "Ver  Comprobante" hands a voucher: the reprint dispatcher of the
// voucher printing. Until that is installed, the provisional one tells the
// operator the voucher cannot be shown.
#include <QString>
#include <memory>

namespace audit {

class DespachadorComprobantes {
public:
    virtual ~DespachadorComprobantes() = default;
    virtual void ReimprimirComprobante(const QString& tc, const QString& idComprobante, const QString& cuenta) = 0;
};

class DespachadorProvisional : public DespachadorComprobantes {
public:
    void ReimprimirComprobante(const QString& tc, const QString& idComprobante, const QString& cuenta) override;
};

DespachadorComprobantes& despachador();
// Installs another dispatcher and returns the previous one (null when it was
// the provisional one).
std::unique_ptr<DespachadorComprobantes> InstalarDespachador(std::unique_ptr<DespachadorComprobantes> nuevo);

// The message of a voucher that cannot be shown.
void AvisoComprobanteNoVisible();

}  // namespace audit
