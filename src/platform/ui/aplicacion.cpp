/*
 * Implements the process seam over QCoreApplication, the environment and the file system. app()
 * goes through Vigente, with AplicacionQt given as the real type.
 */
#include "platform/ui/aplicacion.h"

#include <QCoreApplication>
#include <QCursor>
#include <QGuiApplication>
#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>
#include <QThread>
#include <QTimer>
#include <cstdlib>

namespace ui {

Aplicacion& app() { return Vigente<Aplicacion, AplicacionQt>(); }

void AplicacionQt::Terminar(int codigo) {
    // "End at once": no event loop, no destructors of windows still open.
    std::_Exit(codigo);
}

QString AplicacionQt::LineaComandos() const {
    QStringList args = QCoreApplication::arguments();
    // The executable is dropped; arguments are joined unquoted, so one argument "a b" reads the
    // same as two.
    if (!args.isEmpty()) args.removeFirst();
    return args.join(QLatin1Char(' '));
}

QString AplicacionQt::NombreEjecutable() const {
    const QStringList args = QCoreApplication::arguments();
    // The name the program was invoked by comes first, so a start through a link reports the
    // link's name. completeBaseName drops only the last suffix.
    const QString ruta = args.isEmpty() ? QCoreApplication::applicationFilePath() : args.first();
    return QFileInfo(ruta).completeBaseName();
}

QString AplicacionQt::CarpetaPrograma() const {
    const QString home = qEnvironmentVariable("VQ_HOME");
    // A relative VQ_HOME is resolved against the current directory; cleanPath leaves no trailing
    // separator.
    if (!home.isEmpty()) return QDir::cleanPath(QDir(home).absolutePath());
    return QDir::cleanPath(QCoreApplication::applicationDirPath());
}

QString AplicacionQt::CarpetaDatos() const {
    const QString programa = CarpetaPrograma();
    const QFileInfo info(programa);
    if (info.isDir() && info.isWritable()) return programa;
    QString datos = QStandardPaths::writableLocation(QStandardPaths::AppDataLocation);
    // Used only when Qt offers no writable data location; the folder is created if missing.
    if (datos.isEmpty()) datos = QDir::homePath() + QStringLiteral("/.vqauditoria");
    QDir().mkpath(datos);
    return QDir::cleanPath(datos);
}

QDateTime AplicacionQt::Ahora() const { return QDateTime::currentDateTime(); }

void AplicacionQt::ProcesarEventos() { QCoreApplication::processEvents(); }

// A negative wait is taken as zero.
void AplicacionQt::Pausa(int ms) { QThread::msleep(static_cast<unsigned long>(qMax(ms, 0))); }

void AplicacionQt::Programar(int ms, QObject* contexto, std::function<void()> accion) {
    QTimer::singleShot(ms, contexto, std::move(accion));
}

void AplicacionQt::EsperaBloqueo(bool esperando) {
    // No events are processed here: the waiting statement is still running.
    if (!qobject_cast<QGuiApplication*>(QCoreApplication::instance())) return;
    if (esperando)
        QGuiApplication::setOverrideCursor(Qt::WaitCursor);
    else
        QGuiApplication::restoreOverrideCursor();
}

}  // namespace ui
