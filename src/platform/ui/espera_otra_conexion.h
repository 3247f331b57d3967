#pragma once
// A database statement waits for another connection to free the database.
// Once it has waited a moment, a window modal to the program's windows shows
// the time waited against the command time-out and a "Cancelar" button, and
// the program's other windows take no input, so the operator cannot start
// another statement meanwhile; closing one of them is "Cancelar", and the
// window closes once the statement has ended. The time and the
// event pumping are the application's (ui::app()), so a test moves its clock
// and presses "Cancelar" without waiting.
//
//   ui::EsperaOtraConexion espera(tiempoEsperaMs, true);
//   while (!Intentar())
//       if (!espera.Seguir(pausaMs)) return espera.Cancelada() ? cancelada : agotada;
#include <QDateTime>
#include <memory>

namespace ui {

class EsperaOtraConexion {
public:
    // `limiteMs`: the command time-out (0: none). `aLaVista`: the operator
    // is told of the wait (the hourglass, then the window); without it the
    // wait only keeps its time.
    EsperaOtraConexion(qint64 limiteMs, bool aLaVista);
    ~EsperaOtraConexion();
    EsperaOtraConexion(const EsperaOtraConexion&) = delete;
    EsperaOtraConexion& operator=(const EsperaOtraConexion&) = delete;

    // The statement meets a lock again: the time-out counts from now.
    void Reanudar();
    // One round of the wait: false when it is over, at the time-out or on
    // "Cancelar" (Cancelada()); otherwise lets up to `pausaMs` pass and
    // answers true (try again).
    bool Seguir(int pausaMs);
    bool Cancelada() const { return cancelada_; }

    // How long a wait goes unseen: a lock of a few milliseconds shows nothing.
    static constexpr int kMomentoMs = 500;
    // The longest pause while the window is up, so that it answers.
    static constexpr int kPausaVisibleMs = 50;

private:
    class Ventana;

    qint64 limiteMs_;
    bool aLaVista_;
    QDateTime inicio_;
    bool cancelada_ = false;
    std::unique_ptr<Ventana> ventana_;
};

}  // namespace ui
