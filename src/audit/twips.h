#pragma once
// Form layout sizes are in twips: 15 twips = 1 pixel at 96 dpi.
#include <QWidget>

namespace audit {
constexpr int Px(int twips) { return twips / 15; }

// A control's place and size as its form's design gives them, in twips.
inline void ColocarEnTwips(QWidget* w, int izquierda, int arriba, int ancho, int alto) {
    w->setGeometry(Px(izquierda), Px(arriba), Px(ancho), Px(alto));
}

// A control's designed size, in twips, as the least it takes: its caption, in
// the font it is shown with, may ask a layout for more.
inline void MinimoEnTwips(QWidget* w, int ancho, int alto) { w->setMinimumSize(Px(ancho), Px(alto)); }
}  // namespace audit
