// Search texts to the character, and searches on real pages of the demo
// audit table.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/busqueda.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"

#include <QComboBox>
#include <QLineEdit>
#include <gtest/gtest.h>

namespace {

// Quotes a value as an SQL literal with "'" as its delimiter, through the database layer; the
// expectations below show an embedded quote doubled, as in '%O''Brien%'.
QString Lit(const QString& v) { return db::gDB().SQLValue(v, QStringLiteral("'")); }

TEST(BusquedaTexto, CondicionesAlCaracter) {
    using grid::ClaseMostrada;
    // Given only the quoting function, this form writes SQL Server texts with a decimal comma;
    // compare its importe row below, wrapped in REPLACE, with the one for punto, which sets '.'.
    const grid::FormaSql servidor{Lit};
    const grid::ColumnaBusqueda usuario{QStringLiteral("[Usuario]"), ClaseMostrada::Texto};
    const grid::ColumnaBusqueda fecha{QStringLiteral("[fechaHora]"), ClaseMostrada::Fecha};
    // A text column becomes one LIKE with % at both ends of the typed text, so a cell holding it
    // anywhere matches.
    EXPECT_TEXTO(grid::CondicionColumna(usuario, QStringLiteral("O'Brien"), std::nullopt, servidor),
                 " [Usuario] LIKE '%O''Brien%'");
    // A date column with a parsed date becomes a half-open range over the whole day: 01/02/2024 is
    // the 1st of February, so every time from that midnight up to, but not including, the next
    // midnight.
    EXPECT_TEXTO(grid::CondicionColumna(fecha, QStringLiteral("01/02/2024"), QDate(2024, 2, 1), servidor),
                 " ([fechaHora] >= '01/02/2024 00:00:00' and [fechaHora] < '02/02/2024 00:00:00')");
    // "Todos": date columns only when the text is a date.
    EXPECT_TEXTO(grid::CondicionTodas({usuario, fecha}, QStringLiteral("ana"), std::nullopt, servidor),
                 " ( [Usuario] LIKE '%ana%') ");
    // When the text is a date, text columns are still searched for it as text, and date columns by
    // their day range, all joined with or.
    EXPECT_TEXTO(grid::CondicionTodas({usuario, fecha}, QStringLiteral("1/2/2024"), QDate(2024, 2, 1), servidor),
                 " ( [Usuario] LIKE '%1/2/2024%' or  ([fechaHora] >= '01/02/2024 00:00:00' and "
                 "[fechaHora] < '02/02/2024 00:00:00')) ");
    // With only date columns and a text that is no date, no column can match, so the condition is
    // empty.
    EXPECT_TEXTO(grid::CondicionTodas({fecha}, QStringLiteral("ana"), std::nullopt, servidor), "");
    // A typed %, _ or [ is searched for itself.
    EXPECT_TEXTO(grid::CondicionColumna(usuario, QStringLiteral("50%_[x]'"), std::nullopt, servidor),
                 " [Usuario] LIKE '%50[%][_][[]x]''%'");

    // What each kind of cell shows, as each engine writes it.
    const grid::FormaSql local{Lit, grid::Dialecto::Local};
    const grid::FormaSql oracle{Lit, grid::Dialecto::Oracle};
    const grid::FormaSql punto{Lit, grid::Dialecto::SqlServer, QLatin1Char('.')};
    const grid::ColumnaBusqueda importe{QStringLiteral("CONVERT(Decimal(14,2),[Importe])"), ClaseMostrada::Importe, 2};
    const grid::ColumnaBusqueda real{QStringLiteral("[Cotizacion]"), ClaseMostrada::Real};
    const grid::ColumnaBusqueda entero{QStringLiteral("[Cantidad]"), ClaseMostrada::Entero};
    const grid::ColumnaBusqueda bit{QStringLiteral("[Activo]"), ClaseMostrada::Logico};
    const struct {
        const grid::ColumnaBusqueda& columna;
        const grid::FormaSql& forma;
        const char* texto;
    } mostrados[] = {
        {usuario, local, "vq_texto_celda([Usuario], -1, ',')"},
        {usuario, oracle, "CONVERT(NVARCHAR,[Usuario])"},
        {importe, servidor,
         "REPLACE(CONVERT(NVARCHAR(60), CONVERT(DECIMAL(38, 2), CONVERT(Decimal(14,2),[Importe]))), '.', ',')"},
        {importe, punto, "CONVERT(NVARCHAR(60), CONVERT(DECIMAL(38, 2), CONVERT(Decimal(14,2),[Importe])))"},
        {importe, local, "vq_texto_celda(CONVERT(Decimal(14,2),[Importe]), 2, ',')"},
        {real, servidor, "REPLACE(FORMAT([Cotizacion], '0.################', 'en-US'), '.', ',')"},
        {real, local, "vq_texto_celda([Cotizacion], -1, ',')"},
        {entero, servidor, "CONVERT(NVARCHAR(30), [Cantidad])"},
        {bit, servidor, "CASE [Activo] WHEN 0 THEN 'Falso' WHEN 1 THEN 'Verdadero' END"},
        {bit, local, "vq_texto_celda([Activo], -2, ',')"},
    };
    // TextoMostrado gives the SQL expression that yields a cell's text under each dialect; in the
    // local form the importe's 2 matches the 2 its ColumnaBusqueda carries.
    for (const auto& m : mostrados) EXPECT_TEXTO(grid::TextoMostrado(m.columna, m.forma), m.texto);
    // The second argument decides first: SQLite gives Local even with a SQL Server provider;
    // otherwise the provider name chooses.
    EXPECT_EQ(grid::DialectoDe(QStringLiteral("SQLOLEDB"), QStringLiteral("SQLite")), grid::Dialecto::Local);
    EXPECT_EQ(grid::DialectoDe(QStringLiteral("SQLOLEDB"), QStringLiteral("ODBC")), grid::Dialecto::SqlServer);
    EXPECT_EQ(grid::DialectoDe(QStringLiteral("OraOLEDB.Oracle.1"), QStringLiteral("ODBC")), grid::Dialecto::Oracle);
    // With no filter yet, the new condition is returned as given, leading blank included.
    EXPECT_TEXTO(grid::AgregarCondicion(QString(), QStringLiteral(" a")), " a");
    // Joined, each condition is whole: an OR in either keeps to its own.
    EXPECT_TEXTO(grid::AgregarCondicion(QStringLiteral(" a"), QStringLiteral(" b")), "(a) and (b)");
    // Outer blanks are trimmed and a condition already inside one pair of parentheses is not
    // wrapped again: " (c or d) " gives "(c or d)", while "a or b" is wrapped.
    EXPECT_TEXTO(grid::AgregarCondicion(QStringLiteral("a or b"), QStringLiteral(" (c or d) ")), "(a or b) and (c or d)");
    // A filter that cannot be joined is kept as it is, for its load to refuse.
    EXPECT_TEXTO(grid::AgregarCondicion(QStringLiteral("a = 1) or (1 = 1"), QStringLiteral(" b")), "a = 1) or (1 = 1");
    // An empty condition leaves the filter untouched, blanks included.
    EXPECT_TEXTO(grid::AgregarCondicion(QStringLiteral(" a"), QString()), " a");
    // The prompt for the input box names the chosen column and breaks the line with CR LF.
    EXPECT_TEXTO(grid::PreguntaBusqueda(QStringLiteral("Usuario")),
                 "Campo seleccionado: Usuario\r\nIngrese el texto que desea buscar para el campo seleccionado: ");
    // The hint text counts as no text typed.
    EXPECT_TRUE(grid::EsPistaOVacio(QStringLiteral("INGRESE EL TEXTO A BUSCAR...")));
    // Read day first: 31/02/2024 has no such day, so no date; 01/02/2024 is the 1st of February.
    EXPECT_FALSE(grid::FechaBuscada(QStringLiteral("31/02/2024")).has_value());
    EXPECT_EQ(grid::FechaBuscada(QStringLiteral("01/02/2024")), std::optional<QDate>(QDate(2024, 2, 1)));
}

// Runs against the demo database held by gDB.
class PatronLike : public prueba::DemoEnGDB {};

// The embedded engine reads LIKE's sets as SQL Server does, so the escaped
// pattern of a search finds its text, and only it, on both.
TEST_F(PatronLike, ConjuntosComoSqlServer) {
    struct {
        const char* texto;
        const char* patron;
        bool coincide;
    } const casos[] = {
        {"50%", "%50[%]%", true},        {"500", "%50[%]%", false},   {"a_b", "a[_]b", true},
        {"axb", "a[_]b", false},         {"[x]", "[[]x]", true},      {"x", "[[]x]", false},
        {"b", "[abc]", true},            {"d", "[a-c]", false},       {"D", "[a-f]", true},
        {"d", "[^a-c]", true},           {"a", "[^a-c]", false},      {"a[", "a[", true},
        {"O'Neil", "%O'N%", true},       {"ab", "a%", true},          {"a]", "a]", true},
    };
    // The engine itself evaluates each LIKE inside SELECT CASE, so the first column of the single
    // row holds 1 or 0.
    for (const auto& c : casos) {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT CASE WHEN ") + Lit(QString::fromUtf8(c.texto)) +
                                     QStringLiteral(" LIKE ") + Lit(QString::fromUtf8(c.patron)) +
                                     QStringLiteral(" THEN 1 ELSE 0 END"),
                                 rs);
        EXPECT_EQ(rs.Valor(0).toInt(), c.coincide ? 1 : 0) << c.texto << " LIKE " << c.patron;
    }
    // Round trip: the escaped pattern must match its own text and must not match that text with an
    // "x" appended, which an unescaped trailing % or _ would.
    for (const char* t : {"50%_[x]", "[%]", "a]b[", "__"}) {
        const QString texto = QString::fromUtf8(t);
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT CASE WHEN ") + Lit(texto) + QStringLiteral(" LIKE ") +
                                     Lit(grid::PatronLiteral(texto)) + QStringLiteral(" AND ") + Lit(texto + QLatin1Char('x')) +
                                     QStringLiteral(" NOT LIKE ") + Lit(grid::PatronLiteral(texto)) +
                                     QStringLiteral(" THEN 1 ELSE 0 END"),
                                 rs);
        EXPECT_EQ(rs.Valor(0).toInt(), 1) << t;
    }
}

// Each test starts from a grid of 7 rows a page over the whole audit table, already loaded and not
// empty.
class BusquedaEnGrilla : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        g_ = std::make_unique<grid::VqDbGrid>();
        prueba::PrepararGrilla(*g_, 7, QStringLiteral("select * from ss_auditoria"));
        g_->LoadVqDBGrid();
        ASSERT_GT(g_->TotalRegistros(), 0);
    }
    void TearDown() override {
        // The grid is released before the base fixture's teardown runs.
        g_.reset();
        DemoEnGDB::TearDown();
    }
    // A count taken straight from the table, apart from the grid, to compare the grid's totals
    // with.
    qint64 Contar(const QString& condicion) {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM ss_auditoria WHERE ") + condicion, rs);
        return rs.Valor(0).toLongLong();
    }
    // The column's value in the first row the query returns.
    QString UnValor(const QString& columna) {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT ") + columna + QStringLiteral(" FROM ss_auditoria"), rs);
        return rs.Valor(0).toString();
    }
    // Picks the filter column by its text in the combo, types the text and presses BUSCAR, as the
    // user would.
    void Buscar(const QString& columna, const QString& texto) {
        g_->CboFiltroCampo->setCurrentIndex(g_->CboFiltroCampo->findText(columna));
        g_->txtBuscar->setText(texto);
        g_->Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    }
    std::unique_ptr<grid::VqDbGrid> g_;
};

TEST_F(BusquedaEnGrilla, TodasLasPaginasAcumulaYActualizarLimpia) {
    const QString usuario = UnValor(QStringLiteral("Usuario"));
    // The first three letters, upper-cased, so the grid must match regardless of case; the
    // reference count uses the engine's LIKE on the same text.
    const QString trozo = usuario.left(3).toUpper();
    Buscar(QStringLiteral("Usuario"), trozo);
    const qint64 primera = Contar(QStringLiteral("Usuario LIKE ") + Lit(QLatin1Char('%') + trozo + QLatin1Char('%')));
    EXPECT_EQ(g_->TotalRegistros(), primera);
    // After a search, the box shows the hint again.
    EXPECT_TEXTO(g_->txtBuscar->text(), grid::kPistaBusqueda);

    // "Todos" adds a second condition joined by and.
    Buscar(QStringLiteral("Todos"), QStringLiteral("FC"));
    // The second search narrows the first: both conditions are joined, so the total can only stay
    // or drop.
    EXPECT_TRUE(g_->FiltroBusqueda().contains(QStringLiteral(") and (")));
    EXPECT_LE(g_->TotalRegistros(), primera);
    EXPECT_GT(g_->UltimaPagina(), 0);

    // Nothing found: the empty grid and its count, never the other rows.
    Buscar(QStringLiteral("Usuario"), QStringLiteral("zz-nadie-zz"));
    EXPECT_EQ(g_->TotalRegistros(), 0);
    // At most the header and one blank row remain.
    EXPECT_LE(g_->Grilla().Rows(), 2);
    EXPECT_TRUE(g_->Grilla().TextMatrix(1, 1).isEmpty());
    // The empty grid's spare column names nothing to search in.
    Buscar(QStringLiteral("Todos"), QStringLiteral("FC"));
    EXPECT_FALSE(g_->FiltroBusqueda().contains(QStringLiteral("[]")));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());

    g_->Toolbar1_ButtonClick(QStringLiteral("actualizar"));   // keys in any case
    EXPECT_TRUE(g_->FiltroBusqueda().isEmpty());
    // With the filter cleared, the total is again every row of the table.
    EXPECT_EQ(g_->TotalRegistros(), Contar(QStringLiteral("1 = 1")));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

TEST_F(BusquedaEnGrilla, FechaDelDiaEnteroONoEsFecha) {
    // 31/02/2024 is no date, so the grid warns once, keeps the typed text and sets no filter.
    Buscar(QStringLiteral("fechaHora"), QStringLiteral("31/02/2024"));
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TEXTO(entorno().Dialogos().preguntas[0].texto, "Debe Ingresar un Formato de Fecha Válido.");
    EXPECT_TEXTO(entorno().Dialogos().preguntas[0].titulo, "Aviso al Usuario");
    EXPECT_TEXTO(g_->txtBuscar->text(), "31/02/2024");
    EXPECT_TRUE(g_->FiltroBusqueda().isEmpty());

    // A day with rows at several times: all of them match.
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT fechaHora FROM ss_auditoria"), rs);
    // The first row's day, whatever its time.
    const QDate dia = rs.Valor(0).toDateTime().date();
    ASSERT_TRUE(dia.isValid());
    const QString desde = dia.toString(QStringLiteral("yyyy-MM-dd"));
    // The expected rows: every time on that day, counted as a half-open range in ISO form.
    const qint64 esperadas = Contar(QStringLiteral("fechaHora >= '") + desde + QStringLiteral(" 00:00:00' AND fechaHora < '") +
                                    dia.addDays(1).toString(QStringLiteral("yyyy-MM-dd")) + QStringLiteral(" 00:00:00'"));
    // The user types the day as dd/MM/yyyy.
    Buscar(QStringLiteral("fechaHora"), dia.toString(QStringLiteral("dd/MM/yyyy")));
    EXPECT_EQ(g_->TotalRegistros(), esperadas);
    EXPECT_GT(esperadas, 0);
}

TEST_F(BusquedaEnGrilla, EnLaPaginaMarcaCeldasYCancelarNoMarcaNada) {
    // Menu entry 1 switches the search to the page on screen, which Find then reports as 1.
    g_->Toolbar1_ButtonMenuClick(1);
    ASSERT_EQ(g_->Find(), 1);
    const grid::ModeloGrilla& m = g_->Grilla();
    const int col = g_->IndexColGrid(QStringLiteral("Usuario"));
    // Two characters from inside the first row's Usuario, lower-cased, so at least that cell must
    // be marked and the match must ignore case.
    const QString texto = m.TextMatrix(1, col).mid(1, 2).toLower();
    Buscar(QStringLiteral("Todos"), texto);
    int marcadas = 0;
    for (int r = 0; r < m.Rows(); ++r)
        for (int c = 0; c < m.Cols(); ++c) {
            const bool marcada = m.CellBackColor(r, c) == grid::kColorCoincidencia;
            // The header row and column 0 are never marked; every other cell is marked only when
            // it contains the text.
            const bool debe = r > 0 && c > 0 && m.TextMatrix(r, c).contains(texto, Qt::CaseInsensitive);
            EXPECT_EQ(marcada, debe) << r << "," << c;
            marcadas += marcada;
        }
    EXPECT_GT(marcadas, 0);
    // A search on the page marks cells and reloads nothing, so the total stays that of the whole
    // table.
    EXPECT_EQ(g_->TotalRegistros(), Contar(QStringLiteral("1 = 1")));   // nothing reloaded

    // The hint in the box asks; a cancelled answer marks nothing more.
    g_->txtBuscar->setText(grid::kPistaBusqueda);
    g_->Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
    // Exactly one question: an input box naming the chosen column.
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TEXTO(entorno().Dialogos().preguntas[0].tipo, "Entrada");
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.startsWith(QStringLiteral("Campo seleccionado: Todos\r\n")));
}

// Texts that look like dates (stored as the engine stores dates) in a text
// and a Unicode column, beside a date column: a search over all pages finds
// what the grid shows, never the texts in the date style.
class BusquedaDeTextosConFechas : public prueba::DemoEnGDB {
protected:
    // Texts in the form the engine stores dates, kept in a TEXT and an NVARCHAR column, beside a
    // DATETIME column and a row of NULLs; the view reads the same rows.
    void SetUp() override {
        DemoEnGDB::SetUp();
        if (HasFatalFailure()) return;
        for (const char* sql :
             {"CREATE TABLE TA_NOTAS (menu INTEGER NOT NULL UNIQUE, Texto TEXT COLLATE SQLSRV, "
              "Nombre NVARCHAR(40) COLLATE SQLSRV, fechaHora DATETIME COLLATE SQLFECHA)",
              "INSERT INTO TA_NOTAS VALUES (1, '2024-03-05 14:30:15', 'Recibo', '2024-01-10 09:00:00'), "
              "(2, 'nada', '2024-03-05', '2024-03-05 08:00:00'), (3, 'Marta', 'otro', '2024-03-09 14:30:00'), "
              "(4, '2024-03-07 10:00:00', 'x', '2024-03-05 23:59:00'), (5, NULL, NULL, NULL)",
              "CREATE VIEW VTP_Notas AS SELECT menu, Texto, Nombre, fechaHora FROM TA_NOTAS"})
            ASSERT_TRUE(db::gDB().gCnn->Execute(QString::fromUtf8(sql))) << sql;
    }
};

TEST_F(BusquedaDeTextosConFechas, EncuentraLoQueLaGrillaMuestra) {
    const struct {
        const char* columna;
        const char* texto;
        QStringList menus;
    } casos[] = {
        {"Todos", "14:30", {"1"}},
        // A date: the text columns that hold it, and the date column's whole day.
        {"Todos", "2024-03-05", {"1", "2", "4"}},
        // Only a row that shows "Mar": no text in the date style.
        {"Todos", "Mar", {"3"}},
        {"Todos", "2024-03", {"1", "2", "4"}},
        {"Nombre", "03-05", {"2"}},
        {"Texto", "2024-03-07 10", {"4"}},
        {"fechaHora", "05/03/2024", {"2", "4"}},
    };
    // One grid serves both sources, each loaded into it in turn.
    grid::VqDbGrid g;
    for (const char* fuente : {"TA_NOTAS", "VTP_Notas"}) {
        // Three rows a page, so the five rows take two pages.
        prueba::PrepararGrilla(g, 3, QStringLiteral("select * from %1").arg(QString::fromUtf8(fuente)));
        g.LoadVqDBGrid();
        ASSERT_EQ(g.TotalRegistros(), 5) << fuente;
        for (const auto& c : casos) {
            SCOPED_TRACE(std::string(fuente) + ": " + c.columna + " " + c.texto);
            // ACTUALIZAR clears the previous case's filter first; otherwise the new search would
            // be joined with it and narrow it.
            g.Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
            g.CboFiltroCampo->setCurrentIndex(g.CboFiltroCampo->findText(QString::fromUtf8(c.columna)));
            ASSERT_GE(g.CboFiltroCampo->currentIndex(), 0);
            g.txtBuscar->setText(QString::fromUtf8(c.texto));
            g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
            // The total found matches how many rows the case expects.
            EXPECT_EQ(g.TotalRegistros(), c.menus.size());
            // Every page of the result, as the grid shows it.
            QStringList vistos;
            // Collects the menu column from every page in turn, to compare with the expected rows
            // in order.
            for (qint32 pagina = 1; pagina <= g.UltimaPagina(); ++pagina) {
                g.CargarPagina(pagina);
                vistos << prueba::ColumnaMostrada(g, QStringLiteral("menu"));
            }
            EXPECT_TEXTO(vistos.join(u','), c.menus.join(u','));
        }
    }
    // No source or case raised a dialog along the way.
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

}  // namespace
