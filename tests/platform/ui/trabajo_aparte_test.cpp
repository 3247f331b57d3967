// A work run aside while the window goes on: waited for to its end, or, once
// the window gives it up, left to end by itself on its own thread.
#include "platform/ui/trabajo_aparte.h"
#include "support/aplicacion_prueba.h"

#include <QCoreApplication>
#include <QTimer>
#include <atomic>
#include <gtest/gtest.h>
#include <memory>
#include <thread>

namespace {

// Tells on which thread it was released.
struct Testigo {
    explicit Testigo(std::atomic<bool>& soltado) : soltado_(soltado) {}
    ~Testigo() { soltado_ = std::this_thread::get_id() != principal_; }
    std::atomic<bool>& soltado_;
    std::thread::id principal_ = std::this_thread::get_id();
};

TEST(TrabajoAparte, SeEsperaHastaElFinOSeAbandonaAlInstante) {
    const ui::AplicacionConReloj reloj;
    // Waited for: the window's loop runs (a posted call) until the work is done.
    ui::RetenerTrabajos(true);
    std::atomic<bool> hecho{false};
    QTimer::singleShot(0, [] { ui::RetenerTrabajos(false); });
    EXPECT_TRUE(ui::AparteMientrasSigueLaVentana([&] { hecho = true; }, [] {}, [] { return false; }));
    EXPECT_TRUE(hecho);
    EXPECT_EQ(ui::TrabajosAbandonados(), 0);

    // Given up once the window has handled a press, the work held at its
    // start: the window goes on at once, with the clock where it was.
    ui::RetenerTrabajos(true);
    std::atomic<bool> empezado{false}, aparte{false};
    bool cancelar = false;
    int latidos = 0;
    QTimer::singleShot(0, [&] { cancelar = true; });
    const QDateTime antes = reloj.app.Ahora();
    {
        auto testigo = std::make_shared<Testigo>(aparte);
        EXPECT_FALSE(ui::AparteMientrasSigueLaVentana(
            [&empezado, testigo] { empezado = true; }, [&] { ++latidos; }, [&] { return cancelar; }));
    }
    EXPECT_EQ(reloj.app.Ahora(), antes);
    EXPECT_EQ(latidos, 0);
    EXPECT_FALSE(empezado);
    EXPECT_EQ(ui::TrabajosAbandonados(), 1);
    ui::EsperarTrabajosAbandonados();
    EXPECT_TRUE(empezado);
    // What it held went on its own thread.
    EXPECT_TRUE(aparte);
    EXPECT_EQ(ui::TrabajosAbandonados(), 0);
}

// Something dropped aside is released on its own thread, counted until then.
TEST(TrabajoAparte, LoSoltadoAparteSeLiberaEnSuHilo) {
    std::atomic<bool> aparte{false};
    ui::RetenerTrabajos(false);
    {
        auto testigo = std::make_shared<Testigo>(aparte);
        ui::SoltarAparte([t = std::move(testigo)]() mutable { t.reset(); });
    }
    ui::EsperarTrabajosAbandonados();
    EXPECT_TRUE(aparte);
    EXPECT_EQ(ui::TrabajosAbandonados(), 0);
}

// The beats come on the application's clock while the work runs.
TEST(TrabajoAparte, LosLatidosSiguenElRelojDeLaAplicacion) {
    const ui::AplicacionConReloj reloj;
    ui::RetenerTrabajos(true);
    int latidos = 0;
    QTimer::singleShot(0, [&] { reloj.app.Avanzar(350); });
    QTimer::singleShot(0, [&] { ui::RetenerTrabajos(false); });
    EXPECT_TRUE(ui::AparteMientrasSigueLaVentana([] {}, [&] { ++latidos; }, [] { return false; }, 100));
    EXPECT_EQ(latidos, 3);
}

}  // namespace
