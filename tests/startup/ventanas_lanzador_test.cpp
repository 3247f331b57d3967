/*
 * Tests helpers that start sibling programs: building their start-up string, taking the parameter
 * to pass, resolving a program name to a file that must sit directly in the given folder, and
 * quoting a path for the shell.
 */
#include "startup/menu_exes.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace startup;

TEST(VentanasLanzador, CadenaDeInicioComoLaLeeLaFamilia) {
    const DatosHermano d{QStringLiteral("SRV1"), QStringLiteral("DEMO"), QStringLiteral("ANA"),
                         QStringLiteral("x;y=z"), QStringLiteral("3"), QStringLiteral("ZKVQ@")};
    // The password goes in verbatim, ";" and "=" included. Fields follow a fixed order with exact
    // spacing, and the user appears twice.
    EXPECT_EQ(CadenaInicioHermano(d, QStringLiteral("MA_CLIENTES")),
              QStringLiteral(" ; @server=SRV1; @dbname=DEMO; @usuario=ANA; @Password=x;y=z; "
                             "@ParametroAdicional=MA_CLIENTES; ZKVQ@ ; @UsuarioLogeado = ANA; @Caja=3;"));
}

TEST(VentanasLanzador, ParametroConBlancosPasaLoQueSigueAlPrimero) {
    // Only the text after the first blank is passed on. A value with no blank passes whole, and a
    // leading blank leaves the rest.
    const struct { const char* antes; const char* despues; } casos[] = {
        {"MA_CLIENTES", "MA_CLIENTES"}, {"TABLA MA_CLIENTES", "MA_CLIENTES"},
        {"uno dos tres", "dos tres"}, {"", ""}, {" 1", "1"}};
    for (const auto& c : casos)
        EXPECT_EQ(ParametroHermano(QString::fromUtf8(c.antes)), QString::fromUtf8(c.despues)) << c.antes;
}

TEST(VentanasLanzador, ProgramaSoloDentroDeLaCarpeta) {
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("ABMClientes"))).open(QIODevice::WriteOnly);
    QFile(dir.filePath(QStringLiteral("Stock.exe"))).open(QIODevice::WriteOnly);
    // The "SHELL:" prefix is optional and matched in any case. The name is matched without ".exe"
    // and in any case. Absolute paths, drive paths, parent references and an empty name are
    // refused.
    const struct { const char* clave; const char* archivo; } casos[] = {
        {"SHELL:ABMClientes.exe", "ABMClientes"},   // found without ".exe"
        {"shell:abmclientes", "ABMClientes"},       // any case
        {"Stock.exe", "Stock.exe"},
        {"SHELL:Nuevo.exe", "Nuevo.exe"},           // missing: its path all the same
        {"SHELL:C:\\Programas\\x.exe", nullptr},    // a path: refused
        {"C:\\Prog\\x.exe", nullptr},
        {"SHELL:../x", nullptr},
        {"/usr/bin/xterm", nullptr},
        {"SHELL:", nullptr},
    };
    for (const auto& c : casos) {
        const std::optional<QString> r = ProgramaHermano(QString::fromUtf8(c.clave), dir.path());
        if (!c.archivo) {
            EXPECT_FALSE(r) << c.clave;
            continue;
        }
        ASSERT_TRUE(r) << c.clave;
        EXPECT_EQ(*r, QDir(dir.path()).filePath(QString::fromUtf8(c.archivo))) << c.clave;
    }
}

// The system reads a name only up to a NUL: "a\0b" would start "a", so a name
// holding a control character is refused, whatever follows it.
TEST(VentanasLanzador, NombreConCaracterDeControlSeRechaza) {
    QTemporaryDir dir;
    QFile(dir.filePath(QStringLiteral("a"))).open(QIODevice::WriteOnly);
    const QChar nul(0);
    // NUL, newline and escape are each refused, whether they come inside, at the end, or before a
    // path.
    for (const QString& clave : {QStringLiteral("a") + nul + QStringLiteral("b"), QStringLiteral("SHELL:a") + nul,
                                 QStringLiteral("a") + nul + QStringLiteral("/../x"), QStringLiteral("a\nb"),
                                 QStringLiteral("a\x1b")}) {
        SCOPED_TRACE(clave.toStdString());
        EXPECT_FALSE(ProgramaHermano(clave, dir.path()));
    }
}

TEST(VentanasLanzador, RutaConBlancosSeEntrecomillaUnaVez) {
    // A path with blanks is quoted once. An already quoted path is not quoted again, and a value
    // without blanks stays unchanged.
    EXPECT_EQ(ArchivoParaShell(QStringLiteral("/tmp/mi archivo.pdf")), QStringLiteral("\"/tmp/mi archivo.pdf\""));
    EXPECT_EQ(ArchivoParaShell(QStringLiteral("\"/tmp/mi archivo.pdf\"")), QStringLiteral("\"/tmp/mi archivo.pdf\""));
    EXPECT_EQ(ArchivoParaShell(QStringLiteral("https://example.com")), QStringLiteral("https://example.com"));
}

}  // namespace
