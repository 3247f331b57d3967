#pragma once
// A combo box's list opens as wide as its longest value, so two long values
// that differ only in the middle can be told apart; never wider than the
// screen, and never narrower than `minimo` or the box itself.
class QComboBox;

namespace ui {

void ListaAnchaSegunValores(QComboBox* lista, int minimo = 0);

}  // namespace ui
