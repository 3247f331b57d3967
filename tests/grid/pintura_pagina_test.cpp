// A page move paints the page once: the view lays itself out with the page,
// not after the page's first paint (which painted every cell again).
#include "grilla_prueba.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"

#include <QApplication>
#include <QComboBox>
#include <QEvent>
#include <QTableView>
#include <gtest/gtest.h>

#include <functional>

namespace {

class Pinturas : public QObject {
public:
    int n = 0;
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() == QEvent::Paint) ++n;
        return false;
    }
};

// Everything a move posts, and what that posts in turn.
void Asentar() {
    for (int i = 0; i < 4; ++i) QApplication::processEvents();
}

class PinturaPagina : public prueba::GrillaDemoCargada {};

TEST_F(PinturaPagina, CadaMovimientoPintaLaPaginaUnaVez) {
    g->resize(900, 420);
    g->show();
    Asentar();
    QWidget* celdas = g->MSFlexGrid1->viewport();
    struct Movimiento {
        const char* nombre;
        std::function<void()> mover;
        int pagina;
    };
    const int ultima = g->UltimaPagina();
    ASSERT_GT(ultima, 3);
    const Movimiento movimientos[] = {
        {"última", [&] { g->cmdUltimo_Click(); }, ultima},
        {"primera", [&] { g->cmdPrimero_Click(); }, 1},
        {"la tercera, elegida en la lista", [&] { g->cboPagSelect->setCurrentIndex(2); }, 3},
        {"última otra vez", [&] { g->cmdUltimo_Click(); }, ultima},
    };
    for (const Movimiento& m : movimientos) {
        SCOPED_TRACE(m.nombre);
        Pinturas pinturas;
        celdas->installEventFilter(&pinturas);
        m.mover();
        Asentar();
        celdas->removeEventFilter(&pinturas);
        EXPECT_EQ(g->PaginaActual(), m.pagina);
        // The row numbers are the page's: what was painted is the page.
        EXPECT_EQ(g->Grilla().TextMatrix(1, 0).toLongLong(), qint64(m.pagina - 1) * 10 + 1);
        EXPECT_EQ(pinturas.n, 1);
    }
}

}  // namespace
