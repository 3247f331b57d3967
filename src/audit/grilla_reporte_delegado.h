#pragma once
// Draws the rows of a report grid: records with the paint settings' grid
// lines, cell margin, word break and "..." for cut texts; group headings bold
// or shaded as asked; preview lines under their record.
#include "audit/grilla_reporte_datos.h"

#include <QPen>
#include <QStyledItemDelegate>
#include <functional>

namespace audit {

// The pen of a grid-line style; Qt::NoPen for none.
QPen PlumaLinea(EstiloLinea estilo, const QColor& color, qreal ancho = 1.0);

class DelegadoReporte : public QStyledItemDelegate {
    Q_OBJECT
public:
    // `pintor` and `columnas` are the grid's own, read at every paint.
    DelegadoReporte(const PintorReporte& pintor, const QVector<ColumnaReporte>& columnas, const int& margen,
                    QObject* parent = nullptr);

    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;
    QSize sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const override;

    // The height of one line of text with the cell margin; a heading's height.
    int AltoLinea(const QFont& fuente) const;
    int AltoEncabezadoGrupo(const QFont& fuente) const;

private:
    const PintorReporte& pintor_;
    const QVector<ColumnaReporte>& columnas_;
    const int& margen_;
};

}  // namespace audit
