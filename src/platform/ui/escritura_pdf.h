#pragma once
// A PDF drawn into one of the program's files (archivo_provisional.h). Qt's
// PDF writer never looks at what its writes return: on a full disk, or past
// the size a file may have, it goes on and ends as if the file were whole.
// Its bytes go here through a device of ours that checks every write and
// keeps why the first one failed; only a PDF whose every byte reached the
// file may then take its name.
#include "platform/ui/archivo_provisional.h"

#include <QString>
#include <functional>

class QPdfWriter;
class QPrinter;

namespace ui {

// Draws with `dibujar` a PDF titled `titulo` into `archivo`, already created.
// True when `dibujar` drew it and every byte was written. False when
// `dibujar` gave up (it tells its own reason; `motivo` is left empty) or a
// write failed: then `motivo` says why in Spanish, and the file is dropped.
// With `impresora`, the PDF is that printer's job: drawn at its resolution,
// and every page set on it keeps the printer's unprintable edges (the
// printer takes the page too), so a printout lands on the paper where it
// would drawing on the printer itself.
bool DibujarPdf(ArchivoProvisional& archivo, const QString& titulo, const std::function<bool(QPdfWriter&)>& dibujar,
                QString* motivo, QPrinter* impresora = nullptr);

}  // namespace ui
