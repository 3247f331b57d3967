// The grid pages views the engine cannot read through their table: DISTINCT,
// UNION ALL and GROUP BY under a condition on a column of SQL Server's
// collation (case and trailing blanks do not count), and a view that names
// its row id "menu:1" after the key beside it. Pages of 2 to 5 rows hold the
// host statement's rows at each page, each once, with the search applied,
// and the page statement is the one run (never the host's as a fallback).
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"

#include <QComboBox>
#include <gtest/gtest.h>

namespace {

class VistasEnPaginas : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        // 103 rows, the key's order not theirs; c0 holds one text in several
        // writings, and others.
        const char* const escrituras[] = {"abc", "ABC", "abc  ", "Ábc", "B", "a", "abd"};
        QStringList filas;
        for (int i = 1; i <= 103; ++i)
            filas << QStringLiteral("(%1, '%2', %3)").arg((i * 37) % 1009).arg(QString::fromUtf8(escrituras[i % 7])).arg(i % 3);
        const QString sentencias[] = {
            QStringLiteral("CREATE TABLE vis_base (menu INT NOT NULL UNIQUE, c0 VARCHAR(20) COLLATE SQLSRV, g INT)"),
            QStringLiteral("CREATE TABLE vis_ipk (menu INTEGER PRIMARY KEY, c0 VARCHAR(20) COLLATE SQLSRV)"),
            QStringLiteral("CREATE INDEX ix_vis_c0 ON vis_base (c0)"),
            QStringLiteral("INSERT INTO vis_base VALUES ") + filas.join(QStringLiteral(", ")),
            QStringLiteral("INSERT INTO vis_ipk SELECT menu, c0 FROM vis_base"),
            QStringLiteral("CREATE VIEW vis_distinta AS SELECT DISTINCT menu, c0, g FROM vis_base"),
            QStringLiteral("CREATE VIEW vis_union AS SELECT menu, c0, g FROM vis_base WHERE g = 0 UNION ALL "
                           "SELECT menu, c0, g FROM vis_base WHERE g <> 0"),
            QStringLiteral("CREATE VIEW vis_agrupada AS SELECT menu, c0, MAX(g) AS g FROM vis_base GROUP BY menu, c0"),
            QStringLiteral("CREATE VIEW vis_rowid AS SELECT menu, c0, rowid FROM vis_ipk"),
        };
        for (const QString& s : sentencias) {
            db::gDB().EjecutaConsultaSQL(s);
            ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(s) << "\n"
                                                          << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
        }
    }
    // The first column of every row of `sql`.
    QStringList Columna(const QString& sql) {
        ado::Recordset rs;
        QStringList r;
        if (!rs.Open(sql, *db::gDB().gCnn)) r << QStringLiteral("ERROR ") + db::gDB().gCnn->errors().Item(0).Description;
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) r << rs.Valor(0).toString();
        return r;
    }
};

TEST_F(VistasEnPaginas, CadaPaginaTieneLasFilasDeLaSentenciaUnaVez) {
    const struct {
        const char* vista;
        const char* condicion;  // the host's own ("" for none)
        const char* orden;
        const char* busqueda;   // a search over all pages ("" for none)
        const char* filas;      // the same rows, asked directly
        qint32 filasPorPagina;
        const char* columna;    // a column shown besides menu
    } casos[] = {
        {"vis_distinta", "c0 = 'ABC '", "menu", "", "c0 = 'ABC '", 2, "c0"},
        {"vis_distinta", "", "c0 desc", "c0 <> 'abd'", "c0 <> 'abd'", 5, "c0"},
        {"vis_union", "c0 = 'abc'", "menu desc", "", "c0 = 'abc'", 3, "c0"},
        {"vis_union", "", "g", "c0 = 'A  '", "c0 = 'A  '", 2, "c0"},
        {"vis_agrupada", "c0 = 'Abc'", "menu", "g <> 1", "c0 = 'Abc' and g <> 1", 4, "c0"},
        // A search on the row id column leaves out 2 of the 103 rows.
        {"vis_rowid", "", "menu", "[menu:1] > 17", "[menu:1] > 17", 5, "menu:1"},
        {"vis_rowid", "c0 = 'b '", "menu", "", "c0 = 'b '", 2, "menu:1"},
    };
    grid::VqDbGrid g;
    for (const auto& c : casos) {
        const QString vista = QString::fromUtf8(c.vista), orden = QStringLiteral(" order by ") + QString::fromUtf8(c.orden);
        const QString host = QStringLiteral("select * from ") + vista +
                             (*c.condicion ? QStringLiteral(" where ") + QString::fromUtf8(c.condicion) : QString()) + orden;
        SCOPED_TRACE(qPrintable(host));
        const QStringList esperadas =
            Columna(QStringLiteral("select * from ") + vista + QStringLiteral(" where ") + QString::fromUtf8(c.filas) + orden);
        ASSERT_GT(esperadas.size(), c.filasPorPagina) << qPrintable(esperadas.value(0));

        prueba::PrepararGrilla(g, c.filasPorPagina, host);
        g.LoadVqDBGrid();
        if (*c.busqueda) g.FiltrarTodasLasPaginas(QString::fromUtf8(c.busqueda));
        EXPECT_EQ(g.TotalRegistros(), esperadas.size());
        ASSERT_EQ(g.UltimaPagina(), (esperadas.size() + c.filasPorPagina - 1) / c.filasPorPagina);

        ASSERT_LT(g.IndexColGrid(QString::fromUtf8(c.columna)), g.Grilla().Cols());
        QStringList vistas;
        for (qint32 pagina = 1; pagina <= g.UltimaPagina(); ++pagina) {
            g.cboPagSelect->setCurrentIndex(pagina - 1);
            ASSERT_EQ(g.PaginaActual(), pagina);
            const QStringList enPagina = prueba::ColumnaMostrada(g, QStringLiteral("menu"));
            EXPECT_FALSE(prueba::ColumnaMostrada(g, QString::fromUtf8(c.columna)).contains(QString()));
            EXPECT_EQ(enPagina, esperadas.mid((pagina - 1) * c.filasPorPagina, c.filasPorPagina))
                << "página " << pagina << "\n"
                << qPrintable(g.UltimaSentencia());
            EXPECT_TRUE(g.UltimaSentencia().contains(QStringLiteral("AS Paginacion"))) << qPrintable(g.UltimaSentencia());
            vistas << enPagina;
        }
        EXPECT_EQ(vistas, esperadas);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    }
}

}  // namespace
