/*
 * Paints each cell of the report grid by the row type the model gives through RolTipo: group
 * headings with a collapse arrow indented by level, italic preview lines under their record, and
 * record cells with margin, optional word wrap or "..." and grid lines. sizeHint follows the same
 * rules, so row heights agree with what paint draws. The delegate keeps references to the paint
 * settings, columns and margin it was given, so a change to them shows at the next paint; those
 * objects must outlive the delegate.
 */
#include "audit/grilla_reporte_delegado.h"

#include "audit/grilla_reporte_modelo.h"

#include <QApplication>
#include <QLinearGradient>
#include <QPainter>
#include <QStyle>

namespace audit {

// Dash patterns count in pen widths, so Guiones at width 1 draws 5-pixel dashes with 3-pixel gaps;
// the flat cap keeps dots from growing past their pattern. Ninguna returns a fresh NoPen and
// ignores color and width.
QPen PlumaLinea(EstiloLinea estilo, const QColor& color, qreal ancho) {
    QPen p(color, ancho);
    p.setCapStyle(Qt::FlatCap);
    switch (estilo) {
    case EstiloLinea::Ninguna: return QPen(Qt::NoPen);
    case EstiloLinea::PuntosPequenos: p.setDashPattern({1, 1}); break;
    case EstiloLinea::PuntosGrandes: p.setDashPattern({2, 2}); break;
    case EstiloLinea::Guiones: p.setDashPattern({5, 3}); break;
    case EstiloLinea::Solido: p.setStyle(Qt::SolidLine); break;
    }
    return p;
}

DelegadoReporte::DelegadoReporte(const PintorReporte& pintor, const QVector<ColumnaReporte>& columnas,
                                 const int& margen, QObject* parent)
    : QStyledItemDelegate(parent), pintor_(pintor), columnas_(columnas), margen_(margen) {}

// Font height, padding of at least 2 on each side (half the margin when larger), and 1 for the
// grid line: height 16 with margin 2 gives 16 + 4 + 1 = 21; with margin 10, 16 + 10 + 1 = 27.
int DelegadoReporte::AltoLinea(const QFont& fuente) const {
    return QFontMetrics(fuente).height() + 2 * qMax(2, margen_ / 2) + 1;
}

// Measured bold whatever gruposEnNegrita says, so toggling bold headings never changes row
// heights.
int DelegadoReporte::AltoEncabezadoGrupo(const QFont& fuente) const {
    QFont f = fuente;
    f.setBold(true);
    return QFontMetrics(f).height() + 10;
}

void DelegadoReporte::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto tipo = static_cast<ModeloReporte::TipoFila>(index.data(ModeloReporte::RolTipo).toInt());
    const bool seleccionada = option.state & QStyle::State_Selected;
    const QPalette& paleta = option.palette;
    const QRect r = option.rect;
    painter->save();
    // The clip keeps unelided text and lines inside this cell.
    painter->setClipRect(r);

    if (tipo == ModeloReporte::TipoFila::Grupo) {
        const int nivel = index.data(ModeloReporte::RolNivel).toInt();
        if (seleccionada) {
            painter->fillRect(r, paleta.highlight());
        } else if (pintor_.sombrearEncabezadosGrupo) {
            QLinearGradient g(r.topLeft(), r.bottomLeft());
            g.setColorAt(0, QColor(246, 246, 246));
            g.setColorAt(1, QColor(214, 214, 214));
            painter->fillRect(r, g);
        } else {
            painter->fillRect(r, paleta.base());
        }
        // Level 0 indents 6 px, level 1 indents 24; the 10-px arrow sits at the indent and the
        // text starts 16 px after it.
        const int sangria = 6 + 18 * nivel;
        QStyleOption flecha;
        flecha.rect = QRect(r.left() + sangria, r.top() + (r.height() - 10) / 2, 10, 10);
        flecha.palette = paleta;
        flecha.state = QStyle::State_Enabled;
        const bool colapsado = index.data(ModeloReporte::RolColapsado).toBool();
        QApplication::style()->drawPrimitive(colapsado ? QStyle::PE_IndicatorArrowRight : QStyle::PE_IndicatorArrowDown,
                                             &flecha, painter);
        QFont f = option.font;
        f.setBold(pintor_.gruposEnNegrita);
        painter->setFont(f);
        painter->setPen(seleccionada ? paleta.highlightedText().color() : paleta.text().color());
        // Not elided: over frozen columns the heading goes on in the view beneath.
        painter->drawText(r.adjusted(sangria + 16, 0, 0, -2), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine,
                          index.data().toString());
        painter->setPen(QPen(pintor_.sombrearEncabezadosGrupo ? QColor(160, 160, 160) : QColor(70, 110, 180), 1));
        painter->drawLine(r.left() + sangria, r.bottom(), r.right(), r.bottom());
        painter->restore();
        return;
    }

    // Records use the alternate base on alternating rows when the view asks for it.
    painter->fillRect(r, seleccionada ? paleta.highlight()
                         : (option.features & QStyleOptionViewItem::Alternate) ? paleta.alternateBase()
                                                                                : paleta.base());
    painter->setPen(seleccionada ? paleta.highlightedText().color() : paleta.text().color());

    if (tipo == ModeloReporte::TipoFila::VistaPrevia) {
        QFont f = option.font;
        f.setItalic(true);
        painter->setFont(f);
        if (!seleccionada) painter->setPen(QColor(30, 60, 150));
        painter->drawText(r.adjusted(28, 0, -margen_, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap,
                          index.data().toString());
        painter->setPen(PlumaLinea(pintor_.lineasHorizontales, pintor_.colorLineas));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
        painter->restore();
        return;
    }

    const int columna = index.column();
    // Wrapping needs the column's word-break flag and rows that are not fixed height; a column
    // index past the known columns never wraps.
    const bool corte = columna < columnas_.size() &&
                       (columnas_.at(columna).alineacion & kAlineacionCorteDePalabra) && !pintor_.alturaFijaFilas;
    const QRect texto = r.adjusted(margen_, 0, -margen_, 0);
    const QString valor = index.data().toString();
    painter->setFont(option.font);
    if (corte) {
        // The first line where a single-line cell has its text.
        const int arriba = (AltoLinea(option.font) - option.fontMetrics.height()) / 2;
        painter->drawText(texto.adjusted(0, arriba, 0, 0), Qt::AlignLeft | Qt::AlignTop | Qt::TextWordWrap, valor);
    } else {
        // Without the "..." flag the text is simply cut by the clip rectangle.
        const QString visible = (pintor_.estiloTexto & kTextoPuntosSuspensivos)
                                    ? option.fontMetrics.elidedText(valor, Qt::ElideRight, texto.width())
                                    : valor;
        painter->drawText(texto, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, visible);
    }
    // A record followed by a preview line leaves out its bottom line, so record and preview read
    // as one; the preview draws the line below itself.
    if (!index.data(ModeloReporte::RolConVistaPrevia).toBool()) {
        painter->setPen(PlumaLinea(pintor_.lineasHorizontales, pintor_.colorLineas));
        painter->drawLine(r.bottomLeft(), r.bottomRight());
    }
    painter->setPen(PlumaLinea(pintor_.lineasVerticales, pintor_.colorLineas));
    painter->drawLine(r.topRight(), r.bottomRight());
    painter->restore();
}

// Width is the text's advance plus both margins and 2; heading and preview rows ask for a fixed
// height with no width.
QSize DelegadoReporte::sizeHint(const QStyleOptionViewItem& option, const QModelIndex& index) const {
    const auto tipo = static_cast<ModeloReporte::TipoFila>(index.data(ModeloReporte::RolTipo).toInt());
    const int linea = AltoLinea(option.font);
    if (tipo == ModeloReporte::TipoFila::Grupo) return {0, AltoEncabezadoGrupo(option.font)};
    if (tipo == ModeloReporte::TipoFila::VistaPrevia) return {0, linea};
    const int columna = index.column();
    const QString valor = index.data().toString();
    const QFontMetrics fm(option.font);
    const int ancho = fm.horizontalAdvance(valor) + 2 * margen_ + 2;
    const bool corte = columna < columnas_.size() &&
                       (columnas_.at(columna).alineacion & kAlineacionCorteDePalabra) && !pintor_.alturaFijaFilas;
    // Before the cell has a width beyond its margins, a wrapping cell also reports one line.
    if (!corte || option.rect.width() <= 2 * margen_) return {ancho, linea};
    // The very tall rectangle lets the wrapped text take all the lines it needs; the result adds 5
    // and never drops below one line.
    const QRect caja = fm.boundingRect(QRect(0, 0, option.rect.width() - 2 * margen_, 100000),
                                       Qt::AlignLeft | Qt::TextWordWrap, valor);
    return {ancho, qMax(linea, caja.height() + 5)};
}

}  // namespace audit
