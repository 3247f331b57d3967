#include "platform/ui/dialogo_impresion.h"

#include "platform/ui/ancho_lista.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QEvent>
#include <QPageSetupDialog>
#include <QPrintDialog>
#include <QStyle>
#include <QStyleOptionComboBox>

namespace ui {

namespace {

// The print dialog, the printer properties it opens, or the page setup.
bool DeImpresion(QObject* objeto) {
    auto* dialogo = qobject_cast<QDialog*>(objeto);
    return dialogo && (qobject_cast<QPrintDialog*>(dialogo) || qobject_cast<QPrintDialog*>(dialogo->parentWidget()) ||
                       qobject_cast<QPageSetupDialog*>(dialogo));
}

// The room a box keeps beside its value (frame, padding, arrow) as its style
// lays it out. A style sheet that only colours the box asks for less than
// that, and draws the value in its base style's field, a little narrower:
// two letters more cover it.
int MargenDeCaja(QComboBox* caja) {
    QStyleOptionComboBox opcion;
    opcion.initFrom(caja);
    opcion.rect = QRect(0, 0, 1000, caja->sizeHint().height());
    opcion.editable = caja->isEditable();
    opcion.frame = caja->hasFrame();
    return opcion.rect.width() -
           caja->style()->subControlRect(QStyle::CC_ComboBox, &opcion, QStyle::SC_ComboBoxEditField, caja).width();
}

class VigiaDialogosImpresion : public QObject {
public:
    using QObject::QObject;

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        // Polish comes before the dialog takes its size; by Show its boxes
        // hold every value, the file printer too, for their lists.
        const QEvent::Type tipo = evento->type();
        if ((tipo == QEvent::Polish || tipo == QEvent::Show) && DeImpresion(objeto))
            ValoresDeImpresionEnteros(static_cast<QDialog*>(objeto));
        return false;
    }
};

}  // namespace

void ValoresDeImpresionEnteros(QDialog* dialogo) {
    for (QComboBox* caja : dialogo->findChildren<QComboBox*>()) {
        int valor = 0;
        for (int i = 0; i < caja->count(); ++i)
            valor = qMax(valor, caja->fontMetrics().horizontalAdvance(caja->itemText(i)));
        caja->setMinimumWidth(valor + MargenDeCaja(caja) + 2 * caja->fontMetrics().averageCharWidth());
        ListaAnchaSegunValores(caja);
    }
}

void VigilarDialogosImpresion(QObject* dueno) {
    if (QCoreApplication* aplicacion = QCoreApplication::instance())
        aplicacion->installEventFilter(new VigiaDialogosImpresion(dueno));
}

}  // namespace ui
