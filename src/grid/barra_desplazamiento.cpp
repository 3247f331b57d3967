#include "grid/barra_desplazamiento.h"

#include <QApplication>
#include <QEvent>
#include <QPainter>
#include <QPen>
#include <QStyle>
#include <QStyleOptionSlider>

namespace grid {

BarraDesplazamiento::BarraDesplazamiento(Qt::Orientation orientacion, QWidget* padre) : QScrollBar(orientacion, padre) {}

void BarraDesplazamiento::paintEvent(QPaintEvent* evento) {
    if (underMouse() || QApplication::mouseButtons() != Qt::NoButton) {
        imagen_ = QPixmap();
        QScrollBar::paintEvent(evento);
        return;
    }
    QStyleOptionSlider opcion;
    initStyleOption(&opcion);
    opcion.subControls = QStyle::SC_All;
    opcion.activeSubControls = QStyle::SC_None;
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
    if (imagen_.isNull() || !(aspecto == aspecto_)) {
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
        imagen_ = imagen;
        aspecto_ = aspecto;
    }
    QPainter(this).drawPixmap(0, 0, imagen_);
}

void BarraDesplazamiento::changeEvent(QEvent* evento) {
    // A style sheet may change the drawing without changing the style or palette.
    imagen_ = QPixmap();
    QScrollBar::changeEvent(evento);
}

}  // namespace grid
