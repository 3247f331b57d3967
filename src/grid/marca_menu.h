#pragma once
// The two-entry menus of the grid (search scope, sort mode): the chosen
// entry carries "» " before its text.
#include <QStringList>
#include <optional>

class QMenu;

namespace grid {

// A choice of entry `posicion` (1-based) among `textos`. Nothing changes
// when the entry is already marked; otherwise it is marked and, for
// positions 1 and 2, the other entry loses its mark and the new value is
// returned.
std::optional<qint16> ElegirEntrada(QStringList& textos, int posicion);

// The same on a menu's actions.
std::optional<qint16> ElegirEntrada(QMenu* menu, int posicion);

}  // namespace grid
