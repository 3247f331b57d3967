#include "platform/report/pagina_dispositivo.h"

#include "platform/report/unidades_impresion.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace report {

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

void EncajarEnPagina(QPainter& pintor, const QPageLayout& pedida) {
    EscalarAlDispositivo(pintor);
    const auto* paginado = dynamic_cast<const QPagedPaintDevice*>(pintor.device());
    if (!paginado || !pedida.isValid()) return;
    // Both areas in points from the paper's corner; the painter starts at
    // the corner of the device's own.
    const QRectF quiere = pedida.paintRect(QPageLayout::Point);
    const QRectF tiene = paginado->pageLayout().paintRect(QPageLayout::Point);
    if (quiere.isEmpty() || tiene.isEmpty()) return;
    const double f = std::min({1.0, tiene.width() / quiere.width(), tiene.height() / quiere.height()});
    const double x = std::max(tiene.left(), std::min(quiere.left(), tiene.right() - f * quiere.width()));
    const double y = std::max(tiene.top(), std::min(quiere.top(), tiene.bottom() - f * quiere.height()));
    pintor.translate((x - tiene.left()) * kUnidadesPorPunto, (y - tiene.top()) * kUnidadesPorPunto);
    pintor.scale(f, f);
}

}  // namespace report
