#include "motores.h"

namespace prueba_ado {

Entorno::Entorno() {
    auto app = std::make_unique<ui::AplicacionPrueba>();
    app->carpetaPrograma = dir_.path();
    app_ = app.get();
    instalada_ = std::make_unique<ui::AplicacionInstalada>(std::move(app));
}

Entorno::~Entorno() = default;

QStringList MotoresDePrueba() { return {QStringLiteral("SQLite")}; }

QString CadenaSqlite(const QString& base, const QString& usuario) {
    return QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =%1;UId=%2;Pwd=;CREAR=SI;").arg(base, usuario);
}

std::unique_ptr<ado::Connection> AbrirMotor(const QString& motor, QString* error) {
    auto cnn = std::make_unique<ado::Connection>();
    QString cadena;
    if (motor == QLatin1String("SQLite")) {
        cadena = CadenaSqlite(QStringLiteral("PRUEBA"));
    } else {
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
        if (!cnn.Execute(s)) return s + QStringLiteral(" -> ") + cnn.errors().Item(0).Description;
    }
    return {};
}

}  // namespace prueba_ado
