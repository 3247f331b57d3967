// The workbook the export writes, read back from the .xlsx (a zip of XML).
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "grid/exportar_excel.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"

#include <QFile>
#include <QProcess>
#include <QRegularExpression>
#include <gtest/gtest.h>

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

    // Cancelled before the first record: title-less header only, no totals.
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT Usuario, menu FROM ss_auditoria"), rs);
    o.camposTotaliza = QStringLiteral("menu");
    const grid::ResultadoLibro r = grid::EscribirLibro(rs, o, [](qint64, qint64) { return true; });
    EXPECT_TRUE(r.cancelado);
    EXPECT_EQ(r.filas, 0);
    const QString hoja = LeerDelZip(archivo_, QStringLiteral("xl/worksheets/sheet1.xml"));
    EXPECT_TRUE(Celda(hoja, "A1").contains(QStringLiteral("Usuario")) || hoja.contains(QStringLiteral("r=\"A1\"")));
    EXPECT_FALSE(hoja.contains(QStringLiteral("<f>")));
    EXPECT_FALSE(hoja.contains(QStringLiteral("r=\"A2\"")));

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

}  // namespace
