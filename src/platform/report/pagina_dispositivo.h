#pragma once
// The page a printout asks for, on the device that prints it. A printer that
// cannot print as near the paper's edge as the printout's margins refuses
// the whole page (and keeps its own paper and orientation): it gets the
// paper and orientation asked for, and margins no smaller than its edges.
// The printout keeps the layout of the page it asked for on every device,
// drawn into whatever printable area the device has.
#include <QPageLayout>

class QPagedPaintDevice;
class QPainter;

namespace report {

// Sets `pedida` on `dispositivo`, its margins raised to the device's
// unprintable edges where these are wider. Returns the device's page.
QPageLayout PonerPagina(QPagedPaintDevice& dispositivo, const QPageLayout& pedida);

// Maps a page laid out in layout units on `pedida` onto the painter's device
// (call after begin()): at the device's resolution, in its place on the
// paper, shrunk (never stretched) and moved inside where the device's
// printable area is smaller.
void EncajarEnPagina(QPainter& pintor, const QPageLayout& pedida);

}  // namespace report
