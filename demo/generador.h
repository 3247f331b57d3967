#pragma once
// Creates the demo databases through the record-access layer (our collations
// must be registered while the schema is written).
#include <QDateTime>
#include <QString>

namespace ado {
class Connection;
}

namespace demo {

struct OpcionesDemo {
    QString carpeta;  // program folder: databases and installation files go here
    int filasAuditoria = 50000;
    QString baseMain = QStringLiteral("DEMO");
    unsigned semilla = 20261214;
    // "Today" of the demo data; invalid: the application's clock.
    QDateTime referencia;
};

// Creates <carpeta>/DEMO.sqlite and <carpeta>/VQ_ESTADISTICAS.sqlite (replacing
// them), and copies the demo installation file and INI there. false and a
// Spanish message in `error` on failure.
bool CrearBasesDemo(const OpcionesDemo& opciones, QString* error);

// The audit table of the database file `archivo` keeps its mark (seguimiento.h):
// while the suite only appends audit rows, the grid keeps where its pages
// start. Installed when missing.
bool SeguirAuditoria(const QString& archivo, QString* error);

// Schema and data of the main database on an open connection.
bool CrearBaseDemo(ado::Connection& cnn, int filasAuditoria, unsigned semilla, QString* error);
// Schema and data of the statistics database on an open connection.
bool CrearBaseEstadisticas(ado::Connection& cnn, QString* error);

// The same with an explicit "today" for the generated dates.
bool CrearBaseDemo(ado::Connection& cnn, int filasAuditoria, unsigned semilla, const QDateTime& referencia,
                   QString* error);

// The folder holding the demo's schema, data scripts and installation files:
// VQ_DEMO_DIR from the environment when set, else the source tree's demo folder.
QString CarpetaArchivosDemo();

// A stamp of the demo's files (its scripts and the code that fills the
// tables): a folder whose demo was made from other files is out of date.
QString FirmaDemo();
// Whether `carpeta` holds a demo database made from the current demo files.
bool DemoVigente(const QString& carpeta);

// The connection string of a demo database in the program folder.
QString CadenaConexionDemo(const QString& base);

// Copies the installation files (vqauditoria.ini, Kr517tx.INI with sections
// for this workstation, report layouts) into `carpeta`.
bool CopiarArchivosInstalacion(const QString& carpeta, QString* error);

}  // namespace demo
