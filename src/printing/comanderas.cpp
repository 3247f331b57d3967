/*
 * Reads the kitchen-printer table as fixed-width records and picks this workstation's record from
 * it. A single array of member pointers and widths drives both decoding (DeBytes) and encoding
 * (Bytes), so field order and widths live in one place, and a compile-time check ties their sum to
 * the record length. ExisteComandera reads the whole file on each call and splits it with
 * LeerRegistrosComandera. It copies each record it visits into the shared gComandera before
 * testing it, so afterwards that slot holds the match or, when none matches, the last record read,
 * if any.
 */
#include "printing/comanderas.h"

#include "platform/kit/ruta.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/textos.h"

#include <QFile>
#include <QFileInfo>
#include <array>

namespace printing {

namespace {

constexpr char kNombreArchivo[] = "Comanderas.cfg";

// The fields in stored order with their widths; they add up to the record.
using Miembro = QString RegistroComandera::*;
struct Campo {
    Miembro miembro;
    int ancho;
};
// Entries are in stored order, and moving one shifts the offset of every later field in both
// directions of conversion. Adding a field also means changing the array size.
constexpr std::array<Campo, 17> kCampos = {{
    {&RegistroComandera::Clave, 254},
    {&RegistroComandera::Nombre, 150},
    {&RegistroComandera::Puerto, 5},
    {&RegistroComandera::Reservado1, 2},
    {&RegistroComandera::ImprimeEncabezado1, 1},
    {&RegistroComandera::Encabezado1, 150},
    {&RegistroComandera::ImprimeEncabezado2, 1},
    {&RegistroComandera::Encabezado2, 150},
    {&RegistroComandera::ImprimeComprobante, 1},
    {&RegistroComandera::ImprimeNombre, 1},
    {&RegistroComandera::ImprimePie, 1},
    {&RegistroComandera::Pie, 150},
    {&RegistroComandera::Reservado2, 1},
    {&RegistroComandera::Reservado3, 20},
    {&RegistroComandera::Reservado4, 20},
    {&RegistroComandera::PrecioEnLineaAparte, 1},
    {&RegistroComandera::FinLinea, 2},
}};

constexpr int SumaAnchos() {
    int suma = 0;
    for (const Campo& c : kCampos) suma += c.ancho;
    return suma;
}
// Fails the build when the widths stop adding up to 910, so DeBytes and Bytes cannot drift from
// the record length.
static_assert(SumaAnchos() == kLargoRegistroComandera);

}  // namespace

RegistroComandera RegistroComandera::DeBytes(const QByteArray& bytes) {
    QByteArray bloque = bytes.left(kLargoRegistroComandera);
    // Filling with blanks lets a short block decode. For example, a 900-byte block ends in ten
    // blanks: the two of FinLinea, the one of PrecioEnLineaAparte and the last seven of
    // Reservado4.
    if (bloque.size() < kLargoRegistroComandera) bloque.append(kLargoRegistroComandera - bloque.size(), ' ');
    RegistroComandera r;
    qsizetype desde = 0;
    for (const Campo& c : kCampos) {
        // Each field keeps its fill; the lookup strips it with QuitarRelleno where it compares.
        r.*c.miembro = ui::DesdeWindows1252(bloque.mid(desde, c.ancho));
        desde += c.ancho;
    }
    return r;
}

QByteArray RegistroComandera::Bytes() const {
    QByteArray salida;
    salida.reserve(kLargoRegistroComandera);
    for (const Campo& c : kCampos) {
        // The cut comes after encoding, so the width counts Windows-1252 bytes; the field is then
        // padded to exactly its width.
        QByteArray campo = ui::AWindows1252(this->*c.miembro).left(c.ancho);
        campo.append(c.ancho - campo.size(), ' ');
        salida.append(campo);
    }
    return salida;
}

bool InterruptorActivo(const QString& campo) {
    // Only a one-character value counts, so "SI" or an empty field is off.
    return campo.size() == 1 && campo.compare(QLatin1String("S"), Qt::CaseInsensitive) == 0;
}

QList<RegistroComandera> LeerRegistrosComandera(const QByteArray& contenido) {
    QList<RegistroComandera> registros;
    // Integer division drops a trailing partial record: 1900 bytes give two records and the last
    // 80 bytes are ignored.
    const qsizetype cantidad = contenido.size() / kLargoRegistroComandera;
    registros.reserve(cantidad);
    for (qsizetype i = 0; i < cantidad; ++i)
        registros.append(RegistroComandera::DeBytes(contenido.mid(i * kLargoRegistroComandera, kLargoRegistroComandera)));
    return registros;
}

QString ArchivoComanderas() {
    return kit::RutaReal(kit::Texto().CarpetaConBarra(ui::app().CarpetaPrograma()) + QLatin1String(kNombreArchivo));
}

RegistroComandera& gComandera() {
    static RegistroComandera registro;
    return registro;
}

void ExisteComandera(bool& Encontrada, const QString& NombreComandera) {
    const QString ruta = ArchivoComanderas();
    QFile archivo(ruta);
    // A missing file is created empty and nothing is found; Encontrada and gComandera keep what
    // they held.
    if (!QFileInfo::exists(ruta)) {
        // The suite's writer expects the file once a workstation has looked for it.
        if (archivo.open(QIODevice::WriteOnly | QIODevice::NewOnly)) archivo.close();
        return;
    }
    // An unreadable file finds nothing and also leaves gComandera as it was.
    if (!archivo.open(QIODevice::ReadOnly)) return;
    const QByteArray contenido = archivo.readAll();
    archivo.close();

    const kit::Sistema sistema;
    const kit::Texto texto;
    // Trimmed, so that blanks at the ends of the computer or user name do not break the comparison
    // with the stored key.
    const QString estacion = (sistema.NombreEquipo() + QLatin1Char('|') + sistema.UsuarioEquipo()).trimmed();
    const QString buscado = NombreComandera;
    for (const RegistroComandera& r : LeerRegistrosComandera(contenido)) {
        // Assigned before the tests, so gComandera holds the match when one is found, and
        // otherwise the file's last record.
        gComandera() = r;
        if (estacion.compare(texto.QuitarRelleno(r.Clave), Qt::CaseInsensitive) != 0) continue;
        const QString nombre = texto.QuitarRelleno(r.Nombre);
        if (nombre.isEmpty()) continue;
        // An empty requested name accepts any named record of this workstation, so the first one
        // in file order wins.
        if (!buscado.isEmpty() && buscado.compare(nombre, Qt::CaseInsensitive) != 0) continue;
        Encontrada = true;
        return;
    }
}

}  // namespace printing
