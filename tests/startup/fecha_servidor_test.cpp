/*
 * Checks that FechaServidor follows the test application's clock both with an opened database that
 * has a FECHAOPERHASTA setting and with no database at all. Without a database it must also ask no
 * questions.
 */
#include "base_prueba.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"

using namespace startup;

namespace {

class FechaDelServidor : public pruebas::EntornoBase {};

TEST_F(FechaDelServidor, ConServidorIgnoraLaFechaDeOperacion) {
    Abrir();
    Configurar(QStringLiteral("FECHAOPERHASTA"), QStringLiteral("01/01/2020"));
    gUtilizarFechaDia = true;
    // The engine's clock is the application's.
    app->ahora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500));
    // The time 14:07:09.500 comes back as 14:07:09, so the half second is dropped rather than
    // rounded up to 10.
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
}

TEST_F(FechaDelServidor, SinServidorElRelojDeLaEstacion) {
    gUtilizarFechaDia = true;
    app->ahora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 500));
    EXPECT_EQ(FechaServidor(), QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9)));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

}  // namespace
