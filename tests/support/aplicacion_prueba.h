#pragma once
// The application seam of the tests: the clock, the folders and the command
// line are plain members; ending the program is recorded; with the clock set,
// timers wait for the test to move it on.
#include "platform/ui/aplicacion.h"

#include <QObject>
#include <QPointer>
#include <memory>
#include <vector>

namespace ui {

// Test double: every answer is a plain member a test sets. Terminar records the
// code and calls `alTerminar` (a test may throw from it to leave the routine).
class AplicacionPrueba : public Aplicacion {
public:
    QString lineaComandos;
    QString nombreEjecutable = QStringLiteral("vqauditoria");
    QString carpetaPrograma;
    QString carpetaDatos;   // empty: same as carpetaPrograma
    QDateTime ahora;        // invalid: the real clock
    int terminaciones = 0;
    int ultimoCodigo = 0;
    int eventosProcesados = 0;
    std::function<void(int)> alTerminar;
    std::function<void()> alProcesarEventos;
    int esperasBloqueo = 0;   // waits begun
    bool esperando = false;
    std::function<void(bool)> alEsperarBloqueo;
    qint64 pausadoMs = 0;     // the pauses' milliseconds, in all
    std::function<void(int)> alPausar;   // after each pause

    void Terminar(int codigo) override;
    QString LineaComandos() const override { return lineaComandos; }
    QString NombreEjecutable() const override { return nombreEjecutable; }
    QString CarpetaPrograma() const override { return carpetaPrograma; }
    QString CarpetaDatos() const override { return carpetaDatos.isEmpty() ? carpetaPrograma : carpetaDatos; }
    QDateTime Ahora() const override;
    void ProcesarEventos() override;
    // While `ahora` is set the pause moves it on (Avanzar); else it passes on
    // the real clock.
    void Pausa(int ms) override;
    void EsperaBloqueo(bool esperando) override;
    // While `ahora` is set the timer waits for Avanzar; else it runs on Qt's.
    void Programar(int ms, QObject* contexto, std::function<void()> accion) override;

    // Moves `ahora` on by `ms` (from the real time when unset), stopping at
    // each timer due on the way, in the order they fall due, to run it.
    void Avanzar(qint64 ms);
    // Timers waiting for the clock, their context still alive.
    int Programados() const;

private:
    struct Programado {
        QDateTime vence;
        quint64 orden = 0;
        bool conContexto = false;
        QPointer<QObject> contexto;
        std::function<void()> accion;
    };
    std::vector<Programado> programados_;
    quint64 siguienteOrden_ = 0;
};

// A test application whose clock stands still until the test moves it on,
// installed for one scope.
class AplicacionConReloj {
public:
    AplicacionConReloj() : AplicacionConReloj(std::make_unique<AplicacionPrueba>()) {}
    AplicacionPrueba& app;

private:
    explicit AplicacionConReloj(std::unique_ptr<AplicacionPrueba> a) : app(Detener(*a)), instalada_(std::move(a)) {}
    static AplicacionPrueba& Detener(AplicacionPrueba& a) {
        a.ahora = QDateTime(QDate(2024, 3, 5), QTime(10, 0));
        return a;
    }
    AplicacionInstalada instalada_;
};

}  // namespace ui
