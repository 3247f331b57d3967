#pragma once
// The column header of a report grid, whose captions can be dragged up into
// the group-by box, and the box itself: a drop area listing the grouping
// columns, each with a button that ungroups it.
#include <QFrame>
#include <QHeaderView>
#include <QPoint>
#include <functional>

class QHBoxLayout;
class QLabel;

namespace audit {

// The mime type of a dragged column: its logical index as decimal text.
extern const char* const kMimeColumnaReporte;

class EncabezadoReporte : public QHeaderView {
    Q_OBJECT
public:
    explicit EncabezadoReporte(QWidget* parent = nullptr);
    // Whether a caption dragged out of the header starts a drag to the box.
    std::function<bool()> arrastreHaciaCaja;

signals:
    // A click on a caption (not one that ended a drag to the box).
    void ordenPedido(int columna);

protected:
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const override;

public:
    int estilo = 0;   // kEncabezadoSombreado draws a shaded caption

private:
    QPoint inicio_;
    int seccion_ = -1;
    bool ignorarClic_ = false;
};

class CajaAgrupar : public QFrame {
    Q_OBJECT
public:
    explicit CajaAgrupar(QWidget* parent = nullptr);
    // Shows the grouping columns' captions, outermost first; each button's
    // click asks to ungroup its column.
    void MostrarGrupos(const QStringList& titulos, const QList<int>& columnas);
    QString TextoAyuda() const;

signals:
    void columnaSoltada(int columna);
    void quitarGrupo(int columna);

protected:
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    QHBoxLayout* fila_ = nullptr;
    QLabel* ayuda_ = nullptr;
    QList<QWidget*> botones_;
};

}  // namespace audit
