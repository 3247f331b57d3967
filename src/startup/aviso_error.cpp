#include "startup/aviso_error.h"

#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"

#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace startup {

QString PalabraRespuesta(int respuesta) {
    switch (respuesta) {
    case ui::kReintentar: return QStringLiteral("Reintentar");
    case ui::kIgnorar: return QStringLiteral("Ignorar");
    case ui::kAbortar: return QStringLiteral("Abortar");
    case ui::kCancelar: return QStringLiteral("Cancelar");
    case ui::kSi: return QStringLiteral("Sí");
    case ui::kNo: return QStringLiteral("No");
    default: return QString();
    }
}

QString LineaLogError(const QString& parteRutina, const QString& mensaje, int respuesta) {
    const QDateTime ahora = ui::app().Ahora();
    return ahora.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
           parteRutina.trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
           QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta);
}

namespace {
// O_NOFOLLOW: a planted link must not redirect the log elsewhere.
int AbrirLog(const QString& archivo) {
    const QByteArray ruta = QFile::encodeName(archivo);
    return ::open(ruta.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
}
}  // namespace

bool AgregarLineaLog(const QString& archivo, const QString& linea) {
    const int fd = AbrirLog(archivo);
    if (fd < 0) return false;
    const QByteArray bytes = (linea + QStringLiteral("\r\n")).toUtf8();
    qsizetype escrito = 0;
    while (escrito < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.constData() + escrito, size_t(bytes.size() - escrito));
        if (n <= 0) break;
        escrito += n;
    }
    ::close(fd);
    return escrito == bytes.size();
}

QString ArchivoLogAviso() {
    // TEMP only decides whether TMP is read; TMP is the folder used.
    QString carpeta;
    if (!qEnvironmentVariable("TEMP").isEmpty()) carpeta = qEnvironmentVariable("TMP");
    carpeta = carpeta.trimmed();
    if (carpeta.isEmpty()) carpeta = kit::Sistema().CarpetaTemporal();
    carpeta = kit::Texto().CarpetaConBarra(carpeta);
    if (!carpeta.endsWith(QLatin1Char('/')) && !carpeta.endsWith(QLatin1Char('\\')))
        carpeta += QLatin1Char('/');
    return carpeta + QStringLiteral("VQERR.LOG");
}

int AvisoError(const ErrorRutina& err, int botones, const std::optional<QString>& rutina) {
    const QString archivo = ArchivoLogAviso();
    // The file is opened before the number is looked at: error 0 still
    // leaves an (empty) log behind.
    const int fd = AbrirLog(archivo);
    if (fd >= 0) ::close(fd);
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(err.Number) +
                            QStringLiteral(") ") + err.Description.trimmed();
    const QString parteRutina = rutina ? QStringLiteral(" - ") + *rutina : QString();
    const QString titulo = err.Source + parteRutina + QStringLiteral(" Aviso al operador!!! - 2 ");
    if (err.Number == 0) return 0;
    const int respuesta = ui::dialogos().Mensaje(mensaje, botones, titulo);
    AgregarLineaLog(archivo, LineaLogError(parteRutina, mensaje, respuesta));
    return respuesta;
}

}  // namespace startup
