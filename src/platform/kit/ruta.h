#pragma once
// The suite names its files as on Windows: "\" separators and any letter
// case. These helpers find the file a name means on this system.
#include <QString>

namespace kit {

// `ruta` with "\" read as "/" and, when it does not exist as written, each
// part matched without regard to case against what exists. A part that
// matches nothing is kept as written, so the result can name a new file.
QString RutaReal(const QString& ruta);

}  // namespace kit
