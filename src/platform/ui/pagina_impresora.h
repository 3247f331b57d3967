#pragma once
// The page a printout asks for, on the device that prints it. A printer that
// cannot print as near the paper's edge as the printout's margins refuses
// the whole page (and keeps its own paper and orientation): it gets the
// paper and orientation asked for, and margins no smaller than its edges.
#include <QPageLayout>

class QPagedPaintDevice;

namespace ui {

// Sets `pedida` on `dispositivo`, its margins raised to the device's
// unprintable edges where these are wider. Returns the device's page.
QPageLayout PonerPagina(QPagedPaintDevice& dispositivo, const QPageLayout& pedida);

}  // namespace ui
