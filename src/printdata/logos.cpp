/*
 * Resolves image paths from the database and loads the files into binary fields. Every open goes
 * through RutaPermitida and then kit::AbrirArchivoRegular, so PuedeLeerArchivo and both loaders
 * refuse the same paths. RutaAbsoluta only rewrites text and opens nothing.
 */
#include "printdata/logos.h"

#include "platform/ado/field.h"
#include "platform/kit/archivo_regular.h"
#include "platform/kit/ruta.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

namespace printdata {

namespace {

// Piece size for the chunked load.
constexpr qint64 kPieza = 1024;

bool EsAbsolutaWindows(const QString& ruta) {
    // A "\\" prefix or a colon as the second character, e.g. "C:\img", marks a Windows absolute
    // path.
    return ruta.startsWith(QLatin1String("\\\\")) || (ruta.size() >= 2 && ruta.at(1) == QLatin1Char(':'));
}

QString CarpetaPrograma() { return kit::Texto().CarpetaConBarra(ui::app().CarpetaPrograma()); }

// The allowed file opened for reading; false with the reason when refused.
bool Abrir(QFile& archivo, const QString& ruta, QString* motivo) {
    const QString real = RutaPermitida(ruta, motivo);
    return !real.isEmpty() && kit::AbrirArchivoRegular(archivo, real);
}

}  // namespace

QString RutaAbsoluta(const QString& ruta) {
    if (ruta.size() <= 2) return QString();
    const kit::Texto t;
    const bool absoluta = EsAbsolutaWindows(ruta);
    // A dot at index 1 or later makes the text a file; e.g. "img\logo.jpg" becomes the program
    // folder plus that name, while ".cfg", with its dot at index 0, goes on as a folder.
    if (ruta.indexOf(QLatin1Char('.')) >= 1) return absoluta ? ruta : CarpetaPrograma() + ruta;
    // A Windows path keeps Windows separators.
    return absoluta ? t.CarpetaConBarra(ruta + QLatin1Char('\\')) : t.CarpetaConBarra(CarpetaPrograma() + ruta);
}

QString RutaPermitida(const QString& ruta, QString* motivo) {
    return kit::RutaImagenPermitida(ruta, ui::app().CarpetaPrograma(), QString(), motivo);
}

bool PuedeLeerArchivo(const QString& ruta) {
    QFile archivo;
    return Abrir(archivo, ruta, nullptr);
}

bool CargarArchivoEnCampo(ado::Field& campo, const QString& ruta, QString* motivo) {
    QFile archivo;
    if (!Abrir(archivo, ruta, motivo)) return false;
    const QByteArray bytes = archivo.readAll();
    // After a read error the field stays as it was.
    if (archivo.error() != QFileDevice::NoError) return false;
    // An empty file gives a non-null empty array, so the field holds zero bytes rather than Null.
    campo.SetValue(bytes.isNull() ? QByteArray("", 0) : bytes);
    return true;
}

bool CargarArchivoEnCampoPorPartes(ado::Field& campo, const QString& ruta, QString* motivo) {
    QFile archivo;
    if (!Abrir(archivo, ruta, motivo)) return false;
    const qint64 largo = archivo.size();
    // An empty file still stores a value: the field then holds zero bytes.
    if (campo.IsNull()) campo.SetValue(QByteArray("", 0));
    // The remainder goes first, so every later read is a whole 1024-byte piece; e.g. a file of
    // 2500 bytes reads 452 bytes, then two pieces of 1024.
    const QByteArray primera = archivo.read(largo % kPieza);
    if (primera.size() != largo % kPieza) return false;
    campo.AppendChunk(primera);
    for (qint64 i = 0; i < largo / kPieza; ++i) {
        const QByteArray pieza = archivo.read(kPieza);
        // A short read returns false; pieces already appended stay in the field.
        if (pieza.size() != kPieza) return false;
        campo.AppendChunk(pieza);
    }
    return true;
}

}  // namespace printdata
