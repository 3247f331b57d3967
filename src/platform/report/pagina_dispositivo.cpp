/*
 * Fits a page laid out for the asked layout onto the painter's actual paged device: first to the
 * device's resolution, then shrunk and shifted into the device's printable area.
 */
#include "platform/report/pagina_dispositivo.h"

#include "platform/report/unidades_impresion.h"

#include <QPagedPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace report {

void EncajarEnPagina(QPainter& pintor, const QPageLayout& pedida) {
    EscalarAlDispositivo(pintor);
    const auto* paginado = dynamic_cast<const QPagedPaintDevice*>(pintor.device());
    if (!paginado || !pedida.isValid()) return;
    // Both areas in points from the paper's corner; the painter starts at
    // the corner of the device's own.
    const QRectF quiere = pedida.paintRect(QPageLayout::Point);
    const QRectF tiene = paginado->pageLayout().paintRect(QPageLayout::Point);
    if (quiere.isEmpty() || tiene.isEmpty()) return;
    // Shrinks only, never stretches: asking 500 points wide on a 400-point area gives f = 0.8, and
    // a larger area keeps 1.
    const double f = std::min({1.0, tiene.width() / quiere.width(), tiene.height() / quiere.height()});
    const double x = std::max(tiene.left(), std::min(quiere.left(), tiene.right() - f * quiere.width()));
    const double y = std::max(tiene.top(), std::min(quiere.top(), tiene.bottom() - f * quiere.height()));
    // The offset is worked out in points, then turned into the painter's units.
    pintor.translate((x - tiene.left()) * kUnidadesPorPunto, (y - tiene.top()) * kUnidadesPorPunto);
    pintor.scale(f, f);
}

}  // namespace report
