// The grid's totals rows with amounts beyond the currency's range: a cell
// or a balance that cannot be told is left as it was or empty, never shown
// as another number; the final balance asks through the general error dialog.
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ui/regional.h"
#include "startup/estado_inicio.h"
#include "support/dialogos_guionados.h"

#include <gtest/gtest.h>
#include <memory>

namespace {

class TotalesImportes : public prueba::DemoConImportes {
protected:
    void SetUp() override {
        DemoConImportes::SetUp();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(db::gDB().gCnn->Execute(
            QStringLiteral("CREATE TABLE t_saldos (menu INTEGER PRIMARY KEY, Debe REAL, Haber REAL, Saldo TEXT)")));
    }
    void TearDown() override {
        g.reset();
        startup::gCantidadDecimales.clear();
        DemoEnGDB::TearDown();
    }
    // The rows, given as "debe, haber" pairs of SQL numbers, of the one grid
    // (a grid that goes closes the shared connection).
    grid::VqDbGrid& Grilla(const QStringList& filas) {
        EXPECT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("DELETE FROM t_saldos")));
        for (int i = 0; i < filas.size(); ++i)
            EXPECT_TRUE(db::gDB().gCnn->Execute(
                QStringLiteral("INSERT INTO t_saldos VALUES (%1, %2, NULL)").arg(i + 1).arg(filas[i])));
        if (!g) {
            g = std::make_unique<grid::VqDbGrid>();
            prueba::PrepararGrilla(*g, 10, QStringLiteral("select * from t_saldos order by menu"));
        }
        return *g;
    }
    // Loads the page: the first time the whole grid, then the page again.
    void Cargar() {
        if (cargada_) g->CargarGrid();
        else g->LoadVqDBGrid();
        cargada_ = true;
    }
    QString Celda(int fila, const char* columna) const {
        return g->Grilla().TextMatrix(fila, g->IndexColGrid(QString::fromLatin1(columna)));
    }
    std::unique_ptr<grid::VqDbGrid> g;

private:
    bool cargada_ = false;
};

// Totals row: a cell beyond the range keeps its text and its column's total
// stays empty; the other columns total as usual. No question is asked.
TEST_F(TotalesImportes, FilaDeTotalesConUnImporteFueraDeRango) {
    grid::VqDbGrid& grilla = Grilla({QStringLiteral("1000000000000000, 2.5"), QStringLiteral("10.5, 0.25")});
    grilla.pCamposTotalizar = QStringLiteral("Debe,Haber");
    Cargar();
    ASSERT_EQ(grilla.Grilla().Rows(), 4);
    EXPECT_EQ(Celda(1, "Debe"), QStringLiteral("1000000000000000"));
    EXPECT_EQ(Celda(2, "Debe").trimmed(), QStringLiteral("10,50"));
    EXPECT_TRUE(Celda(3, "Debe").isEmpty());
    EXPECT_EQ(grilla.Grilla().CellBackColor(3, grilla.IndexColGrid(QStringLiteral("Debe"))), QColor(255, 255, 0));
    EXPECT_EQ(Celda(3, "Haber").trimmed(), QStringLiteral("2,75"));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// The final balance combines Debe and Haber of the last row. A value or a
// result beyond the range goes to the general error dialog (6); whatever the
// answer the balance stays empty: Ignore goes on with the legend, Abort
// leaves the routine, Retry asks again. A division by zero, told the same
// way, leaves no balance either.
TEST_F(TotalesImportes, SaldoFinalFueraDeRangoVaAlDialogoGeneral) {
    struct Caso {
        const char* que;
        const char* fila;
        const char* operacion;
        QList<int> respuestas;
        const char* saldo;
        int preguntas;
        bool leyenda;
        const char* error = "(6) Desbordamiento";
    } const casos[] = {
        {"en rango", "10.5, 2.25", "+", {}, "12,75", 0, true},
        {"resta en rango", "922337203685477, 1", "-", {}, "922337203685476,00", 0, true},
        {"suma fuera de rango, ignorar", "922337203685477, 1", "+", {ui::kIgnorar}, "", 1, true},
        {"suma fuera de rango, abortar", "922337203685477, 1", "+", {ui::kAbortar}, "", 1, false},
        {"reintentar pregunta otra vez", "922337203685477, 1", "+", {ui::kReintentar, ui::kIgnorar}, "", 2, true},
        {"resta fuera de rango", "-922337203685477, 1", "-", {ui::kIgnorar}, "", 1, true},
        {"producto fuera de rango", "922337203685477, 2", "*", {ui::kIgnorar}, "", 1, true},
        {"un valor fuera de rango", "1000000000000000, 1", "+", {ui::kIgnorar}, "", 1, true},
        {"división en rango", "3, 4", "/", {}, "0,75", 0, true},
        {"división por cero", "3, 0", "/", {ui::kIgnorar}, "", 1, true, "(11) División por cero"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        entorno().Dialogos().preguntas.clear();
        for (const int r : c.respuestas) entorno().Dialogos().Responder(r);
        grid::VqDbGrid& grilla = Grilla({QString::fromLatin1(c.fila)});
        grilla.gTotalFinal = true;
        grilla.gCamposSum = QStringLiteral("Debe,Haber");
        grilla.gColumnaTotalF = QStringLiteral("Saldo");
        grilla.gOperacion = QString::fromLatin1(c.operacion);
        Cargar();
        ASSERT_EQ(grilla.Grilla().Rows(), 3);
        EXPECT_EQ(Celda(2, "Saldo"), QString::fromLatin1(c.saldo));
        EXPECT_EQ(Celda(2, "Haber"), c.leyenda ? QStringLiteral("Saldo") : QString());
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), c.preguntas);
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas)
            EXPECT_EQ(p.texto, QStringLiteral("Ha ocurrido el Siguiente Error ") + QString::fromUtf8(c.error));
    }
}

}  // namespace
