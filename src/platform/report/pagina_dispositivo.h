#pragma once
// A printout keeps the layout of the page it asked for on every device,
// drawn into whatever printable area the device has (the page itself is set
// by ui::PonerPagina, platform/ui/pagina_impresora.h).
#include <QPageLayout>

class QPainter;

namespace report {

// Maps a page laid out in layout units on `pedida` onto the painter's device
// (call after begin()): at the device's resolution, in its place on the
// paper, shrunk (never stretched) and moved inside where the device's
// printable area is smaller.
void EncajarEnPagina(QPainter& pintor, const QPageLayout& pedida);

}  // namespace report
