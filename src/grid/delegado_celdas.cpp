#include "grid/delegado_celdas.h"

#include <QApplication>
#include <QtMath>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

namespace grid {

QRect CajaTexto(QStyleOptionViewItem opcion) {
    const QWidget* w = opcion.widget;
    const QStyle* estilo = w ? w->style() : QApplication::style();
    // Any text: the style would lay the whole text out to find the box.
    opcion.text = QStringLiteral("x");
    const int margen = estilo->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, w) + 1;
    return estilo->subElementRect(QStyle::SE_ItemViewItemText, &opcion, w).adjusted(margen, 0, -margen, 0);
}

QRect DelegadoCeldas::Caja(const QStyleOptionViewItem& opcion) const {
    const QWidget* w = opcion.widget;
    const QStyle* estilo = w ? w->style() : QApplication::style();
    if (estilo != estiloCajas_ || opcion.font != fuenteCajas_ || cajas_.size() > 256) {
        cajas_.clear();
        estiloCajas_ = estilo;
        fuenteCajas_ = opcion.font;
    }
    // The box lies in the cell the same way wherever the cell is.
    const Forma forma{opcion.rect.size(), int(opcion.features), int(opcion.displayAlignment), int(opcion.direction)};
    const auto hallada = cajas_.constFind(forma);
    if (hallada != cajas_.constEnd()) return opcion.rect.marginsRemoved(*hallada);
    const QRect caja = CajaTexto(opcion);
    const QRect& r = opcion.rect;
    cajas_.insert(forma, QMargins(caja.left() - r.left(), caja.top() - r.top(), r.right() - caja.right(),
                                  r.bottom() - caja.bottom()));
    return caja;
}

void DelegadoCeldas::paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const {
    QStyleOptionViewItem opt = option;
    initStyleOption(&opt, index);
    const QWidget* w = opt.widget;
    const QStyle* estilo = w ? w->style() : QApplication::style();
    const auto propia = QStyleOptionViewItem::HasCheckIndicator | QStyleOptionViewItem::HasDecoration;
    // The grid centres its cells vertically: that is the one placement drawn here.
    if (opt.text.isEmpty() || (opt.features & propia) || (opt.state & QStyle::State_Editing) ||
        !(opt.displayAlignment & Qt::AlignVCenter) || opt.text.contains(QChar::LineSeparator)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }
    // The panel, selection and focus as the style draws them, without the
    // text.
    QStyleOptionViewItem fondo = opt;
    fondo.text.clear();
    const QRect caja = Caja(opt);

    QTextOption forma;
    forma.setWrapMode(opt.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap : QTextOption::ManualWrap);
    forma.setTextDirection(opt.direction);
    forma.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    QTextLayout texto(opt.text, opt.font);
    texto.setTextOption(forma);
    texto.beginLayout();
    QTextLine linea = texto.createLine();
    linea.setLineWidth(caja.width());
    linea.setPosition(QPointF(0, 0));
    texto.endLayout();
    if (linea.textLength() != opt.text.size() || linea.naturalTextWidth() > caja.width() ||
        linea.height() > caja.height()) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    estilo->drawControl(QStyle::CE_ItemViewItem, &fondo, painter, w);

    const QPalette::ColorGroup grupo = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const auto rol = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const qreal y = caja.y() + qFloor((caja.height() - linea.height()) / 2);
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(grupo, rol));
    texto.draw(painter, QPointF(caja.x(), y));
    painter->restore();
}

}  // namespace grid
