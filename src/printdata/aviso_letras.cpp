/*
 * Tells the operator, with an exclamation icon and only an accept button, that the voucher named
 * by tc and id prints its amount without words.
 */
#include "printdata/aviso_letras.h"

#include "platform/ui/dialogos.h"
#include "printing/importe_letras.h"
#include "printing/titulo_trabajo.h"

namespace printdata {

void AvisarImporteSinLetras(const QString& tc, const QString& id, const QString& importe) {
    ui::dialogos().Mensaje(printing::MensajeImporteSinLetras(printing::TituloComprobante(tc, id), importe),
                           ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Aviso al Operador"));
}

}  // namespace printdata
