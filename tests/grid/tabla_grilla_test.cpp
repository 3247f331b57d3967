// The grid's table view draws its lines between cells where, and as, the
// table view draws them: scrolled, with rows and columns hidden, headers
// hidden, right to left, under each style and each skin's style sheet.
#include "grid/delegado_celdas.h"
#include "grid/modelo_grilla.h"
#include "grid/tabla_grilla.h"
#include "imagenes_prueba.h"
#include "startup/skin.h"

#include <QHeaderView>
#include <QImage>
#include <QPainter>
#include <QScrollBar>
#include <QStyleFactory>

#include <gtest/gtest.h>

#include <memory>
#include <string>

namespace {

// One drawing setup. Each is drawn by a plain QTableView and by grid::TablaGrilla, at two scales,
// and the images must match pixel for pixel.
struct Caso {
    const char* nombre;
    const char* estilo;
    int skin;   // 0: no sheet
    int bajar;  // rows scrolled down
    int correr; // pixels scrolled right
    bool ocultas;
    // 1 hides both headers (see the == 1 test below); 2 hides only the vertical one, since any
    // nonzero value hides it.
    int sinEncabezados;   // 1: both headers hidden; 2: the rows' only, as the grid's
    bool alReves;
};

// A new view is built for each image, with the same model, style, sheet, delegate, widths and
// scroll. Only the view's class differs between propia and the plain view. Column widths are 40,
// 53, 66, …, so the lines fall at uneven x positions.
QImage Pintada(grid::ModeloGrilla& modelo, const Caso& c, QStyle* estilo, bool propia, qreal escala = 1) {
    std::unique_ptr<QTableView> vista = propia ? std::make_unique<grid::TablaGrilla>() : std::make_unique<QTableView>();
    // QWidget::setStyle does not take ownership. The caller's unique_ptr keeps the style alive for
    // both views.
    vista->setStyle(estilo);
    if (c.skin) vista->setStyleSheet(startup::HojaEstiloSkin(c.skin));
    vista->setModel(&modelo);
    // The delegate is parented to the view, so it goes with the view when Pintada returns.
    vista->setItemDelegate(new grid::DelegadoCeldas(vista.get()));
    if (c.alReves) vista->setLayoutDirection(Qt::RightToLeft);
    vista->resize(360, 240);
    for (int col = 0; col < modelo.Cols(); ++col) vista->setColumnWidth(col, 40 + 13 * col);
    if (c.ocultas) {
        vista->setRowHidden(3, true);
        vista->setColumnHidden(2, true);
    }
    if (c.sinEncabezados == 1) vista->horizontalHeader()->hide();
    if (c.sinEncabezados) vista->verticalHeader()->hide();
    // Per-item vertical scrolling makes c.bajar count rows, not pixels.
    vista->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    vista->show();
    vista->verticalScrollBar()->setValue(c.bajar);
    vista->horizontalScrollBar()->setValue(c.correr);
    if (escala == 1) return vista->viewport()->grab().toImage();
    // Drawn scaled, as a printout draws it.
    QImage imagen((QSizeF(vista->viewport()->size()) * escala).toSize(), QImage::Format_ARGB32_Premultiplied);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    pintor.scale(escala, escala);
    vista->viewport()->render(&pintor);
    return imagen;
}

TEST(TablaGrilla, TrazaLasLineasComoLaVista) {
    grid::ModeloGrilla modelo;
    QVector<QVector<QVariant>> filas;
    for (int r = 0; r < 40; ++r)
        filas.append({QStringLiteral("ANA"), QVariant(qint64(r)), QStringLiteral("Alta"), QVariant(12.5 * r),
                      QStringLiteral("texto %1").arg(r)});
    modelo.Enlazar({QStringLiteral("a"), QStringLiteral("b"), QStringLiteral("c"), QStringLiteral("d"),
                    QStringLiteral("e")},
                   filas);
    const Caso casos[] = {
        {"Fusion", "Fusion", 0, 0, 0, false, 0, false},
        {"desplazada", "Fusion", 0, 7, 35, false, 0, false},
        {"ocultas", "Fusion", 0, 2, 0, true, 0, false},
        {"sin encabezados", "Fusion", 0, 5, 20, false, 1, false},
        {"sin encabezados, al principio", "Fusion", 0, 0, 0, false, 1, false},
        {"sin encabezados, una fila abajo", "Fusion", 0, 1, 0, false, 1, false},
        {"como la grilla", "Fusion", 0, 0, 0, false, 2, false},
        {"como la grilla, desplazada", "Fusion", 0, 6, 25, false, 2, false},
        {"al revés", "Fusion", 0, 3, 10, true, 0, true},
        {"al revés como la grilla", "Fusion", 0, 0, 0, false, 2, true},
        {"Windows", "Windows", 0, 0, 0, false, 2, false},
        {"skin 1", "Fusion", 1, 4, 0, false, 2, false},
        {"skin 3", "Fusion", 3, 0, 15, false, 0, false},
        {"skin 5", "Fusion", 5, 1, 0, false, 1, false},
    };
    for (const Caso& c : casos) {
        // One style per case, shared by both views. It is null, and the case fails, when the
        // platform cannot create it.
        std::unique_ptr<QStyle> estilo(QStyleFactory::create(QString::fromLatin1(c.estilo)));
        ASSERT_TRUE(estilo) << c.estilo;
        // Scale 2.5 is fractional, so lines land between device pixels as in a scaled printout.
        for (const qreal escala : {1.0, 2.5}) {
            const QImage esperada = Pintada(modelo, c, estilo.get(), false, escala);
            const QImage propia = Pintada(modelo, c, estilo.get(), true, escala);
            // Sizes are compared first; Diferencia then counts the pixels that differ.
            ASSERT_EQ(esperada.size(), propia.size()) << c.nombre;
            const prueba::DiferenciaImagenes d = prueba::Diferencia(esperada, propia);
            EXPECT_EQ(d.pixeles, 0) << c.nombre << " at scale " << escala << ": " << d.Texto();
        }
    }
}

}  // namespace
