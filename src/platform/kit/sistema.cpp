/*
 * Answers workstation questions and opens files or addresses on a POSIX desktop through Qt and the
 * C library. Each method reads the environment, system calls or Qt services on its own; the class
 * holds no state.
 */
#include "platform/kit/sistema.h"

#include "platform/kit/ruta.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDesktopServices>
#include <QDir>
#include <QFileInfo>
#include <QSysInfo>
#include <QUrl>
#include <pwd.h>
#include <unistd.h>

namespace kit {

QString Sistema::NombreEquipo() const { return QSysInfo::machineHostName(); }

// USER, then LOGNAME, then the password-database entry for the real user id; empty when all three
// fail.
QString Sistema::UsuarioEquipo() const {
    for (const char* variable : {"USER", "LOGNAME"}) {
        const QString valor = qEnvironmentVariable(variable);
        if (!valor.isEmpty()) return valor;
    }
    if (const passwd* pw = getpwuid(getuid()); pw && pw->pw_name) return QString::fromLocal8Bit(pw->pw_name);
    return QString();
}

QString Sistema::CarpetaTemporal() const {
    for (const char* variable : {"TEMP", "TMP"}) {
        // The variable is only trimmed and returned, not checked as an existing folder.
        const QString valor = qEnvironmentVariable(variable).trimmed();
        if (!valor.isEmpty()) return valor;
    }
    return QDir::tempPath();
}

// Only the file and the folder are used; the operation, parameters and window style have no
// effect.
bool Sistema::EjecutarShell(QWidget*, const QString&, const QString& archivo, const QString&,
                            const QString& carpeta, int) const {
    QString destino = archivo.trimmed();
    // Callers quote paths with blanks for the Windows shell.
    if (destino.size() >= 2 && destino.startsWith(QLatin1Char('"')) && destino.endsWith(QLatin1Char('"')))
        destino = destino.mid(1, destino.size() - 2).trimmed();
    if (destino.isEmpty()) return false;

    const QUrl direccion(destino);
    // A scheme of one letter is refused so that "C:/x" is not opened as an address.
    const bool esDireccion = direccion.isValid() && direccion.scheme().size() > 1 &&
                             !QFileInfo(destino).isAbsolute();
    if (esDireccion) return QDesktopServices::openUrl(direccion);

    QString ruta = RutaReal(destino);
    if (QFileInfo(ruta).isRelative() && !carpeta.trimmed().isEmpty())
        ruta = RutaReal(QDir(RutaReal(carpeta.trimmed())).filePath(ruta));
    // A path that does not exist returns false without asking the desktop.
    if (!QFileInfo::exists(ruta)) return false;
    return QDesktopServices::openUrl(QUrl::fromLocalFile(QFileInfo(ruta).absoluteFilePath()));
}

long Sistema::EnviarMensaje(QWidget* ventana, int mensaje, long wParam, long) const {
    // Any other message number returns 0 and changes nothing; -1 means the target is no combo box
    // with a view, or the width is negative.
    if (mensaje != MensajeAnchoLista()) return 0;
    auto* combo = qobject_cast<QComboBox*>(ventana);
    if (!combo || !combo->view() || wParam < 0) return -1;
    combo->view()->setMinimumWidth(static_cast<int>(wParam));
    return wParam;
}

}  // namespace kit
