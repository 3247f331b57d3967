/*
 * Marks the chosen entry of a two-entry menu with "» " in a list of texts; the menu overload
 * copies its actions' texts out, applies the choice and writes every text back.
 */
#include "grid/marca_menu.h"

#include <QAction>
#include <QMenu>

namespace grid {

std::optional<qint16> ElegirEntrada(QStringList& textos, int posicion) {
    if (posicion < 1 || posicion > textos.size()) return std::nullopt;
    QString& elegida = textos[posicion - 1];
    if (elegida.contains(QStringLiteral("»"))) return std::nullopt;
    elegida = QStringLiteral("» ") + elegida.trimmed();
    if (posicion != 1 && posicion != 2) return std::nullopt;
    // otra is the other entry's 0-based index: position 1 clears index 1 and position 2 clears
    // index 0, its mark turning into two spaces of the same width.
    const int otra = posicion == 1 ? 1 : 0;
    if (otra < textos.size()) textos[otra].replace(QStringLiteral("» "), QStringLiteral("  "));
    return qint16(posicion);
}

std::optional<qint16> ElegirEntrada(QMenu* menu, int posicion) {
    const auto acciones = menu->actions();
    QStringList textos;
    for (const QAction* a : acciones) textos << a->text();
    const auto r = ElegirEntrada(textos, posicion);
    for (int i = 0; i < acciones.size(); ++i) acciones[i]->setText(textos[i]);
    return r;
}

}  // namespace grid
