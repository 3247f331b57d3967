#include "platform/ui/eleccion_combo.h"

#include <QComboBox>
#include <QEvent>
#include <QLineEdit>

namespace ui {

namespace {

// A wheel turned over the box while the user works elsewhere (the pointer
// merely passing over it) chooses nothing; with the focus in the box it
// steps through the list as the arrow keys do.
class RuedaConFoco : public QObject {
public:
    explicit RuedaConFoco(QComboBox* lista) : QObject(lista), lista_(lista) {}
    bool eventFilter(QObject* objeto, QEvent* evento) override {
        if (evento->type() == QEvent::Wheel && !lista_->hasFocus()) {
            evento->ignore();
            return true;
        }
        return QObject::eventFilter(objeto, evento);
    }

private:
    QComboBox* lista_;
};

}  // namespace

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
    lista->installEventFilter(new RuedaConFoco(lista));
    QObject::connect(lista, &QComboBox::activated, lista, [alElegir](int) { alElegir(); });
}

}  // namespace ui
