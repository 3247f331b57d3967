#pragma once
// Creates the demo databases through the record-access layer (our collations
// must be registered while the schema is written).
#include <QString>

namespace ado { class Connection; }

namespace demo {

struct OpcionesDemo {
    QString carpeta;            // program folder: databases and installation files go here
    int filasAuditoria = 50000;
    QString baseMain = QStringLiteral("DEMO");
    unsigned semilla = 20261214;
};

// Creates <carpeta>/DEMO.sqlite and <carpeta>/VQ_ESTADISTICAS.sqlite (replacing
// them), and copies the demo installation file and INI there. false and a
// Spanish message in `error` on failure.
bool CrearBasesDemo(const OpcionesDemo& opciones, QString* error);

// Schema and data of the main database on an open connection.
bool CrearBaseDemo(ado::Connection& cnn, int filasAuditoria, unsigned semilla, QString* error);
// Schema and data of the statistics database on an open connection.
bool CrearBaseEstadisticas(ado::Connection& cnn, QString* error);

}  // namespace demo
