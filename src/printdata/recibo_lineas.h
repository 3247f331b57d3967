#pragma once
// The journal half of a printed receipt row: the current line of the
// receipt's journal entry is classed by the payment method of its account.
// Retention and discount lines only add to their totals; cash, cheque, bank,
// DB, card and DC lines fill the account, instrument, amount and currency
// columns; any other line (an empty account among them) shows nothing and
// the next line is looked at for the same row.
#include "printdata/recibo_estado.h"
#include "printdata/tabla_trabajo.h"

#include "platform/ado/recordset.h"

namespace printdata {

// The sign rule, one per family whichever list leads: payment orders negate
// a debit ("D"), CB and CBFP a credit ("H"); CBCT and a Null side never.
bool NegarImporte(const QString& tc, const QVariant& debeHaber);

// An amount as "########0.00" with the regional decimal separator.
QString FormatoImporteLinea(double importe);

// Runs on the current line of `asientos` (which must have one) and leaves the
// list on the line it counted or showed, or past its end. `aplicacion` is the
// applications list on its current entry, or null when it has none.
void LineaAsiento(EstadoRecibo& e, ado::Recordset& asientos, const ado::Recordset* aplicacion, bool aplicacionesGuian,
                  FilaTrabajo& fila);

// The instrument columns (COLUMNA4 to COLUMNA7) of a cheque, bank or DB line
// (`tarjeta` false) or of a card line.
void ColumnasInstrumento(const EstadoRecibo& e, const ado::Recordset& linea, const QString& descripcion, bool tarjeta,
                         FilaTrabajo& fila);

}  // namespace printdata
