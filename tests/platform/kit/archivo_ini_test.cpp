/*
 * Checks that kit::ArchivoIni::LeerValor finds sections and keys whatever their letter case, trims
 * the spaces around values and returns the caller's default when the section, key or file is
 * missing. Each test writes raw bytes into its own temporary folder with Escribir and then reads
 * them back. The last test points the installed application's program folder at that folder, so a
 * bare file name resolves there and not in the current folder.
 */
#include "platform/kit/archivo_ini.h"
#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

class ArchivoIniTest : public ::testing::Test {
protected:
    // If the temporary folder could not be made, the test stops here instead of writing to an
    // invalid path.
    void SetUp() override { ASSERT_TRUE(carpeta_.isValid()); }
    QString Escribir(const QString& nombre, const QByteArray& bytes) {
        const QString ruta = QDir(carpeta_.path()).filePath(nombre);
        QFile f(ruta);
        // This is EXPECT rather than ASSERT because gtest's ASSERT cannot be used in a function
        // that returns a value, so a failed open is recorded and the path is still returned.
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        // The QFile closes when f goes out of scope, which flushes the bytes before the caller
        // reads the file.
        f.write(bytes);
        return ruta;
    }
    QTemporaryDir carpeta_;
    kit::ArchivoIni ini_;
};

TEST_F(ArchivoIniTest, ReadsWindowsFileWithoutRegardToCase) {
    // Windows-1252 bytes (0xD1 = Ñ, 0xE9 = é) and CR LF line ends, as the suite writes it.
    const QString ruta = Escribir("Kr517tx.INI",
                                  "; comentario\r\n"
                                  "[PC01|JUAN BaseDeDatos]\r\n"
                                  "Servidor = srv\\sql \r\n"
                                  "DbName=Compa\xD1\xED" "a\r\n"
                                  "\r\n"
                                  "[Otra]\r\n"
                                  "Servidor=no\r\n"
                                  "Estilo=Caf\xE9\r\n");
    struct Caso {
        const char* seccion;
        const char* clave;
        QString esperado;
    };
    // The "Otra"/"DbName" case returns the default because that key exists only in the other
    // section, so keys do not leak from one section into another.
    const Caso casos[] = {
        {"PC01|JUAN BaseDeDatos", "Servidor", "srv\\sql"},
        {"pc01|juan basededatos", "SERVIDOR", "srv\\sql"},
        {"PC01|JUAN BASEDEDATOS", "dbname", QString::fromUtf8("CompaÑía")},
        {"otra", "estilo", QString::fromUtf8("Café")},
        {"Otra", "Servidor", "no"},
        {"Otra", "DbName", "defecto"},
        {"Falta", "Servidor", "defecto"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(ini_.LeerValor(ruta, c.seccion, c.clave, "defecto"), c.esperado) << c.seccion << "/" << c.clave;
}

TEST_F(ArchivoIniTest, FileNameMatchesWithoutRegardToCaseAndMissingFileGivesDefault) {
    Escribir("Kr517tx.INI", "[A]\r\nK=v\r\n");
    const QString carpeta = carpeta_.path();
    EXPECT_EQ(ini_.LeerValor(carpeta + "/KR517TX.ini", "a", "k", "d"), "v");
    EXPECT_EQ(ini_.LeerValor(carpeta + "\\kr517tx.ini", "a", "k", "d"), "v");
    EXPECT_EQ(ini_.LeerValor(carpeta + "/noexiste.ini", "a", "k", "d"), "d");
    EXPECT_EQ(ini_.LeerValor("", "a", "k", "d"), "d");
    // With no default argument, a miss gives an empty QString.
    EXPECT_EQ(ini_.LeerValor(carpeta + "/noexiste/Kr517tx.INI", "a", "k"), QString());
}

// A name without a folder is the program folder's file, whatever the current
// folder and the letter case.
TEST_F(ArchivoIniTest, NombreSinCarpetaEsDeLaCarpetaDelPrograma) {
    Escribir("Kr517tx.INI", "[A]\r\nK=programa\r\n");
    QTemporaryDir otra;
    ASSERT_TRUE(otra.isValid());
    // This is a rival file in the folder that becomes current, and it holds a different value, so
    // reading "actual" would show the current folder won.
    QFile ajeno(QDir(otra.path()).filePath("kr517tx.ini"));
    ASSERT_TRUE(ajeno.open(QIODevice::WriteOnly));
    ajeno.write("[A]\r\nK=actual\r\n");
    ajeno.close();
    auto app = std::make_unique<ui::AplicacionPrueba>();
    app->carpetaPrograma = carpeta_.path();
    const ui::AplicacionInstalada instalada(std::move(app));
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(otra.path()));
    const QString leido = ini_.LeerValor("kr517tx.ini", "A", "K", "d");
    const QString otroNombre = ini_.LeerValor("KR517TX.INI", "A", "K", "d");
    // Both values are read into locals first, so the current folder is put back before any
    // expectation is checked.
    QDir::setCurrent(anterior);
    EXPECT_EQ(leido, "programa");
    EXPECT_EQ(otroNombre, "programa");
}

}  // namespace
