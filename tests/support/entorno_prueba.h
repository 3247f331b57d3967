#pragma once
// A program folder for one test: a temporary folder made the program and
// data folder (ui::AplicacionPrueba) and the temporary folder (TEMP and TMP,
// where the error dialog keeps VQERR.LOG), scripted dialogs (ui::DialogosGuionados),
// the demo installation files (vqauditoria.ini, Kr517tx.INI) and, unless asked
// otherwise, a small demo database DEMO.sqlite plus VQ_ESTADISTICAS.sqlite.
//
// The databases are built once per test process for each row count and
// copied into every new folder, so a test pays for a file copy, not for the
// generation. Everything is undone when the object is destroyed: the previous
// application and dialogs come back and the folder is removed.
//
//   TEST(Algo, Funciona) {
//       prueba::EntornoPrueba entorno;             // 60 audit rows
//       ASSERT_TRUE(entorno.Valido()) << qPrintable(entorno.Error());
//       ado::Connection cnn;
//       ASSERT_TRUE(entorno.Abrir(cnn));            // DEMO.sqlite
//       entorno.Dialogos().Responder(ui::kSi);     // next answer of a modal question
//       entorno.App().ahora = QDateTime(...);      // fix the clock
//   }
//
// Or derive a fixture from prueba::PruebaConDemo and use entorno() in the test.
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "support/variable_entorno.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"

#include <QDateTime>
#include <QString>
#include <QTemporaryDir>
#include <gtest/gtest.h>
#include <memory>

namespace ado {
class Connection;
}

namespace prueba {

struct OpcionesEntorno {
    int filasAuditoria = 60;
    bool conBases = true;              // false: only the installation files
    bool conInstalacion = true;        // false, without the bases: an empty folder
    bool conDialogosGuionados = true;  // false: leave the dialogs installed before
};

// A folder with nothing in it: no databases, no installation files.
inline OpcionesEntorno CarpetaVacia() {
    OpcionesEntorno o;
    o.conBases = false;
    o.conInstalacion = false;
    return o;
}

class EntornoPrueba {
public:
    explicit EntornoPrueba(const OpcionesEntorno& opciones = {});
    ~EntornoPrueba();
    EntornoPrueba(const EntornoPrueba&) = delete;
    EntornoPrueba& operator=(const EntornoPrueba&) = delete;

    // False when the folder or its databases could not be made; Error() says why.
    bool Valido() const { return error_.isEmpty(); }
    const QString& Error() const { return error_; }

    // The program folder (no trailing separator) and a path inside it.
    QString Carpeta() const;
    QString Ruta(const QString& nombre) const;

    // The installed test doubles, to script them.
    ui::AplicacionPrueba& App() { return *app_; }
    ui::DialogosGuionados& Dialogos() { return *dialogos_; }

    // The connection string of a database of the folder ("DEMO", "VQ_ESTADISTICAS").
    static QString CadenaConexion(const QString& base = QStringLiteral("DEMO"));
    // Opens `cnn` on a database of the folder; false with the engine's message
    // in Error() on failure.
    bool Abrir(ado::Connection& cnn, const QString& base = QStringLiteral("DEMO"));

    // The "today" the template databases were generated with.
    static QDateTime Referencia();

    // Sets `clave=valor` in the folder's installation file vqauditoria.ini
    // (the key's line replaced). False when the file or the key is missing.
    bool FijarInstalacion(const QString& clave, const QString& valor);

private:
    QTemporaryDir carpeta_;
    ui::AplicacionPrueba* app_ = nullptr;        // owned by the installed seam
    ui::DialogosGuionados* dialogos_ = nullptr;  // owned by the installed seam
    std::unique_ptr<ui::AplicacionInstalada> appInstalada_;
    std::unique_ptr<ui::DialogosInstalados> dialogosInstalados_;
    std::unique_ptr<VariableEntorno> temp_;
    std::unique_ptr<VariableEntorno> tmp_;
    QString error_;
};

// GoogleTest fixture with a fresh EntornoPrueba for every test.
class PruebaConDemo : public ::testing::Test {
protected:
    void SetUp() override {
        entorno_ = std::make_unique<EntornoPrueba>(Opciones());
        ASSERT_TRUE(entorno_->Valido()) << qPrintable(entorno_->Error());
    }
    void TearDown() override { entorno_.reset(); }
    // Override to change the folder's contents.
    virtual OpcionesEntorno Opciones() const { return {}; }
    EntornoPrueba& entorno() { return *entorno_; }

private:
    std::unique_ptr<EntornoPrueba> entorno_;
};

}  // namespace prueba
