#pragma once
// Controls placed by a form's design keep their designed size unless their
// caption, in the font they are shown with, needs more.
#include <QList>

class QWidget;

namespace ui {

// Controls of one row, left to right: each widens to its caption's size hint
// when the design is too narrow, and the ones after it move right to keep the
// designed gaps. Returns the row's right edge.
int AjustarFila(const QList<QWidget*>& fila);

}  // namespace ui
