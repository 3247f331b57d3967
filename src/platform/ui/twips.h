#pragma once
// Form designs measure in twips; at 96 dpi 15 twips make one pixel.
#include <QWidget>

namespace ui {

constexpr int Twips(int twips) { return (twips + 7) / 15; }

// A control's place and size as its form's design gives them, in twips.
inline void ColocarEnTwips(QWidget* w, int izquierda, int arriba, int ancho, int alto) {
    w->setGeometry(Twips(izquierda), Twips(arriba), Twips(ancho), Twips(alto));
}

}  // namespace ui
