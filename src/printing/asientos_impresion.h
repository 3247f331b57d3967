#pragma once
// Printing the journal entries of a voucher, one report per entry, to the
// screen through the report-printing object.
#include "startup/aviso_error.h"

#include <QString>
#include <QVariant>
#include <optional>

namespace printing {

// The text shown when the voucher has no journal entry (on the date asked).
QString MensajeSinAsientos(const QString& TC, const QString& IdComprobante);

// Prints every journal entry of the voucher `IdComprobante` (branch 4, number
// 8, letter 1) dated `Fecha`; an empty `Fecha` takes the entries of any date.
// Each entry is printed once; without any entry a message says so. An error
// of the database or of the report engine ends the printing and is returned
// for the caller's handler.
std::optional<startup::ErrorRutina> ImprimirAsientosComprobante(const QString& TC, const QString& IdComprobante,
                                                                const QString& Fecha, bool CentroCosto);

// The selection formula of one entry. Period 0 (or none) names the voucher
// only; otherwise the period, voucher, operating month and entry number.
// Every value is a formula literal except the two whole numbers.
QString FormulaAsiento(const QString& TC, const QString& Sucursal, const QString& Numero, const QString& Letra,
                       const QString& MesOperativo, const QString& NumeroAsiento, const QVariant& Periodo);

// Prints one entry: the report "AsientoCCosto" (with "AsientoSueldosCC"),
// "Asientos" or "Asientos_80mm", the company and currency formulas, and ends
// the print run with code 10.
std::optional<startup::ErrorRutina> ImprimirAsiento(const QString& TC, const QString& Sucursal, const QString& Numero,
                                                    const QString& Letra, const QString& MesOperativo,
                                                    const QString& NumeroAsiento, const QVariant& Periodo,
                                                    bool CentroCosto, bool EnPantalla, bool Formato80mm);

}  // namespace printing
