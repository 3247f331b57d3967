#include "platform/ui/temporizador.h"

#include "platform/ui/aplicacion.h"

namespace ui {

void Temporizador::start() {
    activo_ = true;
    ++ronda_;
    ProgramarRonda();
}

void Temporizador::stop() {
    activo_ = false;
    ++ronda_;
}

void Temporizador::ProgramarRonda() {
    const quint64 ronda = ronda_;
    // Never 0: a round due at once would follow itself without end on a test's clock.
    app().Programar(qMax(intervalo_, 1), this, [this, ronda] {
        if (ronda != ronda_ || !activo_) return;
        // The next round is programmed first: a receiver may stop or restart the timer.
        ProgramarRonda();
        emit timeout();
    });
}

}  // namespace ui
