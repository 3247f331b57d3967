#pragma once
// The twelve report formulas of a printed receipt or payment order, each
// "Name = 'value'" with the value escaped for the formula language
// (apostrophes doubled).
#include "printdata/recibo_estado.h"

#include <QStringList>

namespace printdata {

// The amount rounded to 2 decimals with grouping, in the regional separators.
QString MonedaFormula(Importe importe);
// The amount in words, first letter of every word upper-case.
QString ImporteEnLetrasRecibo(Importe importe);

// Positions 1 to 12 of the formula list, in order.
QStringList FormulasRecibo(const QString& tc, const TotalesRecibo& t, const QString& concepto);

// `formulas` resized to positions 0 to 12: position 0 kept (empty when the
// list was empty), 1 to 12 the receipt's formulas.
void PonerFormulas(QStringList& formulas, const QStringList& doce);

}  // namespace printdata
