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
    const QRect caja = CajaTexto(opt);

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
