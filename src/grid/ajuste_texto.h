#pragma once
// The control keeps the design places of its forms, drawn for a smaller
// font than today's desktops use: a text that would not fit its
// place is written in a smaller font instead of being cut off.
#include <QString>

#include <functional>

class QComboBox;
class QLabel;
class QWidget;

namespace grid {

// The widget's font, from its own size down to 6 points, so that `texto`
// takes at most `ancho` pixels.
void AjustarFuente(QWidget* w, const QString& texto, int ancho);

// Sets a label's text in the font that fits its width.
void EscribirAjustado(QLabel* etiqueta, const QString& texto);

// Sets a label's text in one font for every text up to `modelo`'s width:
// the font fits `modelo`, and runs of blanks give way before the words do.
// Only a text wider than the model shrinks the font further.
void EscribirConFuenteDe(QLabel* etiqueta, const QString& texto, const QString& modelo);

// The editable combo box's text keeps fitting its edit field as it changes.
void AjustarAlEditar(QComboBox* lista);

// Runs `accion` now and whenever the widget is polished again or its style
// or font changes (a skin loaded later changes sizes).
void AlPulir(QWidget* w, std::function<void()> accion);

// The widget grows to its size hint where its design place is smaller,
// keeping its left edge and the middle of its height; again after each
// change of its style.
void CrecerHastaSugerido(QWidget* w);

}  // namespace grid
