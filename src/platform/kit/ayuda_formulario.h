#pragma once
#include <QString>
#include <QList>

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
    void SeleccionarTexto(QLineEdit* caja, bool seleccionar = true) const;
    // The index of the element of `controles` whose objectName or "campo"
    // property equals `campo` (without regard to case); -1 when none.
    int ValorCampoFormulario(const QString& campo, const QList<QWidget*>& controles) const;
};

}  // namespace kit
