#include "grid/delegado_celdas.h"

#include "grid/corte_texto.h"

#include <QApplication>
#include <QFontMetricsF>
#include <QtMath>
#include <QPainter>
#include <QStyle>
#include <QTextLayout>
#include <QWidget>

#include <algorithm>
#include <memory>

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

// What Qt's own Fusion and Windows styles, without a style sheet, draw behind
// a cell that is not selected, current or under the pointer and has no colour
// of its own: nothing. Another style may draw something there. Which style it
// is, is asked once per style, not per cell.
bool DelegadoCeldas::FondoVacio(const QStyleOptionViewItem& opt, const QStyle* estilo) const {
    if (!estiloFondo_ || estilo != estiloFondo_.data()) {
        const QString nombre = estilo->name();
        estiloFondo_ = estilo;
        estiloSinFondo_ = (nombre.compare(QLatin1String("fusion"), Qt::CaseInsensitive) == 0 ||
                           nombre.compare(QLatin1String("windows"), Qt::CaseInsensitive) == 0) &&
                          !estilo->inherits("QStyleSheetStyle");
    }
    return estiloSinFondo_ &&
           !(opt.state & (QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver)) &&
           !(opt.features & QStyleOptionViewItem::Alternate) && opt.backgroundBrush.style() == Qt::NoBrush;
}

TintaLatina TintaDe(const QFont& fuente) {
    thread_local QHash<QFont, TintaLatina> conocidas;
    const auto hallada = conocidas.constFind(fuente);
    if (hallada != conocidas.constEnd()) return *hallada;
    if (conocidas.size() >= 8) conocidas.clear();
    const QFontMetricsF medidas(fuente);
    TintaLatina t;
    for (int i = 0; i < 256; ++i) {
        const QChar letra(i);
        if (!letra.isPrint()) continue;
        const QRectF r = medidas.boundingRect(letra);
        if (r.isEmpty()) continue;
        t.izquierda = qMin(t.izquierda, r.left());
        t.derecha = qMax(t.derecha, r.right() - medidas.horizontalAdvance(letra));
        t.arriba = qMin(t.arriba, r.top());
        t.abajo = qMax(t.abajo, r.bottom());
    }
    return *conocidas.insert(fuente, t);
}

namespace {
// What a layout of `letras` letters kept with its glyphs weighs, about: the
// layout and its key, and per letter its glyph, advance, offsets,
// attributes and cluster as QTextLayout keeps them, and the text.
qint64 PesoTrazo(qsizetype letras) { return 1024 + 38 * qint64(letras); }

// The width of `texto` on one line as a cell lays it out.
qreal AnchoEnLinea(const QString& texto, const QStyleOptionViewItem& opt) {
    QTextLayout capa(texto, opt.font);
    QTextOption forma;
    forma.setWrapMode(QTextOption::ManualWrap);
    forma.setTextDirection(opt.direction);
    capa.setTextOption(forma);
    capa.beginLayout();
    QTextLine linea = capa.createLine();
    linea.setLineWidth(1e6);
    capa.endLayout();
    return linea.naturalTextWidth();
}

// The style draws a text wider than its box on one line cut where the box
// ends, with an ellipsis at the right, placed at the box's left: from a
// prefix that is itself wider than the cell it draws the same.
bool SeCortaIgual(const QStyleOptionViewItem& opt) {
    return opt.textElideMode == Qt::ElideRight && !(opt.features & QStyleOptionViewItem::WrapText) &&
           opt.direction == Qt::LeftToRight &&
           (QStyle::visualAlignment(opt.direction, opt.displayAlignment) & Qt::AlignLeft);
}
}  // namespace

std::shared_ptr<const DelegadoCeldas::Trazo> DelegadoCeldas::Trazar(const QStyleOptionViewItem& opt, int ancho) {
    auto trazo = std::make_shared<Trazo>();
    trazo->latino = std::all_of(opt.text.begin(), opt.text.end(),
                                [](QChar c) { return c.unicode() < 256 && c.isPrint(); });
    trazo->capa = std::make_unique<QTextLayout>(opt.text, opt.font);
    QTextLayout* texto = trazo->capa.get();
    QTextOption forma;
    forma.setWrapMode(opt.features & QStyleOptionViewItem::WrapText ? QTextOption::WordWrap : QTextOption::ManualWrap);
    forma.setTextDirection(opt.direction);
    forma.setAlignment(QStyle::visualAlignment(opt.direction, opt.displayAlignment));
    texto->setTextOption(forma);
    // Kept with its glyphs: else every paint of the cell shapes it again.
    texto->setCacheEnabled(true);
    texto->beginLayout();
    QTextLine linea = texto->createLine();
    linea.setLineWidth(ancho);
    linea.setPosition(QPointF(0, 0));
    texto->endLayout();
    return trazo;
}

namespace {
// The text lies whole on its one line, inside the box.
bool Cabe(const QTextLayout& capa, qsizetype letras, const QRect& caja) {
    const QTextLine linea = capa.lineAt(0);
    return linea.textLength() == letras && linea.naturalTextWidth() <= caja.width() && linea.height() <= caja.height();
}
}  // namespace

std::shared_ptr<const DelegadoCeldas::Trazo> DelegadoCeldas::Trazado(const QStyleOptionViewItem& opt,
                                                                     const QRect& caja) const {
    // A layout follows from its key alone: the texts that come back page
    // after page (users, programs, actions) are laid out once, up to a bound.
    const ClaveTrazado clave{opt.text, opt.font, caja.width(), int(opt.displayAlignment), int(opt.direction),
                             bool(opt.features & QStyleOptionViewItem::WrapText)};
    if (const auto* hallado = trazados_.Buscar(clave)) return *hallado;
    auto trazo = Trazar(opt, caja.width());
    // A text the style draws is laid out by the style again anyway.
    if (Cabe(*trazo->capa, opt.text.size(), caja)) trazados_.Guardar(clave, trazo, PesoTrazo(opt.text.size()));
    return trazo;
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
    const QRect caja = Caja(opt);
    std::shared_ptr<const Trazo> trazo;
    if (opt.text.size() <= kLargoDirecto) {
        trazo = Trazado(opt, caja);
    } else {
        // A long text is laid out only as far as the cell shows it: one
        // wider than the whole cell is drawn by the style from the part that
        // already is, and nothing of it is kept.
        const qsizetype corte = LargoQueDesborda(opt.text, opt.rect.width(), kLargoDirecto,
                                                 [&](QStringView t) { return AnchoEnLinea(t.toString(), opt); });
        if (corte < opt.text.size()) {
            if (!SeCortaIgual(opt)) {
                QStyledItemDelegate::paint(painter, option, index);
                return;
            }
            opt.text.truncate(corte);
            estilo->drawControl(QStyle::CE_ItemViewItem, &opt, painter, w);
            return;
        }
        trazo = Trazar(opt, caja.width());
    }
    const QTextLayout* texto = trazo->capa.get();
    const QTextLine linea = texto->lineAt(0);
    if (!Cabe(*texto, opt.text.size(), caja)) {
        QStyledItemDelegate::paint(painter, option, index);
        return;
    }

    // The panel, selection and focus as the style draws them, without the
    // text.
    if (!FondoVacio(opt, estilo)) {
        QStyleOptionViewItem fondo = opt;
        fondo.text.clear();
        estilo->drawControl(QStyle::CE_ItemViewItem, &fondo, painter, w);
    }

    const QPalette::ColorGroup grupo = !(opt.state & QStyle::State_Enabled) ? QPalette::Disabled
                                       : (opt.state & QStyle::State_Active) ? QPalette::Normal
                                                                            : QPalette::Inactive;
    const auto rol = (opt.state & QStyle::State_Selected) ? QPalette::HighlightedText : QPalette::Text;
    const qreal y = caja.y() + qFloor((caja.height() - linea.height()) / 2);
    const QPointF origen(caja.x(), y);
    // The cell is clipped only where a letter's ink could leave it (a pixel
    // more for the rasteriser's rounding): clipping a painter per cell is
    // dearer than drawing its text. The text lies in its line, wherever it
    // is placed there.
    bool dentro = false;
    if (trazo->latino && painter->transform().isIdentity()) {
        // The same font cell after cell: asked of the fonts' table once.
        if (!fuenteTinta_ || !(opt.font == *fuenteTinta_)) {
            fuenteTinta_ = opt.font;
            tinta_ = TintaDe(opt.font);
        }
        const TintaLatina& tinta = tinta_;
        const qreal inicio = origen.x() + linea.x(), base = origen.y() + linea.y() + linea.ascent();
        const QRectF celda(opt.rect);
        dentro = inicio + tinta.izquierda - 1 >= celda.left() &&
                 inicio + linea.width() + tinta.derecha + 1 <= celda.right() + 1 &&
                 base + tinta.arriba - 1 >= celda.top() && base + tinta.abajo + 1 <= celda.bottom() + 1;
    }
    if (dentro) {
        const QPen antes = painter->pen();
        painter->setPen(opt.palette.color(grupo, rol));
        texto->draw(painter, origen);
        painter->setPen(antes);
        return;
    }
    painter->save();
    painter->setClipRect(opt.rect);
    painter->setPen(opt.palette.color(grupo, rol));
    texto->draw(painter, origen);
    painter->restore();
}

}  // namespace grid
