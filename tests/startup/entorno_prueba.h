/*
 * Builds the same per-test fixture by hand. A QTemporaryDir becomes the test application's program
 * folder. The application and the scripted dialogs are each handed to an installer object the
 * fixture owns, while app and dialogos keep raw pointers into them. TearDown drops the dialogs
 * before the application and then resets the start-up state that SetUp also reset. VariableEntorno
 * lets a test change an environment variable and have it put back when its scope ends.
 */
#pragma once
// A program folder in a temporary directory, the scripted dialogs and a test
// application installed for one test.
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "startup/estado_inicio.h"

#include <QByteArray>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>
#include <ostream>

// Readable QString values in failure messages.
inline void PrintTo(const QString& s, std::ostream* os) { *os << '"' << s.toStdString() << '"'; }

namespace pruebas {

// Sets an environment variable for one scope.
class VariableEntorno {
public:
    // Whether the variable was set, and its old value, are read before it is overwritten, so the
    // destructor can tell an unset variable from one set to an empty value.
    VariableEntorno(const char* nombre, const QByteArray& valor)
        : nombre_(nombre), habia_(qEnvironmentVariableIsSet(nombre)), anterior_(qgetenv(nombre)) {
        qputenv(nombre, valor);
    }
    ~VariableEntorno() {
        if (habia_) qputenv(nombre_, anterior_);
        else qunsetenv(nombre_);
    }
private:
    // The caller's pointer is kept, not a copy of the text, so the name must outlive the object,
    // as string literals do.
    const char* nombre_;
    bool habia_;
    QByteArray anterior_;
};

class EntornoInicio : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(carpeta.isValid());
        auto a = std::make_unique<ui::AplicacionPrueba>();
        a->carpetaPrograma = carpeta.path();
        app = a.get();
        aplicacion_ = std::make_unique<ui::AplicacionInstalada>(std::move(a));
        auto d = std::make_unique<ui::DialogosGuionados>();
        dialogos = d.get();
        dialogosInstalados_ = std::make_unique<ui::DialogosInstalados>(std::move(d));
        ui::EstablecerRegional(ui::Regional());
        startup::ReiniciarEstadoInicio();
    }
    void TearDown() override {
        dialogosInstalados_.reset();
        aplicacion_.reset();
        startup::ReiniciarEstadoInicio();
    }

    QString Ruta(const QString& nombre) const { return QDir(carpeta.path()).filePath(nombre); }
    void Escribir(const QString& nombre, const QByteArray& contenido) const {
        QFile f(Ruta(nombre));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(contenido);
    }
    QByteArray Leer(const QString& ruta) const {
        QFile f(ruta);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // It is created when the fixture is built and removed with its contents when the fixture is
    // destroyed, after TearDown has run.
    QTemporaryDir carpeta;
    ui::AplicacionPrueba* app = nullptr;
    ui::DialogosGuionados* dialogos = nullptr;

private:
    std::unique_ptr<ui::AplicacionInstalada> aplicacion_;
    std::unique_ptr<ui::DialogosInstalados> dialogosInstalados_;
};

}  // namespace pruebas
