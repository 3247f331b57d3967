/*
 * Turns wheel turns over watched widgets into single-line steps of the nearest scroll area's
 * vertical bar. InitMouseWheel installs this object as an event filter on each widget it is given
 * and records the widget in ventanas_ through a QPointer. Because of that pointer, the destructor
 * removes the filter only from widgets that still exist. A refused registration is both logged as
 * a warning and shown in a dialog.
 */
#include "grid/rueda_raton.h"

#include "platform/ui/dialogos.h"

#include <QAbstractScrollArea>
#include <QScrollBar>
#include <QWheelEvent>
#include <QWidget>
#include <QtDebug>

namespace grid {

clsMW::~clsMW() {
    for (const QPointer<QWidget>& v : ventanas_)
        if (v) v->removeEventFilter(this);
}

void clsMW::InitMouseWheel(QWidget* ventana) {
    if (!ventana) {
        InformarError(QStringLiteral("ssc_Subclass"), QStringLiteral("Invalid window handle"));
        return;
    }
    for (const QPointer<QWidget>& v : ventanas_) {
        if (v == ventana) {
            InformarError(QStringLiteral("ssc_Subclass"), QStringLiteral("Window handle is already subclassed"));
            return;
        }
    }
    ventanas_.append(ventana);
    ventana->installEventFilter(this);
}

bool clsMW::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() != QEvent::Wheel) return QObject::eventFilter(objeto, evento);
    auto* widget = qobject_cast<QWidget*>(objeto);
    // The watched widget is usually a viewport, so when it is not a scroll area itself, its parent
    // widget is tried.
    auto* area = qobject_cast<QAbstractScrollArea*>(widget);
    if (!area && widget) area = qobject_cast<QAbstractScrollArea*>(widget->parentWidget());
    // A widget with no scroll area at itself or its parent is left to its normal wheel handling.
    if (!area) return false;
    const auto* rueda = static_cast<QWheelEvent*>(evento);
    const int distancia = rueda->angleDelta().y();
    if (distancia == 0 && rueda->angleDelta().x() != 0) return false;   // a sideways turn is not ours
    // A negative vertical delta steps down and any other value steps up, so a zero delta with no
    // sideways part also scrolls up.
    area->verticalScrollBar()->triggerAction(distancia < 0 ? QAbstractSlider::SliderSingleStepAdd
                                                           : QAbstractSlider::SliderSingleStepSub);
    // One turn, one line: the view's own wheel scrolling would add more.
    return true;
}

void clsMW::InformarError(const QString& rutina, const QString& mensaje) {
    qWarning().noquote() << QStringLiteral("clsMW.") + rutina + QStringLiteral(": ") + mensaje;
    ui::dialogos().Mensaje(mensaje + QStringLiteral("."), ui::kSoloAceptar + ui::kIconoExclamacion,
                           QStringLiteral("Error in clsMW.") + rutina);
}

}  // namespace grid
