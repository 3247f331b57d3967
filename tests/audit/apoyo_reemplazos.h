#pragma once
// Scripts in place of the view designer and of the opening of a script's
// log, each for one scope.
#include "audit/ejecutor_script.h"
#include "audit/frm_filtros.h"
#include "platform/ui/reemplazable.h"

#include <functional>
#include <memory>
#include <utility>

namespace prueba {

// The designer's showing is `guion` (nothing when empty).
class DisenadorGuionado {
public:
    using Guion = std::function<void(audit::FrmFiltros&, int pestana)>;
    explicit DisenadorGuionado(Guion guion = {}) : reemplazo_(std::make_unique<Disenador>(std::move(guion))) {}

private:
    class Disenador : public audit::Disenador {
    public:
        explicit Disenador(Guion guion) : guion_(std::move(guion)) {}
        void Mostrar(audit::FrmFiltros& estado, int pestana) override {
            if (guion_) guion_(estado, pestana);
        }

    private:
        Guion guion_;
    };
    ui::Reemplazo<audit::Disenador> reemplazo_;
};

// The log's opening is `guion` (nothing when empty).
class AbridorGuionado {
public:
    using Guion = std::function<void(const QString& ruta)>;
    explicit AbridorGuionado(Guion guion = {}) : reemplazo_(std::make_unique<Abridor>(std::move(guion))) {}

private:
    class Abridor : public audit::AbridorLog {
    public:
        explicit Abridor(Guion guion) : guion_(std::move(guion)) {}
        void Abrir(const QString& ruta) override {
            if (guion_) guion_(ruta);
        }

    private:
        Guion guion_;
    };
    ui::Reemplazo<audit::AbridorLog> reemplazo_;
};

}  // namespace prueba
