/*
 * Sends a trapped error of an ordinary routine to the database layer's operator dialog. The
 * routine's own error record is first converted to the layer's type, and the log file in the
 * temporary folder is chosen here.
 */
#include "startup/aviso_error.h"

#include "db/aviso_operador.h"
#include "db/db_dll.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"

namespace startup {

QString ArchivoLogAviso() {
    // TEMP only decides whether TMP is read; TMP is the folder used.
    QString carpeta;
    if (!qEnvironmentVariable("TEMP").isEmpty()) carpeta = qEnvironmentVariable("TMP");
    carpeta = carpeta.trimmed();
    if (carpeta.isEmpty()) carpeta = kit::Sistema().CarpetaTemporal();
    carpeta = kit::Texto().CarpetaConBarra(carpeta);
    // The separator is checked again so the file name is never joined straight onto the folder's
    // last name.
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
        carpeta += QLatin1Char('/');
    return carpeta + QStringLiteral("VQERR.LOG");
}

int AvisoError(const ErrorRutina& err, int botones, const std::optional<QString>& rutina) {
    return AvisoError(db::ErrorEjecucion{err.Number, err.Description, err.Source}, botones, rutina);
}

int AvisoError(const db::ErrorEjecucion& err, int botones, const std::optional<QString>& rutina) {
    // A given name "Facturar" gives " - Facturar", and a given empty name still gives " - ".
    const QString parteRutina = rutina ? QStringLiteral(" - ") + *rutina : QString();
    return db::AvisoAlOperador(err, botones, parteRutina, 2, ArchivoLogAviso(), true);
}

}  // namespace startup
