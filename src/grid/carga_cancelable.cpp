#include "grid/carga_cancelable.h"

#include "db/db_dll.h"
#include "platform/ado/connection.h"
#include "platform/ui/aplicacion.h"

#include <QProgressBar>

namespace grid {

namespace {
// The engine calls the watcher every thousand steps of a statement: events
// are pumped at the first call and then every so many calls, often enough
// for the window to answer, seldom enough to cost nothing beside the
// statement (and the same calls on every run of the same statement).
constexpr quint64 kLlamadasEntreEventos = 64;
}  // namespace

CargaCancelable::CargaCancelable(const bool& cancelar, bool& interrumpida, QPushButton* boton, QProgressBar* barra)
    : soloCancelar_(boton), cancelar_(cancelar), interrumpida_(interrumpida), barra_(barra) {
    interrumpida_ = false;
    db::gDB().gCnn->SetVigilante([this] { return Vigilar(); });
}

CargaCancelable::~CargaCancelable() { db::gDB().gCnn->SetVigilante({}); }

bool CargaCancelable::Vigilar() {
    if (!cancelar_ && llamadas_++ % kLlamadasEntreEventos != 0) return false;
    if (!cancelar_) {
        // A count tells nothing of how far it is: the bar creeps on, short of
        // the step that follows the count.
        if (barra_ && barra_->value() < 69) barra_->setValue(barra_->value() + 1);
        ui::app().ProcesarEventos();
    }
    if (cancelar_) interrumpida_ = true;
    return cancelar_;
}

}  // namespace grid
