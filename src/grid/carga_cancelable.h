#pragma once
// A long load of the grid (a search over all pages counts every row of the
// query) that can be stopped: while one of these lives, every statement of
// the shared connection pumps events now and then, so the progress bar moves
// and "Cancelar carga..." can be pressed, and a press stops the statement
// running. Other input waits until the load ends: a click that ran another
// statement on the connection in the middle of this one would run it inside
// the engine's own step.
#include "grid/solo_cancelar.h"

#include <QtGlobal>

class QProgressBar;
class QPushButton;

namespace grid {

class CargaCancelable {
public:
    // `cancelar` is the flag the button sets; `interrumpida` becomes true
    // when a statement was stopped by it.
    CargaCancelable(const bool& cancelar, bool& interrumpida, QPushButton* boton, QProgressBar* barra);
    ~CargaCancelable();
    CargaCancelable(const CargaCancelable&) = delete;
    CargaCancelable& operator=(const CargaCancelable&) = delete;

private:
    bool Vigilar();

    SoloCancelar soloCancelar_;
    const bool& cancelar_;
    bool& interrumpida_;
    QProgressBar* barra_;
    quint64 llamadas_ = 0;   // calls of the watcher so far
};

}  // namespace grid
