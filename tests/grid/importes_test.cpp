// Amounts in the grid on the real engine: a decimal column shows its cents,
// two decimals with the regional separator, whether the select list converts
// it (no column choice) or reads it as chosen.
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ui/regional.h"

#include <gtest/gtest.h>

namespace {

class ImportesEnGrilla : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        ui::EstablecerRegional(ui::Regional{});
        ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral(
            "CREATE TABLE t_importes (menu INT NOT NULL UNIQUE, Importe DECIMAL(14,2), Nombre VARCHAR(20))")));
    }
};

// One row per case: the value stored, what the grid shows without a column
// choice (the select list rounds to the cent) and with one (the value read).
TEST_F(ImportesEnGrilla, MuestranSusCentavos) {
    const struct {
        const char* sql;
        const char* convertido;
        const char* elegido;
    } casos[] = {
        {"756998.76", "756998,76", "756998,76"},
        {"9594.05", "9594,05", "9594,05"},
        {"9594.5", "9594,50", "9594,50"},
        {"-1234.5", "-1234,50", "-1234,50"},
        {"-0.05", "-0,05", "-0,05"},
        {"-0.001", "0,00", "0,00"},
        {"0", "0,00", "0,00"},
        {"5", "5,00", "5,00"},
        {"2.675", "2,68", nullptr},   // to the cent, half away from zero
        {"NULL", "", ""},
    };
    int menu = 0;
    for (const auto& c : casos)
        ASSERT_TRUE(db::gDB().gCnn->Execute(
            QStringLiteral("INSERT INTO t_importes VALUES (%1, %2, 'x')").arg(++menu).arg(QLatin1String(c.sql))));

    // One grid: a grid that goes closes the shared connection.
    grid::VqDbGrid g;
    for (const bool eleccion : {false, true}) {
        SCOPED_TRACE(eleccion ? "columnas elegidas" : "lista convertida");
        prueba::PrepararGrilla(g, 50, QStringLiteral("select * from t_importes order by menu"));
        if (eleccion) g.SetCamposSel(QStringLiteral("[Importe], [Nombre], [menu]"));
        g.LoadVqDBGrid();
        const QStringList mostrado = prueba::ColumnaMostrada(g, QStringLiteral("Importe"));
        ASSERT_EQ(mostrado.size(), int(std::size(casos)));
        const int col = g.IndexColGrid(QStringLiteral("Importe"));
        for (int i = 0; i < mostrado.size(); ++i) {
            const char* esperado = eleccion ? casos[i].elegido : casos[i].convertido;
            if (!esperado) continue;
            EXPECT_EQ(mostrado[i].toStdString(), esperado) << casos[i].sql;
            // Amounts stand right.
            if (*esperado) {
                EXPECT_TRUE(g.Grilla().data(g.Grilla().index(i, col), Qt::TextAlignmentRole).toInt() &
                            Qt::AlignRight)
                    << casos[i].sql;
            }
        }
        // The column is fitted to the texts shown.
        EXPECT_EQ(g.Grilla().LargosMaximos()[col], qsizetype(std::string("756998,76").size()));
        // Other columns show as they are.
        EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("menu")).value(1), QStringLiteral("2"));
    }

    // Another regional decimal separator.
    ui::Regional punto;
    punto.separadorDecimal = QLatin1Char('.');
    punto.separadorMiles = QLatin1Char(',');
    ui::EstablecerRegional(punto);
    g.SetCamposSel(QString());
    prueba::PrepararGrilla(g, 50, QStringLiteral("select * from t_importes order by menu"));
    g.LoadVqDBGrid();
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("Importe")).value(3), QStringLiteral("-1234.50"));
    ui::EstablecerRegional(ui::Regional{});
}

// The select list's decimal conversion reaches the engine with its scale:
// "â" is the inner comma of decimal(14,2) in the working form of the list.
TEST(ListaTrabajo, LaConversionDecimalConservaSuEscala) {
    EXPECT_EQ(grid::FormaTrabajoCampos(QString::fromUtf8(" CONVERT(decimal(14\u00e22),[Importe]) AS [Importe], "
                                                         "CONVERT(Decimal(14\u00e22),[b]) AS [b], [menu]")),
              " CONVERT(decimal(14,2)|[Importe]) AS [Importe]| CONVERT(Decimal(14,2)|[b]) AS [b]| [menu]");
    // In a literal or a name it is a letter like any other.
    EXPECT_EQ(grid::FormaTrabajoCampos(QString::fromUtf8("'14\u00e22', [a\u00e2b]")),
              QString::fromUtf8("'14\u00e22'| [a\u00e2b]"));
}

}  // namespace
