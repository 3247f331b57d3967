/*
 * Builds the demo program folder: it checks the options, copies the installation files, creates
 * the main and statistics SQLite databases from SQL scripts plus generated rows, and writes a
 * stamp file beside them. Each database goes through Crear, which deletes that base's old files,
 * opens it through the record-access layer, runs a filling function and deletes the files again if
 * filling fails. Filling runs inside EnTransaccion, so a failed step rolls back. The stamp is a
 * SHA-1 of the demo's source scripts and code, and DemoVigente compares it with the written one to
 * tell whether a folder is current. Spanish messages go into an optional `error` out-parameter.
 */
#include "demo/generador.h"

#include "demo/carpeta_programa.h"
#include "demo/comandas_demo.h"
#include "demo/datos_demo.h"
#include "demo/sql_demo.h"

#include "platform/ado/connection.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/seguimiento.h"

#include <QCryptographicHash>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <functional>

#include <sqlite3.h>

namespace demo {

namespace {

// Beside the databases: the stamp of the files they were made from.
constexpr const char* kArchivoFirma = ".firma";

// Each call reads CarpetaArchivosDemo() again, so VQ_DEMO_DIR is checked every time a script path
// is built.
QString Archivo(const QString& nombre) { return CarpetaArchivosDemo() + QLatin1Char('/') + nombre; }

void BorrarBase(const QDir& carpeta, const QString& base) {
    // Removes the database file and the side files SQLite may leave (journal, WAL, shared memory).
    // QFile::remove failing because a file is absent is ignored, so this also runs cleanly on an
    // empty folder.
    for (const char* sufijo : {".sqlite", ".sqlite-journal", ".sqlite-wal", ".sqlite-shm"})
        QFile::remove(carpeta.filePath(base + QString::fromLatin1(sufijo)));
}

// Opens (creating) a demo database, fills it with `llenar` and closes it.
template <typename Llenar>
bool Crear(const QDir& carpeta, const QString& base, Llenar llenar, QString* error) {
    // Old files go first, so the base is built from scratch rather than on top of an earlier demo.
    BorrarBase(carpeta, base);
    ado::Connection cnn;
    if (!cnn.Open(CadenaConexionDemo(base))) {
        if (error) *error = QStringLiteral("No se pudo crear la base %1: %2").arg(base, ErrorConexion(cnn));
        return false;
    }
    // `llenar` reports failure by returning false and writes its own message through the same
    // `error` pointer the callers pass to it.
    const bool ok = llenar(cnn);
    cnn.Close();
    // The connection is closed before the files are deleted; a failed fill leaves no partial
    // database behind.
    if (!ok) BorrarBase(carpeta, base);
    return ok;
}

// `pasos` writes its own message. When it fails, the transaction is rolled back and that message
// is kept, not overwritten. A failed begin or commit sets a message of its own.
bool EnTransaccion(ado::Connection& cnn, QString* error, const std::function<bool(QString*)>& pasos) {
    if (!cnn.BeginTrans()) {
        if (error) *error = QStringLiteral("No se pudo iniciar la transacción: ") + ErrorConexion(cnn);
        return false;
    }
    if (!pasos(error)) {
        cnn.RollbackTrans();
        return false;
    }
    if (!cnn.CommitTrans()) {
        if (error) *error = QStringLiteral("No se pudo confirmar la transacción: ") + ErrorConexion(cnn);
        return false;
    }
    return true;
}

}  // namespace

QString CarpetaArchivosDemo() {
    const QString entorno = qEnvironmentVariable("VQ_DEMO_DIR");
    // The environment variable wins when it is non-empty; cleanPath normalises it, for example
    // "/tmp/demo/" becomes "/tmp/demo".
    if (!entorno.isEmpty()) return QDir::cleanPath(entorno);
    // The fallback is a path fixed when the program is built.
    return QStringLiteral(VQ_DEMO_DIR);
}

QString CadenaConexionDemo(const QString& base) {
    // Only the database name varies; every other part of the string is the same for every base.
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;UId=sa;Pwd=;CREAR=SI;").arg(base);
}

bool CrearBaseDemo(ado::Connection& cnn, int filasAuditoria, unsigned semilla, QString* error) {
    // An invalid QDateTime tells the overload below to use the application's clock.
    return CrearBaseDemo(cnn, filasAuditoria, semilla, QDateTime(), error);
}

bool CrearBaseDemo(ado::Connection& cnn, int filasAuditoria, unsigned semilla, const QDateTime& referencia,
                   QString* error) {
    // Checked here as well as in CrearBasesDemo, because this entry can be called directly on any
    // open connection.
    if (filasAuditoria < 0) {
        if (error) *error = QStringLiteral("La cantidad de filas de auditoría no puede ser negativa");
        return false;
    }
    const QDateTime hoy = referencia.isValid() ? referencia : ui::app().Ahora();
    // Whole seconds: the rows store none finer.
    const QDateTime ahora(hoy.date(), QTime(hoy.time().hour(), hoy.time().minute(), hoy.time().second()));
    return EnTransaccion(cnn, error, [&](QString* e) {
        // The schema script runs before the data script, and both run before the generated loaders
        // fill the tables.
        if (!EjecutarScript(cnn, Archivo(QStringLiteral("esquema_principal.sql")), e)) return false;
        if (!EjecutarScript(cnn, Archivo(QStringLiteral("datos_principal.sql")), e)) return false;
        ContextoDemo c(cnn, semilla, ahora);
        // The loaders run in the written order and stop at the first one that returns false.
        const bool ok = CargarUsuarios(c) && CargarConfiguracionVariable(c) && CargarVistasGuardadas(c) &&
                        CargarPuesto(c) && CargarComprobantes(c) && CargarComandas(c) &&
                        CargarRecibos(c) && CargarImpresion(c) &&
                        CargarAuditoria(c, filasAuditoria) &&
                        CargarRegistros(c, filasAuditoria) && CargarReimpresion(c);
        // The loaders report through the context rather than through `e`, so the message is copied
        // out. Returning false then makes EnTransaccion roll everything back.
        if (!ok && e) *e = c.error;
        return ok;
    });
}

// The statistics base gets only its schema script, with no generated rows.
bool CrearBaseEstadisticas(ado::Connection& cnn, QString* error) {
    return EnTransaccion(cnn, error, [&](QString* e) {
        return EjecutarScript(cnn, Archivo(QStringLiteral("esquema_estadisticas.sql")), e);
    });
}

// Files are hashed in name order, so the stamp does not depend on directory listing order. Each
// file's name goes in before its content, so renaming a file also changes the stamp. Unreadable
// files are skipped. The result is 40 hex digits.
QString FirmaDemo() {
    QCryptographicHash hash(QCryptographicHash::Sha1);
    const QDir fuente(CarpetaArchivosDemo());
    for (const QString& nombre : fuente.entryList({QStringLiteral("*.sql"), QStringLiteral("*.cpp"), QStringLiteral("*.h")},
                                                  QDir::Files, QDir::Name)) {
        QFile f(fuente.filePath(nombre));
        if (!f.open(QIODevice::ReadOnly)) continue;
        hash.addData(nombre.toUtf8());
        hash.addData(f.readAll());
    }
    return QString::fromLatin1(hash.result().toHex());
}

bool DemoVigente(const QString& carpeta) {
    const QDir d(carpeta);
    QFile firma(d.filePath(QLatin1String(kArchivoFirma)));
    // True only when DEMO.sqlite exists, the stamp file can be read, and its trimmed content
    // equals the current stamp. Trimming tolerates a trailing newline.
    return QFileInfo::exists(d.filePath(QStringLiteral("DEMO.sqlite"))) && firma.open(QIODevice::ReadOnly) &&
           QString::fromLatin1(firma.readAll()).trimmed() == FirmaDemo();
}

bool SeguirAuditoria(const QString& archivo, QString* error) {
    sqlite3* db = nullptr;
    const QByteArray nombre = QFile::encodeName(archivo);
    QString motivo;
    // The file is opened directly with SQLite, read-write without the create flag, so a missing
    // file fails instead of producing an empty database.
    bool ok = sqlite3_open_v2(nombre.constData(), &db, SQLITE_OPEN_READWRITE, nullptr) == SQLITE_OK;
    if (ok) {
        // The collations are registered before the audit table is checked or changed. Tracking is
        // installed only when it is absent, so repeated calls leave it as it is.
        ado::sqlite::RegistrarColaciones(db);
        ok = ado::sqlite::TieneSeguimiento(db, QStringLiteral("ss_auditoria")) ||
             ado::sqlite::InstalarSeguimiento(db, QStringLiteral("ss_auditoria"), &motivo);
    } else {
        // The message comes from the handle even when the open failed. sqlite3_close below
        // releases that handle in both cases.
        motivo = QString::fromUtf8(sqlite3_errmsg(db));
    }
    sqlite3_close(db);
    if (!ok && error) *error = QStringLiteral("No se pudo preparar la base %1: %2").arg(archivo, motivo);
    return ok;
}

bool CrearBasesDemo(const OpcionesDemo& opciones, QString* error) {
    // The option checks run before anything touches the disk.
    if (opciones.carpeta.trimmed().isEmpty()) {
        if (error) *error = QStringLiteral("Falta la carpeta donde crear la demo");
        return false;
    }
    if (opciones.filasAuditoria < 0) {
        if (error) *error = QStringLiteral("La cantidad de filas de auditoría no puede ser negativa");
        return false;
    }
    // The main schema script stands for the whole demo file folder: without it, nothing is
    // created.
    if (!QFileInfo::exists(Archivo(QStringLiteral("esquema_principal.sql")))) {
        if (error) *error = QStringLiteral("No se encuentran los archivos de la demo en %1").arg(CarpetaArchivosDemo());
        return false;
    }
    const QDir carpeta(QDir(opciones.carpeta).absolutePath());
    // mkpath also succeeds when the folder already exists; the writability check then covers
    // existing, read-only folders.
    if (!QDir().mkpath(carpeta.path()) || !QFileInfo(carpeta.path()).isWritable()) {
        if (error) *error = QStringLiteral("No se puede escribir en la carpeta %1").arg(carpeta.path());
        return false;
    }
    // This object lives until the function returns, so it spans the copying and both database
    // creations.
    const CarpetaPrograma enCarpeta(carpeta.path());
    if (!CopiarArchivosInstalacion(carpeta.path(), error)) return false;
    const bool principal = Crear(
        carpeta, opciones.baseMain,
        [&](ado::Connection& cnn) {
            return CrearBaseDemo(cnn, opciones.filasAuditoria, opciones.semilla, opciones.referencia, error);
        },
        error);
    // Audit tracking is installed on the closed file, by path, after Crear has finished. If it
    // fails, the main base stays on disk but no stamp is written.
    if (!principal ||
        !SeguirAuditoria(carpeta.filePath(opciones.baseMain + QStringLiteral(".sqlite")), error))
        return false;
    // The statistics base always has this fixed name, whatever `baseMain` is.
    if (!Crear(
            carpeta, QStringLiteral("VQ_ESTADISTICAS"),
            [&](ado::Connection& cnn) { return CrearBaseEstadisticas(cnn, error); }, error))
        return false;
    // The stamp is written last, so DemoVigente reports the folder as current only after every
    // earlier step succeeded. Truncate replaces an older stamp.
    QFile firma(carpeta.filePath(QLatin1String(kArchivoFirma)));
    if (!firma.open(QIODevice::WriteOnly | QIODevice::Truncate) || firma.write(FirmaDemo().toLatin1()) < 0) {
        if (error) *error = QStringLiteral("No se puede escribir %1").arg(firma.fileName());
        return false;
    }
    return true;
}

}  // namespace demo
