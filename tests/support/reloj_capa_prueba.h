#pragma once
// The record layer's clock in the tests: it moves only when the test moves
// it (or by `porLectura` at each reading, so that a statement's time grows
// with its work), and its timers wait for it.
#include "platform/ado/reloj_capa.h"

#include <QObject>
#include <QPointer>

#include <algorithm>
#include <functional>
#include <vector>

namespace prueba {

class RelojCapaPrueba : public ado::RelojCapa {
public:
    qint64 ahora = 0;
    qint64 porLectura = 0;   // added after each reading
    qint64 Milisegundos() override {
        const qint64 leido = ahora;
        ahora += porLectura;
        return leido;
    }
    void Programar(int ms, QObject* contexto, std::function<void()> accion) override {
        programados_.push_back({ahora + std::max(ms, 0), orden_++, QPointer<QObject>(contexto), std::move(accion)});
    }
    // Moves the clock on by `ms`, running each timer due on the way in order.
    void Avanzar(qint64 ms) {
        const qint64 destino = ahora + ms;
        for (;;) {
            const auto primero = std::min_element(programados_.begin(), programados_.end(), [](const auto& a, const auto& b) {
                return a.vence != b.vence ? a.vence < b.vence : a.orden < b.orden;
            });
            if (primero == programados_.end() || primero->vence > destino) break;
            Programado due = std::move(*primero);
            programados_.erase(primero);
            ahora = std::max(ahora, due.vence);
            if (due.contexto) due.accion();
        }
        ahora = destino;
    }

private:
    struct Programado {
        qint64 vence = 0;
        quint64 orden = 0;
        QPointer<QObject> contexto;
        std::function<void()> accion;
    };
    std::vector<Programado> programados_;
    quint64 orden_ = 0;
};

// Installs a RelojCapaPrueba for one scope; `reloj` is it.
class ConRelojCapa {
public:
    ConRelojCapa() : ConRelojCapa(std::make_unique<RelojCapaPrueba>()) {}
    RelojCapaPrueba& reloj;

private:
    explicit ConRelojCapa(std::unique_ptr<RelojCapaPrueba> r) : reloj(*r), instalado_(std::move(r)) {}
    ado::RelojCapaInstalado instalado_;
};

}  // namespace prueba
