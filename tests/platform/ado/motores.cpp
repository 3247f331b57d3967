/*
 * Builds the fixtures the record-access tests stand on. Entorno makes an AplicacionPrueba whose
 * program folder is the temporary directory, then hands it to an AplicacionInstalada that owns it
 * for the Entorno's lifetime. AbrirMotor turns an engine name into a connection string and opens
 * it. EjecutarTodo runs statements in order until one fails. PruebaSqlite opens the embedded
 * database in SetUp and wraps its helpers in test assertions.
 */
#include "motores.h"

#include "odbc_entorno.h"

#include "platform/ado/recordset.h"
#include "support/aplicacion_prueba.h"

namespace prueba_ado {

Entorno::Entorno() {
    auto app = std::make_unique<ui::AplicacionPrueba>();
    app->carpetaPrograma = dir_.path();
    // The raw pointer is taken before the move, so App() can still reach the application after the
    // installation owns it.
    app_ = app.get();
    instalada_ = std::make_unique<ui::AplicacionInstalada>(std::move(app));
}

Entorno::~Entorno() = default;

std::vector<std::string> MotoresDePrueba() { return {"SQLite", "ODBC"}; }

QString CadenaSqlite(const QString& base, const QString& usuario) {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=%2;Pwd=;CREAR=SI;").arg(base, usuario);
}

std::unique_ptr<ado::Connection> AbrirMotor(const QString& motor, QString* error) {
    auto cnn = std::make_unique<ado::Connection>();
    QString cadena;
    if (motor == QLatin1String("SQLite")) {
        cadena = CadenaSqlite(QStringLiteral("PRUEBA"));
    } else if (motor == QLatin1String("ODBC")) {
        cadena = ado::prueba::CadenaOdbcSqlite(QStringLiteral("PRUEBA.sqlite"));
    } else {
        // An unknown engine name returns null before any connection is opened.
        if (error) *error = QStringLiteral("Motor de prueba desconocido: %1").arg(motor);
        return nullptr;
    }
    if (!cnn->Open(cadena)) {
        if (error) *error = cnn->errors().Item(0).Description;
        return nullptr;
    }
    return cnn;
}

QString EjecutarTodo(ado::Connection& cnn, const QStringList& sentencias) {
    for (const QString& s : sentencias) {
        // Stops at the first failing statement, so later statements are not run. The result pairs
        // that statement with the first error's description; an empty string means every statement
        // ran.
        if (!cnn.Execute(s)) return s + QStringLiteral(" -> ") + cnn.errors().Item(0).Description;
    }
    return {};
}

void PruebaSqlite::SetUp() {
    ASSERT_TRUE(entorno.Valido());
    ASSERT_TRUE(cnn.Open(CadenaSqlite(QStringLiteral("PRUEBA")))) << cnn.errors().Item(0).Description.toStdString();
}

QVariant PruebaSqlite::Escalar(const QString& sql) {
    ado::Recordset rs;
    if (!rs.Open(sql, cnn)) {
        ADD_FAILURE() << sql.toStdString() << ": " << cnn.errors().Item(0).Description.toStdString();
        return {};
    }
    return rs.Valor(0);
}

void PruebaSqlite::Ejecutar(const QStringList& sentencias) {
    const QString fallo = EjecutarTodo(cnn, sentencias);
    ASSERT_TRUE(fallo.isEmpty()) << fallo.toStdString();
}

}  // namespace prueba_ado
