// The installation files the demo puts in the program folder.
#include "support/entorno_prueba.h"

#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/archivo_ini.h"
#include "platform/ui/instalacion.h"

#include <QFile>
#include <QFileInfo>
#include <QStringDecoder>
#include <gtest/gtest.h>

namespace {

// Uses the demo folder with conBases off, since these tests only read the files the demo writes
// there.
class ArchivosInstalacion : public prueba::PruebaConDemo {
protected:
    prueba::OpcionesEntorno Opciones() const override {
        prueba::OpcionesEntorno o;
        o.conBases = false;
        return o;
    }
    // Reads a whole file from the demo folder. A failed open is recorded as a failure but is not
    // fatal, and readAll then gives an empty array, which the callers assert against.
    QByteArray Leer(const QString& nombre) {
        QFile f(entorno().Ruta(nombre));
        EXPECT_TRUE(f.open(QIODevice::ReadOnly)) << qPrintable(nombre);
        return f.readAll();
    }
};

// ASSERT inside the loop ends the test at the first LF not preceded by CR, reporting its offset.
// The bytes must then fail to decode as UTF-8 yet read correctly as Windows-1252.
TEST_F(ArchivosInstalacion, Kr517txEnWindows1252ConFinDeLineaCrLf) {
    const QByteArray bytes = Leer(QStringLiteral("Kr517tx.INI"));
    ASSERT_FALSE(bytes.isEmpty());
    for (qsizetype i = 0; i < bytes.size(); ++i)
        if (bytes[i] == '\n') {
            ASSERT_TRUE(i > 0 && bytes[i - 1] == '\r') << "LF sin CR en el byte " << i;
        }
    // "ó" is one byte, 0xF3: not UTF-8.
    EXPECT_TRUE(bytes.contains("configuraci\xF3n"));
    QStringDecoder utf8(QStringDecoder::Utf8);
    const QString comoUtf8 = utf8.decode(bytes);
    EXPECT_TRUE(utf8.hasError());
    QStringDecoder ansi("windows-1252");
    // When the platform has no Windows-1252 decoder, Latin-1 is used instead; it reads the byte
    // 0xF3 as the same ó.
    const QString texto = ansi.isValid() ? QString(ansi.decode(bytes)) : QString::fromLatin1(bytes);
    EXPECT_TRUE(texto.contains(QStringLiteral("configuración de la estación")));
}

TEST_F(ArchivosInstalacion, Kr517txTieneLaEstacionDondeSeCreo) {
    const kit::Sistema sistema;
    // Station sections start with the upper-cased machine and user names joined by '|', so the
    // file must have been written on this machine by this user; the styles section uses the user
    // name alone.
    const QString equipo = sistema.NombreEquipo().toUpper() + QLatin1Char('|') + sistema.UsuarioEquipo().toUpper();
    const QString ini = entorno().Ruta(QStringLiteral("Kr517tx.INI"));
    const QString seccion = equipo + QStringLiteral("BaseDeDatos");
    EXPECT_EQ(ui::LeerValorIni(ini, seccion, QStringLiteral("Servidor"), QString()), QStringLiteral("sqlite"));
    EXPECT_EQ(ui::LeerValorIni(ini, seccion, QStringLiteral("DbName"), QString()), QStringLiteral("DEMO"));
    const kit::Texto texto;
    const QString usuario = ui::LeerValorIni(ini, seccion, QStringLiteral("Usuario"), QString());
    // The user is stored encoded: the raw value must differ from the plain name yet decode to it.
    EXPECT_NE(usuario, QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(texto.DecodificarClave(usuario), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(texto.DecodificarClave(ui::LeerValorIni(ini, seccion, QStringLiteral("UserPassWord"), QString())),
              QStringLiteral("admin"));
    EXPECT_EQ(ui::LeerValorIni(ini, equipo, QStringLiteral("FlatToolbars"), QString()), QStringLiteral("1"));
    EXPECT_EQ(ui::LeerValorIni(ini, sistema.UsuarioEquipo().toUpper() + QStringLiteral("_DEMOStyles"),
                               QStringLiteral("Styles"), QString()),
              QStringLiteral("4"));
}

// Group and other read or write bits must all be clear, so the masked permissions equal the empty
// set.
TEST_F(ArchivosInstalacion, InstalacionLegibleSoloPorSuDuenoConCadaClave) {
    const QFileInfo info(entorno().Ruta(QStringLiteral("vqauditoria.ini")));
    ASSERT_TRUE(info.exists());
    EXPECT_EQ(info.permissions() &
                  (QFileDevice::ReadGroup | QFileDevice::ReadOther | QFileDevice::WriteGroup | QFileDevice::WriteOther),
              QFileDevice::Permissions());
    struct Caso {
        const char* seccion;
        const char* clave;
        const char* valor;  // null: present, any value
    } const casos[] = {
        {"SQL", "Usuario", "sa"},
        {"SQL", "Clave", nullptr},
        {"SQL", "UsuarioEstadisticas", "sa"},
        {"SQL", "ClaveEstadisticas", nullptr},
        {"INI", "UsuarioDefecto", "ADMINISTRADOR"},
        {"INI", "ClaveDefecto", "admin"},
        {"ODBC", "SqlServerDriver", "FreeTDS"},
        {"ODBC", "OracleDriver", "Oracle"},
        {"Seguridad", "ClaveCodec", nullptr},
        {"Seguridad", "ClaveAutorizacion", nullptr},
        {"Soporte", "UsuarioSoporte", "SUPERVISOR QUORVEX JQ"},
        {"Suite", "Marca", nullptr},
        {"Suite", "ProgramasVentas", nullptr},
        {"Puertos", "COM1", "/dev/ttyS0"},
        {"Informes", "CarpetaPDF", nullptr},
    };
    const ui::Instalacion instalacion;  // the program folder's file
    // A default that no real value uses tells a missing key apart from an empty value, which still
    // counts as present.
    const QString falta = QStringLiteral("<falta>");
    for (const Caso& c : casos) {
        const QString valor = instalacion.Valor(QString::fromLatin1(c.seccion), QString::fromLatin1(c.clave), falta);
        EXPECT_NE(valor, falta) << c.seccion << "/" << c.clave;
        if (c.valor) {
            EXPECT_EQ(valor, QString::fromUtf8(c.valor)) << c.seccion << "/" << c.clave;
        }
    }
    // Beyond presence, two values must have a fixed length, the brand must end in '@', and the
    // sales programs must be ten comma-separated entries.
    EXPECT_EQ(instalacion.Valor(QStringLiteral("Seguridad"), QStringLiteral("ClaveAutorizacion")).size(), 5);
    const QString marca = instalacion.Valor(QStringLiteral("Suite"), QStringLiteral("Marca"));
    EXPECT_EQ(marca.size(), 5);
    EXPECT_TRUE(marca.endsWith(QLatin1Char('@')));
    EXPECT_EQ(
        instalacion.Valor(QStringLiteral("Suite"), QStringLiteral("ProgramasVentas")).split(QLatin1Char(',')).size(),
        10);
}

}  // namespace
