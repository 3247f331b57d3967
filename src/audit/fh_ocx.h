#pragma once
// FhOcx: the date-range control, a list of period presets and two date boxes.
// The host reads Fh_Desde and Fh_Hasta; the control raises no events.
#include <QString>
#include <QWidget>
#include <array>
#include <memory>

class QComboBox;
class QLabel;
class QLineEdit;

namespace kit {
class AyudaFormulario;
class EntradaFecha;
}

namespace audit {

class FhOcx : public QWidget {
    Q_OBJECT
public:
    explicit FhOcx(QWidget* parent = nullptr);
    ~FhOcx() override;

    QString Fh_Desde;
    QString Fh_Hasta;
    QString PeriodoSeleccionado;

    void setComboText(const QString& texto);   // ComboText
    void MostrarFechas();
    void CmbComboFH_Click();
    void CargarPeriodo(const QString& Periodo, const QString& FechaD, const QString& FechaH);
    // 0 becomes the system's button-face colour, also in the caller's variable.
    void DefineColorFondo(quint32& Color);
    void txtFechas_LostFocus(int index = 0);

    QComboBox* CmbComboFH() const { return combo_; }
    QLineEdit* txtFechas(int i) const { return cajas_.at(static_cast<size_t>(i)); }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    // Enter in a box: false when a message refused the date.
    bool AceptarEnter(int indice, int tecla);

    QWidget* fondo_ = nullptr;
    QComboBox* combo_ = nullptr;
    QLabel* hasta_ = nullptr;
    std::array<QLineEdit*, 2> cajas_{};
    std::array<kit::EntradaFecha*, 2> entradas_{};   // owned by the boxes
    std::unique_ptr<kit::AyudaFormulario> ayuda_;
};

}  // namespace audit
