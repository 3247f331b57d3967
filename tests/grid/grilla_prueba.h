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

// DemoEnGDB with the tests' own regional settings (whatever the machine's)
// and amounts shown with two decimals.
class DemoConImportes : public DemoEnGDB {
protected:
    void SetUp() override;
};

// Page size, key "menu" and query of a grid on the demo audit table; the
// caller loads it.
void PrepararGrilla(grid::VqDbGrid& g, qint32 filasPorPagina, const QString& sql);

// The texts of one column in the rows the grid shows, by the column's name.
QStringList ColumnaMostrada(const grid::VqDbGrid& g, const QString& nombre);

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
