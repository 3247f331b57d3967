/*
 * Widens each control of a row to its caption's size hint and shifts the later ones right, keeping
 * the designed gaps.
 */
#include "platform/ui/fila_leyendas.h"

#include <QWidget>

namespace ui {

int AjustarFila(const QList<QWidget*>& fila) {
    int derecha = 0;
    int derechaDisenada = 0;
    bool primero = true;
    for (QWidget* w : fila) {
        w->ensurePolished();
        // For example, controls at x=10 with width 50 and at x=70: if the first grows to 80, the
        // gap of 10 puts the second at 100. Controls never shrink or move left.
        const int hueco = primero ? 0 : w->x() - derechaDisenada;
        derechaDisenada = w->x() + w->width();
        const int izquierda = primero ? w->x() : qMax(w->x(), derecha + hueco);
        w->setGeometry(izquierda, w->y(), qMax(w->width(), w->sizeHint().width()), w->height());
        derecha = w->x() + w->width();
        primero = false;
    }
    return derecha;
}

}  // namespace ui
