// Closing a window while an operation that pumps events runs: the close is
// the operation's cancel, the window stays until the operation has unwound
// and its last question is answered, and then closes. A window opened since
// closes as always; operations nest.
#include "platform/ui/operacion_en_curso.h"
#include "support/aplicacion_prueba.h"

#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDialog>
#include <QWidget>
#include <QWindow>
#include <gtest/gtest.h>
#include <memory>

namespace {

// The window manager's close: through the window's platform side.
bool Cerrar(QWidget& w) {
    QCloseEvent cierre;
    QCoreApplication::sendEvent(w.windowHandle(), &cierre);
    return cierre.isAccepted();
}

TEST(OperacionEnCurso, ElCierreCancelaYLlegaAlTerminar) {
    ui::AplicacionConReloj reloj;
    QWidget ventana;
    ventana.show();
    int cancelaciones = 0;
    {
        const ui::OperacionEnCurso operacion([&] { ++cancelaciones; });
        EXPECT_FALSE(Cerrar(ventana));
        EXPECT_FALSE(ventana.close());
        EXPECT_TRUE(ventana.isVisible());
        EXPECT_EQ(cancelaciones, 2);
        // A message of the operation's closes as always.
        QDialog mensaje;
        mensaje.show();
        EXPECT_TRUE(Cerrar(mensaje));
        EXPECT_FALSE(mensaje.isVisible());
        EXPECT_EQ(cancelaciones, 2);
        reloj.app.Avanzar(1000);
        EXPECT_TRUE(ventana.isVisible());
    }
    // Unwound: the close comes from the event loop, once.
    EXPECT_TRUE(ventana.isVisible());
    reloj.app.Avanzar(0);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(reloj.app.Programados(), 0);
    EXPECT_EQ(cancelaciones, 2);

    // Without an operation a close is a close.
    ventana.show();
    EXPECT_TRUE(Cerrar(ventana));
    EXPECT_FALSE(ventana.isVisible());
}

TEST(OperacionEnCurso, ElCierreEsperaLaRespuestaALaUltimaPregunta) {
    ui::AplicacionConReloj reloj;
    QWidget ventana;
    ventana.show();
    QDialog pregunta;
    pregunta.setModal(true);
    {
        const ui::OperacionEnCurso operacion([] {});
        EXPECT_FALSE(Cerrar(ventana));
        // The operation tells the user how it ended.
        pregunta.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &pregunta);
    }
    reloj.app.Avanzar(0);
    reloj.app.Avanzar(5 * ui::OperacionEnCurso::kReintentoMs);
    EXPECT_TRUE(ventana.isVisible());
    pregunta.hide();
    reloj.app.Avanzar(ui::OperacionEnCurso::kReintentoMs);
    EXPECT_FALSE(ventana.isVisible());
    EXPECT_EQ(reloj.app.Programados(), 0);

    // A window gone meanwhile is not closed.
    auto otra = std::make_unique<QWidget>();
    otra->show();
    {
        const ui::OperacionEnCurso operacion([] {});
        EXPECT_FALSE(Cerrar(*otra));
    }
    otra.reset();
    reloj.app.Avanzar(0);
    EXPECT_EQ(reloj.app.Programados(), 0);
}

// A dialog opened by an operation runs one of its own: closing the dialog
// stops that one only and closes after it; closing the window below stops
// both and closes after the first.
TEST(OperacionEnCurso, LasOperacionesAnidadas) {
    ui::AplicacionConReloj reloj;
    QWidget ventana;
    ventana.show();
    int afuera = 0, adentro = 0;
    {
        const ui::OperacionEnCurso primera([&] { ++afuera; });
        QDialog dialogo;
        dialogo.show();
        {
            const ui::OperacionEnCurso segunda([&] { ++adentro; });
            EXPECT_FALSE(Cerrar(dialogo));
            EXPECT_EQ(afuera, 0);
            EXPECT_EQ(adentro, 1);
            EXPECT_FALSE(Cerrar(ventana));
            EXPECT_EQ(afuera, 1);
            EXPECT_EQ(adentro, 2);
        }
        reloj.app.Avanzar(0);
        EXPECT_FALSE(dialogo.isVisible());
        EXPECT_TRUE(ventana.isVisible());
    }
    reloj.app.Avanzar(0);
    EXPECT_FALSE(ventana.isVisible());
}

}  // namespace
