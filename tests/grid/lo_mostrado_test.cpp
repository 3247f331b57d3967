// What the grid shows of a table of awkward rows, kept as today's code shows
// it: every cell text and its alignment, the column widths, other date forms,
// the chosen columns and the totals rows, and the rows a search or a sort
// brings to each page. A faster way of making the texts must show the same.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/ancho_columnas.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/backend.h"
#include "platform/ui/regional.h"
#include "platform/ui/twips.h"
#include "startup/estado_inicio.h"

#include <QComboBox>
#include <QHeaderView>
#include <QLineEdit>
#include <QTableView>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <vector>

namespace {

// A row as shown: one letter a data cell, D right or I left, then the texts.
struct Fila {
    // One letter per compared column, in the same order as celdas. The header row uses an empty
    // string because CompararFilas checks alignment only from row 1 on.
    const char* alineacion;
    // UTF-8 texts, compared both with TextMatrix and with the model's display text. When all
    // columns are compared, the first text is column 0's.
    std::vector<const char*> celdas;
};

// What set a column's width: its longest text (the header counts) and its
// widest value. Column 0: the number after the page's last row.
struct TextosDelAncho {
    // Only its length in characters matters, since AnchoDeHoy measures a run of X that long, so
    // any text of equal length gives the same width.
    const char* largo;
    // Null for column 0, because AnchoDeHoy returns for that column before reading it.
    const char* ancho;
};

// The expected view of one page after IrAPagina: its rows, header row first, and one width entry
// for every grid column.
struct Pagina {
    int numero;
    std::vector<Fila> filas;
    std::vector<TextosDelAncho> anchos;
};

// The two pages of the twelve rows SetUp inserts, seven and five, as the grid shows them with
// DemoConImportes' settings. Row 5's -0.004 shows 0,00 as an Importe but -0,004 as a Cotizacion,
// and row 7's 0.005 shows as 0,01. Observaciones never appears among the headers. Column 0's width
// text is "8" after seven rows and "13" after twelve.
const Pagina kPaginas[] = {
    {1,
     {{"", {"", "fechaHora", "Usuario", "TC", "IdComprobante", "Descripcion", "Importe", "Cotizacion", "Cantidad", "menu"}},
      {"DIIIIIDDDD", {"1", "05/03/2024", "María", "FC", "0001-00000123", "Alta de Factura A 0001-00000123", "1234,50", "1,5", "3", "1"}},
      {"DIIIIIDDDD", {"2", "05/03/2024", "JOSÉ", "  FC", "0002-00004567", "Impresión de Remito R 0002-00004567", "-250,75", "0,1", "-2", "2"}},
      {"DIIIIIIIID", {"3", "", "", "", "", "", "", "", "", "3"}},
      {"DIIIIIDDDD", {"4", "31/12/2023", "ana", "NC", "", "", "0,00", "0", "0", "4"}},
      {"DIIIIIDDDD", {"5", "02/01/2024", "María", "FC  ", "0001-00000042 0001-00000043",
                      "Baja de Nota de Crédito B 0001-00000042 por devolución de mercadería", "0,00", "-0,004", "1", "5"}},
      {"DIIIIIDDDD", {"6", "20/11/2024", "Ana", "RC", "", "Consulta del informe de auditoría", "987654321,99", "1234567,891",
                      "2147483647", "6"}},
      {"DIIIIIDDDD", {"7", "29/02/2024", "Zoe", "FC", "0001-00000777", "  con blancos al principio y al final  ", "0,01", "2,675",
                      "7", "7"}}},
     {{"8", nullptr}, {"05/03/2024", "05/03/2024"}, {"Usuario", "María"}, {"  FC", "  FC"},
      {"0001-00000042 0001-00000043", "0001-00000042 0001-00000043"},
      {"Baja de Nota de Crédito B 0001-00000042 por devolución de mercadería",
       "Baja de Nota de Crédito B 0001-00000042 por devolución de mercadería"},
      {"987654321,99", "987654321,99"}, {"1234567,891", "1234567,891"}, {"2147483647", "2147483647"}, {"menu", "1"}}},
    {2,
     {{"", {"", "fechaHora", "Usuario", "TC", "IdComprobante", "Descripcion", "Importe", "Cotizacion", "Cantidad", "menu"}},
      {"DIIIIIDDDD", {"8", "05/03/2024", "", "FC", "0001-00000124", "Modificación de Factura A 0001-00000124", "-1234567,80",
                      "-3,25", "-100", "8"}},
      {"DIIIIIDDDD", {"9", "05/03/2024", "María", "NC", "", "Ñandú & Cía.: señas «así» y acentos áéíóú", "100,00", "0,0000001",
                      "12", "9"}},
      {"DIIIIIDDDD", {"10", "01/01/2025", "ana", "FC", "0001-00000125", "Alta de Factura A 0001-00000125", "5,00", "3", "5", "10"}},
      {"DIIIIIDIID", {"11", "04/03/2024", "", "FC", "0001-99999999 0001-99999998",
                      "TEXTO LARGO DE MAS DE SESENTA LETRAS, CON    BLANCOS DOBLES   EN MEDIO 0001-99999999", "0,01", "", "",
                      "11"}},
      {"DIIIIIDDDD", {"12", "09/07/2024", "Óscar", "FC", "  0001-00099999", "Baja de Remito R 0001-00099999", "-0,05", "-0,5", "42",
                      "12"}}},
     {{"13", nullptr}, {"05/03/2024", "05/03/2024"}, {"Usuario", "Óscar"}, {"TC", "NC"},
      {"0001-99999999 0001-99999998", "0001-99999999 0001-99999998"},
      {"TEXTO LARGO DE MAS DE SESENTA LETRAS, CON    BLANCOS DOBLES   EN MEDIO 0001-99999999",
       "TEXTO LARGO DE MAS DE SESENTA LETRAS, CON    BLANCOS DOBLES   EN MEDIO 0001-99999999"},
      {"-1234567,80", "-1234567,80"}, {"Cotizacion", "0,0000001"}, {"Cantidad", "-100"}, {"menu", "10"}}},
};

// Builds on DemoConImportes, so amounts show with two decimals and the tests' own regional
// settings.
class LoMostrado : public prueba::DemoConImportes {
protected:
    void SetUp() override {
        DemoConImportes::SetUp();
        if (HasFatalFailure()) return;
        // Typed as the audit table's columns are, a date that may be missing, a real and a
        // whole number beside the amount; the long text (NTEXT) is one the grid leaves out.
        ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral(
            "CREATE TABLE t_mostrado (fechaHora DATETIME COLLATE SQLFECHA, Usuario VARCHAR(50) COLLATE SQLSRV, "
            "TC CHAR(4) COLLATE SQLSRV, IdComprobante VARCHAR(40) COLLATE SQLSRV, Descripcion VARCHAR(255) COLLATE SQLSRV, "
            "Importe DECIMAL(18,2), Cotizacion REAL, Cantidad INT, menu INT NOT NULL UNIQUE, Observaciones NTEXT COLLATE SQLSRV)")));
        // A default QVariant. The rows that use it show empty cells, as row 3 does everywhere but
        // in menu.
        const QVariant nulo;
        // Text goes in as QString decoded from UTF-8, so the accented names and descriptions reach
        // the table as written.
        const auto t = [](const char* s) { return QVariant(QString::fromUtf8(s)); };
        // Ten values per row, in the table's column order; menu runs from 1 to 12 and is the
        // grid's key. Dates go in as text and numbers as C++ literals, so one value such as -0.004
        // lands in both the DECIMAL(18,2) and the REAL column.
        const QVector<QVector<QVariant>> filas = {
            {t("2024-03-05 14:30:15"), t("María"), t("FC"), t("0001-00000123"), t("Alta de Factura A 0001-00000123"), 1234.5, 1.5, 3, 1, nulo},
            {t("2024-03-05 00:00:00"), t("JOSÉ"), t("  FC"), t("0002-00004567"), t("Impresión de Remito R 0002-00004567"), -250.75, 0.1, -2, 2,
             t("obs")},
            {nulo, nulo, nulo, nulo, nulo, nulo, nulo, nulo, 3, nulo},
            {t("2023-12-31 23:59:59"), t("ana"), t("NC"), t(""), t(""), 0, 0.0, 0, 4, nulo},
            {t("2024-01-02 08:05:00"), t("María"), t("FC  "), t("0001-00000042 0001-00000043"),
             t("Baja de Nota de Crédito B 0001-00000042 por devolución de mercadería"), -0.004, -0.004, 1, 5, nulo},
            {t("2024-11-20 17:45:30"), t("Ana"), t("RC"), nulo, t("Consulta del informe de auditoría"), 987654321.99, 1234567.891,
             2147483647, 6, nulo},
            {t("2024-02-29 12:00:00"), t("Zoe"), t("FC"), t("0001-00000777"), t("  con blancos al principio y al final  "), 0.005, 2.675, 7, 7,
             nulo},
            {t("2024-03-05 09:15:00"), t(""), t("FC"), t("0001-00000124"), t("Modificación de Factura A 0001-00000124"), -1234567.8, -3.25,
             -100, 8, nulo},
            {t("2024-03-05 14:30:16"), t("María"), t("NC"), t(""), t("Ñandú & Cía.: señas «así» y acentos áéíóú"), 100, 1e-7, 12, 9, nulo},
            {t("2025-01-01 00:00:00"), t("ana"), t("FC"), t("0001-00000125"), t("Alta de Factura A 0001-00000125"), 5, 3.0, 5, 10, nulo},
            {t("2024-03-04 23:00:00"), nulo, t("FC"), t("0001-99999999 0001-99999998"),
             t("TEXTO LARGO DE MAS DE SESENTA LETRAS, CON    BLANCOS DOBLES   EN MEDIO 0001-99999999"), 0.01, nulo, nulo, 11, nulo},
            {t("2024-07-09 07:07:07"), t("Óscar"), t("FC"), t("  0001-00099999"), t("Baja de Remito R 0001-00099999"), -0.05, -0.5, 42, 12,
             nulo},
        };
        // A parameterized insert, so quotes, accents and leading or trailing blanks need no
        // escaping in the SQL.
        for (const QVector<QVariant>& f : filas) {
            ado::Resultado r;
            ASSERT_TRUE(db::gDB().gCnn->EjecutarParametros(
                QStringLiteral("INSERT INTO t_mostrado VALUES (?, ?, ?, ?, ?, ?, ?, ?, ?, ?)"), f, r));
        }
        // One grid for the whole test: a grid that goes closes the shared connection.
        g = std::make_unique<grid::VqDbGrid>();
        // Sets page size, key and query only. Each test loads the grid itself, after setting any
        // options.
        Preparar();
    }
    void TearDown() override {
        // The grid is destroyed before the database instances are reset.
        g.reset();
        // Cleared here because DemoConImportes set it to "2" and has no TearDown of its own; this
        // then calls DemoEnGDB's TearDown, the nearest base that has one.
        startup::gCantidadDecimales.clear();
        DemoEnGDB::TearDown();
    }
    // The audit window's kind of query, seven rows a page: 7 and 5 rows.
    void Preparar() { prueba::PrepararGrilla(*g, 7, QStringLiteral("select * from [t_mostrado] order by menu")); }
    // Pages count from 1 but the combo's items count from 0. The assertion checks that choosing
    // the item moved the grid to that page.
    void IrAPagina(int pagina) {
        g->cboPagSelect->setCurrentIndex(pagina - 1);
        ASSERT_EQ(g->PaginaActual(), pagina);
    }
    std::unique_ptr<grid::VqDbGrid> g;
};

// The shown rows against `filas`, in the named columns (all when empty).
void CompararFilas(const grid::VqDbGrid& g, const std::vector<Fila>& filas, const QStringList& nombres = {}) {
    // The expected list includes the header row, so its size must match Rows().
    const grid::ModeloGrilla& m = g.Grilla();
    ASSERT_EQ(m.Rows(), int(filas.size()));
    QList<int> columnas;
    // Names are resolved first, so the expected texts follow the order given rather than the
    // grid's column order.
    for (const QString& n : nombres) columnas << g.IndexColGrid(n);
    // With no names, every column is compared, column 0 included.
    if (nombres.isEmpty())
        for (int c = 0; c < m.Cols(); ++c) columnas << c;
    for (int r = 0; r < m.Rows(); ++r) {
        const Fila& f = filas[size_t(r)];
        // Each expected row must have exactly one text per compared column.
        ASSERT_EQ(columnas.size(), qsizetype(f.celdas.size())) << "fila " << r;
        for (int k = 0; k < columnas.size(); ++k) {
            const int c = columnas[k];
            const QString esperado = QString::fromUtf8(f.celdas[size_t(k)]);
            EXPECT_TEXTO(m.TextMatrix(r, c), esperado) << "fila " << r << " columna " << c;
            // The header row is checked only in the text matrix, not through the model's roles.
            if (r == 0) continue;
            // The model has no header row of its own, so text row r is model row r-1.
            const QModelIndex i = m.index(r - 1, c);
            EXPECT_TEXTO(m.data(i, Qt::DisplayRole).toString(), esperado) << "fila " << r << " columna " << c;
            // Any letter other than 'D' means left.
            const Qt::Alignment lado = f.alineacion[k] == 'D' ? Qt::AlignRight : Qt::AlignLeft;
            // The alignment is compared as a whole, so the vertical centering is part of what is
            // expected.
            EXPECT_EQ(m.data(i, Qt::TextAlignmentRole).toInt(), int(Qt::AlignVCenter | lado))
                << "fila " << r << " columna " << c;
        }
    }
}

// The width today's fit gives a column for the texts that set it, measured
// with the grid's own font: a run of X as long as the longest text (wider for
// a short one), the widest value as drawn with the cell's margins, the
// caption, and never wider than the view. Column 0: X's for its digits and one more.
int AnchoDeHoy(const grid::VqDbGrid& g, int col, const TextosDelAncho& t) {
    const QTableView& vista = *g.MSFlexGrid1;
    // fontMetrics measures in pixels; equis multiplies by 15, and ui::Twips is applied to that
    // before the result is compared with columnWidth.
    const auto equis = [&](qsizetype letras) {
        return vista.fontMetrics().horizontalAdvance(QString(letras, QLatin1Char('X'))) * 15;   // twips
    };
    // This counts characters, not bytes: "María" counts 5.
    const qsizetype n = QString::fromUtf8(t.largo).size();
    // Column 0 is one X wider than its digits, so page 1's "8" gives equis(2) and page 2's "13"
    // gives equis(3).
    if (col == 0) return ui::Twips(equis(n + 1));
    // Under 20 characters, 500 is added; from 20 on, 600 is taken off, and the result never drops
    // below 0. For example, "Usuario" (7 characters) gives equis(7)+500.
    int ancho = qMax(0, ui::Twips(n < 20 ? equis(n) + 500 : equis(n) - 600));
    // Sized for col+1 columns so that index col exists; it sees only the one widest value.
    grid::AnchosMaximos medida(vista.font(), col + 1);
    medida.Ver(col, QString::fromUtf8(t.ancho));
    // The measured value counts only when it is positive, and then with the cell margin from
    // HolguraCelda added.
    if (const int valor = medida.Ancho(col); valor > 0) ancho = qMax(ancho, valor + grid::HolguraCelda(vista));
    // The header's own size hint is the floor, so a caption longer than its values still sets the
    // width.
    ancho = qMax(ancho, vista.horizontalHeader()->sectionSizeHint(col));
    const int tope = grid::AnchoVisible(vista);
    // A visible width of zero or less sets no cap.
    return tope > 0 ? qMin(ancho, tope) : ancho;
}

// Loads once, then visits each page in kPaginas and checks every cell, its alignment and every
// column width.
TEST_F(LoMostrado, CeldasAlineacionYAnchosDeCadaPagina) {
    g->LoadVqDBGrid();
    // Twelve rows at seven a page make two pages.
    ASSERT_EQ(g->UltimaPagina(), 2);
    for (const Pagina& p : kPaginas) {
        SCOPED_TRACE("página " + std::to_string(p.numero));
        IrAPagina(p.numero);
        CompararFilas(*g, p.filas);
        // One width entry per grid column, column 0 included.
        ASSERT_EQ(g->Grilla().Cols(), int(p.anchos.size()));
        for (int c = 0; c < g->Grilla().Cols(); ++c)
            EXPECT_EQ(g->MSFlexGrid1->columnWidth(c), AnchoDeHoy(*g, c, p.anchos[size_t(c)]))
                << "columna " << c << ": " << p.anchos[size_t(c)].largo;
    }
}

// Another date form, columns the user chose (values read as they are, dates
// made text by the program) and totals of two columns, on both pages.
TEST_F(LoMostrado, OtraFechaColumnasElegidasYTotales) {
    // Each case gives a date format, the chosen columns, the columns to total, the columns to
    // compare and the expected rows of both pages.
    const struct {
        const char* que;
        // The code passed to SetFormatDate. The expected rows show 120 as "2024-03-05 14:30:15";
        // with 103 and chosen columns, a midnight time is dropped ("05/03/2024") and any other
        // time is kept.
        qint16 formatoFecha;
        const char* camposSel;
        const char* totalizar;
        // The names given to CompararFilas; an empty list compares every column.
        QStringList columnas;
        // Each list starts with its header row and includes the totals row where there is one.
        std::vector<Fila> pagina1, pagina2;
    } casos[] = {
        {"fecha y hora", 120, "", "", {QStringLiteral("fechaHora")},
         {{"", {"fechaHora"}}, {"I", {"2024-03-05 14:30:15"}}, {"I", {"2024-03-05 00:00:00"}}, {"I", {""}},
          {"I", {"2023-12-31 23:59:59"}}, {"I", {"2024-01-02 08:05:00"}}, {"I", {"2024-11-20 17:45:30"}},
          {"I", {"2024-02-29 12:00:00"}}},
         {{"", {"fechaHora"}}, {"I", {"2024-03-05 09:15:00"}}, {"I", {"2024-03-05 14:30:16"}}, {"I", {"2025-01-01 00:00:00"}},
          {"I", {"2024-03-04 23:00:00"}}, {"I", {"2024-07-09 07:07:07"}}}},
        {"columnas elegidas", 103, "[fechaHora], [Usuario], [Importe], [Cotizacion], [Cantidad], [menu]", "", {},
         {{"", {"", "fechaHora", "Usuario", "Importe", "Cotizacion", "Cantidad", "menu"}},
          {"DIIDDDD", {"1", "05/03/2024 14:30:15", "María", "1234,50", "1,5", "3", "1"}},
          {"DIIDDDD", {"2", "05/03/2024", "JOSÉ", "-250,75", "0,1", "-2", "2"}},
          {"DIIIIID", {"3", "", "", "", "", "", "3"}},
          {"DIIDDDD", {"4", "31/12/2023 23:59:59", "ana", "0,00", "0", "0", "4"}},
          {"DIIDDDD", {"5", "02/01/2024 08:05:00", "María", "0,00", "-0,004", "1", "5"}},
          {"DIIDDDD", {"6", "20/11/2024 17:45:30", "Ana", "987654321,99", "1234567,891", "2147483647", "6"}},
          {"DIIDDDD", {"7", "29/02/2024 12:00:00", "Zoe", "0,01", "2,675", "7", "7"}}},
         {{"", {"", "fechaHora", "Usuario", "Importe", "Cotizacion", "Cantidad", "menu"}},
          {"DIIDDDD", {"8", "05/03/2024 09:15:00", "", "-1234567,80", "-3,25", "-100", "8"}},
          {"DIIDDDD", {"9", "05/03/2024 14:30:16", "María", "100,00", "0,0000001", "12", "9"}},
          {"DIIDDDD", {"10", "01/01/2025", "ana", "5,00", "3", "5", "10"}},
          {"DIIDIID", {"11", "04/03/2024 23:00:00", "", "0,01", "", "", "11"}},
          {"DIIDDDD", {"12", "09/07/2024 07:07:07", "Óscar", "-0,05", "-0,5", "42", "12"}}}},
        {"totales", 103, "", "Importe,Cantidad", {QStringLiteral("Importe"), QStringLiteral("Cantidad")},
         {{"", {"Importe", "Cantidad"}}, {"II", {"1.234,50       ", "3,00           "}},
          {"II", {"-250,75        ", "-2,00          "}}, {"II", {"0,00           ", "0,00           "}},
          {"II", {"0,00           ", "0,00           "}}, {"II", {"0,00           ", "1,00           "}},
          {"II", {"987.654.321,99 ", "2.147.483.647,0"}}, {"II", {"0,01           ", "7,00           "}},
          {"II", {"987.655.305,75 ", "2.147.483.656,0"}}},
         {{"", {"Importe", "Cantidad"}}, {"II", {"-1.234.567,80  ", "-100,00        "}},
          {"II", {"100,00         ", "12,00          "}}, {"II", {"5,00           ", "5,00           "}},
          {"II", {"0,01           ", "0,00           "}}, {"II", {"-0,05          ", "42,00          "}},
          {"II", {"-1.234.462,84  ", "-41,00         "}}}},
    };
    // The options stay on the one grid, so each case sets all three before Preparar and a fresh
    // load, keeping the previous case's choices from leaking in.
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        g->SetFormatDate(c.formatoFecha);
        g->SetCamposSel(QString::fromUtf8(c.camposSel));
        g->pCamposTotalizar = QString::fromUtf8(c.totalizar);
        Preparar();
        g->LoadVqDBGrid();
        // Neither the date form, the column choice nor the totals row changes the page count.
        ASSERT_EQ(g->UltimaPagina(), 2);
        CompararFilas(*g, c.pagina1, c.columnas);
        IrAPagina(2);
        CompararFilas(*g, c.pagina2, c.columnas);
    }
}

// The keys ("menu") each page shows after a search over all pages or a sort
// on two columns; NULLs, ties, accents and letter case included.
TEST_F(LoMostrado, BusquedasYOrdenesPorPagina) {
    // Every search and sort below starts from this one load.
    g->LoadVqDBGrid();
    const auto buscar = [this](const char* columna, const char* texto) {
        return [this, columna, texto] {
            g->Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));   // one search at a time
            // The field is chosen by its shown text in the combo.
            g->CboFiltroCampo->setCurrentIndex(g->CboFiltroCampo->findText(QString::fromUtf8(columna)));
            g->txtBuscar->setText(QString::fromUtf8(texto));
            g->Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
        };
    };
    // Usuario alone, then fechaHora added after it, on the whole table.
    const auto ordenar = [this](bool ascendente) {
        return [this, ascendente] {
            g->Toolbar1_ButtonClick(QStringLiteral("ACTUALIZAR"));
            // Menu mode 1 and then mode 2, each with the column picked through SetRow and SetCol.
            // The expected keys show Usuario as the first key and fechaHora breaking the ties.
            for (const auto& [modo, columna] : {std::pair{1, "Usuario"}, std::pair{2, "fechaHora"}}) {
                g->Toolbar2_ButtonMenuClick(modo);
                g->SetRow(1);
                g->SetCol(g->IndexColGrid(QString::fromLatin1(columna)));
                if (ascendente) g->ImgOrdenAsc_Click();
                else g->ImgOrdenDesc_Click();
            }
        };
    };
    // Run in order on the same grid, each step ending with the menu keys every page shows,
    // separated by spaces. By the expected keys, "fc" finds every FC row, including "  FC" and "FC
    // "; "12" also matches inside 0001-00000123 (key 1) and 1234567,891 (key 6); "credito" finds
    // nothing while "crédito" finds key 5. In the ascending sort, the NULL and empty users come
    // first (3, 11, 8), ana, Ana and ana tie and fall to date order (4, 6, 10), and Óscar lands
    // between María and Zoe.
    const struct {
        const char* que;
        std::function<void()> hacer;
        const char* pagina1;
        const char* pagina2;   // null: one page
    } pasos[] = {
        {"Todos: fc", buscar("Todos", "fc"), "1 2 5 7 8 10 11", "12"},
        {"Todos: 12", buscar("Todos", "12"), "1 6 8 9 10 12", nullptr},
        {"Todos: una fecha", buscar("Todos", "05/03/2024"), "1 2 8 9", nullptr},
        {"Usuario: ana", buscar("Usuario", "ana"), "4 6 10", nullptr},
        {"Descripcion sin su acento", buscar("Descripcion", "credito"), "", nullptr},
        {"Descripcion con su acento", buscar("Descripcion", "crédito"), "5", nullptr},
        {"Usuario y fecha ascendentes", ordenar(true), "3 11 8 4 6 10 2", "5 1 9 12 7"},
        {"Usuario y fecha descendentes", ordenar(false), "7 12 9 1 5 2 10", "6 4 8 11 3"},
    };
    for (const auto& p : pasos) {
        SCOPED_TRACE(p.que);
        p.hacer();
        // No step may raise a question, not even the search that finds nothing.
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
        // A null pagina2 means the step leaves a single page.
        ASSERT_EQ(g->UltimaPagina(), p.pagina2 ? 2 : 1);
        for (const int pagina : {1, 2}) {
            if (pagina == 2 && !p.pagina2) break;
            IrAPagina(pagina);
            // A page with no rows joins to "", which matches the expectation for the search that
            // finds nothing.
            EXPECT_EQ(prueba::ColumnaMostrada(*g, QStringLiteral("menu")).join(QLatin1Char(' ')).toStdString(),
                      pagina == 1 ? p.pagina1 : p.pagina2);
        }
    }
}

}  // namespace
