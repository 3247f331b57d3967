// A view saved from the designer while another workstation holds the
// database for writing: the wait shows over the designer, the designer takes
// no click meanwhile, and "Cancelar" leaves everything as it was with one
// message; the same save goes through once the other workstation is done.
#include "audit/apoyo_disenador.h"
#include "platform/ui/espera_otra_conexion.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QWindow>
#include <gtest/gtest.h>

namespace {

using audit::FrmFiltrosVentana;

QDialog* VentanaEspera() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("EsperaOtraConexion") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

class DisenadorEspera : public prueba::DisenadorEnDemo {
protected:
    void TearDown() override {
        entorno().App().alProcesarEventos = nullptr;
        DisenadorEnDemo::TearDown();
    }
};

TEST_F(DisenadorEspera, CancelarNoGrabaNadaYLoDiceUnaVez) {
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra));
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_TRUE(otra.Execute(QStringLiteral("UPDATE ss_auditoria SET Usuario = Usuario WHERE menu = 1")));
    const QStringList claves = Claves(QStringLiteral("CC_%"));
    const QDateTime inicio = entorno().App().ahora;
    int rondas = 0;
    qint64 vistaA = -1;
    guion = [&](FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Esperada"));
        entorno().Dialogos().preguntas.clear();
        entorno().App().alProcesarEventos = [&] {
            QDialog* espera = VentanaEspera();
            if (!espera) return;   // the designer's own pumping
            if (++rondas == 1) {
                vistaA = inicio.msecsTo(entorno().App().ahora);
                // "&Grabar y Ejecutar", "&Salir" and Esc in the designer: none
                // starts anything while the save waits.
                prueba::Clic(v.CmdEjecutar);
                prueba::Clic(v.cmdCancel);
                prueba::Tecla(v.cboFiltros->lineEdit(), Qt::Key_Escape);
                EXPECT_TRUE(v.isVisible());
            } else if (rondas == 10) {
                prueba::Clic(espera->findChild<QPushButton*>(QStringLiteral("Cancelar")));
            }
        };
        v.cmdOK->click();
        entorno().App().alProcesarEventos = nullptr;
        // Nothing saved and nothing left open; the work stays in the dialog.
        EXPECT_EQ(VentanaEspera(), nullptr);
        EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
        EXPECT_EQ(Claves(QStringLiteral("CC_%")), claves);
        EXPECT_FALSE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Esperada")));
        EXPECT_EQ(v.cboFiltros->currentText(), QStringLiteral("Esperada"));
        ASSERT_TRUE(otra.RollbackTrans());
        // The connection goes on: the same save, now without waiting.
        v.cmdOK->click();
        v.cmdCancel->click();
    };
    ventana->ImgConfig_Click();
    EXPECT_EQ(mostrado, 1);
    EXPECT_EQ(rondas, 10);
    EXPECT_GE(vistaA, ui::EsperaOtraConexion::kMomentoMs);
    EXPECT_EQ(Preguntas(QStringLiteral("No se grabó la vista \"Esperada\": se canceló la espera mientras otra conexión "
                                       "tenía bloqueada la base de datos. No se guardó ningún cambio.")),
              1);
    EXPECT_EQ(Preguntas(QStringLiteral("Grabado correctamente")), 1);
    // Those two, and nothing the clicks during the wait would have asked.
    QStringList preguntas;
    for (const ui::Pregunta& p : entorno().Dialogos().preguntas) preguntas << p.titulo + QStringLiteral(": ") + p.texto;
    EXPECT_EQ(preguntas.size(), 2) << qPrintable(preguntas.join(QLatin1Char('\n')));
    EXPECT_EQ(Claves(QStringLiteral("CC_Esperada")), QStringList{QStringLiteral("CC_Esperada")});
    EXPECT_TRUE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Esperada")));
}

// The designer closed by the window manager while the save waits: the wait
// ends as "Cancelar" does, nothing is saved, the designer stays until the
// save has told so and closes then.
TEST_F(DisenadorEspera, CerrarDuranteLaEsperaEsCancelarYCierraAlTerminar) {
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra));
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_TRUE(otra.Execute(QStringLiteral("UPDATE ss_auditoria SET Usuario = Usuario WHERE menu = 1")));
    const QStringList claves = Claves(QStringLiteral("CC_%"));
    int rondas = 0;
    bool siempreVisible = true, visibleAlAvisar = false;
    guion = [&](FrmFiltrosVentana& v) {
        Nombrar(v, QStringLiteral("Esperada"));
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([&](const ui::Pregunta&) {
            visibleAlAvisar = v.isVisible();
            return QVariant(ui::kAceptar);
        }));
        entorno().App().alProcesarEventos = [&] {
            if (!VentanaEspera()) return;
            siempreVisible = siempreVisible && v.isVisible();
            if (++rondas == 2) {
                QCloseEvent cierre;
                QCoreApplication::sendEvent(v.windowHandle(), &cierre);
                EXPECT_FALSE(cierre.isAccepted());
            }
        };
        v.cmdOK->click();
        entorno().App().alProcesarEventos = nullptr;
        EXPECT_EQ(rondas, 2);
        EXPECT_TRUE(siempreVisible);
        EXPECT_TRUE(visibleAlAvisar);
        EXPECT_TRUE(v.isVisible());
        EXPECT_EQ(VentanaEspera(), nullptr);
        EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
        EXPECT_EQ(Claves(QStringLiteral("CC_%")), claves);
        EXPECT_FALSE(ExisteObjeto(QStringLiteral("VTP_vqauditoria_Esperada")));
        entorno().App().Avanzar(0);
        EXPECT_FALSE(v.isVisible());
    };
    ventana->ImgConfig_Click();
    ASSERT_TRUE(otra.RollbackTrans());
    EXPECT_EQ(mostrado, 1);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(Preguntas(QStringLiteral("No se grabó la vista \"Esperada\": se canceló la espera mientras otra conexión "
                                       "tenía bloqueada la base de datos. No se guardó ningún cambio.")),
              1);
    EXPECT_EQ(Claves(QStringLiteral("CC_%")), claves);
}

}  // namespace
