#pragma once
// Reader of Windows INI files: "[section]" lines and "key=value" lines, names
// compared without regard to case, ";" comment lines, CR LF or LF line ends.
// The file is read as Windows-1252 unless it is valid UTF-8.
#include <QString>

namespace ui {

// The value, trimmed of blanks, or `defecto` when the file, section or key is
// missing. The file is only read.
QString LeerValorIni(const QString& archivo, const QString& seccion, const QString& clave,
                     const QString& defecto);

}  // namespace ui
