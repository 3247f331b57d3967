/*
 * Keyboard and focus helpers for form inputs. CaracterTecleado takes the character a key press
 * types, and FiltrarTecla clears control characters from it. PasarAlSiguiente moves the focus on
 * Enter through EnfocarSiguiente, which walks the focus chain.
 */
#include "platform/kit/ayuda_formulario.h"

#include "platform/kit/foco.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QVariant>
#include <QWidget>

namespace kit {

bool EnfocarSiguiente(QWidget* desde) {
    if (!desde) return false;
    QWidget* ventana = desde->window();
    // Goes once around the focus chain, stopping on coming back to `desde`. It skips widgets of
    // other windows, those with a focus proxy, disabled or hidden ones, and any not taking Tab
    // focus. False when no widget qualifies.
    for (QWidget* w = desde->nextInFocusChain(); w && w != desde; w = w->nextInFocusChain()) {
        if (w->window() != ventana || w->focusProxy()) continue;
        if (!w->isEnabled() || !w->isVisibleTo(ventana) || !(w->focusPolicy() & Qt::TabFocus)) continue;
        w->setFocus(Qt::TabFocusReason);
        return true;
    }
    return false;
}

bool AyudaFormulario::EsTeclaEnter(int tecla) const {
    return tecla == Qt::Key_Return || tecla == Qt::Key_Enter || tecla == 13;
}

void AyudaFormulario::PasarAlSiguiente(int tecla, QWidget* desde) const {
    if (!EsTeclaEnter(tecla)) return;
    // Without `desde` it starts from the application's focused widget; if there is none,
    // EnfocarSiguiente gets null and returns false.
    EnfocarSiguiente(desde ? desde : QApplication::focusWidget());
}

void AyudaFormulario::FiltrarTecla(QLineEdit*, int& caracter) const {
    if (caracter == 8) return;   // backspace
    // Codes 0 to 31 and DEL (127) become 0: Escape's 27 is dropped while backspace's 8 passes.
    if ((caracter >= 0 && caracter < 32) || caracter == 127) caracter = 0;
}

int AyudaFormulario::CaracterTecleado(const QKeyEvent* tecla) const {
    if (!tecla || tecla->text().isEmpty()) return 0;
    switch (tecla->key()) {
    case Qt::Key_Delete:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
        return 0;
    default:
        break;
    }
    for (const auto atajo : {QKeySequence::SelectAll, QKeySequence::Copy, QKeySequence::Cut, QKeySequence::Paste,
                             QKeySequence::Undo, QKeySequence::Redo})
        if (tecla->matches(atajo)) return 0;
    // Only the first UTF-16 unit of the text is returned, so a character beyond the basic plane
    // gives its high surrogate.
    return tecla->text().at(0).unicode();
}

void AyudaFormulario::SeleccionarTexto(QLineEdit* caja, bool seleccionar) const {
    if (!caja) return;
    if (seleccionar)
        caja->selectAll();
    else
        caja->deselect();
}

int AyudaFormulario::ValorCampoFormulario(const QString& campo, const QList<QWidget*>& controles) const {
    const QString buscado = campo.trimmed();
    if (buscado.isEmpty()) return -1;
    for (qsizetype i = 0; i < controles.size(); ++i) {
        const QWidget* w = controles.at(i);
        if (!w) continue;
        // The first match wins. The "campo" property is trimmed before comparing, but objectName
        // is not.
        if (w->property("campo").toString().trimmed().compare(buscado, Qt::CaseInsensitive) == 0 ||
            w->objectName().compare(buscado, Qt::CaseInsensitive) == 0)
            return static_cast<int>(i);
    }
    return -1;
}

}  // namespace kit
