/*
 * Tests Dll_Display and its notice window Lbf_CtrlDisplay. CartelInicio loads and shows the
 * window, CartelMostrar sets its three lines and reports whether the user cancelled, and
 * CartelCerrar destroys it. The window cycles through 12 frames on a 100 ms timer. VentanaDisplay
 * takes a QVariantMap and runs the named operation on the global gDisplay. The cancel state lasts
 * until CartelCerrar, so every test closes the notice at the end.
 */
#include "startup/dll_display.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "support/aplicacion_prueba.h"

#include <QApplication>
#include <QLabel>
#include <QPointer>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using startup::Dll_Display;
using startup::Lbf_CtrlDisplay;

// Returns the text of line i of the notice.
QString Linea(Dll_Display& d, int i) { return d.Formulario().LblCtrol(i)->text(); }

TEST(VentanasDisplay, InicioMuestraSinBordeTransparenteYCentrado) {
    Dll_Display d;
    d.CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
    Lbf_CtrlDisplay& f = d.Formulario();
    EXPECT_TRUE(f.isVisible());
    EXPECT_FALSE(f.isModal());
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Conectando Base de Datos"));
    // Opacity is 200/255, about 0.78.
    EXPECT_NEAR(f.windowOpacity(), 200.0 / 255.0, 0.01);
    EXPECT_FALSE(f.CmdDisplayCancelar()->isVisible());
    EXPECT_EQ(f.CmdDisplayCancelar()->text(), QStringLiteral("&Cancelar"));
    EXPECT_EQ(f.CuadroVisible(), 1);
    EXPECT_EQ(f.Timer1()->interval(), 100);
    EXPECT_TRUE(f.Timer1()->isActive());
    EXPECT_EQ(Lbf_CtrlDisplay::ImageList1().size(), 12);
    EXPECT_EQ(Lbf_CtrlDisplay::ImageList1().first().size(), QSize(32, 32));
    d.CartelCerrar();
}

TEST(VentanasDisplay, LineasDadasNulasYOmitidas) {
    // The test application counts processed events. Each CartelMostrar call processes events once.
    ui::AplicacionInstalada app(std::make_unique<ui::AplicacionPrueba>());
    auto& prueba = static_cast<ui::AplicacionPrueba&>(ui::app());
    Dll_Display d;
    d.CartelInicio(QStringLiteral("Conectando Base de Datos"), false);
    bool cancelado = true;
    d.CartelMostrar(cancelado, QStringLiteral("Iniciando Aplicacion"), QStringLiteral("vqauditoria"),
                    QStringLiteral("Espere por favor"));
    EXPECT_FALSE(cancelado);
    EXPECT_EQ(prueba.eventosProcesados, 1);
    EXPECT_EQ(Linea(d, 0), QStringLiteral("Iniciando Aplicacion"));
    EXPECT_EQ(Linea(d, 1), QStringLiteral("vqauditoria"));
    EXPECT_EQ(Linea(d, 2), QStringLiteral("Espere por favor"));

    // A null line empties it; a line left out keeps its text.
    d.CartelMostrar(cancelado, QVariant(), std::nullopt, 42);
    EXPECT_EQ(Linea(d, 0), QString());
    EXPECT_EQ(Linea(d, 1), QStringLiteral("vqauditoria"));
    EXPECT_EQ(Linea(d, 2), QStringLiteral("42"));
    d.CartelCerrar();
}

TEST(VentanasDisplay, CancelarQuedaHastaCerrar) {
    Dll_Display d;
    d.CartelInicio(QStringLiteral("Procesando"), true);
    EXPECT_TRUE(d.Formulario().CmdDisplayCancelar()->isVisible());
    bool cancelado = true;
    d.CartelMostrar(cancelado);
    EXPECT_FALSE(cancelado);
    // After a click the button reads "Abortado". From then on, each CartelMostrar sets cancelado
    // back to true, even after the test resets it to false.
    d.Formulario().CmdDisplayCancelar()->click();
    EXPECT_EQ(d.Formulario().CmdDisplayCancelar()->text(), QStringLiteral("Abortado"));
    for (int i = 0; i < 3; ++i) {
        cancelado = false;
        d.CartelMostrar(cancelado, QStringLiteral("x"));
        EXPECT_TRUE(cancelado);
    }
    // A second CartelInicio reuses the loaded window and its cancel state.
    d.CartelInicio(QStringLiteral("Otra"), true);
    d.CartelMostrar(cancelado);
    EXPECT_TRUE(cancelado);

    // QPointer turns null when its object is deleted, which shows that CartelCerrar destroys the
    // window.
    QPointer<Lbf_CtrlDisplay> viejo = &d.Formulario();
    d.CartelCerrar();
    EXPECT_TRUE(viejo.isNull());
    EXPECT_FALSE(d.Cargado());
    // After closing, a use loads a new window that is not shown, with fresh state.
    d.CartelMostrar(cancelado, QStringLiteral("nueva"));
    EXPECT_FALSE(cancelado);
    EXPECT_TRUE(d.Cargado());
    EXPECT_FALSE(d.Formulario().isVisible());
    EXPECT_EQ(Linea(d, 0), QStringLiteral("nueva"));
    EXPECT_EQ(Linea(d, 1), QString());
    d.CartelCerrar();
}

TEST(VentanasDisplay, AnimacionRecorreLosDoceCuadros) {
    Dll_Display d;
    d.CartelInicio(QString(), false);
    Lbf_CtrlDisplay& f = d.Formulario();
    f.Timer1()->stop();   // driven by hand, tick by tick
    QList<int> vistos;
    // Fourteen ticks pass through frames 1 to 12 and wrap back to 1 and 2. Contador ends equal to
    // the frame shown.
    for (int i = 0; i < 14; ++i) {
        QMetaObject::invokeMethod(f.Timer1(), "timeout", Qt::DirectConnection);
        vistos.append(f.CuadroVisible());
    }
    EXPECT_EQ(vistos, (QList<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 10, 11, 12, 1, 2}));
    EXPECT_EQ(f.Contador(), 2);
    d.CartelCerrar();
}

// The animation's timer runs on the application's clock.
TEST(VentanasDisplay, AnimacionCorreConElReloj) {
    ui::AplicacionConReloj reloj;
    Dll_Display d;
    d.CartelInicio(QString(), false);
    // At a 100 ms interval, 450 ms fires 4 ticks, giving frame 4.
    reloj.app.Avanzar(450);
    EXPECT_EQ(d.Formulario().Contador(), 4);
    EXPECT_EQ(d.Formulario().CuadroVisible(), 4);
    d.CartelCerrar();
    // Closing leaves no timer scheduled on the application's clock.
    EXPECT_EQ(reloj.app.Programados(), 0);
}

TEST(VentanasDisplay, SiempreVisibleConservaLugarYVisibilidad) {
    Dll_Display d;
    d.CartelInicio(QString(), false);
    const QPoint lugar = d.Formulario().pos();
    // Changing the stay-on-top flag must keep the window where it was and still visible.
    d.SetSiempreVisible(true);
    EXPECT_TRUE(d.Formulario().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(d.Formulario().isVisible());
    EXPECT_EQ(d.Formulario().pos(), lugar);
    d.SetSiempreVisible(false);
    EXPECT_FALSE(d.Formulario().windowFlags().testFlag(Qt::WindowStaysOnTopHint));
    EXPECT_TRUE(d.Formulario().isVisible());
    d.CartelCerrar();
}

TEST(VentanasDisplay, VentanaDelCartel) {
    using M = QVariantMap;
    // "Operacion" names the action, and line values go under "Linea1".."Linea3".
    startup::VentanaDisplay(M{{"Operacion", "CartelInicio"}, {"Titulo", "Conectando Base de Datos"},
                              {"PermiteCancelar", true}});
    EXPECT_TRUE(startup::gDisplay().Formulario().isVisible());
    QVariant r = startup::VentanaDisplay(M{{"Operacion", "CartelMostrar"}, {"Linea1", "uno"}, {"Linea3", QVariant()}});
    // CartelMostrar returns the cancel flag as a Bool.
    EXPECT_EQ(r.typeId(), QMetaType::Bool);
    EXPECT_FALSE(r.toBool());
    EXPECT_EQ(Linea(startup::gDisplay(), 0), QStringLiteral("uno"));
    startup::gDisplay().Formulario().CmdDisplayCancelar()->click();
    // "Accion" and "L2" are accepted as alternatives to "Operacion" and "Linea2".
    r = startup::VentanaDisplay(M{{"Accion", "CartelMostrar"}, {"L2", "dos"}});
    EXPECT_TRUE(r.toBool());
    EXPECT_EQ(Linea(startup::gDisplay(), 1), QStringLiteral("dos"));
    startup::VentanaDisplay(M{{"Operacion", "CartelCerrar"}});
    EXPECT_FALSE(startup::gDisplay().Cargado());
}

}  // namespace
