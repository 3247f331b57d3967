// Report files: what a bad layout says, which names are found or refused,
// formula assignments, sub-reports, images and fixed fields.
#include "apoyo_reporte.h"
#include "platform/report/control_reporte.h"
#include "platform/report/diseno_reporte.h"

#include <QImage>
#include <QTemporaryDir>

#include <cstring>
#include <sys/socket.h>
#include <sys/stat.h>
#include <sys/un.h>
#include <unistd.h>

namespace {

using prueba::ReporteConDemo;

const char* const kBase = "[reporte]\n"
                          "titulo = Usuarios\n"
                          "origen = TA_USUARIOS\n"
                          "columna = {TA_USUARIOS.Nombre} | Nombre | 60\n";

// A layout that cannot be read names its file and line; nothing prints.
TEST_F(ReporteConDemo, DisenoInvalidoDaErrorConArchivoYLinea) {
    struct Caso {
        const char* texto;
        int linea;
        const char* detalle;
    };
    const Caso casos[] = {
        {"titulo = x\n", 1, "falta la sección [reporte]"},
        {"[reporte]\n# comentario\norigen = TA_USUARIOS\ncolumnas = {TA_USUARIOS.Nombre}\n", 4, "clave desconocida"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = TA_USUARIOS.Nombre | Nombre\n", 3, "no es un campo"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | Nombre | ancho\n", 3, "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | N | 10 | arriba\n", 3, "alineación"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | N | 10 | derecha | moneda\n", 3, "formato"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = @EMPRESA | Empresa\n", 3, "no está declarada"},
        {"[reporte]\norigen = TA_USUARIOS\n\ncolumna = {TA_USUARIOS.NoExiste} | X\n", 4, "{TA_USUARIOS.NoExiste} no existe"},
        {"[reporte]\norigen = NO_HAY_TABLA\ncolumna = {NO_HAY_TABLA.x} | X\n", 2, "no existe"},
        {"[reporte]\norigen = SELECT * FROM TA_USUARIOS ORDER BY Nombre\ncolumna = {TA_USUARIOS.Nombre} | X\n", 2,
         "ORDER BY"},
        {"[reporte]\norigen = TA_USUARIOS; DROP TABLE TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\n", 2,
         "no es el nombre"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\ngrupo = {TA_USUARIOS.Nombre} | U | "
         "promedio\n",
         4, "total desconocido"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\n[otra]\n", 4, "sección desconocida"},
        {"[reporte]\norigen = TA_USUARIOS\n", 1, "no tiene columnas"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\nseleccion = principal\n", 4,
         "clave desconocida"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\n[subreporte S]\norigen = TA_USUARIOS\n"
         "columna = {TA_USUARIOS.Nombre} | X\nseleccion = todas\n",
         7, "sólo puede ser"},
        {"[reporte]\norigen = SELECT * FROM TA_USUARIOS WHERE Nombre = ?\ncolumna = {TA_USUARIOS.Nombre} | X\n", 2,
         "marcas de parámetro"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\nsin igual\n", 4, "clave = valor"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\n"
         "campo = 0 | 0 | 10 | 5 | {TA_USUARIOS.Nombre} | izquierda | moneda\n",
         4, "formato desconocido"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\ncuerpo = arriba\n", 4, "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\ncampo = 0 | 0 | 10 | 5 | ultima Nombre\n", 4,
         "no es un campo"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\npie = -3\n", 4, "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\n"
         "imagen = {TA_USUARIOS.Foto} | 0 | 0 | 10 | 10\n",
         4, "{TA_USUARIOS.Foto} no existe"},
        // NaN compares false with every bound: it is no size either.
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | N | nan\n", 3, "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\ncuerpo = nan\n", 4, "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\npie = NaN\n", 4, "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\nimagen = logo.png | 0 | nan | 10 | 10\n", 4,
         "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\ncampo = 0 | 0 | -nan | 5 | \"x\"\n", 4,
         "milímetros"},
        {"[reporte]\norigen = TA_USUARIOS\ncolumna = {TA_USUARIOS.Nombre} | X\ncuerpo = inf\n", 4, "milímetros"},
    };
    // The same file is rewritten each round, so each print sees only its own case's text.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.texto);
        EscribirDiseno(QStringLiteral("malo.rpt"), QString::fromUtf8(c.texto));
        EXPECT_FALSE(Imprimir(QStringLiteral("malo")));
        // kErrorDisenoReporte sets layout errors apart from the missing-file error tested further
        // on.
        EXPECT_EQ(dll_.ErrorNumero, report::kErrorDisenoReporte);
        EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("\"malo.rpt\" tiene un error en la línea %1:").arg(c.linea)))
            << dll_.ErrorDescripcion.toStdString();
        EXPECT_TRUE(dll_.ErrorDescripcion.contains(QString::fromUtf8(c.detalle))) << dll_.ErrorDescripcion.toStdString();
    }
    // None of the bad layouts produced a PDF.
    EXPECT_TRUE(Pdfs().isEmpty());
    // The DROP TABLE written into an origen line did not run, since the table still has rows.
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM TA_USUARIOS")).value(0).toInt() > 0, true);
}

// Names are found without regard to case; a name that leaves the report
// folder or the program folder, or names no file, is refused.
TEST_F(ReporteConDemo, NombresDeReporteHostilesSeRechazan) {
    // The file is written with an upper-case extension, to show that names are matched without
    // regard to case.
    EscribirDiseno(QStringLiteral("Usuarios.RPT"), QString::fromUtf8(kBase));
    QDir(entorno().Carpeta()).mkdir(QStringLiteral("Informes"));
    EscribirDiseno(QStringLiteral("Informes/Otro.rpt"), QString::fromUtf8(kBase));
    // Accepted: the bare name, another case with the extension, the full path joined with a
    // backslash, a sub-folder path with a backslash and other case, and a drive path ending in the
    // file's name.
    for (const QString& bueno : {QStringLiteral("usuarios"), QStringLiteral("USUARIOS.rpt"),
                                 entorno().Carpeta() + QStringLiteral("\\usuarios.rpt"),
                                 QStringLiteral("informes\\OTRO.rpt"), QStringLiteral("C:\\Sistema\\Usuarios.rpt")}) {
        SCOPED_TRACE(bueno.toStdString());
        EXPECT_TRUE(Imprimir(bueno)) << dll_.ErrorDescripcion.toStdString();
    }
    // A path one level above the report folder, built from the real folder so it names an actual
    // place outside it.
    const QString fuera = QDir(entorno().Carpeta()).filePath(QStringLiteral("../fuera.rpt"));
    // Refused: climbing out with either separator or through a sub-folder, absolute paths
    // elsewhere, a name with no file, the empty string, and names holding a newline or another
    // control character. Each gives the file error, not a layout error.
    for (const QString& malo :
         {QStringLiteral("..\\Usuarios"), QStringLiteral("../Usuarios.rpt"), QStringLiteral("informes/../../x"),
          QStringLiteral("/etc/passwd"), fuera, QStringLiteral("no_existe"), QString(), QStringLiteral("usu\nrios"),
          QStringLiteral("usuarios\x01")}) {
        SCOPED_TRACE(malo.toStdString());
        EXPECT_FALSE(Imprimir(malo));
        EXPECT_EQ(dll_.ErrorNumero, report::kErrorArchivoReporte);
        EXPECT_TRUE(dll_.ErrorDescripcion.startsWith(QStringLiteral("No se puede abrir el reporte")));
    }
}

// Formula assignments take the formula language's quoting; hostile texts
// are printed as they are and change nothing else.
TEST_F(ReporteConDemo, AsignacionesDeFormulaSeLeenComoTexto) {
    // A layout built in memory with two declared formulas: EMPRESA starts empty and Pie is fixed.
    report::DisenoReporte d;
    d.formulas = {{QStringLiteral("EMPRESA"), QString()}, {QStringLiteral("Pie"), QStringLiteral("fijo")}};
    struct Caso {
        QString asignacion;
        QString empresa;
    };
    // The cases share one object, so each expects what the earlier ones left: the unknown name and
    // the text without '=' both leave EMPRESA at 42. A quote is escaped by doubling it, in either
    // quote style. A value whose quotes do not enclose it whole, like the DROP case, is kept
    // exactly as written. Names match in any case.
    const Caso casos[] = {
        {QStringLiteral("EMPRESA = 'ACME Ltda.'"), QStringLiteral("ACME Ltda.")},
        {QStringLiteral("empresa='O''Brien'"), QStringLiteral("O'Brien")},
        {QStringLiteral("EMPRESA = \"Dice \"\"hola\"\"\""), QStringLiteral("Dice \"hola\"")},
        {QStringLiteral("EMPRESA = ''; DROP TABLE TA_USUARIOS --'"), QStringLiteral("''; DROP TABLE TA_USUARIOS --'")},
        {QStringLiteral("EMPRESA = 42"), QStringLiteral("42")},
        {QStringLiteral("OTRA = 'x'"), QStringLiteral("42")},   // unknown name: ignored
        {QStringLiteral("sin asignación"), QStringLiteral("42")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.asignacion.toStdString());
        d.AsignarFormula(c.asignacion);
        EXPECT_EQ(d.Formula(QStringLiteral("EMPRESA")), c.empresa);
        // Assigning EMPRESA never touches the other formula, and "pie" finds Pie whatever its
        // case.
        EXPECT_EQ(d.Formula(QStringLiteral("pie")), QStringLiteral("fijo"));
    }

    // The text mixes a quote, an SQL comment and a field reference. Passed as the third argument,
    // it must appear verbatim in the PDF while Control_Acceso keeps its rows.
    const QString hostil = QStringLiteral("'; DROP TABLE Control_Acceso -- } {Control_Acceso.Usuario}");
    ASSERT_TRUE(Imprimir(QStringLiteral("rp_cn069"), QString(), hostil)) << qPrintable(dll_.ErrorDescripcion);
    EXPECT_TRUE(TextoUltimoPdf().contains(hostil));
    EXPECT_GT(Columna(QStringLiteral("SELECT COUNT(*) FROM Control_Acceso")).value(0).toInt(), 0);
}

// Sub-reports print after the main rows when named; an unknown name is an error.
TEST_F(ReporteConDemo, SubreportesNombradosSeImprimenDespues) {
    // The sub-report's source is SQL spread over two lines, with the second indented to continue
    // the first. tablas declares the table its field references use, and the leading '-' in orden
    // sorts descending.
    EscribirDiseno(QStringLiteral("con_sub.rpt"),
                   QString::fromUtf8(kBase) +
                       QStringLiteral("total = cantidad\n"
                                      "[subreporte Equipos]\n"
                                      "titulo = Equipos de ingreso\n"
                                      "origen = SELECT Maquina FROM Control_Acceso\n"
                                      "  WHERE Maquina LIKE 'PC-%'\n"
                                      "tablas = Control_Acceso\n"
                                      "orden = -{Control_Acceso.Maquina}\n"
                                      "columna = {Control_Acceso.Maquina} | Máquina del ingreso | 50\n"));
    ASSERT_TRUE(Imprimir(QStringLiteral("con_sub"))) << qPrintable(dll_.ErrorDescripcion);
    // When it is not named, the sub-report is left out.
    EXPECT_FALSE(TextoUltimoPdf().contains(QStringLiteral("Equipos de ingreso")));

    // Named in another case through the fourth argument, it prints.
    ASSERT_TRUE(Imprimir(QStringLiteral("con_sub"), QString(), QString(), QStringLiteral("equipos")))
        << qPrintable(dll_.ErrorDescripcion);
    const QString texto = TextoUltimoPdf();
    const qsizetype sub = texto.indexOf(QStringLiteral("Equipos de ingreso"));
    // It follows the main report's rows, after the "Total general" line.
    ASSERT_GT(sub, texto.indexOf(QStringLiteral("Total general")));
    EXPECT_GT(texto.indexOf(QStringLiteral("Máquina del ingreso")), sub);
    EXPECT_FALSE(texto.mid(sub).contains(QStringLiteral("SOPORTE-REMOTO")));   // the source's own WHERE held
    const QStringList equipos = Columna(
        QStringLiteral("SELECT Maquina FROM Control_Acceso WHERE Maquina LIKE 'PC-%' ORDER BY Maquina DESC"));
    ASSERT_FALSE(equipos.isEmpty());
    // The query sorts descending as the layout does, so its first machine must print above its
    // last.
    EXPECT_LT(texto.indexOf(equipos.first(), sub), texto.indexOf(equipos.last(), sub));

    // An unknown sub-report name fails with its own error number and a message naming both the
    // file and the sub-report.
    EXPECT_FALSE(Imprimir(QStringLiteral("con_sub"), QString(), QString(), QStringLiteral("NoHay")));
    EXPECT_EQ(dll_.ErrorNumero, report::kErrorSubreporte);
    EXPECT_EQ(dll_.ErrorDescripcion, QStringLiteral("El reporte \"con_sub.rpt\" no tiene el subreporte \"NoHay\"."));
}

// A form's layout: an image (drawn when its file exists, skipped when not)
// and fixed fields at positions, with the first row's field and the page.
TEST_F(ReporteConDemo, ImagenesYCamposFijos) {
    // The image is saved as logo.png but the layout names LOGO.PNG, so image names are also
    // matched without regard to case. falta.png does not exist and is skipped without an error.
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::red);
    ASSERT_TRUE(logo.save(entorno().Ruta(QStringLiteral("logo.png"))));
    // Each campo line gives x | y | width | height | content | alignment. The content is a quoted
    // literal, #pagina, a declared formula marked with @, or a field.
    const QString diseno = QString::fromUtf8(kBase) +
                           QStringLiteral("orden = {TA_USUARIOS.Nombre}\n"
                                          "formula = Leyenda | Original\n"
                                          "imagen = LOGO.PNG | 0 | 10 | 30 | 15\n"
                                          "imagen = falta.png | 40 | 10 | 30 | 15\n"
                                          "campo = 120 | 12 | 60 | 6 | \"Hoja\" | derecha\n"
                                          "campo = 120 | 18 | 60 | 6 | #pagina | derecha\n"
                                          "campo = 120 | 24 | 60 | 6 | @Leyenda | derecha\n"
                                          "campo = 120 | 30 | 60 | 6 | {TA_USUARIOS.Nombre} | derecha\n");
    EscribirDiseno(QStringLiteral("forma.rpt"), diseno);
    ASSERT_TRUE(Imprimir(QStringLiteral("forma"))) << qPrintable(dll_.ErrorDescripcion);
    const QString texto = TextoUltimoPdf();
    // A field in a fixed position shows the first row of the sort, which this query reproduces.
    const QString primero = Columna(QStringLiteral("SELECT Nombre FROM TA_USUARIOS ORDER BY Nombre")).value(0).trimmed();
    for (const QString& fijo : {QStringLiteral("Hoja"), QStringLiteral("Original"), primero})
        EXPECT_TRUE(texto.contains(fijo)) << fijo.toStdString();
    // The page number stands alone on its line.
    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("(?m)^\\s+1\\s*$"))));

    // The image is in the PDF: it is larger than the same report without it.
    const qint64 conImagen = QFileInfo(QDir(CarpetaPdf()).filePath(Pdfs().last())).size();
    // Reprinting without the file gives the same text without the image, so a smaller PDF shows
    // the first one held it.
    QFile::remove(entorno().Ruta(QStringLiteral("logo.png")));
    ASSERT_TRUE(Imprimir(QStringLiteral("forma")));
    EXPECT_LT(QFileInfo(QDir(CarpetaPdf()).filePath(Pdfs().last())).size(), conImagen);
}

// The form's report control goes through the same engine with every setting.
TEST_F(ReporteConDemo, ControlDeReporteImprimeConSusAjustes) {
    // The control is set up field by field, with its file given as a full path joined by a
    // backslash, and printed through its own Ejecutar.
    report::ControlReporte control;
    control.ArchivoReporte = entorno().Carpeta() + QStringLiteral("\\rp_cn069D.rpt");
    control.Formulas[0] = QStringLiteral("EMPRESA = 'Empresa del control'");
    control.Conexion = QStringLiteral("DSN=Demo; UID=sa; PWD=secreta");
    control.Destino = kit::DLL_Print::DestinoCorreo;
    ASSERT_TRUE(control.Ejecutar()) << qPrintable(control.ErrorDescripcion);
    const QString texto = TextoUltimoPdf();
    EXPECT_TRUE(texto.contains(QStringLiteral("Empresa del control")));
    EXPECT_TRUE(texto.contains(QStringLiteral("Acciones de Usuarios sobre Comprobantes")));

    // Choosing a sub-report the layout lacks makes the next Ejecutar fail with the sub-report
    // error.
    control.SeleccionarSubreporte(QStringLiteral("Ninguno"));
    EXPECT_FALSE(control.Ejecutar());
    EXPECT_EQ(control.ErrorNumero, report::kErrorSubreporte);
}

// A left-aligned text runs on over the empty cells to its right; a cell with
// text beside it is never cut: it goes on, on more lines of its own column,
// and the row grows to hold it.
TEST_F(ReporteConDemo, CeldaSeExtiendeOSeParteEnSuColumna) {
    // A section row with only Seccion filled, then two item rows: 0001 has an amount beside its
    // long text and 0002 has none.
    Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, Seccion) "
                            "VALUES ('  FC', 'PUESTO', 'M', '000100000001A', 0, 'Insumos - Materiales Utilizados')"));
    Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, Columna1, "
                            "Columna2, Columna6) VALUES ('  FC', 'PUESTO', 'IN', '000100000001A', 0, '0001', "
                            "'Una descripcion mucho mas larga que su columna A-0012(123456)789012', '10,00')"));
    Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, Columna1, "
                            "Columna2) VALUES ('  FC', 'PUESTO', 'IN', '000100000001A', 0, '0002', "
                            "'Otra nota bastante extensa que corre sobre celdas vacias')"));
    // Columns are 4, 14, 20 and 80 mm wide. The section text and 0002's note can run over the
    // empty cells to their right, while 0001's text has an amount beside it and must wrap within
    // its 20 mm.
    EscribirDiseno(QStringLiteral("celdas.rpt"),
                   QStringLiteral("[reporte]\n"
                                  "origen = AUX_MV_CPTE\n"
                                  "orden = {AUX_MV_CPTE.ID}\n"
                                  "columna = {AUX_MV_CPTE.Seccion} | | 4\n"
                                  "columna = {AUX_MV_CPTE.Columna1} | Código | 14\n"
                                  "columna = {AUX_MV_CPTE.Columna2} | Texto | 20\n"
                                  "columna = {AUX_MV_CPTE.Columna6} | Importe | 80 | derecha\n"));
    ASSERT_TRUE(Imprimir(QStringLiteral("celdas"))) << qPrintable(dll_.ErrorDescripcion);
    const QString texto = TextoUltimoPdf();
    // No ellipsis (U+2026) appears anywhere, so nothing was cut.
    EXPECT_FALSE(texto.contains(QChar(0x2026))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Insumos - Materiales Utilizados"))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("Otra nota bastante extensa que corre sobre celdas vacias"))) << qPrintable(texto);

    // Every word of the last PDF, with its page and its box in points.
    const QVector<prueba::PalabraPdf> palabras = prueba::PalabrasDePdf(QDir(CarpetaPdf()).filePath(Pdfs().last()));
    // Returns the first word with that text. A missing word fails the test and yields an empty
    // box.
    const auto palabra = [&](const QString& t) {
        for (const prueba::PalabraPdf& w : palabras)
            if (w.texto == t) return w;
        ADD_FAILURE() << "falta " << t.toStdString();
        return prueba::PalabraPdf{};
    };
    // The column: 10 mm margin, 4 mm and 14 mm before it, 20 mm wide.
    const auto puntos = [](double mm) { return (10 + mm) * 72 / 25.4; };
    // The text column spans layout millimetres 18 to 38 after the margin: (10 + 18) × 72 / 25.4 ≈
    // 79.4 pt to (10 + 38) × 72 / 25.4 ≈ 136.1 pt, over the full 842 pt page height.
    const QRectF columna(QPointF(puntos(18), 0), QPointF(puntos(38), 842));
    // Only the words before the long token are followed one by one. The token is checked further
    // down with spaces removed, because it is split across lines.
    const QStringList partes = QStringLiteral("Una descripcion mucho mas larga que su columna").split(QLatin1Char(' '));
    // The first word must not start above the row's code.
    double arriba = palabra(QStringLiteral("0001")).caja.top();
    for (const QString& p : partes) {
        const prueba::PalabraPdf w = palabra(p);
        EXPECT_TRUE(columna.contains(w.caja)) << qPrintable(p);
        // Tops may only grow, within half a point, so the words read downward in order.
        EXPECT_GE(w.caja.top(), arriba - 0.5) << qPrintable(p);   // read down the column, in order
        arriba = w.caja.top();
    }
    // A word wider than its column is broken where the column ends, nothing lost.
    EXPECT_TRUE(texto.simplified().remove(QLatin1Char(' ')).contains(QStringLiteral("A-0012(123456)789012")))
        << qPrintable(texto);
    // The amount stands on the row's first line; the next row below the last.
    EXPECT_NEAR(palabra(QStringLiteral("10,00")).caja.top(), palabra(QStringLiteral("0001")).caja.top(), 0.5);
    // Row 0002 starts below the last line of 0001's wrapped text, which shows the row grew to hold
    // it.
    EXPECT_GT(palabra(QStringLiteral("0002")).caja.top(), palabra(QStringLiteral("columna")).caja.bottom());
}

// Rows of several lines over several pages: each is printed whole on one
// page, however close to the foot it comes; one taller than a page goes on
// over the next pages without a line lost; the page count holds.
TEST_F(ReporteConDemo, SaltoDePaginaNoParteUnaFila) {
    // Row i holds 1 + i % 4 copies of twelve words between INICIO and FIN markers: row 1 has 24
    // filler words, row 3 has 48 and row 4 only 12. Codes are zero-padded to three digits, F001 to
    // F060, so no two rows share a marker word.
    const QString relleno = QStringLiteral("palabra ").repeated(12);
    for (int i = 1; i <= 60; ++i)
        Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, Columna1, "
                                "Columna2) VALUES ('  FC', 'PUESTO', 'IN', '000100000001A', 0, 'F%1', "
                                "'INICIO%1 %2FIN%1')")
                     .arg(i, 3, 10, QLatin1Char('0'))
                     .arg(relleno.repeated(1 + i % 4)));
    QStringList larga;
    // One more row, F999, carries 150 lines L001 to L150, more than a page holds.
    for (int i = 1; i <= 150; ++i) larga << QStringLiteral("L%1").arg(i, 3, 10, QLatin1Char('0'));
    Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, Columna1, "
                            "Columna2) VALUES ('  FC', 'PUESTO', 'IN', '000100000001A', 0, 'F999', '%1')")
                 .arg(larga.join(QStringLiteral("\n"))));
    // Columna1 is shown twice, so each row's code appears twice on its first line.
    EscribirDiseno(QStringLiteral("filas.rpt"),
                   QStringLiteral("[reporte]\n"
                                  "titulo = Filas\n"
                                  "origen = AUX_MV_CPTE\n"
                                  "orden = {AUX_MV_CPTE.ID}\n"
                                  "columna = {AUX_MV_CPTE.Columna1} | Fila | 20\n"
                                  "columna = {AUX_MV_CPTE.Columna2} | Texto | 40\n"
                                  "columna = {AUX_MV_CPTE.Columna1} | Otra | 20\n"));
    ASSERT_TRUE(Imprimir(QStringLiteral("filas"))) << qPrintable(dll_.ErrorDescripcion);
    const QString pdf = QDir(CarpetaPdf()).filePath(Pdfs().last());
    const QStringList paginas = Paginas(TextoPdf(pdf));
    const int n = int(paginas.size());
    // There must be at least four pages. The page count read from the PDF matches the text split
    // into pages, and the last footer reads "Página n de n" for that count.
    ASSERT_GE(n, 4);
    EXPECT_EQ(prueba::PaginasDePdf(pdf), n);
    EXPECT_TRUE(paginas.last().contains(QStringLiteral("Página %1 de %1").arg(n)));
    const QVector<prueba::PalabraPdf> palabras = prueba::PalabrasDePdf(pdf);
    // Every word with exactly this text, across all pages.
    const auto donde = [&](const QString& t) {
        QVector<prueba::PalabraPdf> r;
        for (const prueba::PalabraPdf& w : palabras)
            if (w.texto == t) r << w;
        return r;
    };
    // The page number's line: no row's word reaches it.
    double pie = 842;
    // The footer line is the highest top of any "Página" word on any page, and no row word may
    // reach down to it.
    for (const prueba::PalabraPdf& w : donde(QStringLiteral("Página"))) pie = std::min(pie, w.caja.top());
    for (int i = 1; i <= 60; ++i) {
        SCOPED_TRACE(i);
        const QString f = QStringLiteral("%1").arg(i, 3, 10, QLatin1Char('0'));
        const QVector<prueba::PalabraPdf> inicio = donde(QStringLiteral("INICIO") + f);
        const QVector<prueba::PalabraPdf> fin = donde(QStringLiteral("FIN") + f);
        const QVector<prueba::PalabraPdf> codigo = donde(QStringLiteral("F") + f);
        ASSERT_EQ(inicio.size(), 1);
        ASSERT_EQ(fin.size(), 1);
        ASSERT_EQ(codigo.size(), 2);   // both code columns, on the row's first line
        // INICIO and FIN on the same page mean the row was not split across pages.
        EXPECT_EQ(inicio[0].pagina, fin[0].pagina);
        EXPECT_EQ(codigo[0].pagina, inicio[0].pagina);
        // The codes stand on the row's first line, level with INICIO.
        EXPECT_NEAR(codigo[0].caja.top(), inicio[0].caja.top(), 0.5);
        EXPECT_LT(fin[0].caja.bottom(), pie);
    }
    int ultimaPagina = 0;
    double ultimo = 0;
    // Each line of the long row prints once, above the footer, and strictly in reading order:
    // either on a later page, or lower on the same page.
    for (const QString& l : larga) {
        const QVector<prueba::PalabraPdf> w = donde(l);
        ASSERT_EQ(w.size(), 1) << qPrintable(l);
        EXPECT_LT(w[0].caja.bottom(), pie) << qPrintable(l);
        EXPECT_TRUE(w[0].pagina > ultimaPagina || (w[0].pagina == ultimaPagina && w[0].caja.top() > ultimo))
            << qPrintable(l);
        ultimaPagina = w[0].pagina;
        ultimo = w[0].caja.top();
    }
    // Ending on a later page than L001 shows the row went on over the next pages instead of being
    // cut.
    EXPECT_GT(ultimaPagina, donde(QStringLiteral("L001"))[0].pagina);
}

// A sub-report's title and column headers go on the page of its first row,
// however many lines that row takes, wherever the main rows end.
TEST_F(ReporteConDemo, TituloDeSubreporteVaConSuPrimeraFila) {
    // Rows go in with a kind in Tipo: IN for main rows and SB for the sub-report's rows.
    const QString fila = QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, "
                                        "Columna1, Columna2) VALUES ('  FC', 'PUESTO', '%1', '000100000001A', 0, '%2', '%3')");
    // 70 main rows, P001 to P070.
    for (int i = 1; i <= 70; ++i)
        Ejecutar(fila.arg(QStringLiteral("IN"), QStringLiteral("P%1").arg(i, 3, 10, QLatin1Char('0')), QStringLiteral("x")));
    QStringList lineas;
    // The sub-report's first row holds 40 lines, S001 to S040, and a second short row follows it.
    for (int i = 1; i <= 40; ++i) lineas << QStringLiteral("S%1").arg(i, 3, 10, QLatin1Char('0'));
    Ejecutar(fila.arg(QStringLiteral("SB"), QStringLiteral("PRIMERA"), lineas.join(QLatin1Char('\n'))));
    Ejecutar(fila.arg(QStringLiteral("SB"), QStringLiteral("SEGUNDA"), QStringLiteral("y")));
    // The main report reads all rows of the table, and the selection given at print time keeps
    // only Tipo IN. The sub-report selects SB in its own SQL.
    EscribirDiseno(QStringLiteral("anexo.rpt"),
                   QStringLiteral("[reporte]\n"
                                  "origen = AUX_MV_CPTE\n"
                                  "orden = {AUX_MV_CPTE.ID}\n"
                                  "columna = {AUX_MV_CPTE.Columna1} | Fila | 20\n"
                                  "[subreporte Anexo]\n"
                                  "titulo = TITULOANEXO\n"
                                  "origen = SELECT Columna1, Columna2, ID FROM AUX_MV_CPTE WHERE Tipo = 'SB'\n"
                                  "tablas = AUX_MV_CPTE\n"
                                  "orden = {AUX_MV_CPTE.ID}\n"
                                  "columna = {AUX_MV_CPTE.Columna1} | CLAVEANEXO | 30\n"
                                  "columna = {AUX_MV_CPTE.Columna2} | Detalle | 40\n"));
    // Fewer main rows each time: the sub-report starts ever higher on a page,
    // at its foot on some of them.
    bool alPie = false;
    // m runs 70, 66, ..., 2, for eighteen prints. Each print names the Anexo sub-report, and its
    // title, column header, first key and first and last lines must share one page.
    for (int m = 70; m >= 2; m -= 4) {
        SCOPED_TRACE(m);
        ASSERT_TRUE(Imprimir(QStringLiteral("anexo"), QStringLiteral("{AUX_MV_CPTE.Tipo} = 'IN'"), QString(),
                             QStringLiteral("Anexo")))
            << qPrintable(dll_.ErrorDescripcion);
        const QVector<prueba::PalabraPdf> palabras = prueba::PalabrasDePdf(QDir(CarpetaPdf()).filePath(Pdfs().last()));
        const auto pagina = [&](const QString& t) {
            for (const prueba::PalabraPdf& w : palabras)
                if (w.texto == t) return w.pagina;
            ADD_FAILURE() << "falta " << t.toStdString();
            return 0;
        };
        const int titulo = pagina(QStringLiteral("TITULOANEXO"));
        EXPECT_EQ(pagina(QStringLiteral("CLAVEANEXO")), titulo);
        EXPECT_EQ(pagina(QStringLiteral("PRIMERA")), titulo);
        EXPECT_EQ(pagina(QStringLiteral("S001")), titulo);
        EXPECT_EQ(pagina(QStringLiteral("S040")), titulo);
        // A title past the page of the last main row P(m) means the sub-report moved to a new
        // page.
        if (titulo > pagina(QStringLiteral("P%1").arg(m, 3, 10, QLatin1Char('0')))) alPie = true;
        // Keeps P001 through P(m-4): after m = 70 the rows above 'P066' are deleted, so the next
        // print ends at P066. The string comparison works because the codes are zero-padded.
        Ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND Columna1 > 'P%1'")
                     .arg(m - 4, 3, 10, QLatin1Char('0')));
    }
    // Some print left no room for the first row below the main rows.
    EXPECT_TRUE(alPie);
}

// A fixed field's text is never cut: too long for one line it takes the lines
// its box holds, at the body's size while they are enough and smaller only
// when they are not; a word wider than its box is broken; a text that even
// the smallest size cannot hold runs on below its box.
TEST_F(ReporteConDemo, CampoFijoVaEnteroEnSuCaja) {
    // A phrase long enough to need several lines in a 100 mm box, a 30-letter word wider than a 40
    // mm box, and 14 copies of the phrase for a 60 by 5 mm box.
    const QString frase = QStringLiteral(
        "cuatrocientos cincuenta y cuatro mil cuatrocientos cincuenta y cuatro millones cuatrocientos cincuenta y "
        "cuatro mil cuatrocientos cincuenta y cuatro Dólares estadounidenses con 54/100");
    const QString palabra = QString(30, QLatin1Char('W'));
    QStringList mucho;
    for (int i = 0; i < 14; ++i) mucho << frase;
    struct Caso {
        const char* nombre;
        QString texto;
        double x, y, ancho, alto;   // mm, as the layout writes them
        int renglones;              // 0: more than one
        bool achicado;              // in a smaller font than the body's
        bool dentro = true;         // every line inside its box
    };
    // Corto fits on one line at body size. Renglones fills three lines of a 12 mm box at body
    // size. Achicado gets only 5 mm and must shrink. Palabra breaks its long word. Desborda runs
    // on below its box.
    const Caso casos[] = {
        {"Corto", QStringLiteral("Son: cien Pesos"), 0, 10, 100, 5, 1, false},
        {"Renglones", frase, 0, 20, 100, 12, 3, false},
        {"Achicado", frase, 0, 40, 100, 5, 0, true},
        {"Palabra", QStringLiteral("Nota: ") + palabra, 110, 10, 40, 20, 0, false},
        {"Desborda", mucho.join(QLatin1Char(' ')), 110, 40, 60, 5, 0, true, false},
    };
    // cuerpo = 150 is appended to the base layout before the fields.
    QString diseno = QString::fromUtf8(kBase) + QStringLiteral("cuerpo = 150\n");
    // The first arg fills %1 and %2 with the name and the text. Each numeric arg after it fills
    // the lowest remaining marker, %3 through %6.
    for (const Caso& c : casos)
        diseno += QStringLiteral("formula = %1 | %2\ncampo = %3 | %4 | %5 | %6 | @%1\n")
                      .arg(QLatin1String(c.nombre), c.texto)
                      .arg(c.x)
                      .arg(c.y)
                      .arg(c.ancho)
                      .arg(c.alto);
    EscribirDiseno(QStringLiteral("cajas.rpt"), diseno);
    ASSERT_TRUE(Imprimir(QStringLiteral("cajas"))) << qPrintable(dll_.ErrorDescripcion);
    // No ellipsis appears anywhere, so no text was cut.
    EXPECT_FALSE(TextoUltimoPdf().contains(QChar(0x2026)));
    const QVector<prueba::PalabraPdf> palabras = prueba::PalabrasDePdf(QDir(CarpetaPdf()).filePath(Pdfs().last()));
    ASSERT_FALSE(palabras.isEmpty());
    // Layout millimetres from the 10 mm margin, in the PDF's points.
    const auto puntos = [](double mm) { return (10 + mm) * 72 / 25.4; };
    double altoCuerpo = 0;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre);
        // The layout box in points: Corto at 0, 10 and 100 by 5 mm spans about 28.3 to 311.8 pt
        // across and 56.7 to 70.9 pt down.
        const QRectF caja(QPointF(puntos(c.x), puntos(c.y)), QPointF(puntos(c.x + c.ancho), puntos(c.y + c.alto)));
        // Whatever lies below the box, for the text that runs on past it.
        const QRectF hastaElPie(caja.topLeft(), QPointF(caja.right(), 842));
        // Reads the page-1 words inside the box, or inside the area below it for Desborda, in
        // reading order.
        const QString leido = prueba::TextoEnCajaPdf(palabras, 1, c.dentro ? caja : hastaElPie);
        // Palabra is compared without spaces, because its long word is split into pieces.
        if (QLatin1String(c.nombre) == QLatin1String("Palabra"))
            EXPECT_EQ(QString(leido).remove(QLatin1Char(' ')).toStdString(), QString(c.texto).remove(QLatin1Char(' ')).toStdString());
        else
            EXPECT_EQ(leido.toStdString(), c.texto.simplified().toStdString());
        QVector<double> lineas;
        double alto = 0;
        for (const prueba::PalabraPdf& w : palabras) {
            // A word belongs to the case when its centre lies in the area being read.
            if (w.pagina != 1 || !(c.dentro ? caja : hastaElPie).contains(w.caja.center())) continue;
            if (c.dentro) {
                // Inside its box, give or take a glyph's bearing.
                EXPECT_GE(w.caja.left(), caja.left() - 1) << qPrintable(w.texto);
                EXPECT_LE(w.caja.right(), caja.right() + 1) << qPrintable(w.texto);
                EXPECT_GE(w.caja.top(), caja.top() - 1) << qPrintable(w.texto);
                EXPECT_LE(w.caja.bottom(), caja.bottom() + 1) << qPrintable(w.texto);
            }
            // Distinct rounded tops count the lines, and the height of the last word stands for
            // the font size.
            if (!lineas.contains(std::round(w.caja.top()))) lineas << std::round(w.caja.top());
            alto = w.caja.height();
        }
        if (c.renglones > 0)
            EXPECT_EQ(lineas.size(), c.renglones);
        else
            EXPECT_GT(lineas.size(), 1);
        // Corto comes first and is not shrunk, so its height is the body size the later cases are
        // measured against.
        if (altoCuerpo == 0) altoCuerpo = alto;
        // A shrunk case must be under 95% of the body height, and not under 5/8 of it less 5%.
        // With a body height of 10 pt, that is between 5.94 and 9.5 pt.
        if (c.achicado) {
            EXPECT_LT(alto, altoCuerpo * 0.95);
            // Never below five points of the body's eight.
            EXPECT_GE(alto, altoCuerpo * 5 / 8 * 0.95);
        } else {
            // Cases that are not shrunk keep the body size within a hundredth of a point.
            EXPECT_NEAR(alto, altoCuerpo, 0.01);
        }
    }
}

// A print that asks for rows is not made when its report selects none, on
// any destination: no PDF, no preview, no printer dialog; one that selects
// some prints as ever, and without the demand the form prints empty.
TEST_F(ReporteConDemo, ImpresionQueExigeFilasSinNingunaNoSeHace) {
    // ninguno is a selection that matches no user.
    EscribirDiseno(QStringLiteral("usuarios.rpt"), QString::fromUtf8(kBase));
    const QString ninguno = QStringLiteral("{TA_USUARIOS.Nombre} = 'NADIE SE LLAMA ASI'");
    // With PedirImpresora set, a printer destination could ask through a dialog.
    // entorno().Dialogos() records any question asked, and none may appear.
    dll_.PedirImpresora = true;
    for (const qint16 destino :
         {kit::DLL_Print::DestinoCorreo, kit::DLL_Print::DestinoPantalla, kit::DLL_Print::DestinoImpresora}) {
        SCOPED_TRACE(destino);
        // The demand is set before every attempt.
        dll_.ExigeFilas = true;
        EXPECT_FALSE(Imprimir(QStringLiteral("usuarios"), ninguno, QString(), QString(), destino));
        EXPECT_EQ(dll_.ErrorNumero, kit::DLL_Print::kErrorSinFilas);
        EXPECT_EQ(dll_.ErrorDescripcion, QStringLiteral("El reporte \"usuarios.rpt\" no encuentra nada que imprimir."));
        // Whatever the destination, there is no PDF, no preview in previas_ and no question asked.
        EXPECT_TRUE(Pdfs().isEmpty());
        EXPECT_TRUE(previas_.isEmpty());
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    }
    dll_.PedirImpresora = false;
    // ExigeFilas is still set here, and with rows selected the print goes ahead.
    ASSERT_TRUE(Imprimir(QStringLiteral("usuarios"))) << qPrintable(dll_.ErrorDescripcion);
    EXPECT_TRUE(TextoUltimoPdf().contains(Columna(QStringLiteral("SELECT Nombre FROM TA_USUARIOS")).value(0).trimmed()));
    dll_.ExigeFilas = false;
    // Without the demand, a selection with no rows prints the form with its empty-report line.
    ASSERT_TRUE(Imprimir(QStringLiteral("usuarios"), ninguno)) << qPrintable(dll_.ErrorDescripcion);
    EXPECT_TRUE(TextoUltimoPdf().contains(QStringLiteral("No hay registros para mostrar.")));
}

// Layout images are read only inside the report folder and the program
// folder, as the layout itself: a path that leaves them (by "..", as an
// absolute path, through a link, a drive, or cut by a NUL) is refused with
// the layout's line; an image field's value is bytes, never a file name.
bool GuardarImagen(const QString& ruta) {
    // Writes a 40 by 20 blue PNG at the given path and returns whether the save succeeded.
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    return imagen.save(ruta, "PNG");
}

TEST_F(ReporteConDemo, ImagenesDelDisenoSoloDeLasCarpetasDeReportesYDelPrograma) {
    // The temporary folder lies outside the report folder and is removed with it at the end of the
    // test.
    QTemporaryDir afuera;
    ASSERT_TRUE(afuera.isValid());
    const QString secreta = afuera.filePath(QStringLiteral("secreta.png"));
    ASSERT_TRUE(GuardarImagen(secreta));
    ASSERT_TRUE(GuardarImagen(entorno().Ruta(QStringLiteral("logo.png"))));
    ASSERT_TRUE(QDir(entorno().Carpeta()).mkdir(QStringLiteral("Imagenes")));
    ASSERT_TRUE(GuardarImagen(entorno().Ruta(QStringLiteral("Imagenes/sello.png"))));
    // One link inside the folder points to the outside file, and another points to the whole
    // outside folder.
    ASSERT_TRUE(QFile::link(secreta, entorno().Ruta(QStringLiteral("enlace.png"))));
    ASSERT_TRUE(QFile::link(afuera.path(), entorno().Ruta(QStringLiteral("otra"))));
    // A relative path from the report folder to the outside file, which begins by climbing out.
    const QString relativa = QDir(entorno().Carpeta()).relativeFilePath(secreta);

    struct Caso {
        QString archivo;
        const char* motivo;   // nullptr: printed with the image
    };
    // Accepted: the name in another case, a sub-folder with a backslash and other case, a path
    // that enters a sub-folder and comes back up inside, and the absolute path of a file inside.
    // Refused: each way out, links included, a drive path, and a name holding a NUL, even though
    // the part before it names a real image.
    const Caso casos[] = {
        {QStringLiteral("LOGO.PNG"), nullptr},
        {QStringLiteral("imagenes\\SELLO.png"), nullptr},
        {QStringLiteral("Imagenes/../logo.png"), nullptr},
        {entorno().Ruta(QStringLiteral("logo.png")), nullptr},
        {QStringLiteral("../../../otra/x.png"), "queda fuera de la carpeta del programa"},
        {relativa, "queda fuera de la carpeta del programa"},
        {secreta, "queda fuera de la carpeta del programa"},
        {QStringLiteral("enlace.png"), "queda fuera de la carpeta del programa"},
        {QStringLiteral("otra/secreta.png"), "queda fuera de la carpeta del programa"},
        {QStringLiteral("C:\\Imagenes\\logo.png"), "una unidad o un equipo de la red"},
        {QStringLiteral("logo.png") + QChar(0) + QStringLiteral("/../../x.png"), "caracteres de control"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo.toStdString());
        EscribirDiseno(QStringLiteral("con_imagen.rpt"),
                       QString::fromUtf8(kBase) + QStringLiteral("imagen = ") + c.archivo + QStringLiteral(" | 0 | 10 | 30 | 15\n"));
        // Counted so a refused print can be shown to add no PDF.
        const qsizetype antes = Pdfs().size();
        if (!c.motivo) {
            ASSERT_TRUE(Imprimir(QStringLiteral("con_imagen"))) << qPrintable(dll_.ErrorDescripcion);
            // Each accepted path places exactly one image.
            EXPECT_EQ(ImagenesUltimoPdf(), 1);
            continue;
        }
        EXPECT_FALSE(Imprimir(QStringLiteral("con_imagen")));
        EXPECT_EQ(dll_.ErrorNumero, report::kErrorDisenoReporte);
        EXPECT_TRUE(dll_.ErrorDescripcion.startsWith(
            QStringLiteral("El archivo de reporte \"con_imagen.rpt\" tiene un error en la línea 5: La ruta de imagen")))
            << dll_.ErrorDescripcion.toStdString();
        EXPECT_TRUE(dll_.ErrorDescripcion.contains(QString::fromUtf8(c.motivo))) << dll_.ErrorDescripcion.toStdString();
        EXPECT_EQ(Pdfs().size(), antes);
    }
}

// A Unix socket bound at a path for its lifetime.
class Enchufe {
public:
    // The socket is created first. The bind runs only when the encoded path fits sun_path with
    // room left for the terminating NUL that the zeroed address supplies. A failed socket, a path
    // too long or a failed bind leaves atado_ false; a successful bind creates the socket file at
    // the path.
    explicit Enchufe(const QString& ruta) : fd_(::socket(AF_UNIX, SOCK_STREAM, 0)) {
        sockaddr_un dir{};
        dir.sun_family = AF_UNIX;
        const QByteArray nombre = QFile::encodeName(ruta);
        if (fd_ < 0 || size_t(nombre.size()) >= sizeof(dir.sun_path)) return;
        std::memcpy(dir.sun_path, nombre.constData(), size_t(nombre.size()));
        atado_ = ::bind(fd_, reinterpret_cast<const sockaddr*>(&dir), sizeof(dir)) == 0;
    }
    // Closes the descriptor; the socket file stays on disk.
    ~Enchufe() {
        if (fd_ >= 0) ::close(fd_);
    }
    // Copying is removed, so only one object ever closes the descriptor.
    Enchufe(const Enchufe&) = delete;
    Enchufe& operator=(const Enchufe&) = delete;
    // True only after a successful bind.
    bool Hecho() const { return atado_; }

private:
    // Negative when the socket could not be created.
    int fd_;
    bool atado_ = false;
};

// Only a regular file (or a link to one) is read as an image: a FIFO, a
// directory, a socket, a link to any of them is an image that cannot be read
// (the place stays empty, the report prints at once); a link to a device
// leads out of the folders and is refused as such.
TEST_F(ReporteConDemo, ImagenesSoloDeArchivosRegulares) {
    // The folder gets a real image, a FIFO, a link to the FIFO, a directory, a link to /dev/null
    // and a bound socket, each named with .png.
    const QDir carpeta(entorno().Carpeta());
    ASSERT_TRUE(GuardarImagen(entorno().Ruta(QStringLiteral("logo.png"))));
    // mkfifo returns 0 on success; the FIFO is readable and writable by its owner only.
    ASSERT_EQ(::mkfifo(QFile::encodeName(entorno().Ruta(QStringLiteral("fifo.png"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(entorno().Ruta(QStringLiteral("fifo.png")), entorno().Ruta(QStringLiteral("a_fifo.png"))));
    ASSERT_TRUE(carpeta.mkdir(QStringLiteral("carpeta.png")));
    ASSERT_TRUE(QFile::link(QStringLiteral("/dev/null"), entorno().Ruta(QStringLiteral("nulo.png"))));
    const Enchufe enchufe(entorno().Ruta(QStringLiteral("enchufe.png")));
    ASSERT_TRUE(enchufe.Hecho());
    // The first user by name is read, so each print can be shown to carry its rows.
    const QString usuario =
        Columna(QStringLiteral("SELECT Nombre FROM TA_USUARIOS WHERE Nombre IS NOT NULL ORDER BY Nombre")).value(0).trimmed();
    ASSERT_FALSE(usuario.isEmpty());

    struct Caso {
        const char* archivo;
        int imagenes;          // placed on the PDF; -1: the print is refused
    };
    // Only logo.png places an image. The FIFO, the link to it, the directory, the socket and the
    // missing file all print with an empty place, and the link to /dev/null is refused.
    const Caso casos[] = {
        {"logo.png", 1},   {"fifo.png", 0},     {"a_fifo.png", 0}, {"carpeta.png", 0},
        {"enchufe.png", 0}, {"falta.png", 0},   {"nulo.png", -1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.archivo);
        EscribirDiseno(QStringLiteral("regular.rpt"), QString::fromUtf8(kBase) + QStringLiteral("orden = {TA_USUARIOS.Nombre}\n") +
                                                          QStringLiteral("imagen = ") + QString::fromLatin1(c.archivo) +
                                                          QStringLiteral(" | 0 | 10 | 30 | 15\n"));
        const qsizetype antes = Pdfs().size();
        // A refused print gives the layout error and the outside-folder message, and adds no PDF.
        if (c.imagenes < 0) {
            EXPECT_FALSE(Imprimir(QStringLiteral("regular")));
            EXPECT_EQ(dll_.ErrorNumero, report::kErrorDisenoReporte);
            EXPECT_TRUE(dll_.ErrorDescripcion.contains(QStringLiteral("queda fuera de la carpeta del programa")))
                << dll_.ErrorDescripcion.toStdString();
            EXPECT_EQ(Pdfs().size(), antes);
            continue;
        }
        ASSERT_TRUE(Imprimir(QStringLiteral("regular"))) << qPrintable(dll_.ErrorDescripcion);
        // An accepted print adds exactly one PDF, which holds the rows.
        EXPECT_EQ(Pdfs().size(), antes + 1);
        EXPECT_TRUE(TextoUltimoPdf().contains(usuario));
        EXPECT_EQ(ImagenesUltimoPdf(), c.imagenes);
    }
}

// An image field draws the bytes it holds; a value that names a file, inside
// or outside, is no image and leaves the place empty.
TEST_F(ReporteConDemo, CampoDeImagenNoSeLeeComoArchivo) {
    QTemporaryDir afuera;
    ASSERT_TRUE(afuera.isValid());
    const QString secreta = afuera.filePath(QStringLiteral("secreta.png"));
    ASSERT_TRUE(GuardarImagen(secreta));
    ASSERT_TRUE(GuardarImagen(entorno().Ruta(QStringLiteral("logo.png"))));
    // Foto is a text column, so its values reach the report as path text, not as image bytes.
    Ejecutar(QStringLiteral("CREATE TABLE IMG_PRUEBA (Nombre VARCHAR(20), Foto VARCHAR(300))"));
    EscribirDiseno(QStringLiteral("campo_imagen.rpt"),
                   QStringLiteral("[reporte]\norigen = IMG_PRUEBA\ncolumna = {IMG_PRUEBA.Nombre} | Nombre | 40\n"
                                  "imagen = {IMG_PRUEBA.Foto} | 0 | 10 | 30 | 15\n"));
    // Four values: the outside image by absolute and by relative path, and the image inside the
    // folder by bare name and by absolute path.
    for (const QString& valor : {secreta, QDir(entorno().Carpeta()).relativeFilePath(secreta), QStringLiteral("logo.png"),
                                 entorno().Ruta(QStringLiteral("logo.png"))}) {
        SCOPED_TRACE(valor.toStdString());
        // There is one row each round, so the image count belongs to that value alone.
        Ejecutar(QStringLiteral("DELETE FROM IMG_PRUEBA"));
        Ejecutar(QStringLiteral("INSERT INTO IMG_PRUEBA VALUES ('RENGLON-A', '%1')").arg(valor));
        ASSERT_TRUE(Imprimir(QStringLiteral("campo_imagen"))) << qPrintable(dll_.ErrorDescripcion);
        EXPECT_TRUE(TextoUltimoPdf().contains(QStringLiteral("RENGLON-A")));
        // No value places an image, not even one naming a real image file.
        EXPECT_EQ(ImagenesUltimoPdf(), 0);
    }
}

}  // namespace
