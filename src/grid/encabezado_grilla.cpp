#include "grid/encabezado_grilla.h"

#include <QBrush>
#include <QPainter>
#include <QStyleOptionHeader>

namespace grid {

EncabezadoGrilla::EncabezadoGrilla(QWidget* padre) : QHeaderView(Qt::Horizontal, padre) {
    setSectionsClickable(true);
}

void EncabezadoGrilla::paintSection(QPainter* pintor, const QRect& rect, int logicalIndex) const {
    // The style may leave its clip or pen on the painter.
    pintor->save();
    QHeaderView::paintSection(pintor, rect, logicalIndex);
    pintor->restore();
    const QVariant fondo = model() ? model()->headerData(logicalIndex, orientation(), Qt::BackgroundRole) : QVariant();
    if (!rect.isValid() || !fondo.canConvert<QBrush>()) return;
    const QBrush pincel = qvariant_cast<QBrush>(fondo);
    if (pincel.style() == Qt::NoBrush) return;
    // Inside the section's frame: the grid's colour, then the caption again.
    pintor->save();
    pintor->fillRect(rect.adjusted(1, 1, -1, -1), pincel);
    QStyleOptionHeader opcion;
    initStyleOption(&opcion);
    initStyleOptionForIndex(&opcion, logicalIndex);
    opcion.rect = rect;
    style()->drawControl(QStyle::CE_HeaderLabel, &opcion, pintor, this);
    pintor->restore();
}

}  // namespace grid
