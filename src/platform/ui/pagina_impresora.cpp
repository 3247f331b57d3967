#include "platform/ui/pagina_impresora.h"

#include <QPagedPaintDevice>
#include <cmath>

namespace ui {

QPageLayout PonerPagina(QPagedPaintDevice& dispositivo, const QPageLayout& pedida) {
    // Paper and orientation first: the device's edges depend on both.
    dispositivo.setPageSize(pedida.pageSize());
    dispositivo.setPageOrientation(pedida.orientation());
    // The edges in the page's own units, rounded up, so that a margin raised
    // to one is not refused for a rounding.
    QPageLayout actual = dispositivo.pageLayout();
    actual.setUnits(pedida.units());
    const QMarginsF borde = actual.minimumMargins();
    const QMarginsF quiere = pedida.margins();
    const auto lado = [](double q, double b) { return q >= b ? q : std::ceil(b * 100) / 100; };
    dispositivo.setPageMargins(QMarginsF(lado(quiere.left(), borde.left()), lado(quiere.top(), borde.top()),
                                         lado(quiere.right(), borde.right()), lado(quiere.bottom(), borde.bottom())),
                               pedida.units());
    return dispositivo.pageLayout();
}

}  // namespace ui
