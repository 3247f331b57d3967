// The wait for another connection's lock as the operator meets it: while its
// window is up, the program's other windows take no input (no click or key
// starts anything; closing one is "Cancelar", and it closes once the wait is
// over), a window opened above it answers, and "Cancelar" ends the wait;
// afterwards everything answers again.
#include "lookup/eventos_usuario.h"
#include "platform/ui/espera_otra_conexion.h"
#include "support/aplicacion_prueba.h"

#include <QApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

QDialog* VentanaEspera() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->objectName() == QLatin1String("EsperaOtraConexion") && w->isVisible()) return qobject_cast<QDialog*>(w);
    return nullptr;
}

TEST(EsperaOtraConexion, SoloSuVentanaYLasDeEncimaTomanLaEntrada) {
    ui::AplicacionConReloj reloj;
    QWidget principal;
    auto* ejecutar = new QPushButton(QStringLiteral("Ejecutar"), &principal);
    auto* texto = new QLineEdit(&principal);
    auto* columna = new QVBoxLayout(&principal);
    columna->addWidget(ejecutar);
    columna->addWidget(texto);
    int ejecuciones = 0;
    QObject::connect(ejecutar, &QPushButton::clicked, [&] { ++ejecuciones; });
    principal.show();

    QDialog encima;
    auto* aceptar = new QPushButton(QStringLiteral("Aceptar"), &encima);
    QObject::connect(aceptar, &QPushButton::clicked, &encima, &QDialog::hide);

    ui::EsperaOtraConexion espera(90000, true);
    int rondas = 0;
    reloj.app.alProcesarEventos = [&] {
        ++rondas;
        ASSERT_NE(VentanaEspera(), nullptr);
        EXPECT_TRUE(VentanaEspera()->isModal());
        if (rondas == 1) {
            prueba::Clic(ejecutar);
            prueba::Tecla(ejecutar, Qt::Key_Space, QStringLiteral(" "));
            texto->setFocus();
            prueba::Escribir(texto, QStringLiteral("x"));
            // A message that opens above the wait is answered.
            encima.show();
            prueba::Clic(aceptar);
            EXPECT_FALSE(encima.isVisible());
        } else if (rondas == 3) {
            prueba::Clic(VentanaEspera()->findChild<QPushButton*>(QStringLiteral("Cancelar")));
        }
    };
    while (espera.Seguir(100)) {
    }
    reloj.app.alProcesarEventos = nullptr;
    EXPECT_TRUE(espera.Cancelada());
    EXPECT_EQ(rondas, 3);
    EXPECT_EQ(ejecuciones, 0);
    EXPECT_TRUE(texto->text().isEmpty());
    EXPECT_TRUE(principal.isVisible());
    // Seen after the moment, each round a short pause so that it answers.
    EXPECT_EQ(reloj.app.pausadoMs, ui::EsperaOtraConexion::kMomentoMs + 2 * ui::EsperaOtraConexion::kPausaVisibleMs);
    EXPECT_EQ(reloj.app.esperasBloqueo, 1);
    EXPECT_TRUE(reloj.app.esperando);   // until the wait is gone

    // Cancelled, the wait is over; its window goes with it, when the
    // statement that waited has ended.
    EXPECT_FALSE(espera.Seguir(100));
    EXPECT_NE(VentanaEspera(), nullptr);
}

TEST(EsperaOtraConexion, CerrarOtraVentanaEsCancelarYCierraAlTerminar) {
    ui::AplicacionConReloj reloj;
    QWidget principal;
    principal.show();
    {
        ui::EsperaOtraConexion espera(90000, true);
        int rondas = 0;
        reloj.app.alProcesarEventos = [&] {
            if (++rondas == 2) {
                EXPECT_FALSE(principal.close());
            }
        };
        while (espera.Seguir(100)) {
        }
        reloj.app.alProcesarEventos = nullptr;
        EXPECT_TRUE(espera.Cancelada());
        EXPECT_EQ(rondas, 2);
        // The statement that waited has not ended yet.
        reloj.app.Avanzar(0);
        EXPECT_TRUE(principal.isVisible());
    }
    reloj.app.Avanzar(0);
    EXPECT_FALSE(principal.isVisible());
}

TEST(EsperaOtraConexion, DespuesTodoResponde) {
    ui::AplicacionConReloj reloj;
    QPushButton ejecutar(QStringLiteral("Ejecutar"));
    int ejecuciones = 0;
    QObject::connect(&ejecutar, &QPushButton::clicked, [&] { ++ejecuciones; });
    ejecutar.show();
    {
        ui::EsperaOtraConexion espera(1000, true);
        while (espera.Seguir(100)) {
        }
        EXPECT_FALSE(espera.Cancelada());   // the time-out
        EXPECT_NE(VentanaEspera(), nullptr);
    }
    EXPECT_EQ(VentanaEspera(), nullptr);
    EXPECT_FALSE(reloj.app.esperando);
    prueba::Clic(&ejecutar);
    EXPECT_EQ(ejecuciones, 1);

    // A wait nobody is told of keeps its time and shows nothing.
    reloj.app.esperasBloqueo = 0;
    reloj.app.pausadoMs = 0;
    ui::EsperaOtraConexion callada(2000, false);
    while (callada.Seguir(100)) {
        EXPECT_EQ(VentanaEspera(), nullptr);
    }
    EXPECT_EQ(reloj.app.pausadoMs, 2000);
    EXPECT_EQ(reloj.app.esperasBloqueo, 0);
}

}  // namespace
