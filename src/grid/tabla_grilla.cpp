/*
 * A table view that switches off the base class's grid lines and draws them itself after the
 * normal paint, over the same dirty region. Each line is a one-pixel fillRect when the painter's
 * device transform is at most a whole-pixel translation; otherwise it is stroked through pixel
 * centres. For each dirty rectangle, the code clips to the last row and column edge and maps the
 * rectangle to visual row and column ranges. It then draws the bottom edge of each visible row and
 * the right edge of each visible column, or the left edge in right-to-left layouts.
 */
#include "grid/tabla_grilla.h"

#include <QHeaderView>
#include <QPaintEvent>
#include <QPainter>
#include <QStyleOptionViewItem>

#include <utility>

namespace grid {

TablaGrilla::TablaGrilla(QWidget* padre) : QTableView(padre) {
    // The view keeps the room of its lines (the grid is shown) and draws
    // none: they are drawn below, where the view would draw them.
    setGridStyle(Qt::NoPen);
}

void TablaGrilla::paintEvent(QPaintEvent* evento) {
    QTableView::paintEvent(evento);
    const QHeaderView* vertical = verticalHeader();
    const QHeaderView* horizontal = horizontalHeader();
    if (!showGrid() || !model() || !itemDelegate() || horizontal->count() == 0 || vertical->count() == 0) return;
    QStyleOptionViewItem opcion;
    initViewItemOption(&opcion);
    const QColor color(QRgb(style()->styleHint(QStyle::SH_Table_GridLineColor, &opcion, this)));
    QPainter pintor(viewport());
    const QTransform& t = pintor.deviceTransform();
    const bool enPixeles = t.type() <= QTransform::TxTranslate && t.dx() == qRound(t.dx()) && t.dy() == qRound(t.dy());
    pintor.setPen(QPen(color, 1, Qt::SolidLine));
    const auto linea = [&](int x1, int y1, int x2, int y2) {
        if (enPixeles)
            pintor.fillRect(QRect(QPoint(x1, y1), QPoint(x2, y2)), color);
        else
            pintor.drawLine(QLineF(x1 + 0.5, y1 + 0.5, x2 + 0.5, y2 + 0.5));
    };
    const bool alReves = isRightToLeft();
    // x is the last pixel of all columns in viewport coordinates. In right-to-left it is not
    // reduced by one, because the clip below measures it from the viewport's right edge.
    const int x = horizontal->length() - horizontal->offset() - (alReves ? 0 : 1);
    const int y = vertical->length() - vertical->offset() - 1;
    for (QRect sucia : evento->region()) {
        sucia.setBottom(qMin(sucia.bottom(), y));
        if (alReves)
            sucia.setLeft(qMax(sucia.left(), viewport()->width() - x));
        else
            sucia.setRight(qMin(sucia.right(), x));
        int izquierda = horizontal->visualIndexAt(sucia.left());
        int derecha = horizontal->visualIndexAt(sucia.right());
        if (alReves) std::swap(izquierda, derecha);
        // visualIndexAt gives -1 past the sections, so an open end is taken as the first or last
        // section.
        if (izquierda == -1) izquierda = 0;
        if (derecha == -1) derecha = horizontal->count() - 1;
        int abajo = vertical->visualIndexAt(sucia.bottom());
        if (abajo == -1) abajo = vertical->count() - 1;
        int arriba = 0;
        // With alternating colours and hidden rows, the start row is found by adding section sizes
        // from index 0 until they pass the scroll offset, stopping at abajo, instead of by the
        // rectangle's top.
        if (alternatingRowColors() && vertical->sectionsHidden()) {
            const int desplazado = vertical->offset();
            for (int alto = 0; (alto += vertical->sectionSize(arriba)) <= desplazado && arriba < abajo; ++arriba) {
            }
        } else {
            arriba = vertical->visualIndexAt(sucia.top());
        }
        // A rectangle wholly below the rows or with an inverted range draws nothing.
        if (arriba == -1 || arriba > abajo) continue;
        while (abajo > 0 && vertical->isSectionHidden(vertical->logicalIndex(abajo))) --abajo;
        for (int v = arriba; v <= abajo; ++v) {
            const int fila = vertical->logicalIndex(v);
            if (vertical->isSectionHidden(fila)) continue;
            const int yy = rowViewportPosition(fila) + rowHeight(fila) - 1;
            linea(sucia.left(), yy, sucia.right(), yy);
        }
        for (int h = izquierda; h <= derecha; ++h) {
            const int col = horizontal->logicalIndex(h);
            if (horizontal->isSectionHidden(col)) continue;
            int xx = columnViewportPosition(col);
            if (!alReves) xx += columnWidth(col) - 1;
            linea(xx, sucia.top(), xx, sucia.bottom());
        }
    }
}

}  // namespace grid
