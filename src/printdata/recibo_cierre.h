#pragma once
// The closing steps of the receipt builder: padding, copies and the
// retentions of the voucher's header.
#include "printdata/recibo_estado.h"

namespace printdata {

class Pasos;

// Where this build's rows are: workstation key, width-4 type and voucher id.
struct ClaveRecibo {
    QString usuario, tcAncho, id;
    // " WHERE TC = .. AND IDCOMPROBANTE = .. AND USUARIO = .."
    QString Condicion() const;
};

// Blank rows (COLUMNA4 two blanks, Tipo "1") up to `items` rows, when the
// voucher wrote at least one and fewer than that.
void RellenarFilas(Pasos& pasos, const ClaveRecibo& clave, qint32 items);
// Copies 2 to `copias` of the rows written before the copies, the copy
// number in Tipo.
void CopiarFilas(Pasos& pasos, const ClaveRecibo& clave, qint32 copias);
// Without journal lines, the retention and discount totals from the voucher's
// header; the SUSS total whenever the lines held none.
void RetencionesCabecera(EstadoRecibo& e, const ClaveRecibo& clave, qint64 lineasAsiento);

}  // namespace printdata
