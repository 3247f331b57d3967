/*
 * A scroll bar that paints from cached pictures of its own drawing. At rest, paintEvent builds a
 * key from every option value that shapes the drawing, moves a matching picture to the front or
 * draws a new one and puts it first, keeping at most kAspectos. While hovered or while a mouse
 * button is down, the cache is dropped and the style paints directly; any change event also drops
 * it.
 */
#include "grid/barra_desplazamiento.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionSlider>

#include <algorithm>

namespace grid {

BarraDesplazamiento::BarraDesplazamiento(Qt::Orientation orientacion, QWidget* padre) : QScrollBar(orientacion, padre) {}

void BarraDesplazamiento::paintEvent(QPaintEvent* evento) {
    // Hover and press states change from moment to moment, so no picture of them is kept.
    if (underMouse() || QApplication::mouseButtons() != Qt::NoButton) {
        imagenes_.clear();
        QScrollBar::paintEvent(evento);
        return;
    }
    QStyleOptionSlider opcion;
    initStyleOption(&opcion);
    // All parts drawn with none active: the resting look that the cache stands for.
    opcion.subControls = QStyle::SC_All;
    opcion.activeSubControls = QStyle::SC_None;
    // Two paints share a picture only when size, pixel ratio, range, positions, steps, state,
    // orientation, direction, palette key and style are all equal.
    const Aspecto aspecto{size(),
                          devicePixelRatioF(),
                          opcion.minimum,
                          opcion.maximum,
                          opcion.sliderPosition,
                          opcion.sliderValue,
                          opcion.singleStep,
                          opcion.pageStep,
                          int(opcion.state),
                          int(opcion.orientation),
                          int(opcion.direction),
                          opcion.upsideDown,
                          qint64(opcion.palette.cacheKey()),
                          style()};
    auto hallada = std::find_if(imagenes_.begin(), imagenes_.end(), [&](const auto& i) { return i.first == aspecto; });
    if (hallada != imagenes_.end()) {
        // Rotating moves the found look to the front and keeps the others in order, so the least
        // recently shown is last.
        std::rotate(imagenes_.begin(), hallada, hallada + 1);
    } else {
        // Sized in device pixels: at a ratio of 1.5 a 16×200 bar becomes 24×300, so the copy is as
        // sharp as direct drawing.
        QPixmap imagen(size() * aspecto.escala);
        imagen.setDevicePixelRatio(aspecto.escala);
        imagen.fill(Qt::transparent);
        QPainter pintor(&imagen);
        // As a painter on the bar itself starts: a disabled groove's pattern
        // shows the background colour between its dots.
        pintor.setPen(QPen(palette().brush(foregroundRole()), 1));
        pintor.setBackground(palette().brush(backgroundRole()));
        pintor.setFont(font());
        pintor.setLayoutDirection(layoutDirection());
        style()->drawComplexControl(QStyle::CC_ScrollBar, &opcion, &pintor, this);
        pintor.end();
        imagenes_.insert(imagenes_.begin(), {aspecto, imagen});
        // With a fifth look, the least recently used one is dropped.
        if (imagenes_.size() > kAspectos) imagenes_.pop_back();
    }
    QPainter(this).drawPixmap(0, 0, imagenes_.front().second);
}

void BarraDesplazamiento::changeEvent(QEvent* evento) {
    // A style sheet may change the drawing without changing the style or palette.
    imagenes_.clear();
    QScrollBar::changeEvent(evento);
}

}  // namespace grid
