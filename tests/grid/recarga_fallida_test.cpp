// A reload of the grid whose count or first page cannot be read (a locked
// database; the error dialog answered): the rows, the page label
// and the count on screen are of one page and one moment, the previous page
// as it was or, for a query loaded anew, an empty grid that says so; the next
// reload shows the engine's page.
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "grilla_prueba.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QComboBox>
#include <QLabel>
#include <gtest/gtest.h>

namespace {

using Falla = ado::Connection::Falla;

constexpr qint32 kTam = 5;

struct CasoRecarga {
    const char* nombre;
    bool nuevaConsulta;   // the view run again (a new query) rather than "Actualizar"
    bool fallaLaPagina;   // the count is read and the page is not
    Falla falla;
};

class RecargaFallida : public prueba::DemoEnGDB, public ::testing::WithParamInterface<CasoRecarga> {
protected:
    // What the grid shows: its label, its count and its rows' keys.
    struct Vista {
        QString etiqueta;
        qint64 total = 0;
        qint32 paginas = 0;
        QStringList menus;
        bool operator==(const Vista&) const = default;
        friend void PrintTo(const Vista& v, std::ostream* os) {
            *os << "\"" << v.etiqueta.toStdString() << "\", " << v.total << " filas, " << v.paginas << " páginas: "
                << v.menus.join(QLatin1Char(' ')).toStdString();
        }
    };
    Vista Mostrada(const grid::VqDbGrid& g) {
        // (The label drops its blanks where it does not fit.)
        return {g.lblPaginas->text().simplified(), g.TotalRegistros(), qint32(g.cboPagSelect->count()),
                prueba::ColumnaMostrada(g, QStringLiteral("menu"))};
    }
    // The engine's own page `pagina` of the query and its count.
    Vista DelMotor(const QString& condicion, qint32 pagina) {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT menu FROM ss_auditoria ") + condicion +
                                     QStringLiteral(" ORDER BY fechaHora, menu"),
                                 rs);
        QStringList todos;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) todos << rs.Valor(0).toString();
        const qint32 paginas = qint32((todos.size() + kTam - 1) / kTam);
        return {grid::TextoPagina(pagina, paginas).simplified(), qint64(todos.size()), paginas, todos.mid((pagina - 1) * kTam, kTam)};
    }
    static QString Consulta(const QString& condicion) {
        return QStringLiteral("select * from ss_auditoria ") + condicion + QStringLiteral(" order by fechaHora, menu");
    }
};

TEST_P(RecargaFallida, LaGrillaDiceLaVerdadYLaSiguienteRecargaSeRecupera) {
    const CasoRecarga& c = GetParam();
    const QString antes = QStringLiteral("where menu % 2 = 0"), despues = QStringLiteral("where menu % 3 = 0");
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, kTam, Consulta(antes));
    g.LoadVqDBGrid();
    g.CargarPagina(3);
    const Vista previa = Mostrada(g);
    ASSERT_EQ(previa, DelMotor(antes, 3));

    // Another workstation's work changes the count meanwhile.
    db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM ss_auditoria WHERE menu % 10 = 4"));
    // The fault falls on the count, or on the page read after it (the
    // operations before: the column probe of a new query).
    const int previas = (c.nuevaConsulta ? 1 : 0) + (c.fallaLaPagina ? 1 : 0);
    db::gDB().gCnn->SimularFalla(previas, c.falla);
    entorno().Dialogos().Responder(3);   // the error dialog: "Anular"
    if (c.nuevaConsulta) {
        prueba::PrepararGrilla(g, kTam, Consulta(despues));
        g.LoadVqDBGrid();
    } else {
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
    }
    EXPECT_FALSE(db::gDB().gCnn->FallaPendiente());

    const Vista fallida = Mostrada(g);
    if (c.nuevaConsulta) {
        // Nothing of the new query could be read: no rows, and the label says so.
        EXPECT_TRUE(fallida.menus.isEmpty() || fallida.menus == QStringList{QString()}) << fallida.menus.join(' ').toStdString();
        EXPECT_EQ(fallida.total, 0);
        EXPECT_EQ(fallida.etiqueta, grid::TextoPagina(0, 0).simplified());
    } else {
        // The page shown before, with its count and its label.
        EXPECT_EQ(fallida, previa);
        EXPECT_EQ(g.PaginaActual(), 3);
    }

    // The next reload recovers.
    g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
    const QString condicion = c.nuevaConsulta ? despues : antes;
    const Vista recuperada = Mostrada(g);
    EXPECT_EQ(recuperada, DelMotor(condicion, g.PaginaActual()));
    g.CargarPagina(2);
    EXPECT_EQ(Mostrada(g), DelMotor(condicion, 2));
}

INSTANTIATE_TEST_SUITE_P(
    Casos, RecargaFallida,
    ::testing::Values(CasoRecarga{"ActualizarSinCuenta", false, false, Falla::Bloqueo},
                      CasoRecarga{"ActualizarSinPagina", false, true, Falla::Bloqueo},
                      CasoRecarga{"NuevaSinCuenta", true, false, Falla::Bloqueo},
                      CasoRecarga{"NuevaSinPagina", true, true, Falla::Bloqueo}),
    [](const ::testing::TestParamInfo<CasoRecarga>& i) { return std::string(i.param.nombre); });

}  // namespace
