#pragma once
// The grid tests' common ground: the demo database opened as the program's
// main connection, and a grid on a demo query.
#include "support/entorno_prueba.h"

#include <QString>

namespace grid {
class VqDbGrid;
}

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

}  // namespace prueba
