// The page statement the grid writes, run by the embedded engine as a slice
// of the sort's order, gives the rows the statement as written gives, in the
// same order: first, middle, one past the middle and last pages of the demo
// audit table, sort columns full of ties, with and without an index,
// ascending and descending, under the host's condition and a search. The
// grid sorts by one column; the order of equal rows under a sort of several
// columns is tried beside the engine's own tests of the slice.
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/pagina.h"

#include <QComboBox>
#include <QStringList>
#include <gtest/gtest.h>

#include <span>

namespace {

// Enough rows for three pages of 4000 under the host's condition and a search.
constexpr int kFilas = 20011;

struct Caso {
    const char* orden;       // the host's ORDER BY
    const char* condicion;   // the host's WHERE ("" for none)
    const char* busqueda;    // a search over all pages ("" for none)
};

class PaginasDirectas : public prueba::DemoEnGDB {
protected:
    prueba::OpcionesEntorno Opciones() const override {
        prueba::OpcionesEntorno o;
        o.filasAuditoria = kFilas;
        return o;
    }
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        // Three dates (an indexed column) and five workstations (no index):
        // long runs of ties in either sort column.
        db::gDB().EjecutaConsultaSQL(QStringLiteral(
            "UPDATE ss_auditoria SET fechaHora = CASE WHEN menu % 3 = 0 THEN '2024-01-01 10:00:00' "
            "WHEN menu % 3 = 1 THEN '2024-01-02 10:00:00' ELSE '2024-01-03 10:00:00' END, "
            "Equipo = 'PC' + CONVERT(NVARCHAR, menu % 5)"));
        ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    }
    void TearDown() override {
        if (db::gDB().gCnn) db::gDB().gCnn->SetPaginasComoEscritas(false);
        DemoEnGDB::TearDown();
    }

    // Every value of every row, in order; the first error's text when it fails.
    QStringList Filas(const QString& sql, bool comoEscrita) {
        db::gDB().gCnn->SetPaginasComoEscritas(comoEscrita);
        ado::Recordset rs;
        QStringList r;
        if (!rs.Open(sql, *db::gDB().gCnn)) return {QStringLiteral("ERROR ") + db::gDB().gCnn->errors().Item(0).Description};
        for (; !rs.Eof(); rs.MoveNext()) {
            QStringList fila;
            for (int c = 0; c < rs.FieldCount(); ++c) fila << rs.Valor(c).toString();
            r << fila.join(QLatin1Char('|'));
        }
        db::gDB().gCnn->SetPaginasComoEscritas(false);
        return r;
    }

    // The keys of `sql`'s rows as the statement as written gives them now.
    QList<qint64> ClavesEscritas(const QString& sql) {
        db::gDB().gCnn->SetPaginasComoEscritas(true);
        ado::Recordset rs;
        QList<qint64> r;
        EXPECT_TRUE(rs.Open(sql, *db::gDB().gCnn)) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) r << rs.Valor(QStringLiteral("menu")).toLongLong();
        db::gDB().gCnn->SetPaginasComoEscritas(false);
        return r;
    }
    // The keys of the rows the grid shows.
    static QList<qint64> ClavesMostradas(const grid::VqDbGrid& g) {
        const int col = g.IndexColGrid(QStringLiteral("menu"));
        QList<qint64> r;
        for (int f = 1; f < g.Grilla().Rows(); ++f) r << g.Grilla().TextMatrix(f, col).toLongLong();
        return r;
    }
    // Shows `pagina` and compares it with the statement as written at this moment.
    void CompararPaginaMostrada(grid::VqDbGrid& g, qint32 pagina) {
        g.cboPagSelect->setCurrentIndex(pagina - 1);
        ASSERT_EQ(g.PaginaActual(), pagina);
        const QList<qint64> escritas = ClavesEscritas(g.UltimaSentencia());
        ASSERT_FALSE(escritas.isEmpty()) << "página " << pagina;
        EXPECT_EQ(ClavesMostradas(g), escritas) << "página " << pagina;
    }

    // Loads `sql` in pages of `tam` rows (with the search, when given) and
    // compares the first, middle, one past the middle and last pages as the
    // engine runs them with the statement as written.
    void CompararPaginas(grid::VqDbGrid& g, qint32 tam, const QString& sql, const QString& busqueda) {
        SCOPED_TRACE(QStringLiteral("%1 filas, %2, búsqueda '%3'").arg(tam).arg(sql, busqueda).toStdString());
        prueba::PrepararGrilla(g, tam, sql);
        g.LoadVqDBGrid();
        if (!busqueda.isEmpty()) g.FiltrarTodasLasPaginas(busqueda);
        const qint32 ultima = g.UltimaPagina();
        ASSERT_GT(ultima, 2) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        const qint64 total = g.TotalRegistros();
        for (const qint32 pagina : {1, (ultima + 1) / 2, (ultima + 1) / 2 + 1, ultima - 1, ultima}) {
            g.cboPagSelect->setCurrentIndex(pagina - 1);
            ASSERT_EQ(g.PaginaActual(), pagina);
            const QString sentencia = g.UltimaSentencia();
            ASSERT_TRUE(sentencia.contains(QStringLiteral("NOT IN"))) << qPrintable(sentencia);
            // The engine knows the grid's page for one, whatever its conditions hold.
            const ado::sqlite::Adaptacion adaptada = ado::sqlite::AdaptarSqlServer(sentencia);
            ASSERT_EQ(adaptada.sentencias.size(), 1) << qPrintable(adaptada.error);
            EXPECT_TRUE(ado::sqlite::LeerPaginaConSalto(adaptada.sentencias.first().sql).has_value())
                << qPrintable(adaptada.sentencias.first().sql);
            const QStringList escritas = Filas(sentencia, true);
            const QStringList directas = Filas(sentencia, false);
            const qint64 esperadas = std::min<qint64>(tam, total - qint64(pagina - 1) * tam);
            ASSERT_EQ(escritas.size(), esperadas) << "página " << pagina << ": " << qPrintable(escritas.value(0));
            EXPECT_EQ(directas, escritas) << "página " << pagina;
            // What the grid shows is the engine's own way to the page.
            EXPECT_EQ(g.Grilla().Rows() - 1, esperadas);
        }
    }

    // Every case in pages of 1, 7 and 4000 rows, over `desde` (the host's SQL
    // up to its condition); one grid for every case: the last grid to go
    // closes the shared connection.
    void CompararCasos(const QString& desde, std::span<const Caso> casos) {
        grid::VqDbGrid g;
        for (const qint32 tam : {1, 7, 4000})
            for (const Caso& c : casos)
                CompararPaginas(g, tam, desde + QString::fromUtf8(c.condicion) + QString::fromUtf8(c.orden),
                                QString::fromUtf8(c.busqueda));
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    }
};

TEST_F(PaginasDirectas, CadaPaginaTieneLasFilasYElOrdenDeLaSentenciaEscrita) {
    const Caso casos[] = {
        {" order by fechaHora", "", ""},
        {" order by fechaHora desc", "", ""},
        {" order by Equipo", "", ""},
        {" order by Equipo desc", "", ""},
        {" order by fechaHora", "where menu % 2 = 0", "menu % 7 <> 1"},
        {" order by fechaHora desc", "where Usuario <> 'NADIE'", "menu % 7 <> 1"},
        {" order by Equipo desc", "where menu % 2 = 0", ""},
        {" order by Equipo", "", "Accion like '%a%'"},
        // An OR in the host's condition and in the search keeps to its own.
        {" order by fechaHora desc", "where menu % 3 <> 0 or Equipo = 'PC1'", "Accion like '%a%' or menu % 7 <> 1"},
    };
    CompararCasos(QStringLiteral("select * from ss_auditoria "), casos);
}

// A saved view picks columns and rows of the audit table under its own
// criteria; the audit window runs it with its stored order, the criteria
// typed when the view asks for them, and a search.
TEST_F(PaginasDirectas, LasPaginasDeUnaVistaGuardadaSonLasDeLaSentenciaEscrita) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "CREATE VIEW [VTP_vqauditoria_Pares] AS \r\nSELECT [fechaHora] , [Usuario] , [Equipo] , [Accion] , [menu]  from "
        "[ss_auditoria] \r\n where [menu] % 5 <> 0 AND [Usuario] <> 'NADIE'\r\n"));
    ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    const Caso casos[] = {
        {" order by  fechaHora  asc", "  ", ""},
        {" order by  fechaHora  desc", "  ", "menu % 7 <> 1"},
        {" order by  Equipo  desc", " where [menu] % 2 = 0", ""},
        {" order by  Equipo  asc", " where [Accion] <> 'Nada'", "Accion like '%a%'"},
    };
    CompararCasos(QStringLiteral("SELECT * FROM [VTP_vqauditoria_Pares]"), casos);
}

// Where each page of a condition starts, once learnt from its slices, reads
// every later page as a seek from its first row; rows that move across those
// starts make it learn them again.
TEST_F(PaginasDirectas, UnCambioDeFilasSeVeEnLasPaginasBuscadas) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "CREATE VIEW [VTP_vqauditoria_Impares] AS \r\nSELECT [fechaHora] , [Usuario] , [Equipo] , [menu]  from "
        "[ss_auditoria] \r\n where [menu] % 2 = 1\r\n"));
    ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    const QString sql = QStringLiteral("SELECT * FROM [VTP_vqauditoria_Impares] order by  fechaHora  asc");
    grid::VqDbGrid g;
    CompararPaginas(g, 7, sql, QString());
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "UPDATE ss_auditoria SET fechaHora = '2024-01-02 10:00:00' WHERE menu % 4 = 1; "
        "DELETE FROM ss_auditoria WHERE menu % 9 = 0"));
    ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    CompararPaginas(g, 7, sql, QString());
    CompararPaginas(g, 4000, sql, QString());
}

// Keys that are null or repeated: the slice would not be the same page, so
// the statement runs as written (here, a table whose key column allows both).
TEST_F(PaginasDirectas, SinClaveUnicaLaPaginaEsLaEscrita) {
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "CREATE TABLE aud_copia (fechaHora DATETIME COLLATE SQLFECHA, Usuario VARCHAR(50) COLLATE SQLSRV, menu INT)"));
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO aud_copia SELECT fechaHora, Usuario, CASE WHEN menu % 11 = 0 THEN NULL "
        "WHEN menu % 13 = 0 THEN 1 ELSE menu END FROM ss_auditoria WHERE menu <= 200"));
    ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    const QString paginaTres = QStringLiteral(
        "SELECT  [menu], [fechaHora]  FROM (SELECT TOP 7 *  FROM aud_copia WHERE menu NOT IN (SELECT TOP 14 menu "
        "FROM aud_copia   order by fechaHora )    order by fechaHora ) AS Paginacion    order by Paginacion.fechaHora");
    for (const char* pagina : {"TOP 0 menu", "TOP 14 menu", "TOP 98 menu"}) {
        QString sql = paginaTres;
        sql.replace(QStringLiteral("TOP 14 menu"), QString::fromUtf8(pagina));
        EXPECT_EQ(Filas(sql, false), Filas(sql, true)) << pagina;
    }
}

// Another workstation records an action right after the grid counted its
// rows: the grid keeps its count, and each page is the statement as written
// when the page is shown, the last one too.
TEST_F(PaginasDirectas, UnaFilaConfirmadaTrasLaCuentaSeVeEnLasPaginas) {
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra)) << qPrintable(entorno().Error());
    bool confirmada = false;
    db::gDB().gCnn->SetObservadorLecturas([&](ado::PasoLectura paso) {
        if (paso != ado::PasoLectura::Contada || confirmada) return;
        confirmada = otra.Execute(QStringLiteral(
            "INSERT INTO ss_auditoria (fechaHora, Usuario, Equipo, Accion, menu) "
            "VALUES ('2024-01-02 10:00:00', 'ANA', 'PC1', 'Alta', 900002)"));
    });
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 7, QStringLiteral("select * from ss_auditoria where menu % 2 = 0 order by fechaHora"));
    g.LoadVqDBGrid();
    db::gDB().gCnn->SetObservadorLecturas({});
    ASSERT_TRUE(confirmada) << qPrintable(otra.errors().Item(0).Description);
    const qint32 ultima = g.UltimaPagina();
    for (const qint32 pagina : {(ultima + 1) / 2 + 1, ultima - 1, ultima}) CompararPaginaMostrada(g, pagina);
}

// A saved view of what happened up to now, hand-written with getdate(): an
// hour later the same pages hold other rows, each page those of the view at
// the moment it is shown, and the grid's count and page list follow it.
TEST_F(PaginasDirectas, UnaVistaDeLaHoraMuestraCadaPaginaALaHoraEnQueSeLee) {
    // One action a minute.
    ASSERT_TRUE(db::gDB().gCnn->Execute(
        QStringLiteral("UPDATE ss_auditoria SET fechaHora = datetime('2024-01-01 00:00:00', '+' || menu || ' minutes')")))
        << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "CREATE VIEW [VTP_vqauditoria_Hasta_ahora] AS \r\nSELECT [fechaHora] , [Usuario] , [Equipo] , [menu]  from "
        "[ss_auditoria] \r\n where [fechaHora] <= getdate()\r\n"));
    ASSERT_EQ(db::gDB().gCnn->errors().Count(), 0) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    entorno().App().ahora = QDateTime(QDate(2024, 1, 1), QTime(3, 0));
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 7, QStringLiteral("SELECT * FROM [VTP_vqauditoria_Hasta_ahora] order by  fechaHora  asc"));
    g.LoadVqDBGrid();
    ASSERT_EQ(g.TotalRegistros(), 180);
    const qint32 ultima = g.UltimaPagina();
    for (const qint32 pagina : {(ultima + 1) / 2 + 1, ultima}) CompararPaginaMostrada(g, pagina);
    entorno().App().ahora = entorno().App().ahora.addSecs(3600);
    for (const qint32 pagina : {(ultima + 1) / 2, (ultima + 1) / 2 + 1, ultima - 1, ultima})
        CompararPaginaMostrada(g, pagina);
    EXPECT_EQ(g.TotalRegistros(), 240);
    ASSERT_EQ(g.UltimaPagina(), (240 + 6) / 7);
    EXPECT_EQ(g.cboPagSelect->count(), g.UltimaPagina());
    CompararPaginaMostrada(g, g.UltimaPagina());
    EXPECT_EQ(g.Grilla().Rows() - 1, 240 - 7 * (g.UltimaPagina() - 1));
    // Back in time: fewer pages, and the grid on the last one there is.
    entorno().App().ahora = entorno().App().ahora.addSecs(-2 * 3600);
    g.CmdAnterior_Click();
    EXPECT_EQ(g.TotalRegistros(), 120);
    ASSERT_EQ(g.UltimaPagina(), (120 + 6) / 7);
    EXPECT_EQ(g.PaginaActual(), g.UltimaPagina());
    EXPECT_EQ(ClavesMostradas(g), ClavesEscritas(g.UltimaSentencia()));
}

}  // namespace
