#pragma once
class QWidget;

namespace kit {

// Gives the focus to the control after `desde` in its window's tab order
// (enabled, visible, taking focus by Tab). False when there is none.
bool EnfocarSiguiente(QWidget* desde);

}  // namespace kit
