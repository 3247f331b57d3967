#pragma once
#include <QString>
#include <QList>

class QKeyEvent;
class QWidget;
class QLineEdit;

namespace kit {

// Form-input tools of the suite's library.
class AyudaFormulario {
public:
    // True for Enter and Return (Qt key codes, or 13).
    bool EsTeclaEnter(int tecla) const;
    // Moves the focus to the next control when `tecla` is Enter.
    void PasarAlSiguiente(int tecla, QWidget* desde = nullptr) const;
    // Filters a typed character: control characters other than backspace are
    // dropped (set to 0).
    void FiltrarTecla(QLineEdit* caja, int& caracter) const;
    // The character a key press types, for FiltrarTecla; 0 for none, and for
    // the keys that move the focus (Tab) or edit the box (select all, copy,
    // cut, paste, undo, redo, Delete), which type nothing and pass unfiltered.
    int CaracterTecleado(const QKeyEvent* tecla) const;
    void SeleccionarTexto(QLineEdit* caja, bool seleccionar = true) const;
    // The index of the element of `controles` whose objectName or "campo"
    // property equals `campo` (without regard to case); -1 when none.
    int ValorCampoFormulario(const QString& campo, const QList<QWidget*>& controles) const;
};

}  // namespace kit
