#pragma once
// How a customer paid an invoice: the journal lines of the receipts that
// settle it, summed by means of payment (cash, card, cheque, other).
#include "platform/kit/moneda.h"
#include "startup/aviso_error.h"

#include <QString>
#include <optional>

namespace printing {

// A money amount: the platform's currency type (exact sums in ten-thousandths).
using Moneda = kit::Moneda;

// One means of payment: the account's description while every line of the
// class carries the same one, else the class word; the debit lines added and
// the others subtracted.
struct MedioDePago {
    QString texto;
    Moneda importe;
};

struct MediosDePago {
    MedioDePago efectivo;   // MedioDePago "EF"
    MedioDePago tarjeta;    // "TJ"
    MedioDePago cheque;     // "CH"
    MedioDePago otros;      // any other means
};

// Sums the lines of every receipt ("CBFP" for an "FP" invoice, else "CBCT")
// applied to the invoice `IdComprobante` (branch 4, number 8, letter 1).
// Without a receipt every text is empty and every amount 0. An error (a
// statement that could not be opened, a Null amount) ends the sum and is
// returned for the caller's handler; the results summed so far stay. An
// amount or a sum beyond the currency's range is its overflow (6).
std::optional<startup::ErrorRutina> ObtieneMediosDePagoRecibo(const QString& TC, const QString& IdComprobante,
                                                              MediosDePago& medios);

// The same with the ten results in the voucher printer's order: cash amount,
// card amount, cash text, card text, other text, other amount, cheque text,
// cheque amount.
std::optional<startup::ErrorRutina> ObtieneMediosDePagoRecibo(const QString& TC, const QString& IdComprobante,
                                                              Moneda& ImporteEfectivo, Moneda& ImporteTarjeta,
                                                              QString& TextoEfectivo, QString& TextoTarjeta,
                                                              QString& TextoOtros, Moneda& ImporteOtros,
                                                              QString& TextoCheque, Moneda& ImporteCheque);

}  // namespace printing
