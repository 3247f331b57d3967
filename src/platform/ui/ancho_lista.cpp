/*
 * Measures each item's text with the list's font, adds the room the style takes around it, and
 * sets that as the popup's minimum width.
 */
#include "platform/ui/ancho_lista.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>

namespace ui {

void ListaAnchaSegunValores(QComboBox* lista, int minimo) {
    QAbstractItemView* vista = lista->view();
    // Without elision, a text still wider than the list is cut rather than shortened with "…".
    vista->setTextElideMode(Qt::ElideNone);
    int ancho = 0;
    for (int i = 0; i < lista->count(); ++i)
        ancho = qMax(ancho, vista->fontMetrics().horizontalAdvance(lista->itemText(i)));
    // The item's own margins, the frame and the scroll bar the list may show.
    ancho += 2 * (vista->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, vista) + 1) +
             2 * vista->style()->pixelMetric(QStyle::PM_DefaultFrameWidth, nullptr, vista) +
             vista->verticalScrollBar()->sizeHint().width() + 8;
    if (const QScreen* pantalla = lista->screen()) ancho = qMin(ancho, pantalla->availableGeometry().width());
    // `minimo` is applied after the screen cap, so it can exceed the screen's width.
    vista->setMinimumWidth(qMax(ancho, minimo));
}

}  // namespace ui
