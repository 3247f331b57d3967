/*
 * Test double for the application seam: each call is counted or stored in a public member and then
 * handed to an optional hook the test sets. Whether `ahora` is valid picks the clock. While it is
 * invalid, pauses really sleep and timers go to Qt. While it is valid, pauses and timers wait on a
 * virtual clock that only Avanzar moves. Programar queues those timers in programados_, and
 * Avanzar runs them in the order they fall due.
 */
#include "support/aplicacion_prueba.h"

#include <QThread>
#include <QTimer>
#include <algorithm>

namespace ui {

void AplicacionPrueba::Terminar(int codigo) {
    ++terminaciones;
    ultimoCodigo = codigo;
    if (alTerminar) alTerminar(codigo);
}

QDateTime AplicacionPrueba::Ahora() const {
    return ahora.isValid() ? ahora : QDateTime::currentDateTime();
}

void AplicacionPrueba::EsperaBloqueo(bool espera) {
    if (espera) ++esperasBloqueo;
    esperando = espera;
    if (alEsperarBloqueo) alEsperarBloqueo(espera);
}

void AplicacionPrueba::ProcesarEventos() {
    ++eventosProcesados;
    if (alProcesarEventos) alProcesarEventos();
}

void AplicacionPrueba::Pausa(int ms) {
    // Negative pauses count as zero, so pausadoMs never shrinks and the clock never moves back.
    ms = std::max(ms, 0);
    pausadoMs += ms;
    if (ahora.isValid())
        Avanzar(ms);
    else
        QThread::msleep(static_cast<unsigned long>(ms));
    if (alPausar) alPausar(ms);
}

void AplicacionPrueba::Programar(int ms, QObject* contexto, std::function<void()> accion) {
    if (!ahora.isValid()) {
        QTimer::singleShot(ms, contexto, std::move(accion));
        return;
    }
    // siguienteOrden_ breaks ties between equal due times. conContexto records that a context was
    // given, because the QPointer turns null once that object is destroyed.
    programados_.push_back({ahora.addMSecs(std::max(ms, 0)), siguienteOrden_++, contexto != nullptr,
                            QPointer<QObject>(contexto), std::move(accion)});
}

void AplicacionPrueba::Avanzar(qint64 ms) {
    if (!ahora.isValid()) ahora = QDateTime::currentDateTime();
    const QDateTime destino = ahora.addMSecs(ms);
    for (;;) {
        // A timer's action may program others, due before the destination too.
        const auto primero = std::min_element(programados_.begin(), programados_.end(),
                                              [](const Programado& a, const Programado& b) {
                                                  // Two timers both due at +100 with orden 0 and 1 run
                                                  // as 0, then 1.
                                                  return a.vence != b.vence ? a.vence < b.vence : a.orden < b.orden;
                                              });
        // A timer due exactly at destino still runs; only those strictly later wait.
        if (primero == programados_.end() || primero->vence > destino) break;
        // The timer is moved out and erased before it runs, because its action may push into
        // programados_ and invalidate `primero`.
        Programado vencido = std::move(*primero);
        programados_.erase(primero);
        // A timer that an action programs with 0 ms is due at the current `ahora`; this check
        // keeps the clock from stepping back.
        if (vencido.vence > ahora) ahora = vencido.vence;
        // Timers whose context has died are dropped unrun; timers with no context run.
        if (!vencido.conContexto || vencido.contexto) vencido.accion();
    }
    // With Avanzar(500) and timers at +200 and +300, the clock reads +200, then +300, and ends at
    // +500.
    ahora = destino;
}

int AplicacionPrueba::Programados() const {
    return int(std::count_if(programados_.begin(), programados_.end(),
                             [](const Programado& p) { return !p.conContexto || p.contexto; }));
}

}  // namespace ui
