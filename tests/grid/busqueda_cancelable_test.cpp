// A search over all pages can be cancelled at any moment while it works: the
// grid keeps the rows, the page and the count it showed before.
#include "grilla_prueba.h"

#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "lookup/eventos_usuario.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QToolButton>
#include <gtest/gtest.h>

namespace {

// What the user sees of the grid.
struct Vista {
    QStringList filas;   // every cell, row by row
    QString etiqueta;
    qint64 total = 0;
    qint32 pagina = 0, ultima = 0, entradas = 0, elegida = 0;
    QString filtro;
    bool operator==(const Vista&) const = default;
};

Vista Mirar(const grid::VqDbGrid& g) {
    Vista v;
    const grid::ModeloGrilla& m = g.Grilla();
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) v.filas << m.TextMatrix(r, c);
    v.etiqueta = g.lblPaginas->text();
    v.total = g.TotalRegistros();
    v.pagina = g.PaginaActual();
    v.ultima = g.UltimaPagina();
    v.entradas = g.cboPagSelect->count();
    v.elegida = g.cboPagSelect->currentIndex();
    v.filtro = g.FiltroBusqueda();
    return v;
}

class BusquedaCancelable : public prueba::DemoEnGDB {
protected:
    prueba::OpcionesEntorno Opciones() const override {
        prueba::OpcionesEntorno o;
        o.filasAuditoria = 1500;   // a count long enough to be stopped in its course
        return o;
    }
    void TearDown() override {
        entorno().App().alProcesarEventos = nullptr;
        g_.reset();
        DemoEnGDB::TearDown();
    }
    // A grid of 100 rows a page shown on its third page (the audit window
    // keeps one grid and loads each query into it).
    void Cargar() {
        if (!g_) {
            g_ = std::make_unique<grid::VqDbGrid>();
            g_->resize(900, 500);
            g_->show();
            QObject::connect(g_.get(), &grid::VqDbGrid::PaginaCargada, [this](qint32&) { ++cargas_; });
        }
        prueba::PrepararGrilla(*g_, 100, QStringLiteral("select * from ss_auditoria order by fechaHora"));
        g_->LoadVqDBGrid();
        g_->CmdSiguiente_Click();
        g_->CmdSiguiente_Click();
        cargas_ = 0;
        ASSERT_EQ(g_->PaginaActual(), 3);
    }
    // "Todos" holding "ventas": some workstations' and windows' rows, never
    // all, looked for in every column of every row.
    void Buscar() {
        g_->CboFiltroCampo->setCurrentIndex(0);
        g_->txtBuscar->setText(QStringLiteral("ventas"));
        g_->Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    }
    std::unique_ptr<grid::VqDbGrid> g_;
    int cargas_ = 0;
};

TEST_F(BusquedaCancelable, CancelarEnCualquierMomentoDejaLaGrillaComoEstaba) {
    // The search as it runs to its end: at each pump of events, whether its
    // page had reached the grid yet, and what the user saw.
    ASSERT_NO_FATAL_FAILURE(Cargar());
    const Vista antes = Mirar(*g_);
    QVector<bool> conPagina;
    bool barraYBoton = true;
    entorno().App().alProcesarEventos = [&] {
        // The first pump comes before the bar is shown.
        if (cargas_ == 0 && !conPagina.isEmpty())
            barraYBoton = barraYBoton && g_->Pbar->isVisible() && g_->CmdCancel->isVisible();
        conPagina.append(cargas_ > 0);
        // Another button waits for the search: its click is not taken.
        prueba::Clic(g_->cmdUltimo);
    };
    Buscar();
    entorno().App().alProcesarEventos = nullptr;
    const Vista buscada = Mirar(*g_);
    ASSERT_NE(buscada.total, antes.total);
    ASSERT_LT(buscada.pagina, buscada.ultima);
    EXPECT_TRUE(barraYBoton);
    // The count itself pumps events (not only the steps around it).
    ASSERT_GT(conPagina.count(false), 4);

    // A press at each of those moments.
    for (int k = 0; k < conPagina.size(); ++k) {
        ASSERT_NO_FATAL_FAILURE(Cargar());
        int bombeos = 0;
        entorno().App().alProcesarEventos = [&] {
            if (bombeos++ == k) prueba::Clic(g_->CmdCancel);
        };
        Buscar();
        entorno().App().alProcesarEventos = nullptr;
        const Vista despues = Mirar(*g_);
        if (conPagina[k]) {
            // The page was shown already: the press came too late.
            EXPECT_EQ(despues, buscada) << "pulsado en el bombeo " << k;
        } else {
            EXPECT_EQ(despues, antes) << "pulsado en el bombeo " << k;
            EXPECT_EQ(cargas_, 0) << k;
        }
        EXPECT_FALSE(g_->Pbar->isVisible()) << k;
        EXPECT_FALSE(g_->CmdCancel->isVisible()) << k;
        EXPECT_FALSE(g_->CancelarCarga()) << k;
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << k;
        // The grid works on: the next page of what it shows.
        g_->CmdSiguiente_Click();
        EXPECT_EQ(g_->PaginaActual(), despues.pagina + 1) << k;
        EXPECT_EQ(g_->Grilla().TextMatrix(1, 0), QString::number(despues.pagina * 100 + 1)) << k;
    }
}

}  // namespace
