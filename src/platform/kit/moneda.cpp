#include "platform/kit/moneda.h"

#include "platform/kit/cifras_texto.h"
#include "platform/ui/numero_regional.h"

#include <algorithm>
#include <cmath>

namespace kit {

namespace {

__int128 Abs(__int128 v) { return v < 0 ? -v : v; }

// `v` / `paso` rounded, a half away from zero.
__int128 DividirRedondeando(__int128 v, __int128 paso) {
    const __int128 cociente = v / paso;
    const __int128 resto = Abs(v % paso);
    if (2 * resto >= paso) return cociente + (v < 0 ? -1 : 1);
    return cociente;
}

}  // namespace

Moneda Moneda::Dentro(__int128 v) {
    if (Abs(v) > kMaximo) throw Desbordamiento();
    return Moneda(static_cast<qint64>(v));
}

Moneda Moneda::DeDiezmilesimos(qint64 diezmilesimos) { return Dentro(diezmilesimos); }

Moneda Moneda::De(double valor) {
    if (!std::isfinite(valor)) throw Desbordamiento();
    // The value's shortest decimal form, read like a text: 1234,56785 is the
    // tie it was written as, and the top of the range keeps its last units.
    const CifrasTexto cifras = CifrasDeDoble(valor);
    return DeCifras(cifras.negativo, cifras.entero, cifras.fraccion);
}

Moneda Moneda::DeTexto(const QString& texto) {
    const std::optional<CifrasTexto> cifras = LeerCifras(texto);
    if (!cifras) return Moneda();
    return DeCifras(cifras->negativo, cifras->entero, cifras->fraccion);
}

Moneda Moneda::DeCifras(bool negativo, QString entero, const QString& fraccion) {
    while (entero.startsWith(QLatin1Char('0'))) entero.remove(0, 1);
    // The largest whole part has 15 digits; 17 leave room for the rounding
    // and still fit the arithmetic below.
    if (entero.size() > 17) throw Desbordamiento();
    __int128 v = 0;
    for (const QChar c : entero + (fraccion + QStringLiteral("00000")).left(5)) v = v * 10 + (c.unicode() - u'0');
    v = DividirRedondeando(v, 10);
    return Dentro(negativo ? -v : v);
}

QString Moneda::Texto() const { return ui::MonedaRegional(v_, 4, {.sinCerosFinales = true}); }

Moneda Moneda::Redondeada(int decimales) const {
    if (decimales >= 4) return *this;
    __int128 paso = 1;
    for (int i = std::max(decimales, 0); i < 4; ++i) paso *= 10;
    __int128 cociente = v_ / paso;
    const __int128 doble = 2 * Abs(v_ % paso);
    if (doble > paso || (doble == paso && cociente % 2 != 0)) cociente += v_ < 0 ? -1 : 1;
    return Dentro(cociente * paso);
}

Moneda Moneda::operator+(Moneda o) const { return Dentro(__int128(v_) + o.v_); }
Moneda Moneda::operator-(Moneda o) const { return Dentro(__int128(v_) - o.v_); }
Moneda Moneda::operator*(Moneda o) const { return Dentro(DividirRedondeando(__int128(v_) * o.v_, 10000)); }

}  // namespace kit
