// Layout images are read only inside the report folder and the program
// folder, as the layout itself: a path that leaves them (by "..", as an
// absolute path, through a link, a drive, or cut by a NUL) is refused with
// the layout's line; an image field's value is bytes, never a file name.
#include "apoyo_reporte.h"

#include <QImage>
#include <QTemporaryDir>

namespace {

using prueba::ReporteConDemo;

const char* const kBase = "[reporte]\n"
                          "titulo = Usuarios\n"
                          "origen = TA_USUARIOS\n"
                          "columna = {TA_USUARIOS.Nombre} | Nombre | 60\n";

// Writes a 40×20 blue PNG and returns whether saving succeeded.
bool GuardarImagen(const QString& ruta) {
    QImage imagen(40, 20, QImage::Format_RGB32);
    imagen.fill(Qt::blue);
    return imagen.save(ruta, "PNG");
}

// Setup puts one image outside every allowed folder. It also creates a link to that image and a
// link to its folder inside the report folder, plus a relative path that climbs out with "..".
TEST_F(ReporteConDemo, ImagenesDelDisenoSoloDeLasCarpetasDeReportesYDelPrograma) {
    QTemporaryDir afuera;
    ASSERT_TRUE(afuera.isValid());
    const QString secreta = afuera.filePath(QStringLiteral("secreta.png"));
    ASSERT_TRUE(GuardarImagen(secreta));
    ASSERT_TRUE(GuardarImagen(entorno().Ruta(QStringLiteral("logo.png"))));
    ASSERT_TRUE(QDir(entorno().Carpeta()).mkdir(QStringLiteral("Imagenes")));
    ASSERT_TRUE(GuardarImagen(entorno().Ruta(QStringLiteral("Imagenes/sello.png"))));
    ASSERT_TRUE(QFile::link(secreta, entorno().Ruta(QStringLiteral("enlace.png"))));
    ASSERT_TRUE(QFile::link(afuera.path(), entorno().Ruta(QStringLiteral("otra"))));
    const QString relativa = QDir(entorno().Carpeta()).relativeFilePath(secreta);

    struct Caso {
        QString archivo;
        const char* motivo;   // nullptr: printed with the image
    };
    // Accepted cases show that names match regardless of letter case, that backslashes work, that
    // ".." is allowed while the path stays inside, and that an absolute path inside the folder
    // works.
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
        // The PDF count is taken before printing, so the test can show that a refused layout
        // writes no PDF.
        const qsizetype antes = Pdfs().size();
        if (!c.motivo) {
            ASSERT_TRUE(Imprimir(QStringLiteral("con_imagen"))) << qPrintable(dll_.ErrorDescripcion);
            // Exactly one image must be drawn in the PDF, which proves the file was read, not just
            // accepted.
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

// An image field draws the bytes it holds; a value that names a file, inside
// or outside, is no image and leaves the place empty.
TEST_F(ReporteConDemo, CampoDeImagenNoSeLeeComoArchivo) {
    QTemporaryDir afuera;
    ASSERT_TRUE(afuera.isValid());
    const QString secreta = afuera.filePath(QStringLiteral("secreta.png"));
    ASSERT_TRUE(GuardarImagen(secreta));
    ASSERT_TRUE(GuardarImagen(entorno().Ruta(QStringLiteral("logo.png"))));
    // The column is wide enough to hold full paths, so every value below fits as text.
    Ejecutar(QStringLiteral("CREATE TABLE IMG_PRUEBA (Nombre VARCHAR(20), Foto VARCHAR(300))"));
    EscribirDiseno(QStringLiteral("campo_imagen.rpt"),
                   QStringLiteral("[reporte]\norigen = IMG_PRUEBA\ncolumna = {IMG_PRUEBA.Nombre} | Nombre | 40\n"
                                  "imagen = {IMG_PRUEBA.Foto} | 0 | 10 | 30 | 15\n"));
    for (const QString& valor : {secreta, QDir(entorno().Carpeta()).relativeFilePath(secreta), QStringLiteral("logo.png"),
                                 entorno().Ruta(QStringLiteral("logo.png"))}) {
        SCOPED_TRACE(valor.toStdString());
        Ejecutar(QStringLiteral("DELETE FROM IMG_PRUEBA"));
        Ejecutar(QStringLiteral("INSERT INTO IMG_PRUEBA VALUES ('RENGLON-A', '%1')").arg(valor));
        ASSERT_TRUE(Imprimir(QStringLiteral("campo_imagen"))) << qPrintable(dll_.ErrorDescripcion);
        EXPECT_TRUE(TextoUltimoPdf().contains(QStringLiteral("RENGLON-A")));
        // None of these values becomes an image, not even "logo.png", which exists in the report
        // folder. The text row still prints, shown by "RENGLON-A" in the PDF.
        EXPECT_EQ(ImagenesUltimoPdf(), 0);
    }
}

}  // namespace
