// The timer on the application's clock: rounds every interval, none after a
// stop, a restart counts again from its own start.
#include "platform/ui/temporizador.h"

#include "support/aplicacion_prueba.h"

#include <gtest/gtest.h>

namespace {

TEST(Temporizador, RondasSegunElRelojDeLaAplicacion) {
    ui::AplicacionConReloj reloj;
    ui::Temporizador t;
    t.setInterval(100);
    int rondas = 0;
    QObject::connect(&t, &ui::Temporizador::timeout, [&] { ++rondas; });

    t.start();
    reloj.app.Avanzar(99);
    EXPECT_EQ(rondas, 0);
    reloj.app.Avanzar(1);
    EXPECT_EQ(rondas, 1);
    reloj.app.Avanzar(350);
    EXPECT_EQ(rondas, 4);

    t.stop();
    EXPECT_FALSE(t.isActive());
    reloj.app.Avanzar(1000);
    EXPECT_EQ(rondas, 4);

    // Restarted 50 ms before a round of the first start was due: that one never comes.
    t.start();
    reloj.app.Avanzar(50);
    t.start();
    reloj.app.Avanzar(99);
    EXPECT_EQ(rondas, 4);
    reloj.app.Avanzar(1);
    EXPECT_EQ(rondas, 5);
}

TEST(Temporizador, UnReceptorQueLoDetieneNoRecibeMas) {
    ui::AplicacionConReloj reloj;
    ui::Temporizador t;
    t.setInterval(10);
    int rondas = 0;
    QObject::connect(&t, &ui::Temporizador::timeout, [&] {
        if (++rondas == 3) t.stop();
    });
    t.start();
    reloj.app.Avanzar(1000);
    EXPECT_EQ(rondas, 3);
    EXPECT_EQ(reloj.app.Programados(), 0);
}

}  // namespace
