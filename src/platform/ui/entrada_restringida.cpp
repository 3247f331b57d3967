#include "platform/ui/entrada_restringida.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

EntradaRestringida::EntradaRestringida() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) previas_.append(w);
    qApp->installEventFilter(this);
}

EntradaRestringida::~EntradaRestringida() { qApp->removeEventFilter(this); }

bool EntradaRestringida::Retenida(const QWidget* w) const {
    const QWidget* ventana = w->window();
    for (const QPointer<QWidget>& p : previas_)
        if (p == ventana) return true;
    return false;
}

bool EsEntradaDelUsuario(const QEvent* evento) {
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
        return true;
    default:
        return false;
    }
}

bool EntradaRestringida::eventFilter(QObject* objeto, QEvent* evento) {
    // A window hands its input on to the widget it is for, which is judged then.
    if (objeto->isWindowType()) return false;
    if (!EsEntradaDelUsuario(evento)) return false;
    // Shortcuts reach actions, which belong to no window of their own.
    const QWidget* destino = objeto->isWidgetType() ? static_cast<QWidget*>(objeto) : nullptr;
    return !destino || Retenida(destino);
}

}  // namespace ui
