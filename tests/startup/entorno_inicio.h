/*
 * Gives each test a fresh program folder, scripted dialogs and a test application by building a
 * prueba::EntornoPrueba over an empty folder in SetUp and dropping it in TearDown. The app and
 * dialogos pointers are borrowed from that environment and are valid only between those two calls.
 * Both ends reset the start-up state, and SetUp also installs default regional settings, so
 * globals left by one test do not reach the next.
 */
#pragma once
// A program folder in a temporary directory, the scripted dialogs and a test
// application installed for one test.
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "startup/estado_inicio.h"
#include "support/entorno_prueba.h"
#include "support/variable_entorno.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"

#include <QByteArray>
#include <QFile>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pruebas {

using prueba::VariableEntorno;

class EntornoInicio : public ::testing::Test {
protected:
    void SetUp() override {
        entorno_ = std::make_unique<prueba::EntornoPrueba>(prueba::CarpetaVacia());
        // A failed environment stops the test here, with the environment's own error text as the
        // failure message.
        ASSERT_TRUE(entorno_->Valido()) << qPrintable(entorno_->Error());
        app = &entorno_->App();
        dialogos = &entorno_->Dialogos();
        ui::EstablecerRegional(ui::Regional());
        startup::ReiniciarEstadoInicio();
    }
    void TearDown() override {
        entorno_.reset();
        startup::ReiniciarEstadoInicio();
    }

    // The program folder and a path inside it.
    QString Carpeta() const { return entorno_->Carpeta(); }
    QString Ruta(const QString& nombre) const { return entorno_->Ruta(nombre); }
    void Escribir(const QString& nombre, const QByteArray& contenido) const {
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    QByteArray Leer(const QString& ruta) const {
        QFile f(ruta);
        // A missing or unreadable file reads as an empty array, so a test cannot tell it apart
        // from an empty file.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    ui::AplicacionPrueba* app = nullptr;
    ui::DialogosGuionados* dialogos = nullptr;

private:
    std::unique_ptr<prueba::EntornoPrueba> entorno_;
};

}  // namespace pruebas
