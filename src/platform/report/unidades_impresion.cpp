#include "platform/report/unidades_impresion.h"

#include <QPaintDevice>
#include <QPainter>
#include <algorithm>
#include <cmath>

namespace report {

QFont FuenteImpresa(QFont base, double puntos) {
    base.setPixelSize(std::max(1, int(std::lround(puntos * kUnidadesPorPunto))));
    // Hinted metrics follow the device's pixel grid: unhinted, a text is as
    // wide on every device.
    base.setHintingPreference(QFont::PreferNoHinting);
    // No ligatures: a PDF's "fi" stays two letters that a search finds.
    base.setStyleStrategy(QFont::StyleStrategy(base.styleStrategy() | QFont::PreferNoShaping));
    return base;
}

double PuntosDe(const QFont& fuente) {
    if (fuente.pointSizeF() > 0) return fuente.pointSizeF();
    return fuente.pixelSize() > 0 ? fuente.pixelSize() * 72.0 / kPixelesPorPulgada : 9.0;
}

QRectF AreaImpresa(const QPageLayout& pagina) {
    const QRectF puntos = pagina.paintRect(QPageLayout::Point);
    return QRectF(0, 0, puntos.width() * kUnidadesPorPunto, puntos.height() * kUnidadesPorPunto);
}

void EscalarAlDispositivo(QPainter& pintor) {
    const QPaintDevice* d = pintor.device();
    if (!d) return;
    pintor.scale(double(d->logicalDpiX()) / kUnidadesPorPulgada, double(d->logicalDpiY()) / kUnidadesPorPulgada);
}

}  // namespace report
