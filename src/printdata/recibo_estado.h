#pragma once
// What one build of a receipt or payment order carries from step to step:
// the values fixed at its start, the running totals and the concept.
#include "printdata/recibo_cuentas.h"

#include "platform/kit/moneda.h"

#include <QString>

namespace printdata {

// A currency amount in exact fixed point (ten-thousandths), as the totals
// add up without drift; beyond the currency's range, its overflow.
using Importe = kit::Moneda;

struct TotalesRecibo {
    Importe importeCpte, importeAplicado, importeSaldo, importeMP;
    Importe retIVA, retOtras, retIBrtos, retGanancias, retSUSS, descuentos;
};

// The receipt families: collection receipts (CB, CBCT, CBFP) and payment
// orders (PG, PGFP, OPG), by the trimmed type without regard to case.
bool EsFamiliaCobranza(const QString& tc);
bool EsFamiliaPago(const QString& tc);

struct EstadoRecibo {
    QString tc;                  // trimmed type as received
    QString tcAncho;             // the same in its width-4 form: rows, formula and lookups
    QString cuenta;              // account filter as received
    bool incluirCuitLibrador = false;
    CuentasIVA cuentas;          // the discount account may be cleared by a line
    TotalesRecibo totales;
    QString concepto;
};

}  // namespace printdata
