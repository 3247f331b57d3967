#pragma once
// The control keeps the design places of its forms, drawn for a smaller
// font than today's desktops use: a text that would not fit its
// place is written in a smaller font instead of being cut off.
#include <QString>

class QComboBox;
class QLabel;
class QWidget;

namespace grid {

// The widget's font, from its own size down to 6 points, so that `texto`
// takes at most `ancho` pixels.
void AjustarFuente(QWidget* w, const QString& texto, int ancho);

// Sets a label's text in the font that fits its width.
void EscribirAjustado(QLabel* etiqueta, const QString& texto);

// The editable combo box's text keeps fitting its edit field as it changes.
void AjustarAlEditar(QComboBox* lista);

}  // namespace grid
