#pragma once
// The clock of the record layer: the command time-out is measured on it, and
// the pass that learns where pages start waits on it for its time. A seam of
// the layer's own: tests put another clock in its place for one scope.
#include "platform/ui/reemplazable.h"

#include <QtGlobal>

#include <functional>

class QObject;

namespace ado {

class RelojCapa {
public:
    virtual ~RelojCapa() = default;
    // Milliseconds on a clock that never goes back; read on the program's thread.
    virtual qint64 Milisegundos() = 0;
    // Runs `accion` once from the event loop after `ms` milliseconds of this
    // clock; never once `contexto` is gone.
    virtual void Programar(int ms, QObject* contexto, std::function<void()> accion) = 0;
};

// The clock in force: the real one unless a test installed another.
RelojCapa& relojCapa();

class RelojCapaReal : public RelojCapa {
public:
    qint64 Milisegundos() override;
    void Programar(int ms, QObject* contexto, std::function<void()> accion) override;
};

using RelojCapaInstalado = ui::Reemplazo<RelojCapa>;

}  // namespace ado
