#include "platform/report/vista_previa_arriba.h"

#include <QAction>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QScrollBar>
#include <algorithm>
#include <cmath>
#include <memory>
#include <optional>

namespace report {

namespace {

// The grey the preview leaves above a page it was asked to show.
constexpr int kMargenSuperior = 10;

// The top of page `n` in the scene: the pages are its only items, one under
// another (side by side on facing pages).
std::optional<double> ArribaDePagina(const QGraphicsScene& escena, int n) {
    QList<QGraphicsItem*> paginas = escena.items();
    if (n < 1 || n > paginas.size()) return std::nullopt;
    std::sort(paginas.begin(), paginas.end(), [](const QGraphicsItem* a, const QGraphicsItem* b) {
        const QPointF pa = a->scenePos(), pb = b->scenePos();
        return pa.y() != pb.y() ? pa.y() < pb.y() : pa.x() < pb.x();
    });
    return paginas.at(n - 1)->sceneBoundingRect().top();
}

}  // namespace

void MostrarPaginaDesdeArriba(QPrintPreviewDialog& dialogo) {
    auto* vista = dialogo.findChild<QPrintPreviewWidget*>();
    auto* grafica = vista ? vista->findChild<QGraphicsView*>() : nullptr;
    if (!grafica) return;
    // Only a new fit to the width moves the view: scrolling through the pages
    // or zooming by hand is the reader's.
    auto escalaAnterior = std::make_shared<double>(0);
    QObject::connect(vista, &QPrintPreviewWidget::previewChanged, grafica, [vista, grafica, escalaAnterior] {
        if (vista->zoomMode() != QPrintPreviewWidget::FitToWidth || !grafica->scene()) return;
        const double escala = grafica->transform().m22();
        if (std::abs(escala - *escalaAnterior) < 1e-9) return;
        *escalaAnterior = escala;
        const std::optional<double> arriba = ArribaDePagina(*grafica->scene(), vista->currentPage());
        if (!arriba) return;
        QScrollBar* barra = grafica->verticalScrollBar();
        barra->setValue(int(std::floor(grafica->transform().map(QPointF(0, *arriba)).y())) - kMargenSuperior);
    });
}

void PrepararPantallaCompleta(QPrintPreviewDialog& dialogo) {
    MostrarPaginaDesdeArriba(dialogo);
    if (auto* ancho = dialogo.findChild<QAction*>(QStringLiteral("fitWidthAction")))
        ancho->trigger();
    else if (auto* vista = dialogo.findChild<QPrintPreviewWidget*>())
        vista->setZoomMode(QPrintPreviewWidget::FitToWidth);
    dialogo.setWindowState((dialogo.windowState() & ~(Qt::WindowMinimized | Qt::WindowFullScreen)) |
                           Qt::WindowMaximized);
}

}  // namespace report
