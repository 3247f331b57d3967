#pragma once
// What the tests of the record-access layer stand on: a scratch program
// folder with the test application installed, and connections to a new
// database of each engine the core suite runs on.
#include "platform/ado/connection.h"
#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QString>
#include <QStringList>
#include <QTemporaryDir>
#include <QVariant>
#include <gtest/gtest.h>
#include <memory>
#include <string>
#include <vector>

namespace prueba_ado {

// A temporary program (and data) folder, with ui::AplicacionPrueba
// installed over it for the object's lifetime.
class Entorno {
public:
    Entorno();
    ~Entorno();
    bool Valido() const { return dir_.isValid(); }
    QString Carpeta() const { return dir_.path(); }
    ui::AplicacionPrueba& App() { return *app_; }

private:
    QTemporaryDir dir_;
    ui::AplicacionPrueba* app_ = nullptr;   // owned by the installation
    std::unique_ptr<ui::AplicacionInstalada> instalada_;
};

// The engines the core suite is instantiated for ("SQLite", ...).
std::vector<std::string> MotoresDePrueba();

// The connection string of the embedded database `base` (created on open).
QString CadenaSqlite(const QString& base, const QString& usuario = QStringLiteral("auditor"));

// A connection to a new, empty database of engine `motor` inside the
// installed program folder; null with `error` filled when it cannot open.
std::unique_ptr<ado::Connection> AbrirMotor(const QString& motor, QString* error);

// Runs each statement; the first failure is returned as its description.
QString EjecutarTodo(ado::Connection& cnn, const QStringList& sentencias);

// A connection to a new embedded database, for the engine's own tests.
class PruebaSqlite : public ::testing::Test {
protected:
    void SetUp() override;
    // The first value of the first row of `sql`; invalid (and the test
    // failed) when it cannot run.
    QVariant Escalar(const QString& sql);
    void Ejecutar(const QStringList& sentencias);

    Entorno entorno;
    ado::Connection cnn;
};

}  // namespace prueba_ado
