// ORDER BY texts to the character, the mode menus, and sorting real pages.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/marca_menu.h"
#include "grid/modelo_grilla.h"
#include "grid/orden.h"
#include "grid/vq_db_grid.h"

#include <QStatusBar>
#include <gtest/gtest.h>

namespace {

// One row of the parameter table: the input fields go into grid::EntradaOrden and esperado is the
// exact text ArmarOrderBy must return. nombre becomes the test name, so it must be unique and
// usable as an identifier.
struct CasoOrden {
    const char* nombre;
    const char* sql;
    const char* orderBy;
    // In these cases a direction of 1 gives Asc, 2 and 5 give Desc, 0 goes back to the statement's
    // own order, and 3 leaves the current clause as it is.
    qint16 ordenSent;
    // In these cases a mode of 1 replaces the whole clause with one column. A mode of 2 appends
    // the column, or, as in MultipleTres, moves a column already listed to the end with the new
    // direction.
    qint16 order;
    const char* expresion;
    const char* esperado;
};

class OrdenTexto : public ::testing::TestWithParam<CasoOrden> {};

TEST_P(OrdenTexto, ArmaElOrderByAlCaracter) {
    const CasoOrden& c = GetParam();
    const grid::EntradaOrden e{QString::fromUtf8(c.sql), QString::fromUtf8(c.orderBy), c.ordenSent, c.order,
                               QString::fromUtf8(c.expresion)};
    // EXPECT_TEXTO compares character by character, so doubled blanks such as "Order by
    // [Usuario]" are part of the expected result.
    EXPECT_TEXTO(grid::ArmarOrderBy(e), QString::fromUtf8(c.esperado));
}

const char* const kSinOrden = "select * from ss_auditoria ";
// The statement's own ORDER BY: natural order returns to " Order by [Id] ", and several-column
// mode appends after it without its own direction.
const char* const kConOrden = "select * from ss_auditoria Order by [Id] ";

// For NaturalSinOrdenPropio, natural order gives "" because kSinOrden has no clause.
// NaturalSinBlancoAntesNoCambia keeps the current text because its "Order by" follows a newline
// rather than a blank.
INSTANTIATE_TEST_SUITE_P(
    Casos, OrdenTexto,
    ::testing::Values(
        // The three steps of several-column mode.
        CasoOrden{"MultipleUno", kSinOrden, "", 1, 2, "[Fecha]", " Order by [Fecha] Asc "},
        CasoOrden{"MultipleDos", kSinOrden, " Order by [Fecha] Asc ", 2, 2, "[Usuario]",
                  " Order by [Fecha] Asc , [Usuario] Desc "},
        CasoOrden{"MultipleTres", kSinOrden, " Order by [Fecha] Asc , [Usuario] Desc ", 2, 2, "[Fecha]",
                  " Order by  [Usuario] Desc , [Fecha] Desc "},
        CasoOrden{"MultipleMismaColumnaDosVeces", kSinOrden, " Order by [Fecha] Asc ", 1, 2, "[Fecha]",
                  " Order by [Fecha] Asc "},
        CasoOrden{"MultipleSobreElOrdenPropio", kConOrden, " Order by [Id] ", 1, 2, "[Fecha]",
                  " Order by [Id] , [Fecha] Asc "},
        CasoOrden{"UnaColumnaReemplaza", kSinOrden, " Order by [Fecha] Asc ", 2, 1, "[Fecha]",
                  " Order by [Fecha] Desc "},
        CasoOrden{"UnaColumnaOtraColumna", kSinOrden, " Order by [Fecha] Asc , [Usuario] Desc ", 1, 1, "[Menu]",
                  " Order by [Menu] Asc "},
        CasoOrden{"AliasPorSuExpresion", kSinOrden, "", 1, 1, "Importe * 2", " Order by Importe * 2 Asc "},
        CasoOrden{"SentidoCincoEsDescendente", kSinOrden, "", 5, 1, "[Fecha]", " Order by [Fecha] Desc "},
        CasoOrden{"SentidoTresNoCambia", kSinOrden, " Order by [X] Asc ", 3, 1, "[Fecha]", " Order by [X] Asc "},
        CasoOrden{"NaturalConOrdenPropio", kConOrden, " Order by [Fecha] Asc ", 0, 1, "[Fecha]", " Order by [Id] "},
        CasoOrden{"NaturalSinOrdenPropio", kSinOrden, " Order by [Fecha] Asc ", 0, 1, "[Fecha]", ""},
        CasoOrden{"NaturalSinBlancoAntesNoCambia", "select * from t\nOrder by a ", " Order by [F] Asc ", 0, 1, "",
                  " Order by [F] Asc "}),
    [](const auto& info) { return std::string(info.param.nombre); });

TEST(OrdenEstado, TextoDeLaBarra) {
    // An empty order still gives the label with its trailing blank.
    EXPECT_TEXTO(grid::TextoEstadoOrden(QString()), " Orden: ");
    EXPECT_TEXTO(grid::TextoEstadoOrden(QStringLiteral(" Order by [a] Asc ")), " Orden:  Order by [a] Asc ");
}

TEST(MarcaMenu, MueveLaMarcaYDaElValor) {
    QStringList t{QStringLiteral("» Ordemaniento Individual"), QStringLiteral("  Ordenamiento Múltiple")};
    // Positions are 1-based and the mark is "» " against two blanks. Choosing the entry already
    // marked, or a position outside the list such as 7, returns no value.
    EXPECT_FALSE(grid::ElegirEntrada(t, 1).has_value());   // already marked: nothing
    EXPECT_TEXTO(t[0], "» Ordemaniento Individual");
    EXPECT_EQ(grid::ElegirEntrada(t, 2), std::optional<qint16>(2));
    EXPECT_TEXTO(t[0], "  Ordemaniento Individual");
    EXPECT_TEXTO(t[1], "» Ordenamiento Múltiple");
    EXPECT_EQ(grid::ElegirEntrada(t, 1), std::optional<qint16>(1));
    EXPECT_TEXTO(t[0], "» Ordemaniento Individual");
    EXPECT_TEXTO(t[1], "  Ordenamiento Múltiple");
    EXPECT_FALSE(grid::ElegirEntrada(t, 7).has_value());
}

class OrdenEnGrilla : public prueba::DemoEnGDB {};

TEST_F(OrdenEnGrilla, LasImagenesOrdenanLaPaginaYColoreanElEncabezado) {
    grid::VqDbGrid g;
    // Pages of 20 rows over the demo audit table.
    prueba::PrepararGrilla(g, 20, QStringLiteral("select * from ss_auditoria"));
    g.LoadVqDBGrid();
    const int col = g.IndexColGrid(QStringLiteral("Usuario"));
    // The test stops unless Usuario maps to a column inside the grid.
    ASSERT_LT(col, g.Grilla().Cols());
    g.SetRow(1);
    g.SetCol(col);

    g.ImgOrdenDesc_Click();
    EXPECT_TEXTO(g.OrderBy(), " Order by [Usuario] Desc ");
    EXPECT_TEXTO(g.StatusBar1->currentMessage(), " Orden:  Order by [Usuario] Desc ");
    EXPECT_EQ(g.ColumnaOrden(), col);
    // The header cell of the sort column takes this colour.
    EXPECT_EQ(g.Grilla().CellBackColor(0, col), QColor(238, 214, 238));
    const grid::ModeloGrilla& m = g.Grilla();
    // The loop starts at row 2 because row 0 is the header and row 1 has no row above it.
    // Comparing in lower case ignores differences of letter case.
    for (int r = 2; r < m.Rows(); ++r)
        EXPECT_GE(m.TextMatrix(r - 1, col).toLower(), m.TextMatrix(r, col).toLower()) << "fila " << r;

    // Several columns: the next sort is added after the first.
    g.Toolbar2_ButtonMenuClick(2);
    // Menu entry 2 switches to several-column mode, so the next sort is appended.
    EXPECT_EQ(g.Order(), 2);
    const int colMenu = g.IndexColGrid(QStringLiteral("menu"));
    g.SetRow(1);
    g.SetCol(colMenu);
    g.ImgOrdenAsc_Click();
    EXPECT_TEXTO(g.OrderBy(), " Order by [Usuario] Desc , [menu] Asc ");
    // The page statement qualifies each sort column with the derived table's alias Paginacion.
    EXPECT_TRUE(g.UltimaSentencia().endsWith(
        QStringLiteral(" Order by Paginacion.[Usuario] Desc , Paginacion.[menu] Asc ")));
    for (int r = 2; r < m.Rows(); ++r) {
        // Only rows that tie on Usuario must have ascending menu values, compared as integers.
        if (m.TextMatrix(r - 1, col) == m.TextMatrix(r, col)) {
            EXPECT_LT(m.TextMatrix(r - 1, colMenu).toInt(), m.TextMatrix(r, colMenu).toInt());
        }
    }

    // Natural order clears the clause because the host statement has no ORDER BY of its own, and
    // no dialog is raised.
    g.ImgOrdenN_Click();
    EXPECT_TEXTO(g.OrderBy(), "");
    EXPECT_TEXTO(g.StatusBar1->currentMessage(), " Orden: ");
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

}  // namespace
