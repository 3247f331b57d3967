/*
 * Holds one process-wide dispatcher slot for voucher reprints. despachador() returns the installed
 * dispatcher when there is one, else a static provisional one that only warns the operator.
 */
#include "audit/despachador_comprobantes.h"

#include "startup/mostrar_mensaje.h"

namespace audit {

namespace {
std::unique_ptr<DespachadorComprobantes>& instalado() {
    static std::unique_ptr<DespachadorComprobantes> d;
    return d;
}
}  // namespace

void AvisoComprobanteNoVisible() {
    startup::MostrarMensaje(QStringLiteral("No se puede ver el Comprobante"), 64, QStringLiteral("Aviso al operador"),
                            0);
}

void DespachadorProvisional::ReimprimirComprobante(const QString&, const QString&, const QString&) {
    AvisoComprobanteNoVisible();
}

DespachadorComprobantes& despachador() {
    static DespachadorProvisional provisional;
    return instalado() ? *instalado() : static_cast<DespachadorComprobantes&>(provisional);
}

std::unique_ptr<DespachadorComprobantes> InstalarDespachador(std::unique_ptr<DespachadorComprobantes> nuevo) {
    // The slot is emptied before the new one goes in. A null `nuevo` puts the provisional
    // dispatcher back in use.
    auto anterior = std::move(instalado());
    instalado() = std::move(nuevo);
    return anterior;
}

}  // namespace audit
