#pragma once
// How a dialog of the program is shown modally: the real way runs the
// dialog's own event loop; a test may put a script in its place
// (ui::Reemplazo) that drives the dialog, or only reads it, and returns.
#include "platform/ui/reemplazable.h"

namespace ui {

template <class Ventana>
class MuestraModal {
public:
    virtual ~MuestraModal() = default;
    // Returns once the dialog is hidden.
    virtual void Mostrar(Ventana& ventana) = 0;
};

template <class Ventana>
class MuestraModalQt : public MuestraModal<Ventana> {
public:
    void Mostrar(Ventana& ventana) override { ventana.exec(); }
};

// Shows `ventana` modally the way in force.
template <class Ventana>
void MostrarModal(Ventana& ventana) {
    Vigente<MuestraModal<Ventana>, MuestraModalQt<Ventana>>().Mostrar(ventana);
}

}  // namespace ui
