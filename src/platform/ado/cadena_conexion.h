#pragma once
// Writing values into connection strings of the "KEY=value;" form.
#include <QString>

namespace ado {

// A value written so that the layer reads back exactly it: as it is when
// plain, in braces ("}" doubled) when it holds a ";", opens with a quoting
// character ({ " ') or has blanks at either end. Typed text never adds or
// changes a key.
QString ValorCadenaConexion(const QString& valor);

}  // namespace ado
