/*
 * Turns a report header and a drop box into a way to group: a click on a caption emits
 * ordenPedido, while dragging a left-pressed caption above the header starts a drag carrying its
 * logical index as decimal text, if arrastreHaciaCaja exists and returns true. CajaAgrupar accepts
 * only drags of that mime type, emits columnaSoltada on a drop, and lists the grouping columns as
 * buttons that emit quitarGrupo. The flag ignorarClic_ lies between a finished drag and
 * QHeaderView's click signal, so a drag never also sorts. The shaded header style is painted here;
 * other styles use the default.
 */
#include "audit/grilla_reporte_encabezado.h"

#include "audit/grilla_reporte_datos.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QLinearGradient>
#include <QMimeData>
#include <QMouseEvent>
#include <QPainter>
#include <QToolButton>

namespace audit {

const char* const kMimeColumnaReporte = "application/x-vqreporte-columna";

namespace {

// Gives -1 when the data is missing, has another format or is not an integer; the text "12" gives
// 12.
int ColumnaDeMime(const QMimeData* m) {
    if (!m || !m->hasFormat(QLatin1String(kMimeColumnaReporte))) return -1;
    bool ok = false;
    const int c = QString::fromLatin1(m->data(QLatin1String(kMimeColumnaReporte))).toInt(&ok);
    return ok ? c : -1;
}

}  // namespace

EncabezadoReporte::EncabezadoReporte(QWidget* parent) : QHeaderView(Qt::Horizontal, parent) {
    setSectionsClickable(true);
    setHighlightSections(false);
    setSortIndicatorShown(false);
    setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    // The flag swallows exactly the one click that the release ending a drag to the box may
    // produce.
    connect(this, &QHeaderView::sectionClicked, this, [this](int columna) {
        if (ignorarClic_) {
            ignorarClic_ = false;
            return;
        }
        emit ordenPedido(columna);
    });
}

void EncabezadoReporte::mousePressEvent(QMouseEvent* e) {
    // Cleared at every press, so a flag left by a drag whose release produced no click cannot eat
    // the next real click.
    ignorarClic_ = false;
    inicio_ = e->position().toPoint();
    // Only a left press records a section; -1 disables the drag.
    seccion_ = e->button() == Qt::LeftButton ? logicalIndexAt(inicio_) : -1;
    QHeaderView::mousePressEvent(e);
}

void EncabezadoReporte::mouseMoveEvent(QMouseEvent* e) {
    const QPoint p = e->position().toPoint();
    // Dragged above the header: the caption goes to the group-by box.
    if ((e->buttons() & Qt::LeftButton) && seccion_ >= 0 && arrastreHaciaCaja && arrastreHaciaCaja() &&
        p.y() < -QApplication::startDragDistance()) {
        const int columna = seccion_;
        // Reset so one press starts at most one drag.
        seccion_ = -1;
        auto* datos = new QMimeData;
        datos->setData(QLatin1String(kMimeColumnaReporte), QByteArray::number(columna));
        auto* arrastre = new QDrag(this);
        arrastre->setMimeData(datos);
        // The caption is grabbed where it currently shows, and the hot spot keeps the cursor at
        // the point pressed inside it.
        const QRect r(sectionViewportPosition(columna), 0, sectionSize(columna), height());
        arrastre->setPixmap(viewport()->grab(r));
        arrastre->setHotSpot(inicio_ - r.topLeft());
        // exec blocks until the drag is dropped or cancelled.
        arrastre->exec(Qt::MoveAction);
        // End the header's own move where it began: nothing moves, no sort.
        ignorarClic_ = true;
        // A release at the press point lets QHeaderView end its own press or move with no
        // movement.
        QMouseEvent suelta(QEvent::MouseButtonRelease, QPointF(inicio_), mapToGlobal(QPointF(inicio_)),
                           Qt::LeftButton, Qt::NoButton, Qt::NoModifier);
        QHeaderView::mouseReleaseEvent(&suelta);
        return;
    }
    QHeaderView::mouseMoveEvent(e);
}

void EncabezadoReporte::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    if (estilo != kEncabezadoSombreado) {
        QHeaderView::paintSection(painter, rect, logicalIndex);
        return;
    }
    painter->save();
    QLinearGradient g(rect.topLeft(), rect.bottomLeft());
    g.setColorAt(0, QColor(252, 252, 252));
    g.setColorAt(1, QColor(222, 226, 232));
    painter->fillRect(rect, g);
    painter->setPen(QColor(170, 175, 185));
    painter->drawLine(rect.bottomLeft(), rect.bottomRight());
    painter->drawLine(rect.topRight(), rect.bottomRight());
    painter->setPen(palette().buttonText().color());
    const QString texto = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    QRect caja = rect.adjusted(5, 0, -4, 0);
    // The sort arrow takes the right 14 px and shortens the caption's room.
    if (isSortIndicatorShown() && sortIndicatorSection() == logicalIndex) {
        QStyleOption flecha;
        flecha.rect = QRect(rect.right() - 14, rect.center().y() - 4, 9, 9);
        flecha.palette = palette();
        style()->drawPrimitive(sortIndicatorOrder() == Qt::AscendingOrder ? QStyle::PE_IndicatorArrowUp
                                                                           : QStyle::PE_IndicatorArrowDown,
                               &flecha, painter);
        caja.setRight(caja.right() - 14);
    }
    painter->drawText(caja, Qt::AlignLeft | Qt::AlignVCenter,
                      fontMetrics().elidedText(texto, Qt::ElideRight, caja.width()));
    painter->restore();
}

CajaAgrupar::CajaAgrupar(QWidget* parent) : QFrame(parent) {
    setObjectName(QStringLiteral("CajaAgrupar"));
    setAcceptDrops(true);
    setFrameShape(QFrame::StyledPanel);
    setAutoFillBackground(true);
    QPalette p = palette();
    p.setColor(QPalette::Window, QColor(225, 228, 234));
    setPalette(p);
    fila_ = new QHBoxLayout(this);
    fila_->setContentsMargins(6, 4, 6, 4);
    fila_->setSpacing(4);
    // The stretch after the label keeps the label and later buttons packed to the left.
    ayuda_ = new QLabel(QStringLiteral("Arrastre aquí el encabezado de una columna para agrupar por ella."), this);
    ayuda_->setStyleSheet(QStringLiteral("QLabel { color: #606060; }"));
    fila_->addWidget(ayuda_);
    fila_->addStretch(1);
    setMinimumHeight(ayuda_->sizeHint().height() + 14);
}

// The help text while the label shows or no button exists; empty once grouping buttons replace it.
QString CajaAgrupar::TextoAyuda() const { return ayuda_->isVisible() || botones_.isEmpty() ? ayuda_->text() : QString(); }

void CajaAgrupar::MostrarGrupos(const QStringList& titulos, const QList<int>& columnas) {
    // Later: the button asking may still be in its click.
    for (QWidget* b : botones_) {
        // Hidden at once so the old buttons vanish now, though deletion waits.
        b->hide();
        b->deleteLater();
    }
    botones_.clear();
    // The help shows only when there is no grouping.
    ayuda_->setVisible(titulos.isEmpty());
    for (int i = 0; i < titulos.size(); ++i) {
        auto* b = new QToolButton(this);
        // Named after the column, e.g. grupo_3; a missing column index gives 0.
        b->setObjectName(QStringLiteral("grupo_%1").arg(columnas.value(i)));
        b->setText(titulos.at(i) + QStringLiteral("  ✕"));
        b->setToolTip(QStringLiteral("Quitar el agrupamiento por \"%1\"").arg(titulos.at(i)));
        b->setAutoRaise(false);
        const int columna = columnas.value(i);
        connect(b, &QToolButton::clicked, this, [this, columna] { emit quitarGrupo(columna); });
        // Inserting at i keeps the buttons in the given order ahead of the help label and stretch.
        fila_->insertWidget(i, b);
        botones_.append(b);
    }
}

// Other drags are not accepted, so the box shows no drop for them.
void CajaAgrupar::dragEnterEvent(QDragEnterEvent* e) {
    if (ColumnaDeMime(e->mimeData()) >= 0) e->acceptProposedAction();
}

void CajaAgrupar::dragMoveEvent(QDragMoveEvent* e) {
    if (ColumnaDeMime(e->mimeData()) >= 0) e->acceptProposedAction();
}

void CajaAgrupar::dropEvent(QDropEvent* e) {
    const int columna = ColumnaDeMime(e->mimeData());
    // A drop without a valid column index is ignored and emits nothing.
    if (columna < 0) return;
    e->acceptProposedAction();
    emit columnaSoltada(columna);
}

}  // namespace audit
