// The grid pages the demo audit table for real through the database object.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QSet>
#include <gtest/gtest.h>

namespace {

class GridConDemo : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        // Three dates only: the sort column has ties.
        QString empate = QStringLiteral(
            "UPDATE ss_auditoria SET fechaHora = CASE WHEN menu % 3 = 0 THEN '2024-01-01 10:00:00' "
            "WHEN menu % 3 = 1 THEN '2024-01-02 10:00:00' ELSE '2024-01-03 10:00:00' END");
        db::gDB().EjecutaConsultaSQL(empate);
        ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    }
    // The keys the database itself gives for a condition, in the sort order.
    QList<qint64> Esperadas(const QString& condicion) {
        ado::Recordset rs;
        QString sql = QStringLiteral("SELECT menu FROM ss_auditoria ") + condicion + QStringLiteral(" ORDER BY fechaHora");
        db::gDB().AbrirRecordset(sql, rs);
        QList<qint64> r;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) r << rs.Valor(0).toLongLong();
        return r;
    }
};

struct CasoPaginas {
    const char* nombre;
    qint32 pageSize;
    const char* condicionHost;   // the host's own WHERE ("" for none)
    const char* filtro;          // a finished search condition
    const char* condicionTotal;  // the same rows asked directly
};

class PaginasTest : public GridConDemo, public ::testing::WithParamInterface<CasoPaginas> {};

TEST_P(PaginasTest, LasPaginasJuntasTienenCadaFilaUnaVezYEnOrden) {
    const CasoPaginas& c = GetParam();
    const QList<qint64> esperadas = Esperadas(QString::fromUtf8(c.condicionTotal));
    ASSERT_FALSE(esperadas.isEmpty());

    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, c.pageSize, QStringLiteral("select * from ss_auditoria ") +
                                              QString::fromUtf8(c.condicionHost) + QStringLiteral(" order by fechaHora"));
    int cargadas = 0;
    QObject::connect(&g, &grid::VqDbGrid::PaginaCargada, [&](qint32&) { ++cargadas; });
    g.LoadVqDBGrid();
    // A search over all pages: the filter, a new count, the page list again.
    if (*c.filtro) g.FiltrarTodasLasPaginas(QString::fromUtf8(c.filtro));
    ASSERT_GT(cargadas, 0);

    const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
    const int colFecha = g.IndexColGrid(QStringLiteral("fechaHora"));
    ASSERT_LT(colMenu, g.Grilla().Cols());
    ASSERT_LT(colFecha, g.Grilla().Cols());

    QList<qint64> vistas;
    QString fechaAnterior;
    qint32 pagina = 0;
    for (;;) {
        ++pagina;
        ASSERT_EQ(g.PaginaActual(), pagina);
        const grid::ModeloGrilla& m = g.Grilla();
        ASSERT_LE(m.Rows() - 1, c.pageSize);
        for (int r = 1; r < m.Rows(); ++r) {
            vistas << m.TextMatrix(r, colMenu).toLongLong();
            const QString f = m.TextMatrix(r, colFecha);
            EXPECT_GE(f, fechaAnterior) << "fila " << r << " de la página " << pagina;
            fechaAnterior = f;
            EXPECT_EQ(m.TextMatrix(r, 0).toLongLong(), qint64(pagina - 1) * c.pageSize + r);
        }
        if (g.PaginaActual() == g.UltimaPagina()) break;
        g.CmdSiguiente_Click();
    }
    EXPECT_EQ(g.UltimaPagina(), (esperadas.size() + c.pageSize - 1) / c.pageSize);
    EXPECT_EQ(vistas.size(), esperadas.size());
    EXPECT_EQ(QSet<qint64>(vistas.begin(), vistas.end()), QSet<qint64>(esperadas.begin(), esperadas.end()));
    EXPECT_EQ(g.TotalRegistros(), esperadas.size());
    EXPECT_TRUE(g.UltimaSentencia().contains(QStringLiteral("AS Paginacion")));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
}

// Dates over several months: "31/01/2024" sorts after "01/02/2024" as text,
// so a page sorted by the grid's day/month/year text would be out of order.
TEST_F(GridConDemo, LaPaginaSeOrdenaPorLaFechaNoPorSuTexto) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "UPDATE ss_auditoria SET fechaHora = strftime('%Y-%m-%d 10:00:00', '2024-01-01', '+' || menu || ' days')"));
    ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0);
    const QList<qint64> esperadas = Esperadas(QString());

    // Pages of a week: several of them hold the end of one month and the start of the next.
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 7, QStringLiteral("select * from ss_auditoria order by fechaHora"));
    g.LoadVqDBGrid();
    const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
    QList<qint64> vistas;
    for (;;) {
        const grid::ModeloGrilla& m = g.Grilla();
        for (int r = 1; r < m.Rows(); ++r) vistas << m.TextMatrix(r, colMenu).toLongLong();
        if (g.PaginaActual() == g.UltimaPagina()) break;
        g.CmdSiguiente_Click();
    }
    EXPECT_EQ(vistas, esperadas);
}

INSTANTIATE_TEST_SUITE_P(
    Tamanos, PaginasTest,
    ::testing::Values(CasoPaginas{"De7", 7, "", "", ""}, CasoPaginas{"De10", 10, "", "", ""},
                      CasoPaginas{"De25", 25, "", "", ""}, CasoPaginas{"TodasEnUna", 100, "", "", ""},
                      CasoPaginas{"CondicionDelHost", 6, "where menu % 2 = 0", "", "where menu % 2 = 0"},
                      CasoPaginas{"Busqueda", 5, "", "menu % 3 <> 1", "where menu % 3 <> 1"},
                      CasoPaginas{"CondicionYBusqueda", 4, "where menu % 2 = 0", "menu % 3 <> 1",
                                  "where menu % 2 = 0 and menu % 3 <> 1"}),
    [](const auto& info) { return std::string(info.param.nombre); });

}  // namespace

namespace {

// A page that cannot be read because the connection dropped keeps the rows
// and the page number shown, and the program goes on.
TEST_F(GridConDemo, UnaPaginaQueNoSeLeeConservaFilasYNumeroDePagina) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 10, QStringLiteral("select * from ss_auditoria order by menu"));
    g.LoadVqDBGrid();
    ASSERT_EQ(g.PaginaActual(), 1);
    const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
    const QString primera = g.Grilla().TextMatrix(1, colMenu);
    const QString etiqueta = g.lblPaginas->text();

    db::gDB().gCnn->SimularPerdidaConexion(1);
    entorno().Dialogos().Responder(ui::kAbortar);   // "Ha ocurrido el Siguiente Error"
    g.CmdSiguiente_Click();

    EXPECT_EQ(entorno().App().terminaciones, 0);
    EXPECT_EQ(entorno().Dialogos().sinRespuesta, 0);
    EXPECT_EQ(g.Grilla().TextMatrix(1, colMenu), primera);
    EXPECT_EQ(g.PaginaActual(), 1);
    EXPECT_EQ(g.lblPaginas->text(), etiqueta);

    // With the connection back the next page is read.
    g.CmdSiguiente_Click();
    EXPECT_EQ(g.PaginaActual(), 2);
    EXPECT_NE(g.Grilla().TextMatrix(1, colMenu), primera);
}

}  // namespace

namespace {

// A count the server rejects is reported once, and no page is read after it:
// the search leaves the rows, the page and the count as they were.
TEST_F(GridConDemo, UnConteoRechazadoSeInformaUnaVez) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 10, QStringLiteral("select * from ss_auditoria order by menu"));
    g.LoadVqDBGrid();
    g.CargarPagina(2);
    ASSERT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    const QStringList antes = prueba::ColumnaMostrada(g, QStringLiteral("menu"));
    const qint64 total = g.TotalRegistros();
    ASSERT_EQ(antes.size(), 10);
    g.FiltrarTodasLasPaginas(QStringLiteral(" columna_que_no_existe = 1"));
    int mensajes = 0;
    for (const auto& p : entorno().Dialogos().preguntas) mensajes += p.texto.contains(QStringLiteral("columna_que_no_existe"));
    EXPECT_EQ(mensajes, 1);
    EXPECT_EQ(g.TotalRegistros(), total);
    EXPECT_EQ(g.PaginaActual(), 2);
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("menu")), antes);
    // The next search is read from the host.
    g.FiltrarTodasLasPaginas(QStringLiteral("menu <= 3"));
    EXPECT_EQ(g.TotalRegistros(), 3);
}

}  // namespace

namespace {

// A host that renames its columns: each page, the search on a renamed column
// and the sort by it select the host's expressions from the base table.
TEST_F(GridConDemo, ColumnasRenombradasPaginanBuscanYOrdenan) {
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 7, QStringLiteral("select menu, Usuario as [Quien], fechaHora as Cuando, "
                                                "'x as [y]' as Nota from ss_auditoria where Accion <> ' as [menu]'"));
    g.LoadVqDBGrid();
    const QList<qint64> todas = Esperadas(QStringLiteral("WHERE Accion <> ' as [menu]'"));
    EXPECT_EQ(g.TotalRegistros(), todas.size());
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    const int quien = g.IndexColGrid(QStringLiteral("Quien"));
    ASSERT_LT(quien, g.Grilla().Cols());
    EXPECT_FALSE(g.Grilla().TextMatrix(1, quien).isEmpty());
    EXPECT_EQ(g.Grilla().TextMatrix(1, g.IndexColGrid(QStringLiteral("Nota"))), QStringLiteral("x as [y]"));

    const QString usuario = g.Grilla().TextMatrix(1, quien);
    g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(QStringLiteral("Quien")));
    g.txtBuscar->setText(usuario);
    g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    EXPECT_EQ(g.TotalRegistros(), Esperadas(QStringLiteral("WHERE Accion <> ' as [menu]' AND Usuario LIKE '%") +
                                            usuario + QStringLiteral("%'"))
                                      .size());
    g.SetRow(1);
    g.SetCol(quien);
    g.ImgOrdenDesc_Click();
    EXPECT_TEXTO(g.OrderBy(), " Order by [Usuario] Desc ");
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
}

}  // namespace
