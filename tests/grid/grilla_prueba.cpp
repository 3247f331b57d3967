/*
 * Provides the shared setup for the grid tests. DemoEnGDB resets the database instances and opens
 * db::gDB() on the demo database, and DemoConImportes and GrillaDemoCargada build on it. Each
 * SetUp calls its base first and returns on a fatal failure. Each TearDown releases its own state
 * before its base's. The two helpers configure a grid's query and read back one shown column.
 */
#include "grilla_prueba.h"
#include "platform/ui/regional.h"
#include "startup/estado_inicio.h"

#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "startup/frm_acceso.h"

#include <gtest/gtest.h>

namespace prueba {

void DemoEnGDB::SetUp() {
    PruebaConDemo::SetUp();
    if (HasFatalFailure()) return;
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, EntornoPrueba::CadenaConexion(), false, true, startup::VentanaAcceso);
    ASSERT_TRUE(db::gDB().gOpenFlag);
}

void DemoConImportes::SetUp() {
    DemoEnGDB::SetUp();
    if (HasFatalFailure()) return;
    ui::EstablecerRegional(ui::Regional{});
    startup::gCantidadDecimales = QStringLiteral("2");
}

void DemoEnGDB::TearDown() {
    db::ReiniciarInstanciasDB();
    PruebaConDemo::TearDown();
}

void PrepararGrilla(grid::VqDbGrid& g, qint32 filasPorPagina, const QString& sql) {
    g.SetPageSize(filasPorPagina);
    g.SetPrimaryKey(QStringLiteral("menu"));
    g.SetSQL(sql);
}

QStringList ColumnaMostrada(const grid::VqDbGrid& g, const QString& nombre) {
    const grid::ModeloGrilla& m = g.Grilla();
    const int columna = g.IndexColGrid(nombre);
    QStringList r;
    // Row 0 of the text matrix holds the headers, so the list has Rows()-1 texts, one per shown
    // data row.
    for (int fila = 1; fila < m.Rows(); ++fila) r << m.TextMatrix(fila, columna);
    return r;
}

void GrillaDemoCargada::SetUp() {
    DemoEnGDB::SetUp();
    if (HasFatalFailure()) return;
    g = std::make_unique<grid::VqDbGrid>();
    PrepararGrilla(*g, 10, QStringLiteral("select * from ss_auditoria order by menu"));
    // Connected before LoadVqDBGrid so that cargas also counts the first page load.
    QObject::connect(g.get(), &grid::VqDbGrid::PaginaCargada, [this](qint32&) { ++cargas; });
    g->LoadVqDBGrid();
}

void GrillaDemoCargada::TearDown() {
    g.reset();
    DemoEnGDB::TearDown();
}

}  // namespace prueba
