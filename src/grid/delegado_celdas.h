#pragma once
// Paints the grid's cells as the style's item view delegate does, with a
// plain one-line text laid out once: the style lays each text out twice
// (once to elide it, once to draw it) and the shaping of a page's visible
// cells was most of the time of showing a page. A text that does not fit
// its cell, that holds a line break, or a cell with an icon or a check box
// is left to the style.
#include <QStyledItemDelegate>

namespace grid {

class DelegadoCeldas : public QStyledItemDelegate {
public:
    using QStyledItemDelegate::QStyledItemDelegate;
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
};

}  // namespace grid
