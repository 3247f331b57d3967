#pragma once
// FrmCampos, "Seleccionar Columnas": the user ticks the grid's columns to
// show and puts them in order. The caller sets gCampos, gCamposSel and
// gOrdinalSel, shows it modally and reads Cancelar and, unless cancelled,
// gCamposSel, gOrdinalSel and gCamposOrden. The list's last entry (the key
// column) is held back and appended to the results.
#include <QDialog>
#include <QString>
#include <QVariantMap>

class QLabel;
class QListWidget;
class QPushButton;
class QToolButton;

namespace grid {

class FrmCampos : public QDialog {
    Q_OBJECT
public:
    explicit FrmCampos(QWidget* padre = nullptr);

    QString gCampos;
    QString gCamposSel;
    QString gOrdinalSel;
    QString gCamposOrden;
    bool Cancelar = false;

    // Fills the list from the variables (done when shown).
    void Form_Load();
    void CmdAplica_Click();
    void CmdAll_Click();
    void ImgSube_Click();
    void ImgBaja_Click();
    void ImgCancelar_Click();

    QString ClaveRetenida() const { return clave_; }

    QLabel* Label1 = nullptr;
    QLabel* Label2 = nullptr;
    QListWidget* LstLista = nullptr;
    QToolButton* ImgSube = nullptr;
    QToolButton* ImgBaja = nullptr;
    QPushButton* CmdAll = nullptr;
    QPushButton* CmdAplica = nullptr;
    QToolButton* ImgCancelar = nullptr;

protected:
    void showEvent(QShowEvent* evento) override;
    void reject() override;   // Escape and closing count as the close image

private:
    void Mover(int desde, int hacia);
    QString clave_;
    bool cargado_ = false;
};

// The dialog as the window "FrmCampos" of the dialogs: the data are
// {"gCampos", "gCamposSel", "gOrdinalSel"}, the answer {"Cancelar",
// "gCamposSel", "gOrdinalSel", "gCamposOrden"}.
QVariantMap MostrarFrmCampos(const QVariantMap& datos, QWidget* padre = nullptr);

}  // namespace grid
