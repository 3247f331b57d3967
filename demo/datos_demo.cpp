#include "demo/datos_demo.h"

namespace demo {

// Picks a random working-hours moment between two times with the context's generator, skipping
// Sundays and shortening Saturdays; after twenty failed draws it returns the upper bound.
QDateTime ContextoDemo::MomentoHabil(const QDateTime& desde, const QDateTime& hasta) {
    const qint64 dias = desde.date().daysTo(hasta.date());
    for (int intento = 0; intento < 20; ++intento) {
        const QDate dia = desde.date().addDays(azar.Entero(0, dias));
        if (dia.dayOfWeek() == Qt::Sunday) continue;
        const int horaFin = dia.dayOfWeek() == Qt::Saturday ? 13 : 20;
        const QDateTime t(dia, QTime(static_cast<int>(azar.Entero(8, horaFin - 1)),
                                     static_cast<int>(azar.Entero(0, 59)), static_cast<int>(azar.Entero(0, 59))));
        // Draws on the first or last day can fall outside the bounds.
        if (t >= desde && t <= hasta) return t;
    }
    return hasta;
}

}  // namespace demo
