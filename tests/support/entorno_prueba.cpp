/*
 * Builds and tears down a program folder for each test. The constructor makes a temporary folder,
 * installs an AplicacionPrueba rooted there, points TEMP and TMP at it and optionally installs
 * scripted dialogs. It then fills the folder with nothing, only the installation files, or a copy
 * of a template. Plantilla generates each template once per process and row count, caching it, or
 * its failure, behind a mutex, and CopiarCarpeta copies it file by file. Failures do not throw:
 * they go into error_, so callers check Valido first.
 */
#include "support/entorno_prueba.h"

#include "demo/generador.h"
#include "platform/ado/connection.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"

#include <QDir>
#include <QDirIterator>
#include <QFile>
#include <QFileInfo>
#include <QMap>
#include <QMutex>
#include <QRegularExpression>

namespace prueba {

namespace {

// The template folders of this process, one per audit row count.
struct Plantillas {
    // The mutex guards both maps, so concurrent first requests for one row count build the
    // template only once.
    QMutex mutex;
    // The shared_ptr keeps each QTemporaryDir, and so its files, alive until the process ends.
    QMap<int, std::shared_ptr<QTemporaryDir>> carpetas;
    // A failed build is remembered, so later requests for the same count fail at once with the
    // same message instead of retrying.
    QMap<int, QString> errores;
};

Plantillas& plantillas() {
    static Plantillas p;
    return p;
}

QDateTime ReferenciaFija() {
    // One moment for every run: the demo's rows are drawn for the day they
    // are made for, and a test that reads them must see the same rows on any
    // day it runs.
    static const QDateTime ahora(QDate(2026, 12, 14), QTime(12, 0));
    return ahora;
}

// Builds the template for `filas` audit rows once; its folder, or empty with `error`.
QString Plantilla(int filas, QString* error) {
    Plantillas& p = plantillas();
    QMutexLocker bloqueo(&p.mutex);
    // A cached template only returns its path; copying it is the caller's job.
    if (p.carpetas.contains(filas)) return p.carpetas[filas]->path();
    if (p.errores.contains(filas)) {
        *error = p.errores[filas];
        return QString();
    }
    auto carpeta = std::make_shared<QTemporaryDir>(QDir::tempPath() + QStringLiteral("/vq_plantilla_XXXXXX"));
    demo::OpcionesDemo opciones;
    opciones.carpeta = carpeta->path();
    opciones.filasAuditoria = filas;
    opciones.referencia = ReferenciaFija();
    QString e;
    // CrearBasesDemo may fail without a message, so a generic one is filled in; an empty `e` then
    // always means success.
    if (!carpeta->isValid())
        e = QStringLiteral("No se pudo crear la carpeta temporal de la plantilla");
    else if (!demo::CrearBasesDemo(opciones, &e) && e.isEmpty())
        e = QStringLiteral("No se pudo crear la demo");
    if (!e.isEmpty()) {
        p.errores.insert(filas, e);
        *error = e;
        return QString();
    }
    p.carpetas.insert(filas, carpeta);
    return carpeta->path();
}

bool CopiarCarpeta(const QString& origen, const QString& destino, QString* error) {
    const QDir raiz(origen);
    // Hidden files are included, and paths are kept relative to origen: origen/a/b.db becomes
    // destino/a/b.db, with its folder made by mkpath.
    QDirIterator it(origen, QDir::Files | QDir::Hidden, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString archivo = it.next();
        const QString copia = QDir(destino).filePath(raiz.relativeFilePath(archivo));
        QDir().mkpath(QFileInfo(copia).path());
        // QFile::copy does not overwrite, so a file already present in destino fails the whole
        // copy.
        if (!QFile::copy(archivo, copia)) {
            *error = QStringLiteral("No se pudo copiar %1 en %2").arg(archivo, copia);
            return false;
        }
        // Permissions are copied as well, so a read-only template file stays read-only in the test
        // folder.
        QFile(copia).setPermissions(QFile(archivo).permissions());
    }
    return true;
}

}  // namespace

EntornoPrueba::EntornoPrueba(const OpcionesEntorno& opciones)
    : carpeta_(QDir::tempPath() + QStringLiteral("/vq_prueba_XXXXXX")) {
    // On this return no doubles are installed and app_ stays null, so App() must not be called
    // before Valido is checked.
    if (!carpeta_.isValid()) {
        error_ = QStringLiteral("No se pudo crear la carpeta temporal");
        return;
    }
    auto app = std::make_unique<ui::AplicacionPrueba>();
    app->carpetaPrograma = Carpeta();
    app->nombreEjecutable = QStringLiteral("vqauditoria");
    // The raw pointer is taken before ownership moves into the installed seam.
    app_ = app.get();
    appInstalada_ = std::make_unique<ui::AplicacionInstalada>(std::move(app));
    temp_ = std::make_unique<VariableEntorno>("TEMP", Carpeta().toLocal8Bit());
    tmp_ = std::make_unique<VariableEntorno>("TMP", Carpeta().toLocal8Bit());
    // Without scripted dialogs dialogos_ stays null, and Dialogos() must not be called.
    if (opciones.conDialogosGuionados) {
        auto dialogos = std::make_unique<ui::DialogosGuionados>();
        dialogos_ = dialogos.get();
        dialogosInstalados_ = std::make_unique<ui::DialogosInstalados>(std::move(dialogos));
    }

    // conInstalacion matters only without bases; with bases, only the template is copied.
    if (!opciones.conBases) {
        if (!opciones.conInstalacion) return;
        QString e;
        if (!demo::CopiarArchivosInstalacion(Carpeta(), &e)) error_ = e;
        return;
    }
    QString e;
    const QString plantilla = Plantilla(opciones.filasAuditoria, &e);
    if (plantilla.isEmpty()) {
        error_ = e;
        return;
    }
    if (!CopiarCarpeta(plantilla, Carpeta(), &e)) error_ = e;
}

// The dialogs are uninstalled before the application, then TEMP and TMP are restored, and
// carpeta_, declared first, removes the folder last.
EntornoPrueba::~EntornoPrueba() {
    dialogosInstalados_.reset();
    appInstalada_.reset();
}

QString EntornoPrueba::Carpeta() const { return QDir::cleanPath(carpeta_.path()); }

QString EntornoPrueba::Ruta(const QString& nombre) const { return QDir(Carpeta()).filePath(nombre); }

QString EntornoPrueba::CadenaConexion(const QString& base) {
    // Without the creation flag: a missing database is an error, not a new file.
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;UId=sa;Pwd=;").arg(base);
}

bool EntornoPrueba::Abrir(ado::Connection& cnn, const QString& base) {
    if (cnn.Open(CadenaConexion(base))) return true;
    // Only the first engine error's description is kept.
    error_ = QStringLiteral("No se pudo abrir %1: %2").arg(base, cnn.errors().Item(0).Description);
    return false;
}

QDateTime EntornoPrueba::Referencia() { return ReferenciaFija(); }

bool EntornoPrueba::FijarInstalacion(const QString& clave, const QString& valor) {
    QFile ini(Ruta(QStringLiteral("vqauditoria.ini")));
    if (!ini.open(QIODevice::ReadOnly)) return false;
    QString texto = QString::fromUtf8(ini.readAll());
    ini.close();
    // (?m) makes ^ and $ match at each line, and the key is escaped so it matches literally.
    // Because "=" must follow, "Ruta" matches "Ruta=x" but not "RutaX=x"; every matching line is
    // replaced.
    const QRegularExpression linea(QStringLiteral("(?m)^") + QRegularExpression::escape(clave) + QStringLiteral("=.*$"));
    if (!texto.contains(linea)) return false;
    texto.replace(linea, clave + QLatin1Char('=') + valor);
    if (!ini.open(QIODevice::WriteOnly | QIODevice::Truncate)) return false;
    // The write can still fail after a successful read, for example when the truncating open
    // fails, which returns false.
    return ini.write(texto.toUtf8()) >= 0;
}

}  // namespace prueba
