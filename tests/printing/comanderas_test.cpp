// The kitchen-printer table read byte for byte, and the lookup of this
// workstation's printer.
#include "printing/apoyo_comandera.h"
#include "support/entorno_prueba.h"
#include "support/variable_entorno.h"

#include "platform/kit/texto.h"

#include <QFileInfo>

namespace {

using printing::RegistroComandera;
using prueba::Bytes;
using prueba::Comandera;

// Checks how one fixed-size kitchen-printer record splits into fields and is rebuilt, how its
// switch fields are read, and how a file is cut into whole records. It also checks how
// `ExisteComandera` picks this workstation's printer from the printer file. The layout tests build
// records in memory and round-trip them through `DeBytes` and `Bytes`. The lookup tests start in
// an empty folder, write the file with `Escribir`, then call `Buscar`. `Buscar` reads the match
// from the shared `gComandera` only after `ExisteComandera` reports one. The key compared is the
// computer name, a bar and the `USER` value, as the test with user "caja1" shows.
TEST(RegistroComandera, CadaCampoEnSuDesplazamientoYAncho) {
    // A record whose every byte says which field it belongs to.
    struct Campo {
        // Pointer to the field under test, so one loop can read every field of the parsed record.
        QString RegistroComandera::*miembro;
        int desde, ancho;
    } const campos[] = {
        {&RegistroComandera::Clave, 0, 254},          {&RegistroComandera::Nombre, 254, 150},
        {&RegistroComandera::Puerto, 404, 5},         {&RegistroComandera::Reservado1, 409, 2},
        {&RegistroComandera::ImprimeEncabezado1, 411, 1}, {&RegistroComandera::Encabezado1, 412, 150},
        {&RegistroComandera::ImprimeEncabezado2, 562, 1}, {&RegistroComandera::Encabezado2, 563, 150},
        {&RegistroComandera::ImprimeComprobante, 713, 1}, {&RegistroComandera::ImprimeNombre, 714, 1},
        {&RegistroComandera::ImprimePie, 715, 1},     {&RegistroComandera::Pie, 716, 150},
        {&RegistroComandera::Reservado2, 866, 1},     {&RegistroComandera::Reservado3, 867, 20},
        {&RegistroComandera::Reservado4, 887, 20},    {&RegistroComandera::PrecioEnLineaAparte, 907, 1},
        {&RegistroComandera::FinLinea, 908, 2},
    };
    // The 17 fields tile bytes 0 to 909 with no gap: 254 + 150 reaches 404, and `FinLinea` ends at
    // 908 + 2 = 910. So every '?' is overwritten, and a leftover '?' in a read field would point
    // to a gap.
    QByteArray bytes(printing::kLargoRegistroComandera, '?');
    for (int i = 0; i < int(std::size(campos)); ++i)
        for (int k = 0; k < campos[i].ancho; ++k) bytes[campos[i].desde + k] = char('A' + i);
    const RegistroComandera r = RegistroComandera::DeBytes(bytes);
    for (int i = 0; i < int(std::size(campos)); ++i)
        EXPECT_EQ(r.*campos[i].miembro, QString(campos[i].ancho, QChar('A' + i))) << "campo " << i + 1;
    // Writing back must give the identical bytes, reserved fields included.
    EXPECT_EQ(r.Bytes(), bytes);
}

TEST(RegistroComandera, TextosEnWindows1252YRellenoConservado) {
    RegistroComandera r = Comandera(QStringLiteral("CAJA|ñandú"), QStringLiteral("Café €"));
    const QByteArray b = r.Bytes();
    ASSERT_EQ(b.size(), printing::kLargoRegistroComandera);
    // The key is stored in Windows-1252, one byte per character ('ñ' is 0xF1, 'ú' is 0xFA), then
    // padded with spaces; byte 11 is the first pad.
    EXPECT_EQ(b.mid(0, 11), QByteArray("CAJA|\xF1" "and\xFA "));
    // '€' takes the single Windows-1252 byte 0x80, so "Café €" is six bytes followed by a pad
    // space.
    EXPECT_EQ(b.mid(254, 7), QByteArray("Caf\xE9 \x80 "));
    const RegistroComandera leido = RegistroComandera::DeBytes(b);
    EXPECT_EQ(leido.Nombre.size(), 150);   // the fill stays until the text tools remove it
    EXPECT_EQ(kit::Texto().QuitarRelleno(leido.Nombre), QStringLiteral("Café €"));
    EXPECT_EQ(kit::Texto().QuitarRelleno(leido.Clave), QStringLiteral("CAJA|ñandú"));
}

TEST(RegistroComandera, InterruptoresSoloConS) {
    struct Caso {
        QString valor;
        bool activo;
    } const casos[] = {{"S", true}, {"s", true}, {"N", false}, {" ", false},
                       {QString(QChar(0)), false}, {"1", false}, {"", false}};
    // Only "S" in either case turns a switch on; a space, a NUL character, a digit and an empty
    // text all read as off.
    for (const Caso& c : casos) EXPECT_EQ(printing::InterruptorActivo(c.valor), c.activo) << qPrintable(c.valor);
}

// Any trailing bytes short of a full 910-byte record are dropped. 909 bytes give no record, 1000
// bytes give one, and 1820 + 500 bytes give two.
TEST(LeerRegistrosComandera, SoloRegistrosEnteros) {
    const QByteArray dos = Bytes({Comandera("A|1", "COCINA"), Comandera("B|2", "BARRA")});
    struct Caso {
        const char* que;
        QByteArray contenido;
        QStringList nombres;
    } const casos[] = {
        {"vacío", QByteArray(), {}},
        {"más corto que un registro", dos.left(909), {}},
        {"uno y 90 bytes", dos.left(1000), {"COCINA"}},
        {"dos enteros", dos, {"COCINA", "BARRA"}},
        {"dos y uno a medias", dos + dos.left(500), {"COCINA", "BARRA"}},
    };
    for (const Caso& c : casos) {
        QStringList nombres;
        for (const RegistroComandera& r : printing::LeerRegistrosComandera(c.contenido))
            nombres << kit::Texto().QuitarRelleno(r.Nombre);
        EXPECT_EQ(nombres, c.nombres) << c.que;
    }
}

class BuscarComandera : public prueba::PruebaConDemo {
protected:
    // Each lookup test starts from an empty folder, so the printer file exists only if the test
    // writes it.
    prueba::OpcionesEntorno Opciones() const override { return prueba::CarpetaVacia(); }
    void Escribir(const QList<RegistroComandera>& registros, const QByteArray& cola = QByteArray(),
                  const QString& nombre = QStringLiteral("Comanderas.cfg")) {
        // `cola` is appended raw after the whole records, which lets a test leave a partial record
        // at the end of the file.
        prueba::EscribirArchivo(entorno().Ruta(nombre), Bytes(registros) + cola);
    }
    // The name and port of the record found, or "-" when none.
    QString Buscar(const QString& nombre) {
        bool encontrada = false;
        // The match is reported only through the flag; the record itself lands in the shared
        // `gComandera`, so it is read only when the flag is set.
        printing::ExisteComandera(encontrada, nombre);
        if (!encontrada) return QStringLiteral("-");
        const kit::Texto t;
        return t.QuitarRelleno(printing::gComandera().Nombre) + QLatin1Char('@') +
               t.QuitarRelleno(printing::gComandera().Puerto);
    }
};

TEST_F(BuscarComandera, SinArchivoLoCreaVacioYNoEncuentra) {
    // With no file present, the lookup creates an empty one and finds nothing.
    EXPECT_EQ(Buscar(QString()), QStringLiteral("-"));
    const QFileInfo creado(entorno().Ruta(QStringLiteral("Comanderas.cfg")));
    EXPECT_TRUE(creado.exists());
    EXPECT_EQ(creado.size(), 0);
}

TEST_F(BuscarComandera, ClaveYNombreSinDistinguirMayusculas) {
    // Sets `USER` for this test only, so the key of this workstation ends in "caja1".
    prueba::VariableEntorno usuario("USER", "caja1");
    const QString equipo = kit::Sistema().NombreEquipo();
    const QString mia = equipo.toUpper() + QStringLiteral("|CAJA1");
    const QString otra = equipo + QStringLiteral("|otra");
    // Records are searched in file order and the first match wins. That is why the later "barra"
    // at COM5 never appears, and the earlier "BARRA" under another user's key is skipped.
    Escribir({
        Comandera(otra, "BARRA", "COM7"),            // another workstation's printer of that name
        Comandera(mia, "", "COM2"),                  // no name: never selected
        Comandera(mia, "COCINA", "COM3"),
        Comandera(equipo.toLower() + "|caja1", "BARRA", "COM4"),
        Comandera(mia, "barra", "COM5"),             // same key and name: never reached
    });
    struct Caso {
        const char* pedido;
        const char* encontrado;
    } const casos[] = {
        {"", "COCINA@COM3"}, {"barra", "BARRA@COM4"}, {"Cocina", "COCINA@COM3"}, {"PARRILLA", "-"}, {" COCINA", "-"},
    };
    for (const Caso& c : casos) EXPECT_EQ(Buscar(QString::fromUtf8(c.pedido)), QString::fromUtf8(c.encontrado)) << c.pedido;
}

TEST_F(BuscarComandera, NombresYClavesConLetrasDeWindows1252) {
    prueba::VariableEntorno usuario("USER", "Muñoz");
    Escribir({Comandera(kit::Sistema().NombreEquipo() + QStringLiteral("|MUÑOZ"), QStringLiteral("Cafetería"), "COM2")});
    // Case folding also covers Windows-1252 letters: "MUÑOZ" matches user "Muñoz" and "CAFETERÍA"
    // matches "Cafetería".
    EXPECT_EQ(Buscar(QStringLiteral("CAFETERÍA")), QStringLiteral("Cafetería@COM2"));
}

TEST_F(BuscarComandera, UnRegistroAMediasNoPierdeLosAnteriores) {
    const QString mia = prueba::EstacionActual();
    // One whole record followed by the first 600 bytes of another.
    Escribir({Comandera(mia, "COCINA", "COM3")}, Comandera(mia, "BARRA", "COM4").Bytes().left(600));
    EXPECT_EQ(Buscar(QStringLiteral("COCINA")), QStringLiteral("COCINA@COM3"));
    // The partial record is ignored, while the whole record before it is still found.
    EXPECT_EQ(Buscar(QStringLiteral("BARRA")), QStringLiteral("-"));
}

TEST_F(BuscarComandera, ElArchivoSeEncuentraSinDistinguirMayusculas) {
    Escribir({Comandera(prueba::EstacionActual(), "COCINA", "COM3")}, QByteArray(), QStringLiteral("COMANDERAS.CFG"));
    EXPECT_EQ(Buscar(QString()), QStringLiteral("COCINA@COM3"));
    // The existing upper-case file is used, and no lower-case one is created beside it.
    EXPECT_FALSE(QFileInfo::exists(entorno().Ruta(QStringLiteral("Comanderas.cfg"))));
}

TEST_F(BuscarComandera, CadaBusquedaLeeElArchivoDeNuevo) {
    const QString mia = prueba::EstacionActual();
    Escribir({Comandera(mia, "COCINA", "COM3")});
    EXPECT_EQ(Buscar(QString()), QStringLiteral("COCINA@COM3"));
    // Overwrites the file between lookups; the second result shows the file is read again rather
    // than kept from the first call.
    Escribir({Comandera(mia, "COCINA", "COM8")});
    EXPECT_EQ(Buscar(QString()), QStringLiteral("COCINA@COM8"));
}

}  // namespace
