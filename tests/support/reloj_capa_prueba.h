#pragma once
// The record layer's clock in the tests: the test application's own (with its
// clock set, timers wait for Avanzar), so that one clock moves both; with
// `porLectura` it moves on at each reading, so that a statement's time grows
// with its work.
#include "platform/ado/reloj_capa.h"
#include "support/aplicacion_prueba.h"

#include <functional>
#include <memory>

namespace prueba {

class RelojCapaPrueba : public ado::RelojCapa {
public:
    explicit RelojCapaPrueba(ui::AplicacionPrueba& app) : app_(app) {}
    qint64 porLectura = 0;
    qint64 Milisegundos() override {
        const qint64 leido = app_.Ahora().toMSecsSinceEpoch();
        if (porLectura > 0) app_.Avanzar(porLectura);
        return leido;
    }
    void Programar(int ms, QObject* contexto, std::function<void()> accion) override {
        app_.Programar(ms, contexto, std::move(accion));
    }

private:
    ui::AplicacionPrueba& app_;
};

// Installs a RelojCapaPrueba over `app` for one scope; `reloj` is it.
class ConRelojCapa {
public:
    explicit ConRelojCapa(ui::AplicacionPrueba& app) : ConRelojCapa(std::make_unique<RelojCapaPrueba>(app)) {}
    RelojCapaPrueba& reloj;

private:
    explicit ConRelojCapa(std::unique_ptr<RelojCapaPrueba> r) : reloj(*r), instalado_(std::move(r)) {}
    ado::RelojCapaInstalado instalado_;
};

}  // namespace prueba
