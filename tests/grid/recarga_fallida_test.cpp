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
#include "platform/ui/dialogos.h"
#include "support/dialogos_guionados.h"

#include <QApplication>
#include <QComboBox>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QLabel>
#include <functional>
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

class GrillaQueFalla : public prueba::DemoEnGDB {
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

class RecargaFallida : public GrillaQueFalla, public ::testing::WithParamInterface<CasoRecarga> {};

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

// Before its first load the grid holds no page, and says so. After a load
// that could not be read it holds none either: the first move to another
// page (a page button, PageDown or PageUp, the page list) says once that the
// grid must be loaded again, and the moves after it say nothing, until the
// next load; a load that is read pages as ever and tells nothing.
TEST_F(GrillaQueFalla, UnaMovidaSinPaginasLoDiceUnaVezHastaLaProximaCarga) {
    grid::VqDbGrid g;
    EXPECT_EQ(g.lblPaginas->text().simplified(), grid::TextoPagina(0, 0).simplified());
    g.show();
    QApplication::processEvents();
    auto& dialogos = entorno().Dialogos();
    const QString condicion = QStringLiteral("where menu % 2 = 0");
    // The count of the new query fails; the error dialog is answered.
    db::gDB().gCnn->SimularFalla(1, Falla::Bloqueo);
    dialogos.Responder(3);
    prueba::PrepararGrilla(g, kTam, Consulta(condicion));
    g.LoadVqDBGrid();
    ASSERT_EQ(Mostrada(g).etiqueta, grid::TextoPagina(0, 0).simplified());
    // The empty row it shows is no row of the query: it has no number.
    EXPECT_EQ(g.Grilla().index(0, 0).data().toString(), QString());

    const QString aviso = QStringLiteral("La grilla no tiene páginas: su última carga no se pudo leer. Presione "
                                         "\"Actualizar\" para cargarla de nuevo.");
    const struct {
        const char* nombre;
        std::function<void()> mover;
    } movidas[] = {
        {"siguiente", [&] { g.cmdSiguiente->click(); }},
        {"anterior", [&] { g.cmdAnterior->click(); }},
        {"primera", [&] { g.cmdPrimero->click(); }},
        {"última", [&] { g.cmdUltimo->click(); }},
        {"AvPág", [&] { QTest::keyClick(g.MSFlexGrid1, Qt::Key_PageDown); }},
        {"RePág", [&] { QTest::keyClick(g.MSFlexGrid1, Qt::Key_PageUp); }},
        {"lista", [&] { QTest::mouseClick(g.cboPagSelect, Qt::LeftButton); }},
        {"lista con el teclado", [&] { QTest::keyClick(g.cboPagSelect, Qt::Key_Down); }},
    };
    for (const auto& primera : movidas) {
        // A reload that cannot be read either: the first move after it tells.
        db::gDB().gCnn->SimularFalla(0, Falla::Bloqueo);
        dialogos.Responder(3);
        g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
        ASSERT_FALSE(db::gDB().gCnn->FallaPendiente());
        dialogos.preguntas.clear();
        primera.mover();
        primera.mover();
        for (const auto& otra : movidas) otra.mover();
        ASSERT_EQ(dialogos.preguntas.size(), 1) << primera.nombre;
        EXPECT_EQ(dialogos.preguntas[0].texto, aviso) << primera.nombre;
        EXPECT_EQ(dialogos.preguntas[0].titulo, QStringLiteral("Aviso al Usuario"));
        EXPECT_EQ(dialogos.preguntas[0].estilo, ui::kSoloAceptar + ui::kIconoInformacion);
        EXPECT_EQ(Mostrada(g).etiqueta, grid::TextoPagina(0, 0).simplified()) << primera.nombre;
        EXPECT_EQ(g.TotalRegistros(), 0);
    }

    // Loaded again: the moves page and tell nothing.
    dialogos.preguntas.clear();
    g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
    ASSERT_EQ(Mostrada(g), DelMotor(condicion, 1));
    g.cmdSiguiente->click();
    EXPECT_EQ(Mostrada(g), DelMotor(condicion, 2));
    QTest::keyClick(g.MSFlexGrid1, Qt::Key_PageUp);
    EXPECT_EQ(Mostrada(g), DelMotor(condicion, 1));
    g.cmdAnterior->click();
    EXPECT_EQ(Mostrada(g), DelMotor(condicion, 1));
    EXPECT_TRUE(dialogos.preguntas.isEmpty());
}

// A load whose table went missing is told and shows nothing; the table
// back, "Actualizar" loads the host as it was: every column, every row.
TEST_F(GrillaQueFalla, ActualizarTrasUnaTablaQueFaltabaLeeTodasSusColumnas) {
    for (const char* sql : {"CREATE TABLE t_vuelve (menu INT NOT NULL UNIQUE, Usuario VARCHAR(20), Importe DECIMAL(18,2), "
                            "fechaHora DATETIME COLLATE SQLFECHA, Nota VARCHAR(20))",
                            "INSERT INTO t_vuelve VALUES (1, 'ANA', 1.5, '2024-03-05 10:00:00', 'a'), "
                            "(2, 'JOSE', 2, '2024-03-06 10:00:00', 'b'), (3, 'ANA', 3, NULL, 'c')",
                            "ALTER TABLE t_vuelve RENAME TO t_fuera"})
        ASSERT_TRUE(db::gDB().gCnn->Execute(QString::fromLatin1(sql))) << sql;
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 2, QStringLiteral("select * from t_vuelve order by menu"));
    for (int i = 0; i < 4; ++i) entorno().Dialogos().Responder(3);   // each error dialog: "Anular"
    g.LoadVqDBGrid();
    ASSERT_FALSE(entorno().Dialogos().preguntas.isEmpty()) << "la carga fallida se dice";
    EXPECT_EQ(g.TotalRegistros(), 0);

    ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("ALTER TABLE t_fuera RENAME TO t_vuelve")));
    entorno().Dialogos().preguntas.clear();
    entorno().Dialogos().respuestas.clear();
    g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    EXPECT_EQ(g.TotalRegistros(), 3);
    const grid::ModeloGrilla& m = g.Grilla();
    QStringList encabezado;
    for (int c = 1; c < m.Cols(); ++c) encabezado << m.TextMatrix(0, c);
    EXPECT_EQ(encabezado.join(u','), QStringLiteral("menu,Usuario,Importe,fechaHora,Nota"));
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("Importe")), (QStringList{QStringLiteral("1,50"), QStringLiteral("2,00")}));
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("fechaHora")),
              (QStringList{QStringLiteral("05/03/2024"), QStringLiteral("06/03/2024")}));
    EXPECT_EQ(g.CboFiltroCampo->count(), 6);   // "Todos" and the five columns
    g.CargarPagina(2);
    EXPECT_EQ(prueba::ColumnaMostrada(g, QStringLiteral("Usuario")), QStringList{QStringLiteral("ANA")});
}

}  // namespace
