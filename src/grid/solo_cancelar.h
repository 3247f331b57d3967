#pragma once
// While one lives, the window takes input on "Cancelar carga..." only. A
// long grid operation pumps events so the window answers; a click that ran
// something else in its middle (a reload, another export) would clear its
// cancel flag or share it, so that input is not taken. A modal window that
// opens meanwhile (an error to answer) takes its own input.
#include <QObject>

class QPushButton;
class QWidget;

namespace grid {

class SoloCancelar : public QObject {
public:
    explicit SoloCancelar(QPushButton* boton);
    ~SoloCancelar() override;
    SoloCancelar(const SoloCancelar&) = delete;
    SoloCancelar& operator=(const SoloCancelar&) = delete;

    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    QPushButton* boton_;
    QWidget* modalAlEmpezar_;   // the modal window open when it began, if any
};

}  // namespace grid
