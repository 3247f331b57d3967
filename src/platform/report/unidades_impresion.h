#pragma once
// Printed pages are laid out once, in units of 1/1200 inch whatever the
// device, with fonts sized and measured in those units and without hinting;
// each device then draws that same layout scaled to its own resolution. The
// preview (screen resolution), the printer (its own) and the PDF therefore
// break their pages at the same rows and cut the same texts.
#include <QFont>
#include <QPageLayout>
#include <QRectF>

class QPainter;

namespace report {

constexpr int kUnidadesPorPulgada = 1200;
constexpr double kUnidadesPorMm = kUnidadesPorPulgada / 25.4;
constexpr double kUnidadesPorPunto = kUnidadesPorPulgada / 72.0;
// A screen measure (a widget's padding, a font set in pixels) is taken at 96
// pixels an inch.
constexpr double kPixelesPorPulgada = 96.0;
constexpr double kUnidadesPorPixel = kUnidadesPorPulgada / kPixelesPorPulgada;

// `base` (family, weight, style) at `puntos` points, in layout units.
QFont FuenteImpresa(QFont base, double puntos);

// The size in points of a font as the widget that shows it has it: a font
// set in pixels is taken at kPixelesPorPulgada.
double PuntosDe(const QFont& fuente);

// The printable area of `pagina` in layout units, from (0, 0).
QRectF AreaImpresa(const QPageLayout& pagina);

// Maps layout units onto the painter's device (call after begin()).
void EscalarAlDispositivo(QPainter& pintor);

}  // namespace report
