#pragma once
// The suite names its files as on Windows: "\" separators and any letter
// case. These helpers find the file a name means on this system.
#include <QString>

namespace kit {

// `ruta` with "\" read as "/" and, when it does not exist as written, each
// part matched without regard to case against what exists. A part that
// matches nothing is kept as written, so the result can name a new file.
QString RutaReal(const QString& ruta);

// A character below the blank (NUL among them) or DEL: a name holding one
// is refused, since the system would read a file name only up to a NUL.
bool EsControl(QChar c);
bool TieneControl(const QString& texto);

}  // namespace kit

namespace kit {

// The real file an image path names, read only inside the program folder or
// the report folder `carpetaReportes` (empty: the program folder alone): "\"
// read as "/", letter case matched as on Windows, a relative path taken in
// `relativaA`, links followed and "." and ".." folded before the check. A
// missing file inside gives its path. Empty when the path is refused (a
// drive or network path, a control character such as NUL, or a place outside
// those folders); `motivo` then says why in Spanish. An empty path gives the
// empty text and no reason.
QString RutaImagenPermitida(const QString& ruta, const QString& relativaA, const QString& carpetaReportes,
                            QString* motivo = nullptr);

}  // namespace kit
