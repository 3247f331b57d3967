#pragma once
// The header row of the grid. A header cell the grid colours (the sorted
// column) keeps that colour under any skin: a skin's rule for header
// sections paints over the colour a model gives, so such a cell is drawn
// here with the skin's frame and text over the grid's colour.
#include <QHeaderView>

namespace grid {

class EncabezadoGrilla : public QHeaderView {
    Q_OBJECT
public:
    explicit EncabezadoGrilla(QWidget* padre);

protected:
    void paintSection(QPainter* pintor, const QRect& rect, int logicalIndex) const override;
};

}  // namespace grid
