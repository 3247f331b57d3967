// The database object's error dialog and its log VQERR.LOG.
#include "db/db_dll.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"

#include <QByteArray>
#include <QFile>
#include <fcntl.h>
#include <unistd.h>

namespace db {

ErrorEjecucion ErrorEjecucion::De(const ado::Error& error) {
    ErrorEjecucion e;
    e.Number = error.Number;
    e.Description = error.Description;
    e.Source = error.Source;
    return e;
}

ErrorEjecucion ErrorEjecucion::De(const ado::Errors& errores) {
    if (errores.Empty()) {
        ErrorEjecucion e;
        e.Number = ado::kErrFallaNoEspecificada;
        e.Description = QStringLiteral("Error no especificado");
        return e;
    }
    return De(errores.Item(0));
}

FalloEjecucion::FalloEjecucion(ErrorEjecucion e)
    : std::runtime_error(e.Description.toStdString()), error_(std::move(e)) {}

namespace {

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

// Appends without following a symbolic link; a file that cannot be opened
// loses the line.
void AgregarLinea(const QString& ruta, const QString& linea) {
    const QByteArray nombre = QFile::encodeName(ruta);
    const int fd = ::open(nombre.constData(), O_WRONLY | O_APPEND | O_CREAT | O_NOFOLLOW | O_CLOEXEC, 0600);
    if (fd < 0) return;
    const QByteArray datos = linea.toUtf8();
    qsizetype escrito = 0;
    while (escrito < datos.size()) {
        const ssize_t n = ::write(fd, datos.constData() + escrito, static_cast<size_t>(datos.size() - escrito));
        if (n <= 0) break;
        escrito += n;
    }
    ::close(fd);
}

}  // namespace

int DB_Dll::TratamientoErrores(const ErrorEjecucion& CodErr, int Botones, const QString& Rutina) {
    QString ruta = gLogErr;
    if (ruta.isEmpty()) {
        ruta = ui::app().CarpetaPrograma();
        if (!ruta.endsWith(QLatin1Char('/'))) ruta += QLatin1Char('/');
        ruta += QStringLiteral("VQERR.LOG");
    }
    const QString mensaje = QStringLiteral("Ha ocurrido el Siguiente Error (") + QString::number(CodErr.Number) +
                            QStringLiteral(") ") + CodErr.Description.trimmed();
    const QString rutina = Rutina.isNull() ? QString() : QStringLiteral(" - ") + Rutina;
    const QString titulo = CodErr.Source + rutina + QStringLiteral(" Aviso al operador!!! - 5 ");
    if (CodErr.Number == 0) return 0;

    const int respuesta = ui::dialogos().Mensaje(mensaje, Botones, titulo);

    const QDateTime ahora = ui::app().Ahora();
    const QString linea = ahora.toString(QStringLiteral("MM-dd-yyyy HH:mm:ss")) + QStringLiteral(" Rutina: ") +
                          rutina.trimmed() + QStringLiteral(" Mensaje ") + mensaje.trimmed() +
                          QStringLiteral(" Respondió : ") + PalabraRespuesta(respuesta) + QStringLiteral("\r\n");
    AgregarLinea(ruta, linea);
    return respuesta;
}

}  // namespace db
