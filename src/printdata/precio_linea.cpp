/*
 * Decides whether an item line's price prints with tax added and computes that taxed amount:
 * SumaIva matches the line's type through EsUno and compares its amounts, and ConIva adds the tax
 * and rounds to four decimals.
 */
#include "printdata/precio_linea.h"

#include <cfenv>
#include <cmath>

namespace printdata {

namespace {

bool EsUno(const QString& tc, std::initializer_list<const char*> tipos) {
    // Stored types are right-aligned; the bare codes compare with the trimmed form.
    const QString t = tc.trimmed();
    for (const char* c : tipos)
        if (t.compare(QLatin1String(c), Qt::CaseInsensitive) == 0) return true;
    return false;
}

}  // namespace

bool SumaIva(const LineaPrecio& l, bool robaIvaProforma, const QString& condicionIva) {
    // The two doubles must be exactly equal, so a price without tax that differs by any rounding
    // fails both cases.
    const bool sinIvaIgual = l.importe == l.importeSinIva && l.alicuota > 0;
    if (robaIvaProforma && EsUno(l.tc, {"FP", "NCFP"}) && condicionIva.trimmed() == QLatin1String("1") && sinIvaIgual)
        return true;
    return EsUno(l.tc, {"FC", "NC"}) && l.idComprobante.trimmed().right(1).compare(QLatin1String("B"),
                                                                                   Qt::CaseInsensitive) == 0 &&
           sinIvaIgual;
}

double ConIva(double importe, double alicuota) {
    const double v = importe + importe * alicuota / 100.0;
    const int anterior = std::fegetround();
    std::fesetround(FE_TONEAREST);
    const double r = std::nearbyint(v * 10000.0) / 10000.0;
    std::fesetround(anterior);
    // Comparing equal to zero also catches -0.0, so a tiny negative such as -0.00001 with a rate
    // of 0, which rounds to -0.0, comes back as 0.0.
    return r == 0 ? 0.0 : r;
}

}  // namespace printdata
