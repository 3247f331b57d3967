#pragma once
// A script in place of a dialog's modal showing, for one scope: the dialog is
// handed to `guion`, which may drive it, and the showing ends when it returns.
#include "platform/ui/muestra_modal.h"

#include <functional>
#include <memory>
#include <utility>

namespace prueba {

template <class Ventana>
class ModalGuionado {
public:
    explicit ModalGuionado(std::function<void(Ventana&)> guion)
        : reemplazo_(std::make_unique<Guion>(std::move(guion))) {}

private:
    class Guion : public ui::MuestraModal<Ventana> {
    public:
        explicit Guion(std::function<void(Ventana&)> guion) : guion_(std::move(guion)) {}
        void Mostrar(Ventana& ventana) override { guion_(ventana); }

    private:
        std::function<void(Ventana&)> guion_;
    };
    ui::Reemplazo<ui::MuestraModal<Ventana>> reemplazo_;
};

}  // namespace prueba
