/*
 * Gives the clock in force and the real one: milliseconds since its first reading, and one-shot
 * timers on the Qt event loop.
 */
#include "platform/ado/reloj_capa.h"

#include <QElapsedTimer>
#include <QTimer>

namespace ado {

RelojCapa& relojCapa() { return ui::Vigente<RelojCapa, RelojCapaReal>(); }

qint64 RelojCapaReal::Milisegundos() {
    // Started on the first call; only differences between readings mean anything.
    static const QElapsedTimer inicio = [] {
        QElapsedTimer t;
        t.start();
        return t;
    }();
    return inicio.elapsed();
}

void RelojCapaReal::Programar(int ms, QObject* contexto, std::function<void()> accion) {
    QTimer::singleShot(ms, contexto, std::move(accion));
}

}  // namespace ado
