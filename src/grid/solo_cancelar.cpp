#include "grid/solo_cancelar.h"

#include "platform/ui/entrada_restringida.h"

#include <QApplication>
#include <QEvent>
#include <QPushButton>
#include <QWidget>

namespace grid {

SoloCancelar::SoloCancelar(QPushButton* boton)
    : boton_(boton), modalAlEmpezar_(QApplication::activeModalWidget()) {
    qApp->installEventFilter(this);
}

SoloCancelar::~SoloCancelar() { qApp->removeEventFilter(this); }

bool SoloCancelar::eventFilter(QObject* objeto, QEvent* evento) {
    // A window hands its input on to the widget it is for, which is judged then.
    if (objeto->isWindowType() || !ui::EsEntradaDelUsuario(evento)) return false;
    if (objeto == boton_) return false;
    // A question asked in the middle of the operation must be answerable.
    const QWidget* modal = QApplication::activeModalWidget();
    const auto* destino = qobject_cast<QWidget*>(objeto);
    return !(modal && modal != modalAlEmpezar_ && destino && destino->window() == modal);
}

}  // namespace grid
