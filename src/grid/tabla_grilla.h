#pragma once
// The grid's table view. Its lines between cells are filled as the pixel
// runs they are: the view strokes each as a line, pixel by pixel, and a
// page's lines cost a tenth of painting it. Where the painter is scaled (a
// printout) they are stroked as the view strokes them. For a view without
// spans, as the grid's.
#include <QTableView>

namespace grid {

class TablaGrilla : public QTableView {
public:
    explicit TablaGrilla(QWidget* padre = nullptr);

protected:
    void paintEvent(QPaintEvent* evento) override;
};

}  // namespace grid
