#include "platform/ui/entrada_restringida.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

EntradaRestringida::EntradaRestringida(const QWidget* admitido) : admitido_(admitido) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) previas_.append(w);
    qApp->installEventFilter(this);
}

EntradaRestringida::~EntradaRestringida() { qApp->removeEventFilter(this); }

bool EntradaRestringida::Retenida(const QWidget* w) const {
    if (w == admitido_) return false;
    const QWidget* ventana = w->window();
    for (const QPointer<QWidget>& p : previas_)
        if (p == ventana) return true;
    return false;
}

bool EntradaRestringida::eventFilter(QObject* objeto, QEvent* evento) {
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
        // Shortcuts reach actions, which belong to no window of their own.
        return !objeto->isWidgetType() || Retenida(static_cast<QWidget*>(objeto));
    case QEvent::Close:
        // A close that nobody answers goes ahead: it is refused.
        if (!objeto->isWidgetType() || !Retenida(static_cast<QWidget*>(objeto))) return false;
        evento->ignore();
        return true;
    default:
        return false;
    }
}

}  // namespace ui
