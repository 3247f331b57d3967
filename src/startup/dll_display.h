#pragma once
// The start-up banner: a borderless, slightly transparent window with three
// lines of text, a looping animation and an optional cancel button that a long
// operation polls through CartelMostrar.
#include "platform/ui/temporizador.h"

#include <QList>
#include <QPixmap>
#include <QString>
#include <QVariant>
#include <QVariantMap>
#include <QWidget>
#include <memory>
#include <optional>

class QLabel;
class QPushButton;

namespace startup {

// The banner window. Its children carry the names the suite's forms use
// ("LblCtrol0".."LblCtrol2", "Image1", "CmdDisplayCancelar", "Timer1").
class Lbf_CtrlDisplay : public QWidget {
    Q_OBJECT
public:
    Lbf_CtrlDisplay();

    QLabel* LblCtrol(int indice) const;
    QLabel* Image1() const { return imagen_; }
    QPushButton* CmdDisplayCancelar() const { return cancelar_; }
    ui::Temporizador* Timer1() const { return timer_; }
    // The animation frame counter: 0 at load, 1..12 while it runs.
    int Contador() const { return contador_; }
    // The picture Image1 shows now, 1..12.
    int CuadroVisible() const { return cuadro_; }
    bool Cancelado() const;

    // The twelve 32 x 32 animation frames, used in order 1 to 12.
    static const QList<QPixmap>& ImageList1();

private:
    void Tick();
    void MostrarCuadro(int numero);

    QLabel* lineas_[3] = {};
    QLabel* imagen_ = nullptr;
    QPushButton* cancelar_ = nullptr;
    ui::Temporizador* timer_ = nullptr;
    qint16 contador_ = 0;
    int cuadro_ = 1;
};

class Dll_Display {
public:
    Dll_Display();
    ~Dll_Display();
    Dll_Display(const Dll_Display&) = delete;
    Dll_Display& operator=(const Dll_Display&) = delete;

    // Caption := titulo (not visible without a border); the cancel button
    // only when permiteCancelar; shown without blocking.
    void CartelInicio(const QString& titulo, bool permiteCancelar);
    // Each given line sets its label (a null value empties it); a line not
    // given keeps its text. Repaints, tells whether Cancel was pressed and
    // processes the waiting events once.
    void CartelMostrar(bool& cancelado, const std::optional<QVariant>& l1 = std::nullopt,
                       const std::optional<QVariant>& l2 = std::nullopt,
                       const std::optional<QVariant>& l3 = std::nullopt);
    // Hides and releases the window; the next use loads a new one.
    void CartelCerrar();
    // Keeps the banner above ordinary windows, or returns it to the normal
    // stacking; position and size stay.
    void SetSiempreVisible(bool siempre);

    // The window, loading it when absent (as any member does).
    Lbf_CtrlDisplay& Formulario();
    bool Cargado() const { return static_cast<bool>(form_); }

private:
    struct Borrar {
        void operator()(Lbf_CtrlDisplay* f) const;
    };
    std::unique_ptr<Lbf_CtrlDisplay, Borrar> form_;
};

// The shared banner of the run, created on first use.
Dll_Display& gDisplay();

// The banner as the window "Dll_Display" of the dialogs. Data: "Operacion"
// (or "Accion") = "CartelInicio" {"Titulo", "PermiteCancelar"},
// "CartelMostrar" {"Linea1", "Linea2", "Linea3" (or "L1".."L3"): each absent
// keeps its line, present and null empties it}, "CartelCerrar", or
// "Siempre_Visible" {"Valor"}.
// Answer: bool, the cancel state after the action.
QVariant VentanaDisplay(const QVariantMap& datos);

}  // namespace startup
