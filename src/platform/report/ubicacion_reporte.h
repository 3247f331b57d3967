#pragma once
// Which file a report name means. A bare name is <folder>/<name>.rpt found
// without regard to letter case; a path ("\" or "/") is mapped to this
// system. Nothing outside the report folder or the program folder is read.
#include <QString>
#include <optional>

namespace report {

// `carpeta` is the report folder (pPathSistema; may end in "\"), empty for
// the program folder. nullopt with a Spanish message when the name is
// refused or no such file exists.
std::optional<QString> UbicarReporte(const QString& nombre, const QString& carpeta, QString& error);

// The report's name for output files: the file name without folder or
// ".rpt", reduced to letters, digits, "-" and "_".
QString NombreSalida(const QString& ruta);

}  // namespace report
