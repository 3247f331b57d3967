/*
 * SetUp builds its environment in a fixed order. First comes the program folder, then the TEMP/TMP
 * overrides, then the scripted dialogs, whose raw pointer is kept in guion while ownership passes
 * to dialogos. The installation file is written next. Last, the session state is reset and the
 * login form is unloaded, so FormularioAcceso rebuilds it from this test's files. TearDown unloads
 * the form again and resets the database instances.
 */
#pragma once
// A program folder of its own (also the temporary folder) with an installation
// file, scripted message boxes and a fresh login state, for the connection
// dialog's tests.
#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/ado/connection.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/frm_acceso.h"
#include "support/variable_entorno.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"

#include <QApplication>
#include <QEventLoop>
#include <QFile>
#include <QKeyEvent>
#include <QTemporaryDir>
#include <QTimer>
#include <gtest/gtest.h>
#include <memory>

class AccesoPrueba : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(dir.isValid());
        // The test application is given the temporary folder as its program folder before being
        // handed to AplicacionInstalada, which lives as long as the fixture.
        auto a = std::make_unique<ui::AplicacionPrueba>();
        a->carpetaPrograma = dir.path();
        app = std::make_unique<ui::AplicacionInstalada>(std::move(a));
        temp = std::make_unique<prueba::VariableEntorno>("TEMP", dir.path().toLocal8Bit());
        tmp = std::make_unique<prueba::VariableEntorno>("TMP", dir.path().toLocal8Bit());
        auto g = std::make_unique<ui::DialogosGuionados>();
        // guion is only valid while dialogos owns the scripted dialogs.
        guion = g.get();
        dialogos = std::make_unique<ui::DialogosInstalados>(std::move(g));
        EscribirArchivo(QStringLiteral("vqauditoria.ini"),
                        "[SQL]\r\nUsuario=sa\r\nClave=secreto\r\n[Seguridad]\r\nClaveCodec=prueba\r\n");
        // Clears the logged user and password left by any earlier test.
        db::sesion() = db::EstadoSesion{};
        // The form persists between showings, so it must be unloaded here to make it reread
        // BASES.TXT.
        startup::DescargarAcceso();
    }
    void TearDown() override {
        startup::DescargarAcceso();
        db::ReiniciarInstanciasDB();
    }

    void EscribirArchivo(const QString& nombre, const QByteArray& bytes) {
        QFile f(dir.filePath(nombre));
        // A failed open ends only this helper. The file is flushed and closed when f goes out of
        // scope.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    QByteArray LeerArchivo(const QString& nombre) const {
        QFile f(dir.filePath(nombre));
        // A missing or unreadable file reads as an empty array.
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // An embedded database <name>.sqlite in the program folder.
    void CrearBase(const QString& nombre) {
        ado::Connection c;
        // The connection string's Server=sqlite selects the embedded engine, and CREAR=SI lets the
        // open create the database.
        ASSERT_TRUE(c.Open(QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database=%1;UId=sa;Pwd=x;CREAR=SI;")
                               .arg(nombre)));
        c.Close();
    }
    // Collects only the texts of questions of type "Mensaje", ignoring other dialog kinds.
    QStringList Mensajes() const {
        QStringList m;
        for (const ui::Pregunta& p : guion->preguntas)
            if (p.tipo == QLatin1String("Mensaje")) m.append(p.texto);
        return m;
    }

    // dir is declared first, so it is destroyed last, after the objects that use its path.
    QTemporaryDir dir;
    std::unique_ptr<ui::AplicacionInstalada> app;
    ui::DialogosGuionados* guion = nullptr;
    std::unique_ptr<ui::DialogosInstalados> dialogos;
    std::unique_ptr<prueba::VariableEntorno> temp;
    std::unique_ptr<prueba::VariableEntorno> tmp;
};

// The key press goes straight to the widget, with no modifiers, whatever widget has the focus.
inline void Tecla(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}
