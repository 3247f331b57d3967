#pragma once
// The grid tests' common ground: the demo database opened as the program's
// main connection, and a grid on a demo query.
#include "grid/vq_db_grid.h"
#include "support/entorno_prueba.h"

#include <QString>
#include <QStringList>
#include <memory>

namespace prueba {

// The demo folder with db::gDB() connected to its DEMO database; every
// database instance is released after the test.
class DemoEnGDB : public PruebaConDemo {
protected:
    void SetUp() override;
    void TearDown() override;
};

// Page size, key "menu" and query of a grid on the demo audit table; the
// caller loads it.
void PrepararGrilla(grid::VqDbGrid& g, qint32 filasPorPagina, const QString& sql);

// The texts of one column in the rows the grid shows, by the column's name.
QStringList ColumnaMostrada(const grid::VqDbGrid& g, const QString& nombre);

// Outside a scaled child: runs the current test again in a child of this
// test program at the screen scale 1.35 (a process's scale is its own),
// checks that it passed there and answers true. In that child: false, and
// the test goes on.
bool EnHijaEscalada();

// A grid on the demo audit table ordered by "menu", ten rows a page, loaded;
// `cargas` counts its page loads from the first one on.
class GrillaDemoCargada : public DemoEnGDB {
protected:
    void SetUp() override;
    void TearDown() override;
    std::unique_ptr<grid::VqDbGrid> g;
    int cargas = 0;
};

}  // namespace prueba
