/*
 * Shows a runtime error to the operator in a box with the caller's buttons, then appends one dated
 * line with the message and the answer to a log file. AvisoAlOperador builds the message and the
 * title and returns 0 without a box when the error number is 0. Otherwise it logs through
 * AgregarLineaLog, with the line built by LineaLogError, which names the answer through
 * PalabraRespuesta. Every write goes through Anexar, which appends using the low-level file calls.
 */
#include "db/aviso_operador.h"

#include "db/db_dll.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"

#include <QByteArray>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace db {

namespace {

// O_NOFOLLOW: a planted link must not redirect the log elsewhere. A file that
// cannot be opened loses the text.
bool Anexar(const QString& archivo, const QByteArray& bytes) {
    const QByteArray ruta = QFile::encodeName(archivo);
    const int fd = ::open(ruta.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return false;
    // Short writes are continued; a zero or failed write stops the loop, and the result is then
    // false.
    qsizetype escrito = 0;
    while (escrito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escrito, static_cast<size_t>(bytes.size() - escrito));
        if (n <= 0) break;
        escrito += n;
    }
    ::close(fd);
    // An empty append only creates or opens the file, and returns true.
    return escrito == bytes.size();
}

}  // namespace

QString PalabraRespuesta(int respuesta) {
    switch (respuesta) {
    case ui::kReintentar: return QStringLiteral("Reintentar");
    case ui::kIgnorar: return QStringLiteral("Ignorar");
    case ui::kAbortar: return QStringLiteral("Abortar");
    case ui::kCancelar: return QStringLiteral("Cancelar");
    case ui::kSi: return QStringLiteral("Sí");
    case ui::kNo: return QStringLiteral("No");
    // An unknown answer code logs an empty word.
    default: return QString();
    }
}

QString LineaLogError(const QString& parteRutina, const QString& mensaje, int respuesta) {
    const QDateTime ahora = ui::app().Ahora();
    return ahora.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
           parteRutina.trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
           QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

bool AgregarLineaLog(const QString& archivo, const QString& linea) {
    return Anexar(archivo, (linea + QStringLiteral("\r\n")).toUtf8());
}

int AvisoAlOperador(const ErrorEjecucion& err, int botones, const QString& parteRutina, int aviso,
                    const QString& archivo, bool crearLogAntes) {
    // Opened before the number is looked at, so error 0 still leaves the log.
    if (crearLogAntes) Anexar(archivo, QByteArray());
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(err.Number) +
                            QStringLiteral(") ") + err.Description.trimmed();
    // Example: source App, part " - Leer" and aviso 3 give "App - Leer Aviso al operador!!! - 3 ".
    const QString titulo = err.Source + parteRutina + QStringLiteral(" Aviso al operador!!! - ") +
                           QString::number(aviso) + QLatin1Char(' ');
    if (err.Number == 0) return 0;
    const int respuesta = ui::dialogos().Mensaje(mensaje, botones, titulo);
    AgregarLineaLog(archivo, LineaLogError(parteRutina, mensaje, respuesta));
    return respuesta;
}

}  // namespace db
