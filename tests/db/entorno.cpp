/*
 * Backs the EntornoDB fixture. SetUp builds a temporary program folder with a scripted application
 * and scripted dialogs, fixes the clock and the regional settings, and resets the database
 * instances and the session; TearDown resets them again before it drops the folder. The helpers
 * create SQLite databases and count rows over their own ado::Connection, and they open a DB_Dll on
 * a named database. They also write the installation file, read the error log in the program
 * folder and list the titles of the dialogs asked. CadenaSqlite builds the connection string that
 * the separate connections use.
 */
#include "db/entorno.h"

#include "platform/ado/recordset.h"
#include "platform/ui/regional.h"
#include "startup/frm_acceso.h"

#include <QFile>
#include <QTextStream>

namespace pruebas {

// The string names the server sqlite and the database, followed by the test credentials usr/pw;
// any extra options come last, as CrearBase does with CREAR=SI;.
QString CadenaSqlite(const QString& nombre, const QString& extra) {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =") + nombre +
           QStringLiteral(";UId=usr;Pwd=pw;") + extra;
}

void EntornoDB::SetUp() {
    // ASSERT in SetUp stops the test at once if the folder could not be prepared, reporting the
    // environment's own error text.
    entorno_ = std::make_unique<prueba::EntornoPrueba>(prueba::CarpetaVacia());
    ASSERT_TRUE(entorno_->Valido()) << qPrintable(entorno_->Error());
    app = &entorno_->App();
    // The clock is fixed, so the log lines the error tests expect carry the stamp "03-05-2024
    // 14:07:09".
    app->ahora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
    // Ending the program throws ProgramaTerminado with the exit code, so a test can catch the end
    // as an exception.
    app->alTerminar = [](int codigo) { throw ProgramaTerminado{codigo}; };
    dialogos = &entorno_->Dialogos();
    ui::EstablecerRegional(ui::Regional{});
    // Instances and session are reset here and again in TearDown, so each test starts and leaves
    // with fresh database objects.
    db::ReiniciarInstanciasDB();
    db::sesion() = db::EstadoSesion{};
}

void EntornoDB::TearDown() {
    db::ReiniciarInstanciasDB();
    db::sesion() = db::EstadoSesion{};
    // The environment goes last, after the database objects have been reset.
    entorno_.reset();
}

// Stops at the first failing statement, reporting the statement and the connection's first error;
// the file is created by the CREAR=SI; option.
void EntornoDB::CrearBase(const QString& nombre, const QStringList& sentencias) {
    ado::Connection c;
    ASSERT_TRUE(c.Open(CadenaSqlite(nombre, QStringLiteral("CREAR=SI;"))))
        << c.errors().Item(0).Description.toStdString();
    for (const QString& s : sentencias)
        ASSERT_TRUE(c.Execute(s)) << s.toStdString() << ": " << c.errors().Item(0).Description.toStdString();
    c.Close();
}

void EntornoDB::CrearBasePrueba() {
    CrearBase(QStringLiteral("PRUEBA"), {
        QStringLiteral("CREATE TABLE TA_USUARIOS (NOMBRE VARCHAR(30) COLLATE SQLSRV PRIMARY KEY, "
                       "ADMINISTRADOR VARCHAR(5) COLLATE SQLSRV NULL)"),
        QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('ANA', '1')"),
        QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('LUIS', '0')"),
        QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('  O''BRIEN ', '2')"),
        QStringLiteral("INSERT INTO TA_USUARIOS VALUES ('EVA', NULL)"),
        QStringLiteral("CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(10) COLLATE SQLSRV PRIMARY KEY, "
                       "NOMBRE VARCHAR(30) COLLATE SQLSRV NULL, RESERVADA INTEGER NOT NULL DEFAULT 0, "
                       "SALDO FLOAT NULL)"),
        QStringLiteral("INSERT INTO MA_CUENTAS VALUES ('1', 'CAJA', 0, 10.5)"),
        QStringLiteral("INSERT INTO MA_CUENTAS VALUES ('2', 'BANCO', 0, NULL)"),
        QStringLiteral("INSERT INTO MA_CUENTAS VALUES ('9', 'SUELDOS', 1, 3)"),
        QStringLiteral("CREATE VIEW SS_MA_CUENTAS AS SELECT * FROM MA_CUENTAS WHERE RESERVADA = 0"),
        QStringLiteral("CREATE TABLE NOTAS (ID INTEGER PRIMARY KEY, TEXTO VARCHAR(5) COLLATE SQLSRV NULL "
                       "CHECK(length(TEXTO) <= 5))"),
    });
}

// Sets the same server, user and password that CadenaSqlite writes, so Contar's separate
// connection reaches the same file.
void EntornoDB::Abrir(db::DB_Dll& db, const QString& nombre, bool validaAdmin, bool muestraError) {
    db.gServidor = QStringLiteral("sqlite");
    db.gDBName = nombre;
    db.gUsuario = QStringLiteral("usr");
    db.gUserPassWord = QStringLiteral("pw");
    db.OpenServerADODB(false, 3, QString(), validaAdmin, muestraError, startup::VentanaAcceso);
    ASSERT_TRUE(db.gOpenFlag) << db.gCnn->errors().Item(0).Description.toStdString();
}

// Returns -1 when the connection or the query fails, so a failure is not mistaken for a count of
// zero rows.
qint64 EntornoDB::Contar(const QString& nombre, const QString& sql) {
    ado::Connection c;
    if (!c.Open(CadenaSqlite(nombre))) return -1;
    ado::Recordset rs;
    if (!rs.Open(sql, c)) return -1;
    return rs.RecordCount();
}

// The file is truncated and written as UTF-8 in the program folder.
void EntornoDB::EscribirInstalacion(const QString& texto) {
    QFile f(Carpeta() + QStringLiteral("/vqauditoria.ini"));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
    f.write(texto.toUtf8());
}

// Gives an empty string when the log does not exist yet, for example after an error with number 0.
QString EntornoDB::LeerLog() const {
    QFile f(Carpeta() + QStringLiteral("/VQERR.LOG"));
    if (!f.open(QIODevice::ReadOnly)) return QString();
    return QString::fromUtf8(f.readAll());
}

// Titles come in the order the dialogs were asked.
QStringList EntornoDB::Titulos() const {
    QStringList t;
    for (const auto& p : dialogos->preguntas) t << p.titulo;
    return t;
}

}  // namespace pruebas
