#include "platform/ui/eleccion_combo.h"

#include <QComboBox>
#include <QLineEdit>

namespace ui {

void ConectarEleccion(QComboBox* lista, std::function<void()> alElegir, bool conIntro) {
    if (QLineEdit* edicion = lista->lineEdit()) {
        // The box picks the item its text names when the edit field loses the
        // focus (also to its own list) and reports that as a choice.
        QObject::disconnect(edicion, &QLineEdit::editingFinished, lista, nullptr);
        if (conIntro) {
            // Enter is one choice, whether or not the text names an item.
            QObject::disconnect(edicion, &QLineEdit::returnPressed, lista, nullptr);
            QObject::connect(edicion, &QLineEdit::returnPressed, lista, alElegir);
        }
    }
    QObject::connect(lista, &QComboBox::activated, lista, [alElegir](int) { alElegir(); });
}

}  // namespace ui
