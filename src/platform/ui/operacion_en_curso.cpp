#include "platform/ui/operacion_en_curso.h"

#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QEvent>
#include <QWidget>

namespace ui {

namespace {

// The operations running, the first begun first (one thread: the window's).
QList<OperacionEnCurso*>& EnCurso() {
    static QList<OperacionEnCurso*> lista;
    return lista;
}

// Closes `ventana` from the event loop; while a question opened since
// `modal` is on screen (the operation's last message), the close waits for
// its answer.
void CerrarDespues(const QPointer<QWidget>& ventana, const QPointer<QWidget>& modal, int ms) {
    if (!ventana) return;
    app().Programar(ms, ventana, [ventana, modal] {
        const QWidget* ahora = QApplication::activeModalWidget();
        if (ahora && ahora != modal && ahora != ventana) {
            CerrarDespues(ventana, modal, OperacionEnCurso::kReintentoMs);
            return;
        }
        if (ventana && ventana->isVisible()) ventana->close();
    });
}

}  // namespace

OperacionEnCurso::OperacionEnCurso(std::function<void()> cancelar)
    : cancelar_(std::move(cancelar)), modalAlEmpezar_(QApplication::activeModalWidget()) {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (w->isVisible()) previas_.append(w);
    EnCurso().append(this);
    qApp->installEventFilter(this);
}

OperacionEnCurso::~OperacionEnCurso() {
    qApp->removeEventFilter(this);
    EnCurso().removeOne(this);
    for (const QPointer<QWidget>& w : std::as_const(pendientes_)) CerrarDespues(w, modalAlEmpezar_, 0);
}

bool OperacionEnCurso::Retiene(const QWidget* ventana) const {
    for (const QPointer<QWidget>& p : previas_)
        if (p == ventana) return true;
    return false;
}

bool OperacionEnCurso::eventFilter(QObject* objeto, QEvent* evento) {
    // The close reaches the window's platform side first, which hands it on
    // to the widget: that one is judged.
    if (evento->type() != QEvent::Close || !objeto->isWidgetType()) return false;
    auto* ventana = static_cast<QWidget*>(objeto);
    if (!ventana->isWindow()) return false;
    // The first operation that holds the window, and those begun since.
    const QList<OperacionEnCurso*> enCurso = EnCurso();
    qsizetype primera = 0;
    while (primera < enCurso.size() && !enCurso[primera]->Retiene(ventana)) ++primera;
    if (primera == enCurso.size()) return false;   // opened since: it closes as always
    OperacionEnCurso& duena = *enCurso[primera];
    if (!duena.pendientes_.contains(ventana)) duena.pendientes_.append(ventana);
    for (qsizetype i = enCurso.size() - 1; i >= primera; --i)
        if (enCurso[i]->cancelar_) enCurso[i]->cancelar_();
    evento->ignore();
    return true;
}

}  // namespace ui
