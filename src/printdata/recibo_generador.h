#pragma once
// The receipt and payment-order print-data builder: for one collection
// receipt (CB, CBCT, CBFP) or payment order (PG, PGFP, OPG) it replaces this
// workstation's rows of the work table AUX_MV_CPTE with the printed lines:
// each voucher the receipt settles beside one line of its journal entry
// (means of payment; retentions and discounts only count into the totals),
// then the other credits applied with it, blank rows up to `Items` lines
// (-1: none), copies 2 to `Copias`, and fills `Formulas` at positions 1 to 12
// with the report formulas (position 0 is kept).
//
// The rows carry the workstation key, the type in its width-4 form ("  CB",
// the same form the voucher lookups and the report's selection use), the
// voucher id (branch, number and letter), complement 0 and Tipo "1" (copies
// carry their copy number there). All arguments are by reference; only
// `Formulas` changes. The build, from its first setting read to its last row,
// is one transaction (see Pasos). Errors 401 and a statement the server
// rejected as text (0x80040E14) are passed over; a write the engine refused
// and any other failure ask Abort/Retry/Ignore through the general error
// dialog; any answer but Retry undoes the build, leaving the previous rows
// and `Formulas` as it was, and so does a read that did not in the end
// succeed or a lost link; the operator hears once that the voucher is not
// printed. Whether it committed is UltimaConstruccionCompleta(). Nothing
// reaches the caller.
#include <QString>
#include <QStringList>

namespace printdata {

void GeneraAuxiliarRecibo_PagoCobranza(QString& TC, QString& Sucursal, QString& Numero, QString& Letra,
                                       QString& Cuenta, QStringList& Formulas, qint32& Copias, qint32& Items);

// The errors the builder passes over silently: a window shown while a modal
// one is open (401) and a statement the server rejected as text (0x80040E14).
bool ErrorPasadoPorAlto(qint32 numero);

}  // namespace printdata
