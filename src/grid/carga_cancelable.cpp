#include "grid/carga_cancelable.h"

#include "db/db_dll.h"
#include "platform/ado/connection.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QEvent>
#include <QProgressBar>
#include <QPushButton>

namespace grid {

namespace {
// The engine calls the watcher every thousand steps of a statement: events
// are pumped at the first call and then every so many calls, often enough
// for the window to answer, seldom enough to cost nothing beside the
// statement (and the same calls on every run of the same statement).
constexpr quint64 kLlamadasEntreEventos = 64;
}  // namespace

CargaCancelable::CargaCancelable(const bool& cancelar, bool& interrumpida, QPushButton* boton, QProgressBar* barra)
    : cancelar_(cancelar), interrumpida_(interrumpida), boton_(boton), barra_(barra) {
    interrumpida_ = false;
    qApp->installEventFilter(this);
    db::gDB().gCnn->SetVigilante([this] { return Vigilar(); });
}

CargaCancelable::~CargaCancelable() {
    db::gDB().gCnn->SetVigilante({});
    qApp->removeEventFilter(this);
}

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

bool CargaCancelable::eventFilter(QObject* objeto, QEvent* evento) {
    // A window hands its input on to the widget it is for, which is judged then.
    if (objeto->isWindowType()) return false;
    switch (evento->type()) {
    case QEvent::MouseButtonPress:
    case QEvent::MouseButtonRelease:
    case QEvent::MouseButtonDblClick:
    case QEvent::Wheel:
    case QEvent::KeyPress:
    case QEvent::KeyRelease:
    case QEvent::ShortcutOverride:
    case QEvent::Shortcut:
    case QEvent::ContextMenu:
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
        // Only the cancel button takes input while the load runs.
        return objeto != boton_;
    default:
        return false;
    }
}

}  // namespace grid
