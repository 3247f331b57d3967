#pragma once
// A temporary program folder with scripted dialogs and application, and
// helpers to create small SQLite databases through the record-access layer.
#include "db/db_dll.h"
#include "db/sesion.h"

#include "platform/ado/connection.h"
#include "support/entorno_prueba.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"

#include <gtest/gtest.h>
#include <memory>

namespace pruebas {

// Thrown by the test application when the program would end.
struct ProgramaTerminado {
    int codigo = 0;
};

class EntornoDB : public ::testing::Test {
protected:
    void SetUp() override;
    void TearDown() override;

    // Creates <folder>/<nombre>.sqlite and runs each statement on it.
    void CrearBase(const QString& nombre, const QStringList& sentencias);
    // Opens `db` on the embedded database `nombre` without the dialog.
    void Abrir(db::DB_Dll& db, const QString& nombre, bool validaAdmin = false, bool muestraError = false);
    // The standard test database: users, accounts and their security view,
    // cash boxes, a table with a length check.
    void CrearBasePrueba();
    // Rows of a query on a separate connection to the same file.
    qint64 Contar(const QString& nombre, const QString& sql);
    // Writes the installation file.
    void EscribirInstalacion(const QString& texto);
    QString LeerLog() const;
    QStringList Titulos() const;
    // The program folder.
    QString Carpeta() const { return entorno_->Carpeta(); }

    ui::AplicacionPrueba* app = nullptr;
    ui::DialogosGuionados* dialogos = nullptr;

private:
    std::unique_ptr<prueba::EntornoPrueba> entorno_;
};

QString CadenaSqlite(const QString& nombre, const QString& extra = QString());


}  // namespace pruebas
