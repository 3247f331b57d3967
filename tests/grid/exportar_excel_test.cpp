// The workbook the export writes, read back from the .xlsx (a zip of XML).
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/exportar_excel.h"
#include "platform/ui/trabajo_aparte.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/regional.h"
#include "startup/skin.h"
#include "support/dialogos_guionados.h"
#include "lookup/eventos_usuario.h"
#include "platform/ui/archivo_provisional.h"
#include "support/archivos_carpeta.h"
#include "support/variable_entorno.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QProcess>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QToolButton>
#include <gtest/gtest.h>

#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <optional>
#include <sys/mount.h>
#include <sys/resource.h>
#include <sys/stat.h>

namespace {

QString LeerDelZip(const QString& zip, const QString& parte) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), zip, parte});
    p.waitForFinished(30000);
    return QString::fromUtf8(p.readAllStandardOutput());
}

// The XML of one cell ("<c r=\"B3\" ...>...</c>"), empty when absent.
QString Celda(const QString& hoja, const QString& ref) {
    const QRegularExpression re(QStringLiteral("<c r=\"") + ref + QStringLiteral("\"[^>]*(/>|>.*?</c>)"));
    return re.match(hoja).captured(0);
}

// The number format code of a cell's style.
QString FormatoDe(const QString& hoja, const QString& estilos, const QString& ref) {
    const auto s = QRegularExpression(QStringLiteral(" s=\"(\\d+)\"")).match(Celda(hoja, ref));
    if (!s.hasMatch()) return QStringLiteral("General");
    const QString xfs = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"),
                                           QRegularExpression::DotMatchesEverythingOption)
                            .match(estilos)
                            .captured(1);
    QStringList lista;
    for (auto it = QRegularExpression(QStringLiteral("<xf [^>]*>")).globalMatch(xfs); it.hasNext();)
        lista << it.next().captured(0);
    const QString xf = lista.value(s.captured(1).toInt());
    const QString id = QRegularExpression(QStringLiteral("numFmtId=\"(\\d+)\"")).match(xf).captured(1);
    if (id == QLatin1String("0")) return QStringLiteral("General");
    if (id == QLatin1String("49")) return QStringLiteral("@");
    return QRegularExpression(QStringLiteral("<numFmt numFmtId=\"") + id + QStringLiteral("\" formatCode=\"([^\"]*)\""))
        .match(estilos)
        .captured(1);
}

bool Gris(const QString& hoja, const QString& estilos, const QString& ref) {
    const auto s = QRegularExpression(QStringLiteral(" s=\"(\\d+)\"")).match(Celda(hoja, ref));
    if (!s.hasMatch()) return false;
    QStringList xfs;
    const QString bloque = QRegularExpression(QStringLiteral("<cellXfs[^>]*>(.*?)</cellXfs>"),
                                              QRegularExpression::DotMatchesEverythingOption)
                               .match(estilos)
                               .captured(1);
    for (auto it = QRegularExpression(QStringLiteral("<xf [^>]*>")).globalMatch(bloque); it.hasNext();)
        xfs << it.next().captured(0);
    const int relleno =
        QRegularExpression(QStringLiteral("fillId=\"(\\d+)\"")).match(xfs.value(s.captured(1).toInt())).captured(1).toInt();
    QStringList fills;
    for (auto it = QRegularExpression(QStringLiteral("<fill>.*?</fill>"), QRegularExpression::DotMatchesEverythingOption)
                       .globalMatch(estilos);
         it.hasNext();)
        fills << it.next().captured(0);
    return fills.value(relleno).contains(QStringLiteral("FFC0C0C0"));
}

TEST(ExportarTexto, LetrasYProgreso) {
    const struct { int i; const char* l; } letras[] = {{0, "A"}, {25, "Z"}, {26, "AA"}, {51, "AZ"}, {52, "BA"},
                                                       {701, "ZZ"}, {702, "AAA"}};
    for (const auto& c : letras) EXPECT_TEXTO(grid::LetraColumna(c.i), c.l) << c.i;
    EXPECT_TEXTO(grid::TextoProgreso(QStringLiteral("x"), 0), "x %");
    EXPECT_TEXTO(grid::TextoProgreso(QStringLiteral("x"), 49.6), "x 50%");
    EXPECT_TEXTO(grid::MensajeAvance(QStringLiteral("T"), 3, 60), "T Leidos: 3 DE 60 Avance: ");
}

class ExportarDemo : public prueba::DemoEnGDB {
protected:
    void SetUp() override {
        DemoEnGDB::SetUp();
        archivo_ = entorno().Ruta(QStringLiteral("libro.xlsx"));
    }
    QString archivo_;
};

TEST_F(ExportarDemo, TitulosEncabezadoValoresRellenosYTotales) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(
        QStringLiteral("SELECT menu AS ID, Usuario, fechaHora, Importe, menu, IdComprobante FROM ss_auditoria "
                       "WHERE menu <= 5 ORDER BY menu"),
        rs);
    ASSERT_EQ(rs.RecordCount(), 5);
    grid::OpcionesLibro o;
    o.archivo = archivo_;
    o.titulo = QStringLiteral("Auditoría");
    o.fechaTitulo = QStringLiteral("15/03");
    o.camposTotaliza = QStringLiteral("importe,menu, Usuario,Nada");
    const grid::ResultadoLibro r = grid::EscribirLibro(rs, o);
    ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(r.filas, 5);

    const QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString estilos = LeerDelZip(archivo_, QStringLiteral("xl/styles.xml"));
    const QString libro = LeerDelZip(archivo_, QStringLiteral("xl/workbook.xml"));
    ASSERT_FALSE(hoja.isEmpty());
    EXPECT_TRUE(libro.contains(QStringLiteral("name=\"Hoja1\"")));
    EXPECT_TRUE(libro.contains(QStringLiteral("name=\"Hoja2\"")));
    // Title in row 1 with the date in the last column; header in row 2
    // without the ID field.
    EXPECT_TRUE(Celda(hoja, "A1").contains(QStringLiteral("Auditoría")));
    EXPECT_TRUE(Celda(hoja, "E1").contains(QStringLiteral("15/03")));
    for (const auto& [ref, nombre] : {std::pair{"A2", "Usuario"}, {"B2", "fechaHora"}, {"C2", "Importe"},
                                      {"D2", "menu"}, {"E2", "IdComprobante"}})
        EXPECT_TRUE(Celda(hoja, ref).contains(QString::fromUtf8(nombre))) << ref;
    EXPECT_TRUE(Celda(hoja, "F2").isEmpty());

    // Values: a date-time cell with its full format, an amount, an integer, a
    // voucher id kept as text.
    EXPECT_TEXTO(FormatoDe(hoja, estilos, "B3"), "dd/mm/yyyy hh:mm:ss");
    EXPECT_TRUE(Celda(hoja, "B3").contains(QStringLiteral("<v>4")));   // a serial date of the 2000s
    EXPECT_TEXTO(FormatoDe(hoja, estilos, "C3"), "#,##0.00");
    EXPECT_TEXTO(FormatoDe(hoja, estilos, "D3"), "General");
    EXPECT_TRUE(Celda(hoja, "D3").contains(QStringLiteral("<v>1</v>")));
    EXPECT_FALSE(Celda(hoja, "A3").contains(QStringLiteral("<v>")) && FormatoDe(hoja, estilos, "A3") != "General");
    EXPECT_TEXTO(FormatoDe(hoja, estilos, "E3"), "General");
    EXPECT_TRUE(Celda(hoja, "E3").contains(QStringLiteral("t=\"s\"")) ||
                Celda(hoja, "E3").contains(QStringLiteral("t=\"inlineStr\"")));
    // Odd sheet rows grey, even rows not.
    EXPECT_TRUE(Gris(hoja, estilos, "D3"));
    EXPECT_FALSE(Gris(hoja, estilos, "D4"));
    EXPECT_TRUE(Gris(hoja, estilos, "D5"));
    // Totals under the last record: the named columns only (" Usuario" keeps its blank).
    EXPECT_TRUE(Celda(hoja, "C8").contains(QStringLiteral("<f>SUM(C3:C7)</f>")));
    EXPECT_TRUE(Celda(hoja, "D8").contains(QStringLiteral("<f>SUM(D3:D7)</f>")));
    EXPECT_TRUE(Celda(hoja, "A8").isEmpty());
    // A date was written, so the columns fit their texts: the 13-character
    // voucher id gets room for itself, not the narrow width of its definition.
    const QRegularExpression colE(QStringLiteral("<col min=\"5\" max=\"5\" width=\"([0-9.]+)\""));
    const QRegularExpressionMatch anchoE = colE.match(hoja);
    ASSERT_TRUE(anchoE.hasMatch()) << qPrintable(hoja.left(600));
    EXPECT_GE(anchoE.captured(1).toDouble(), 15.0);
}

TEST_F(ExportarDemo, VacioCanceladoYElBotonDeLaGrilla) {
    ado::Recordset vacio;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ss_auditoria WHERE 1 = 0"), vacio);
    grid::OpcionesLibro o;
    o.archivo = archivo_;
    EXPECT_TRUE(grid::EscribirLibro(vacio, o).vacio);
    EXPECT_FALSE(QFile::exists(archivo_));

    // Cancelled before the first record: no workbook at all.
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT Usuario, menu FROM ss_auditoria"), rs);
    o.camposTotaliza = QStringLiteral("menu");
    const grid::ResultadoLibro r = grid::EscribirLibro(rs, o, [](qint64, qint64) { return true; });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.filas, 0);
    EXPECT_TRUE(r.error.isEmpty());
    EXPECT_FALSE(QFile::exists(archivo_));
    EXPECT_TEXTO(grid::MensajeCancelado(r),
                 "Se canceló la exportación antes del primer registro: no se grabó el libro.");

    // The grid's export of its filtered rows to a named file.
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 10, QStringLiteral("select * from ss_auditoria where menu <= 12"));
    g.LoadVqDBGrid();
    QFile::remove(archivo_);
    g.ExportarExcelPorRsOSCX(g.SQLConteo(), false, QString(), QString(), archivo_, g.PicMsg, 0, QString());
    const QString exportada = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(exportada.contains(QStringLiteral("r=\"A13\"")));
    EXPECT_FALSE(exportada.contains(QStringLiteral("r=\"A14\"")));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());

    // A folder that does not exist: the failure is reported.
    g.ExportarExcelPorRsOSCX(g.SQLConteo(), false, QString(), QString(), entorno().Ruta(QStringLiteral("no/hay/l.xlsx")),
                             g.PicMsg, 0, QString());
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.startsWith(QStringLiteral("No se pudo escribir el libro")));
}

// The workbook to show is written to a private file; with no program to open it, the user is
// told where it is instead of seeing nothing happen.
TEST_F(ExportarDemo, SinProgramaParaAbrirloDiceDondeQuedo) {
    const QByteArray path = qgetenv("PATH"), navegador = qgetenv("BROWSER"), porDefecto = qgetenv("DEFAULT_BROWSER");
    qputenv("PATH", entorno().Ruta(QStringLiteral("sin-programas")).toUtf8());
    qunsetenv("BROWSER");
    qunsetenv("DEFAULT_BROWSER");
    grid::VqDbGrid g;
    prueba::PrepararGrilla(g, 10, QStringLiteral("select * from ss_auditoria where menu <= 3"));
    g.LoadVqDBGrid();
    g.ExportarExcelPorRsOSCX(g.SQLConteo(), true, QString(), QString(), QString(), g.PicMsg, 0, QString());
    qputenv("PATH", path);
    if (!navegador.isNull()) qputenv("BROWSER", navegador);
    if (!porDefecto.isNull()) qputenv("DEFAULT_BROWSER", porDefecto);

    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const QString texto = entorno().Dialogos().preguntas[0].texto;
    const QString archivo = QRegularExpression(QStringLiteral("(/\\S+\\.xlsx)")).match(texto).captured(1);
    ASSERT_FALSE(archivo.isEmpty()) << texto.toStdString();
    EXPECT_TRUE(LeerDelZip(archivo, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("r=\"A4\"")));
    QFile::remove(archivo);
}

// A small table with what the value rules care about: zero amounts, a date
// with and without time, a text longer than a cell holds.
class ExportarTabla : public ExportarDemo {
protected:
    // NULLs in every kind of column: an expression's before its first value
    // and after it, a text expression's, a column of NULLs only and a date's.
    static inline const QString kConNulos = QStringLiteral(
        "SELECT nombre, CASE WHEN nombre = 'Ana' THEN NULL ELSE cantidad END AS calculada, "
        "CASE WHEN nombre = 'Carla' THEN nombre END AS texto_calc, NULL AS nada, fecha, "
        "CASE WHEN nombre = 'Bruno' THEN NULL ELSE importe END AS monto FROM exp_prueba ORDER BY nombre");
    void SetUp() override {
        ExportarDemo::SetUp();
        largo_ = QString(40000, QLatin1Char('x'));
        for (const QString& sql :
             {QStringLiteral("CREATE TABLE exp_prueba (nombre VARCHAR(20), importe DECIMAL(18,2), cantidad INT, "
                             "fecha DATETIME, dia DATETIME, nota NTEXT)"),
              QStringLiteral("INSERT INTO exp_prueba VALUES ('Ana', 0, 0, '2024-03-15 10:20:30', '2024-03-15', 'corta')"),
              QStringLiteral("INSERT INTO exp_prueba VALUES ('Bruno', 12.5, 3, '2024-03-16 08:00:00', '2024-03-16', '") +
                  largo_ + QStringLiteral("')"),
              QStringLiteral("INSERT INTO exp_prueba VALUES ('Carla', -2.25, 0, NULL, NULL, NULL)"),
              QStringLiteral("CREATE TABLE exp_textos (orden INT, texto VARCHAR(60), monto NUMERIC(12,2))")})
            ASSERT_TRUE(db::gDB().gCnn->Execute(sql)) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
        int orden = 0;
        for (const Texto& t : kTextos)
            ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("INSERT INTO exp_textos VALUES (%1, %2, %3)")
                                                    .arg(++orden)
                                                    .arg(db::gDB().SQLValue(QString::fromUtf8(t.texto), QStringLiteral("'")),
                                                         db::gDB().SQLValue(QString::fromUtf8(t.monto), QStringLiteral("'")))));
    }
    // A text as a text column and as an amount column hold it, and the cell
    // each becomes: "s" a text (the one given), "n" a number, "d" a date
    // serial, with the cell's number format.
    struct Texto {
        const char* texto;
        const char* monto;
        char clase;
        const char* escrito;
        const char* formato;
        char claseMonto;
        const char* escritoMonto;
        const char* formatoMonto;
    };
    static constexpr Texto kTextos[] = {
        {"  FC", "x", 's', "FC", "General", 's', "x", "General"},
        {"Ñandú \t", "0,00", 's', "Ñandú", "General", 'n', "0", "#,##0.00"},
        {"\u00a0Ñ\u00a0", "(0)", 's', "Ñ", "General", 'n', "0", "#,##0.00"},
        {"12,50", " 1.234,56 ", 's', "12,50", "@", 'n', "1234.56", "#,##0.00"},
        {" 7 ", "$ 0", 's', " 7 ", "@", 'n', "0", "#,##0.00"},
        {"000100000123A", "-", 's', "000100000123A", "General", 's', "-", "General"},
        {"15/03/2024 10:20", "15/03/2024", 'd', "45366.430555555555", "dd/mm/yyyy hh:mm:ss", 'd', "45366",
         "dd/mm/yyyy"},
        {" 2024-03-15 ", "0001-00000123", 'd', "45366", "dd/mm/yyyy", 's', "0001-00000123", "General"},
        {"1/2", "12abc", 's', "1/2", "General", 's', "12abc", "General"},
        {"\u00a05", "x\U0001F600", 's', "\u00a05", "@", 's', "x\U0001F600", "General"},
        {"\U0001F600x", "$ 0,00 x", 's', "\U0001F600x", "General", 's', "$ 0,00 x", "General"},
    };
    // The table exported through a cursor, with totals of the two amounts.
    grid::ResultadoLibro ExportarCursor(const QString& sql, const grid::AvanceLibro& avance = {}) {
        ado::Cursor c;
        db::gDB().AbrirCursor(sql, c);
        EXPECT_EQ(c.State(), ado::adStateOpen);
        grid::OpcionesLibro o;
        o.archivo = archivo_;
        o.camposTotaliza = QStringLiteral("importe,cantidad");
        return grid::EscribirLibro(c, 3, o, avance);
    }
    QString largo_;
};

// The text of an inline-string cell.
QString TextoCelda(const QString& hoja, const QString& ref) {
    return QRegularExpression(QStringLiteral("<t[^>]*>(.*?)</t>")).match(Celda(hoja, ref)).captured(1);
}

QString ValorCelda(const QString& hoja, const QString& ref) {
    return QRegularExpression(QStringLiteral("<v>([^<]*)</v>")).match(Celda(hoja, ref)).captured(1);
}

TEST_F(ExportarTabla, CerosFechasTotalesConValorYCeldaCortada) {
    const grid::ResultadoLibro r = ExportarCursor(QStringLiteral("SELECT * FROM exp_prueba ORDER BY nombre"));
    ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(r.filas, 3);
    const QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString estilos = LeerDelZip(archivo_, QStringLiteral("xl/styles.xml"));
    ASSERT_FALSE(hoja.isEmpty());

    // Zero amounts are number cells with their column's format, not texts.
    const struct { const char* ref; const char* valor; const char* formato; } numeros[] = {
        {"B2", "0", "#,##0.00"}, {"C2", "0", "General"}, {"B3", "12.5", "#,##0.00"},
        {"C4", "0", "General"},  {"B4", "-2.25", "#,##0.00"}};
    for (const auto& n : numeros) {
        EXPECT_FALSE(Celda(hoja, n.ref).contains(QStringLiteral(" t=\""))) << n.ref << qPrintable(Celda(hoja, n.ref));
        EXPECT_TEXTO(ValorCelda(hoja, n.ref), n.valor) << n.ref;
        EXPECT_TEXTO(FormatoDe(hoja, estilos, n.ref), n.formato) << n.ref;
    }
    // Dates as day numbers: with their time, or the day alone at midnight.
    EXPECT_TEXTO(FormatoDe(hoja, estilos, "D2"), "dd/mm/yyyy hh:mm:ss");
    EXPECT_NEAR(ValorCelda(hoja, "D2").toDouble(), 45366 + (10 * 3600 + 20 * 60 + 30) / 86400.0, 1e-9);
    EXPECT_TEXTO(FormatoDe(hoja, estilos, "E2"), "dd/mm/yyyy");
    EXPECT_TEXTO(ValorCelda(hoja, "E2"), "45366");
    // A NULL date is an empty cell.
    EXPECT_TRUE(hoja.contains(QRegularExpression(QStringLiteral("<c r=\"D4\"[^>]*/>"))) ||
                !hoja.contains(QStringLiteral("r=\"D4\"")));

    // The totals carry the sums for viewers that do not calculate.
    EXPECT_TRUE(Celda(hoja, "B5").contains(QStringLiteral("<f>SUM(B2:B4)</f>")));
    EXPECT_TEXTO(ValorCelda(hoja, "B5"), "10.25");
    EXPECT_TRUE(Celda(hoja, "C5").contains(QStringLiteral("<f>SUM(C2:C4)</f>")));
    EXPECT_TEXTO(ValorCelda(hoja, "C5"), "3");

    // The long text is cut to the limit, ending in the mark, and reported.
    const QString cortada = TextoCelda(hoja, "F3");
    EXPECT_EQ(cortada.size(), grid::kMaximoCelda);
    EXPECT_TRUE(cortada.endsWith(grid::MarcaCorte()));
    EXPECT_TRUE(cortada.startsWith(largo_.left(1000)));
    EXPECT_TEXTO(TextoCelda(hoja, "F2"), "corta");
    EXPECT_EQ(r.celdasCortadas, 1);
    EXPECT_TEXTO(r.primeraCortada, "F3");
    EXPECT_TEXTO(grid::MensajeCortes(r),
                 "La celda F3 superaba los 32.767 caracteres que admite una celda: se cortó y termina en \"[...]\".");
    grid::ResultadoLibro varias;
    varias.celdasCortadas = 4;
    varias.primeraCortada = QStringLiteral("B9");
    EXPECT_TEXTO(grid::MensajeCortes(varias), "4 celdas superaban los 32.767 caracteres que admite una celda (la "
                                               "primera, B9): se cortaron y terminan en \"[...]\".");
    EXPECT_TRUE(grid::MensajeCortes(grid::ResultadoLibro{}).isEmpty());
}

// Texts that read as numbers or dates become them, by the column's type;
// the rest are written trimmed. Most are settled on their bytes, the rest
// decoded: both give these cells.
TEST_F(ExportarTabla, LosTextosSeLeenComoNumerosFechasOTextos) {
    const grid::ResultadoLibro r = ExportarCursor(QStringLiteral("SELECT texto, monto FROM exp_textos ORDER BY orden"));
    ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    const QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QString estilos = LeerDelZip(archivo_, QStringLiteral("xl/styles.xml"));
    int fila = 1;
    for (const Texto& t : kTextos) {
        ++fila;
        const struct { const char* col; char clase; const char* escrito; const char* formato; } celdas[] = {
            {"A", t.clase, t.escrito, t.formato}, {"B", t.claseMonto, t.escritoMonto, t.formatoMonto}};
        for (const auto& c : celdas) {
            const QString ref = QString::fromLatin1(c.col) + QString::number(fila);
            SCOPED_TRACE(ref.toStdString() + " " + Celda(hoja, ref).toStdString());
            EXPECT_TEXTO(FormatoDe(hoja, estilos, ref), QString::fromUtf8(c.formato));
            if (c.clase == 's') {
                EXPECT_TEXTO(TextoCelda(hoja, ref), QString::fromUtf8(c.escrito));
            } else {
                EXPECT_FALSE(Celda(hoja, ref).contains(QStringLiteral(" t=\"")));
                EXPECT_NEAR(ValorCelda(hoja, ref).toDouble(), QString::fromUtf8(c.escrito).toDouble(), 1e-9);
            }
        }
    }
}

// Number and date cells fit their formatted values, with or without a date
// in the sheet; a long text's definition does not ask for more than a column
// can be.
TEST_F(ExportarTabla, LasColumnasMuestranElValorFormateadoEntero) {
    for (const QString& sql :
         {QStringLiteral("CREATE TABLE exp_anchos (cuando DATETIME, monto DECIMAL(18,2), memo NTEXT)"),
          QStringLiteral("INSERT INTO exp_anchos VALUES ('2024-03-15 10:20:30', 1234567.89, 'x')"),
          // The last date is at midnight: the column still shows the time of the first.
          QStringLiteral("INSERT INTO exp_anchos VALUES ('2024-03-16 00:00:00', 1, NULL)")})
        ASSERT_TRUE(db::gDB().gCnn->Execute(sql)) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    const auto ancho = [](const QString& hoja, int col) {
        const QRegularExpression re(QStringLiteral("<col min=\"%1\" max=\"%1\" width=\"([0-9.]+)\"").arg(col));
        return re.match(hoja).captured(1).toDouble();
    };
    const double fechaHora = QStringLiteral("15/03/2024 10:20:30").size() + 1;
    const double monto = QStringLiteral("1.234.567,89").size() + 1;
    ExportarCursor(QStringLiteral("SELECT * FROM exp_anchos"));
    QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_GE(ancho(hoja, 1), fechaHora) << qPrintable(hoja.left(900));
    EXPECT_GE(ancho(hoja, 2), monto);
    EXPECT_GT(ancho(hoja, 3), 5.0);
    EXPECT_LE(ancho(hoja, 3), 256.0);
    // Without a date the amounts still fit.
    ExportarCursor(QStringLiteral("SELECT monto, memo FROM exp_anchos"));
    hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_GE(ancho(hoja, 1), monto) << qPrintable(hoja.left(900));
    EXPECT_LE(ancho(hoja, 2), 256.0);
}

// Streaming changes how the rows are read, not what is written.
TEST_F(ExportarTabla, ElLibroEnFlujoEsElMismoQueElDelRecordset) {
    for (const QString& sql :
         {QStringLiteral("SELECT * FROM exp_prueba ORDER BY nombre"),
          QStringLiteral("SELECT menu AS ID, Usuario, fechaHora, Importe, menu, IdComprobante, Observaciones "
                         "FROM ss_auditoria WHERE menu <= 40 ORDER BY menu"),
          QStringLiteral("SELECT texto, monto, texto || '' AS expresion FROM exp_textos ORDER BY orden"),
          kConNulos}) {
        grid::OpcionesLibro o;
        o.archivo = archivo_;
        o.titulo = QStringLiteral("Auditoría");
        o.fechaTitulo = QStringLiteral("15/03");
        o.camposTotaliza = QStringLiteral("importe,menu");
        ado::Recordset rs;
        db::gDB().AbrirRecordset(sql, rs);
        ASSERT_TRUE(grid::EscribirLibro(rs, o).error.isEmpty());
        const QString hojaRs = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString estilosRs = LeerDelZip(archivo_, QStringLiteral("xl/styles.xml"));
        QFile::remove(archivo_);
        ado::Cursor c;
        db::gDB().AbrirCursor(sql, c);
        ASSERT_TRUE(grid::EscribirLibro(c, 0, o).error.isEmpty());
        ASSERT_FALSE(hojaRs.isEmpty());
        EXPECT_EQ(LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml")).toStdString(), hojaRs.toStdString())
            << qPrintable(sql);
        EXPECT_EQ(LeerDelZip(archivo_, QStringLiteral("xl/styles.xml")), estilosRs);
        QFile::remove(archivo_);
    }
}

// A NULL is an empty cell of the general format by either road: in a text
// or date column, in an expression's column before its first value (whose
// type is learnt from that value), after it, and in a column of NULLs only.
TEST_F(ExportarTabla, UnNuloEsUnaCeldaVaciaGeneralPorAmbosCaminos) {
    const char* nulos[] = {"B2", "C2", "C3", "D2", "D3", "D4", "E4", "F3"};
    for (const bool flujo : {false, true}) {
        QFile::remove(archivo_);
        grid::OpcionesLibro o;
        o.archivo = archivo_;
        if (flujo) {
            ado::Cursor c;
            db::gDB().AbrirCursor(kConNulos, c);
            ASSERT_TRUE(grid::EscribirLibro(c, 0, o).error.isEmpty());
        } else {
            ado::Recordset rs;
            db::gDB().AbrirRecordset(kConNulos, rs);
            ASSERT_TRUE(grid::EscribirLibro(rs, o).error.isEmpty());
        }
        const QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
        const QString estilos = LeerDelZip(archivo_, QStringLiteral("xl/styles.xml"));
        ASSERT_FALSE(hoja.isEmpty());
        for (const char* ref : nulos) {
            EXPECT_TEXTO(FormatoDe(hoja, estilos, ref), "General") << (flujo ? "flujo " : "recordset ") << ref;
            EXPECT_TRUE(hoja.contains(QRegularExpression(QStringLiteral("<c r=\"%1\"[^>]*/>").arg(QLatin1String(ref)))))
                << ref;
        }
        // The values around them keep theirs.
        EXPECT_TEXTO(ValorCelda(hoja, "B3"), "3");
        EXPECT_TEXTO(TextoCelda(hoja, "C4"), "Carla");
        EXPECT_TEXTO(FormatoDe(hoja, estilos, "E2"), "dd/mm/yyyy hh:mm:ss");
    }
}

// A pass that loses its link keeps the rows written so far, adds no totals
// and says why it stopped.
TEST_F(ExportarTabla, UnaLecturaInterrumpidaSeInformaSinTotales) {
    const grid::ResultadoLibro r =
        ExportarCursor(QStringLiteral("SELECT * FROM exp_prueba ORDER BY nombre"), [](qint64 posicion, qint64) {
            if (posicion == 2) db::gDB().gCnn->SimularPerdidaConexion(1);
            return false;
        });
    EXPECT_EQ(r.filas, 2);
    EXPECT_TRUE(r.error.isEmpty());
    grid::OpcionesLibro o;
    o.camposTotaliza = QStringLiteral("importe");
    const QString aviso = grid::MensajeLecturaInterrumpida(r, o);
    EXPECT_TRUE(aviso.startsWith(QStringLiteral("La lectura de los registros se interrumpió: ") + r.errorLectura))
        << qPrintable(aviso);
    EXPECT_TRUE(aviso.endsWith(QStringLiteral("El libro lleva solo los primeros 2 registros. Tampoco lleva totales.")))
        << qPrintable(aviso);
    EXPECT_FALSE(r.errorLectura.isEmpty());
    EXPECT_TRUE(grid::MensajeLecturaInterrumpida(grid::ResultadoLibro{}, o).isEmpty());
    const QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(hoja.contains(QStringLiteral("r=\"A3\"")));
    EXPECT_FALSE(hoja.contains(QStringLiteral("r=\"A4\"")));
    EXPECT_FALSE(hoja.contains(QStringLiteral("<f>")));
}

// Records past the sheet's last row are left out and said so; the totals
// row takes a row of its own.
TEST_F(ExportarTabla, LosRegistrosQueNoCabenEnLaHojaSeInforman) {
    const struct { qint64 filasHoja; const char* totales; qint64 filas; bool llena; const char* mensaje; } casos[] = {
        {5, "importe", 3, false, ""},
        {4, "importe", 2, true,
         "La hoja admite 4 filas: el libro lleva los primeros 2 registros y los demás no se exportaron. Tampoco "
         "lleva totales."},
        {4, "", 3, false, ""},
        {3, "", 2, true, "La hoja admite 3 filas: el libro lleva los primeros 2 registros y los demás no se exportaron."},
    };
    for (const auto& c : casos) {
        ado::Cursor cursor;
        db::gDB().AbrirCursor(QStringLiteral("SELECT nombre, importe FROM exp_prueba ORDER BY nombre"), cursor);
        grid::OpcionesLibro o;
        o.archivo = archivo_;
        o.filasHoja = c.filasHoja;
        o.camposTotaliza = QString::fromUtf8(c.totales);
        const grid::ResultadoLibro r = grid::EscribirLibro(cursor, 0, o);
        EXPECT_EQ(r.filas, c.filas) << c.filasHoja << c.totales;
        EXPECT_EQ(r.hojaLlena, c.llena) << c.filasHoja << c.totales;
        EXPECT_TEXTO(grid::MensajeHojaLlena(r, o), QString::fromUtf8(c.mensaje));
        const QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_EQ(hoja.contains(QStringLiteral("<f>")), !c.llena && *c.totales) << c.filasHoja << c.totales;
        EXPECT_FALSE(hoja.contains(QStringLiteral("r=\"A%1\"").arg(c.filasHoja + 1)));
        QFile::remove(archivo_);
    }
}

// The counts in the messages are grouped as the workstation groups numbers,
// the sheet's own limit included.
TEST(MensajesDelLibro, CantidadesConLosSeparadoresRegionales) {
    const ui::Regional anterior = ui::regional();
    grid::OpcionesLibro o;   // the sheet's real limit
    grid::ResultadoLibro r;
    r.hojaLlena = true;
    r.filas = 1048575;
    const struct {
        QChar miles;
        const char* mensaje;
    } casos[] = {
        {QLatin1Char('.'), "La hoja admite 1.048.576 filas: el libro lleva los primeros 1.048.575 registros y los "
                           "demás no se exportaron."},
        {QLatin1Char(','), "La hoja admite 1,048,576 filas: el libro lleva los primeros 1,048,575 registros y los "
                           "demás no se exportaron."},
    };
    for (const auto& c : casos) {
        ui::Regional regional;
        regional.separadorMiles = c.miles;
        regional.separadorDecimal = c.miles == QLatin1Char('.') ? QLatin1Char(',') : QLatin1Char('.');
        ui::EstablecerRegional(regional);
        EXPECT_TEXTO(grid::MensajeHojaLlena(r, o), QString::fromUtf8(c.mensaje));
    }
    ui::EstablecerRegional(ui::Regional{});
    grid::ResultadoLibro cancelado;
    cancelado.cancelado = true;
    cancelado.filas = 1234;
    EXPECT_TEXTO(grid::MensajeCancelado(cancelado), "Se canceló la exportación tras leer 1.234 registros: no se grabó "
                                                    "el libro.");
    ui::EstablecerRegional(anterior);
}

// The grid's export tells the user of the cut cell, and nothing else.
TEST_F(ExportarTabla, LaGrillaInformaLaCeldaCortada) {
    grid::VqDbGrid g;
    g.ExportarExcelPorRsOSCX(QStringLiteral("SELECT * FROM exp_prueba"), false, QString(), QString(), archivo_,
                             g.PicMsg, 0, QString());
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.startsWith(QStringLiteral("La celda F3 superaba")))
        << qPrintable(entorno().Dialogos().preguntas[0].texto);
    EXPECT_TRUE(LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("r=\"F4\"")));
}

using prueba::Archivos;
using prueba::Contenido;
using prueba::Grabar;

// A workbook that takes room: texts that do not compress much.
class ExportarGrande : public ExportarDemo {
protected:
    void SetUp() override {
        ExportarDemo::SetUp();
        for (const QString& sql :
             {QStringLiteral("CREATE TABLE exp_grande (n INT, dato VARCHAR(300))"),
              QStringLiteral("WITH RECURSIVE s(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM s WHERE i < 400) "
                             "INSERT INTO exp_grande SELECT i, hex(randomblob(120)) FROM s")})
            ASSERT_TRUE(db::gDB().gCnn->Execute(sql)) << qPrintable(db::gDB().gCnn->errors().Item(0).Description);
    }
    const QString kSql = QStringLiteral("SELECT * FROM exp_grande ORDER BY n");
};

// The target keeps the previous workbook until the new one is whole: while
// the rows are written it is untouched and the new one grows beside it under
// no name at all; at the end it takes the target's place (and its
// permissions) and nothing else is left.
TEST_F(ExportarGrande, ElDestinoNoSeTocaHastaQueElLibroEstaEntero) {
    const QString carpeta = entorno().Ruta(QStringLiteral("libros"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destino = carpeta + QStringLiteral("/informe.xlsx");
    Grabar(destino, "anterior");
    ASSERT_EQ(::chmod(QFile::encodeName(destino).constData(), 0640), 0);
    ado::Cursor c;
    db::gDB().AbrirCursor(kSql, c);
    grid::OpcionesLibro o;
    o.archivo = destino;
    int vistas = 0;
    const grid::ResultadoLibro r = grid::EscribirLibro(c, 400, o, [&](qint64, qint64) {
        ++vistas;
        EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
        const QStringList archivos = Archivos(carpeta);
        EXPECT_EQ(archivos, QStringList{QStringLiteral("informe.xlsx")});
        return false;
    });
    ASSERT_TRUE(r.error.isEmpty()) << qPrintable(r.error);
    EXPECT_EQ(vistas, 400);
    EXPECT_EQ(Archivos(carpeta), QStringList{QStringLiteral("informe.xlsx")});
    EXPECT_TRUE(Contenido(destino).startsWith("PK"));
    EXPECT_TRUE(LeerDelZip(destino, QStringLiteral("xl/worksheets/sheet1.xml")).contains(QStringLiteral("r=\"A401\"")));
    struct stat datos {};
    ASSERT_EQ(::stat(QFile::encodeName(destino).constData(), &datos), 0);
    EXPECT_EQ(datos.st_mode & 07777, 0640u);
}

// A write that fails (a full disk, a size limit) leaves the previous workbook
// as it was and no other file, and the user is told why.
TEST_F(ExportarGrande, UnaEscrituraFallidaDejaElLibroAnterior) {
    struct Caso {
        const char* nombre;
        const char* motivo;
    };
    const Caso casos[] = {{"disco lleno", "no queda espacio en el disco"},
                          {"límite de tamaño", "el archivo supera el tamaño que el sistema permite"}};
    grid::VqDbGrid g;   // one for all: releasing the grid closes the shared connection
    for (const Caso& caso : casos) {
        SCOPED_TRACE(caso.nombre);
        const QString carpeta = entorno().Ruta(QString::fromUtf8(caso.nombre));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QByteArray carpetaBytes = QFile::encodeName(carpeta);
        // A 64 kB disk holding a 40 kB previous file; or a limit on the size
        // of any file this process writes (the rows' own temporary file too).
        bool montada = false;
        rlimit antes {};
        getrlimit(RLIMIT_FSIZE, &antes);
        const auto deshacer = [&] {
            if (montada) ::umount2(carpetaBytes.constData(), MNT_DETACH);
            setrlimit(RLIMIT_FSIZE, &antes);
            std::signal(SIGXFSZ, SIG_DFL);
        };
        const QByteArray anterior(40000, 'P');
        if (std::string(caso.nombre) == "disco lleno") {
            montada = ::mount("tmpfs", carpetaBytes.constData(), "tmpfs", 0, "size=64k") == 0;
            if (!montada) {
                std::printf("  [ omitido ] %s: no se puede montar un tmpfs aquí (%s)\n", caso.nombre,
                            std::strerror(errno));
                continue;
            }
        }
        const QString destino = carpeta + QStringLiteral("/informe.xlsx");
        Grabar(destino, anterior);
        entorno().Dialogos().preguntas.clear();
        QString motivo;
        if (montada) {
            g.ExportarExcelPorRsOSCX(kSql, false, QString(), QString(), destino, g.PicMsg, 0, QStringLiteral("n"));
        } else {
            // The rows are opened first: the limit is for the workbook, not the database.
            ado::Cursor c;
            db::gDB().AbrirCursor(kSql, c);
            grid::OpcionesLibro o;
            o.archivo = destino;
            std::signal(SIGXFSZ, SIG_IGN);
            rlimit limite = antes;
            limite.rlim_cur = 60000;
            setrlimit(RLIMIT_FSIZE, &limite);
            motivo = grid::EscribirLibro(c, 0, o).error;
        }
        const QByteArray queda = Contenido(destino);
        const QStringList archivos = Archivos(carpeta);
        deshacer();
        EXPECT_TRUE(queda == anterior);
        EXPECT_EQ(archivos, QStringList{QStringLiteral("informe.xlsx")});
        if (!montada) {
            EXPECT_TEXTO(motivo, QString::fromUtf8(caso.motivo));
            continue;
        }
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1) << qPrintable(entorno().Dialogos().preguntas.last().texto);
        EXPECT_TEXTO(entorno().Dialogos().preguntas[0].texto,
                     QStringLiteral("No se pudo escribir el libro %1: %2. El archivo anterior quedó como estaba.")
                         .arg(destino, QString::fromUtf8(caso.motivo)));
        EXPECT_TRUE(g.PicMsg->isHidden());
        EXPECT_TRUE(g.CmdCancel->isHidden());
    }
}

// The steps of the workbook's write go to `observador` while one lives.
class EtapasObservadas {
public:
    explicit EtapasObservadas(ui::ObservadorEtapas observador) : anterior_(ui::ObservarEtapas(std::move(observador))) {}
    ~EtapasObservadas() { ui::ObservarEtapas(anterior_); }
    EtapasObservadas(const EtapasObservadas&) = delete;
    EtapasObservadas& operator=(const EtapasObservadas&) = delete;

private:
    ui::ObservadorEtapas anterior_;
};

// An export from the grid, to a file or to be shown (with no program to show
// it), with the clock moving a second at each pump of events: `alBombear`
// runs at the pass's pumps (counted from 1), `alEtapa` at each step of the
// write, whose names go to `etapas`.
struct ExportacionObservada {
    std::function<void(int)> alBombear;
    std::function<void(ui::EtapaArchivo)> alEtapa;
    QStringList etapas;
    int bombeos = 0;
};

void Exportar(prueba::EntornoPrueba& entorno, grid::VqDbGrid& g, const QString& sql, const QString& destino,
              ExportacionObservada& x) {
    ui::AplicacionPrueba& app = entorno.App();
    app.ahora = QDateTime(QDate(2024, 3, 15), QTime(10, 0));
    app.alProcesarEventos = [&] {
        app.ahora = app.ahora.addSecs(1);
        if (!g.CmdCancel->isVisible()) return;
        ++x.bombeos;
        if (x.alBombear) x.alBombear(x.bombeos);
    };
    const EtapasObservadas observadas([&](ui::EtapaArchivo etapa, const QString&) {
        x.etapas << QString::fromLatin1(ui::NombreEtapa(etapa));
        if (x.alEtapa) x.alEtapa(etapa);
    });
    {
        // A workbook to be shown finds no program to show it with.
        const bool mostrar = destino.isEmpty();
        const auto valor = [mostrar](const char* variable, const QByteArray& sinProgramas) {
            return mostrar ? sinProgramas : qgetenv(variable);
        };
        const QByteArray vacia = entorno.Ruta(QStringLiteral("sin-programas")).toUtf8();
        const prueba::VariableEntorno path("PATH", valor("PATH", vacia));
        const prueba::VariableEntorno navegador("BROWSER", valor("BROWSER", QByteArray()));
        const prueba::VariableEntorno porDefecto("DEFAULT_BROWSER", valor("DEFAULT_BROWSER", QByteArray()));
        g.ExportarExcelPorRsOSCX(sql, mostrar, QString(), QString(), destino, g.PicMsg, 0, QStringLiteral("n"));
    }
    app.alProcesarEventos = nullptr;
}

// What the progress area showed at each paint: the application's clock, the
// text, and the colour of the bar's filled part (where it is filled).
struct Pintado {
    QDateTime ahora;
    QString texto;
    std::optional<QColor> barra;
};

class PinturasProgreso : public QObject {
public:
    explicit PinturasProgreso(QLabel* etiqueta) : etiqueta_(etiqueta) { etiqueta_->installEventFilter(this); }
    ~PinturasProgreso() override { etiqueta_->removeEventFilter(this); }
    bool eventFilter(QObject*, QEvent* evento) override {
        if (evento->type() != QEvent::Paint || etiqueta_->pixmap().isNull()) return false;
        const QImage imagen = etiqueta_->pixmap().toImage();
        const QString texto = etiqueta_->accessibleName();
        const int porcentaje = QRegularExpression(QStringLiteral("(\\d+)%$")).match(texto).captured(1).toInt();
        std::optional<QColor> barra;
        if (porcentaje * imagen.width() / 100 >= 2) barra = imagen.pixelColor(0, imagen.height() / 2);
        lista.push_back({ui::app().Ahora(), texto, barra});
        return false;
    }
    QList<Pintado> lista;

private:
    QLabel* etiqueta_;
};

// "Cancelar carga..." pressed at any moment before the workbook takes its
// name stops the export: nothing is written under the name (the previous file
// stays), nothing of ours is left and the user is told. Pressed once the
// workbook is in place it changes nothing, and the user learns where it is.
// The press is a click the window takes (while the workbook is packed, from
// its event loop); the progress area is cleared and the flag does not outlive
// the export. The cancel is answered at once: the bar says it is stopping at
// the pump that took the press, and the message comes with no pump and no
// time of the clock after it; a packing under way is not waited for (it is
// held here and ends afterwards, leaving nothing). The bar keeps the colour
// of a progress bar throughout.
TEST_F(ExportarGrande, UnaExportacionCanceladaLoDiceYLimpiaElProgreso) {
    const QString carpeta = entorno().Ruta(QStringLiteral("libros"));
    const QString temporal = entorno().Ruta(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(carpeta) && QDir().mkpath(temporal));
    // The preview's workbook and the spreadsheet library's own files go there.
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    const QString destino = QDir(carpeta).filePath(QStringLiteral("informe.xlsx"));
    const auto enTemporal = [&] {
        return QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    grid::VqDbGrid g;   // one for all: releasing the grid closes the shared connection
    g.resize(1200, 400);
    g.show();
    prueba::PrepararGrilla(g, 10, QStringLiteral("select * from ss_auditoria where menu <= 12"));
    g.LoadVqDBGrid();

    // The whole export, untouched: the pumps of its pass.
    ExportacionObservada entera;
    Exportar(entorno(), g, kSql, destino, entera);
    ASSERT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    ASSERT_GT(entera.bombeos, 3);
    ASSERT_EQ(entera.etapas.join(QLatin1Char(',')),
              QStringLiteral("Creado,Cerrando,Cerrado,Escrito,Enlazado,Publicado"));

    using E = ui::EtapaArchivo;
    const struct {
        const char* nombre;
        bool mostrar;      // the preview's road: a name of its own in the temporary folder
        bool anonimo;      // the unnamed temporary, else the named one
        int bombeo;        // pressed at this pump of the pass (-1: the last, at the last record; -2: the one
                           // before); 0: none
        std::optional<E> etapa;   // pressed at this step
        bool cancela;
        qint64 leidos;     // records read by then (-1: some, not all)
        const char* etapas;
    } casos[] = {
        {"leyendo", false, true, 3, {}, true, -1, "Creado"},
        {"leyendo, a mostrar", true, true, 3, {}, true, -1, "Creado"},
        {"cerca del final", false, true, -2, {}, true, -1, "Creado"},
        {"en el último registro", false, true, -1, {}, true, 399, "Creado"},
        {"empaquetando", false, true, 0, E::Cerrando, true, 400, "Creado,Cerrando"},
        {"empaquetando, temporal con nombre", false, false, 0, E::Cerrando, true, 400, "Creado,Cerrando"},
        {"empaquetando, a mostrar", true, true, 0, E::Cerrando, true, 400, "Creado,Cerrando"},
        {"antes del nombre, temporal con nombre", false, false, 0, E::Escrito, true, 400,
         "Creado,Cerrando,Cerrado,Escrito"},
        {"antes del nombre", false, true, 0, E::Enlazado, true, 400, "Creado,Cerrando,Cerrado,Escrito,Enlazado"},
        {"antes del nombre, a mostrar", true, true, 0, E::Escrito, true, 400, "Creado,Cerrando,Cerrado,Escrito"},
        {"ya en su lugar", false, true, 0, E::Publicado, false, 400,
         "Creado,Cerrando,Cerrado,Escrito,Enlazado,Publicado"},
        {"ya en su lugar, a mostrar", true, true, 0, E::Publicado, false, 400,
         "Creado,Cerrando,Cerrado,Escrito,Publicado"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nombre);
        Grabar(destino, "anterior");
        entorno().Dialogos().preguntas.clear();
        const bool anonimos = ui::PermitirArchivosAnonimos(c.anonimo);
        ExportacionObservada x;
        const int bombeo = c.bombeo < 0 ? entera.bombeos + 1 + c.bombeo : c.bombeo;
        // When the press was taken (the clock, the pumps by then) and what the
        // export had done when the message was asked.
        QDateTime pulsada, alMensaje;
        int bombeosAlPulsar = -1, bombeosAlMensaje = -1, abandonadosAlMensaje = -1;
        bool cancelandoAlMensaje = false;
        const auto pulsar = [&] {
            pulsada = entorno().App().Ahora();
            bombeosAlPulsar = x.bombeos;
            prueba::Clic(g.CmdCancel);
        };
        x.alBombear = [&](int n) {
            if (n == bombeo) pulsar();
        };
        // An export that waited for the packing would wait for ever: after
        // some turns of the window's loop the packing is let go.
        QObject turnos;
        int quedan = 50;
        std::function<void()> girar = [&] {
            if (--quedan == 0) ui::RetenerTrabajos(false);
            else QMetaObject::invokeMethod(&turnos, girar, Qt::QueuedConnection);
        };
        x.alEtapa = [&](E etapa) {
            if (etapa != c.etapa) return;
            if (etapa == E::Cerrando) {
                // The packing does not begin until the test lets it.
                ui::RetenerTrabajos(true);
                // Posted: only the window's own event loop can take it.
                QMetaObject::invokeMethod(&g, pulsar, Qt::QueuedConnection);
                QMetaObject::invokeMethod(&turnos, girar, Qt::QueuedConnection);
            } else {
                pulsar();
            }
        };
        entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([&](const ui::Pregunta&) {
            alMensaje = entorno().App().Ahora();
            bombeosAlMensaje = x.bombeos;
            abandonadosAlMensaje = ui::TrabajosAbandonados();
            return QVariant(ui::kAceptar);
        }));
        PinturasProgreso pinturas(g.PicMsg);
        Exportar(entorno(), g, kSql, c.mostrar ? QString() : destino, x);
        ui::PermitirArchivosAnonimos(anonimos);
        ui::EsperarTrabajosAbandonados();
        cancelandoAlMensaje = !pinturas.lista.isEmpty() &&
                              pinturas.lista.last().texto.startsWith(QStringLiteral(" Cancelando..."));

        EXPECT_TEXTO(x.etapas.join(QLatin1Char(',')), QString::fromLatin1(c.etapas));
        ASSERT_TRUE(pulsada.isValid());
        ASSERT_FALSE(pinturas.lista.isEmpty());
        for (const Pintado& p : pinturas.lista) {
            if (p.barra) {
                EXPECT_EQ(p.barra->name(), g.PicMsg->palette().color(QPalette::Highlight).name()) << qPrintable(p.texto);
            }
        }
        if (c.cancela) {
            // Answered at once: stopping is shown at the press's own pump,
            // then the message, with no pump or time between them.
            EXPECT_TRUE(cancelandoAlMensaje) << qPrintable(pinturas.lista.last().texto);
            EXPECT_EQ(pinturas.lista.last().ahora, pulsada);
            EXPECT_EQ(alMensaje, pulsada);
            EXPECT_EQ(bombeosAlMensaje, bombeosAlPulsar);
            // A packing under way was left to end by itself.
            if (c.etapa == E::Cerrando) {
                EXPECT_EQ(abandonadosAlMensaje, 1);
            }
        }
        EXPECT_EQ(ui::TrabajosAbandonados(), 0);
        EXPECT_FALSE(g.CancelarCarga());
        EXPECT_TRUE(g.CmdCancel->isHidden());
        EXPECT_TRUE(g.PicMsg->isHidden());
        EXPECT_TRUE(g.PicMsg->pixmap().isNull());
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        const QString texto = entorno().Dialogos().preguntas[0].texto;
        if (c.cancela) {
            const QRegularExpressionMatch m =
                QRegularExpression(QStringLiteral("^Se canceló la exportación tras leer ([\\d.]+) registros: no se "
                                                  "grabó el libro\\.(.*)$"))
                    .match(texto);
            ASSERT_TRUE(m.hasMatch()) << qPrintable(texto);
            const qint64 leidos = m.captured(1).remove(QLatin1Char('.')).toLongLong();
            if (c.leidos < 0) {
                EXPECT_GT(leidos, 0);
                EXPECT_LT(leidos, 400);
            } else {
                EXPECT_EQ(leidos, c.leidos);
            }
            EXPECT_TEXTO(m.captured(2), c.mostrar ? "" : " El archivo anterior quedó como estaba.");
            EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
            EXPECT_EQ(Archivos(carpeta), QStringList{QStringLiteral("informe.xlsx")});
            EXPECT_TRUE(enTemporal().isEmpty()) << qPrintable(enTemporal().join(QLatin1Char(',')));
            continue;
        }
        const QString libro = c.mostrar ? QDir(temporal).filePath(enTemporal().value(0)) : destino;
        const QString sinPrograma = c.mostrar ? QStringLiteral(" No hay un programa para abrirlo.") : QString();
        EXPECT_TEXTO(texto, QStringLiteral("El libro se grabó entero en %1: la cancelación llegó cuando ya estaba en "
                                           "su lugar.%2")
                                .arg(libro, sinPrograma));
        const QString hoja = LeerDelZip(libro, QStringLiteral("xl/worksheets/sheet1.xml"));
        EXPECT_EQ(hoja.count(QStringLiteral("<row ")), 402);   // the header, the records and the total
        EXPECT_TRUE(hoja.contains(QStringLiteral("<f>SUM(A2:A401)</f>")));
        EXPECT_EQ(enTemporal().size(), c.mostrar ? 1 : 0) << qPrintable(enTemporal().join(QLatin1Char(',')));
        if (c.mostrar) QFile::remove(libro);
    }
}

// The bar is filled in the colour a progress bar has in each of the five
// looks, with the text of that colour on it; a colour given (red, for an
// error) is used as given.
TEST_F(ExportarDemo, LaBarraTieneElColorDeUnaBarraDeProgresoEnCadaAspecto) {
    grid::VqDbGrid g;
    g.resize(1200, 400);
    g.show();
    g.PicMsg->show();
    const auto barra = [&] {
        const QImage imagen = g.PicMsg->pixmap().toImage();
        return imagen.pixelColor(0, imagen.height() / 2).name();
    };
    for (int aspecto = 1; aspecto <= 5; ++aspecto) {
        SCOPED_TRACE(aspecto);
        g.setStyleSheet(startup::HojaEstiloSkin(aspecto));
        g.ProgressBar(g.PicMsg, 50, grid::VqDbGrid::kColorProgreso, QStringLiteral("Leidos: 5 DE 10 Avance: "));
        EXPECT_TEXTO(g.PicMsg->accessibleName(), "Leidos: 5 DE 10 Avance:  50%");
        EXPECT_EQ(barra(), g.Pbar->palette().color(QPalette::Highlight).name());
        EXPECT_NE(barra(), QColor(Qt::red).name());
        // The text over the bar is in the look's text for it.
        const QImage imagen = g.PicMsg->pixmap().toImage();
        bool textoResaltado = false;
        for (int x = 0; x < imagen.width() / 2 && !textoResaltado; ++x)
            for (int y = 0; y < imagen.height() && !textoResaltado; ++y)
                textoResaltado = imagen.pixelColor(x, y) == g.PicMsg->palette().color(QPalette::HighlightedText);
        EXPECT_TRUE(textoResaltado);
    }
    g.ProgressBar(g.PicMsg, 50, 255, QStringLiteral("x"));
    EXPECT_EQ(barra(), QColor(Qt::red).name());
}

// While the workbook is packed the window goes on: posted events run, the
// progress moves on the application's clock, and a click elsewhere is not
// taken (it would reload the grid under the export).
TEST_F(ExportarGrande, MientrasSeEmpaquetaElLibroLaVentanaResponde) {
    grid::VqDbGrid g;   // one for all: releasing the grid closes the shared connection
    g.resize(1200, 400);
    g.show();
    prueba::PrepararGrilla(g, 10, QStringLiteral("select * from ss_auditoria where menu <= 40"));
    g.LoadVqDBGrid();
    ASSERT_EQ(g.PaginaActual(), 1);
    ExportacionObservada x;
    bool corrio = false, terminado = false;
    QImage antes, despues;
    x.alEtapa = [&](ui::EtapaArchivo etapa) {
        if (etapa == ui::EtapaArchivo::Cerrado) terminado = true;
        if (etapa != ui::EtapaArchivo::Cerrando) return;
        QMetaObject::invokeMethod(
            &g,
            [&] {
                corrio = !terminado;
                antes = g.PicMsg->pixmap().toImage();
                entorno().App().Avanzar(2000);
                despues = g.PicMsg->pixmap().toImage();
                prueba::Clic(g.cmdUltimo);
            },
            Qt::QueuedConnection);
    };
    Exportar(entorno(), g, kSql, archivo_, x);
    EXPECT_TRUE(corrio);
    EXPECT_FALSE(antes.isNull());
    EXPECT_TRUE(antes != despues);
    EXPECT_EQ(g.PaginaActual(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    EXPECT_EQ(LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml")).count(QStringLiteral("<row ")), 402);
    // Afterwards the window takes clicks again.
    prueba::Clic(g.cmdUltimo);
    EXPECT_EQ(g.PaginaActual(), 4);
}

}  // namespace
