/*
 * Tests the reading of start-up parameters from text of the form "@name=value;", the extraction of
 * the server name from "host/server:port", and the building of that same parameter text from an
 * ANSI-encoded INI file together with the installation file. It also checks that a file is found
 * in a folder whatever the case of its name. The INI tests use the EntornoInicio fixture, and the
 * pure parsing tests need none.
 */
#include "entorno_inicio.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "startup/parametros_inicio.h"

#include <QStringEncoder>

using namespace startup;

namespace {

// One reading case: the input text, the name sought, the expected outcome and the value expected
// to be left in the output argument.
struct CasoLectura {
    const char* texto;
    const char* nombre;
    LecturaParametro resultado;
    const char* valor;
};

TEST(ParametrosInicio, ReglasDeLectura) {
    using L = LecturaParametro;
    // Traced rules: the name matches regardless of case, and the value runs up to the first ';'
    // and is trimmed. Every '=' is removed from the value, so "==3" gives "3" and "A=B" gives
    // "AB". A missing ';' gives ArgumentoInvalido, but @ParametroAdicional without one still
    // reads, keeping only its first 18 characters. The first occurrence wins even inside a longer
    // name, so "@Usuario" finds "@UsuarioLogeado" and returns "LogeadoPEPE".
    const CasoLectura casos[] = {
        {"@server=PC/SRV:1433; @dbname=DEMO;", "@Server", L::Leida, "PC/SRV:1433"},
        {"@server=PC/SRV:1433; @dbname=DEMO;", "@DbName", L::Leida, "DEMO"},
        {"@Caja = 3 ;", "@Caja", L::Leida, "3"},
        {"@Caja==3;", "@Caja", L::Leida, "3"},
        {"@Caja= caja 3 ;", "@Caja", L::Leida, "caja 3"},
        {"@Usuario=ANA;", "@Caja", L::Ausente, ""},
        {"@Caja=3", "@Caja", L::ArgumentoInvalido, ""},
        {"@Usuario=ANA; @ParametroAdicional=uno dos tres cuatro cinco", "@ParametroAdicional", L::Leida,
         "uno dos tres cuatr"},
        {"@ParametroAdicional=A=B", "@ParametroAdicional", L::Leida, "AB"},
        {"@ParametroAdicional=;@Caja=1;", "@ParametroAdicional", L::Leida, ""},
        // The first occurrence counts, also inside a longer name.
        {"@UsuarioLogeado=PEPE; @Usuario=ANA;", "@Usuario", L::Leida, "LogeadoPEPE"},
        {"@usuario=ANA; @UsuarioLogeado=PEPE;", "@UsuarioLogeado", L::Leida, "PEPE"},
        {"@Password=a=b;c;", "@Password", L::Leida, "ab"},
    };
    for (const CasoLectura& c : casos) {
        // The output is preset to "previo" to show that every outcome, including Ausente and
        // ArgumentoInvalido, overwrites it (with an empty value in the failing cases).
        QString valor = QStringLiteral("previo");
        EXPECT_EQ(LeerParametro(QString::fromUtf8(c.texto), QString::fromUtf8(c.nombre), valor), c.resultado)
            << c.texto << " " << c.nombre;
        EXPECT_EQ(valor, QString::fromUtf8(c.valor)) << c.texto << " " << c.nombre;
    }
}

TEST(ParametrosInicio, ObtieneNombreServidor) {
    // The server name is what follows the first '/' up to the first ':' after it, with blanks
    // kept. "a/b/c:1:2" gives "b/c", and text with no '/' is cut only at ':'.
    const std::pair<const char*, const char*> casos[] = {
        {"10.0.0.5/SRV01:1433", "SRV01"}, {"SRV01", "SRV01"}, {"PC/sqlite", "sqlite"},
        {"SRV:1433", "SRV"}, {"a/b/c:1:2", "b/c"}, {" PC/ SRV :1", " SRV "}, {"", ""},
    };
    for (const auto& [texto, esperado] : casos)
        EXPECT_EQ(ObtieneNombreServidor(QString::fromUtf8(texto)), QString::fromUtf8(esperado)) << texto;
}

class ParametrosIni : public pruebas::EntornoInicio {};

// The INI section is "MACHINE|USERBaseDeDatos", upper-cased. The user value is encoded with
// CodificarClave. The password comes from ClaveDefecto in vqauditoria.ini, and the Marca value is
// appended after "@Caja=1;". No '|' survives into the result: "PC|/Señal:1" and "JUAN|" come out
// without it.
TEST_F(ParametrosIni, FormaDelArchivoIni) {
    const kit::Sistema s;
    const kit::Texto t;
    const QString seccion = s.NombreEquipo().toUpper() + QLatin1Char('|') + s.UsuarioEquipo().toUpper() +
                            QStringLiteral("BaseDeDatos");
    Escribir(QStringLiteral("vqauditoria.ini"),
             "[INI]\nUsuarioDefecto=DEFECTO\nClaveDefecto=secreta\n[Suite]\nMarca=ABCD@\n");
    // The INI is written in windows-1252, so the ñ is one byte, and the reader must decode it as
    // such to give "Señal".
    QStringEncoder ansi("windows-1252");
    const QString ini = QStringLiteral("[") + seccion + QStringLiteral("]\r\nServidor=PC|/Señal:1\r\nDbName=DEMO\r\n"
                                                                     "Usuario=") +
                        t.CodificarClave(QStringLiteral("JUAN|")) + QStringLiteral("\r\n");
    Escribir(QStringLiteral("Kr517tx.INI"), ansi.encode(ini));
    EXPECT_EQ(ParametrosDesdeIni(Ruta(QStringLiteral("Kr517tx.INI"))),
              QStringLiteral("@server=PC/Señal:1; @dbname= DEMO; @usuario= JUAN; @Password= secreta; "
                             "@ParametroAdicional=; @Caja=1;ABCD@"));
}

// Only kr517TX.ini exists: asking for Kr517tx.INI returns the real name, and a missing file
// returns the folder path joined with the name as asked.
TEST_F(ParametrosIni, ArchivoDeCarpetaSinMayusculas) {
    Escribir(QStringLiteral("kr517TX.ini"), "x");
    EXPECT_EQ(ArchivoDeCarpeta(Carpeta(), QStringLiteral("Kr517tx.INI")), Ruta(QStringLiteral("kr517TX.ini")));
    EXPECT_EQ(ArchivoDeCarpeta(Carpeta(), QStringLiteral("otro.ini")), Ruta(QStringLiteral("otro.ini")));
}

}  // namespace
