#pragma once
// Image files are read only when they are regular files: a FIFO would hold
// the reading until some writer came, a device could never end it, and a
// directory or a socket holds no image.
#include <QString>

class QFile;

namespace kit {

// Opens `ruta` (a real path of this system) for reading when it names a
// regular file, or a link to one; never waits on what it names. False, and
// `archivo` closed, for anything else or when it cannot be opened.
bool AbrirArchivoRegular(QFile& archivo, const QString& ruta);

}  // namespace kit
