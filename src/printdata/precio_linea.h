#pragma once
// Whether an item line prints its price and total with the tax added, and
// those amounts.
#include <QString>

namespace printdata {

struct LineaPrecio {
    QString tc;               // the line's type as stored ("  FC")
    QString idComprobante;    // its last character is the letter
    double importe = 0;
    double importeSinIva = 0;
    double total = 0;
    double alicuota = 0;      // percent
};

// A: pro-forma tax flag on, type FP or NCFP, the voucher's tax condition "1",
// price equal to the price without tax and a rate above 0. B: type FC or NC,
// letter B, price equal to the price without tax and a rate above 0.
bool SumaIva(const LineaPrecio& linea, bool robaIvaProforma, const QString& condicionIva);

// The amount with the tax added, as a currency amount of four decimals
// (ties to even).
double ConIva(double importe, double alicuota);

}  // namespace printdata
