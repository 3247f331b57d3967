#pragma once
// FrmPrincipal: the start-up window "INFORME DE AUDITORIA". The supervisor
// picks a saved view, a user and a date range; the audit rows appear in the
// paged grid.
#include <QMainWindow>
#include <QString>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QToolButton;

namespace grid {
class VqDbGrid;
}
namespace startup {
class BarraEstado;
}

namespace audit {

class FhOcx;

class FrmPrincipal : public QMainWindow {
    Q_OBJECT
public:
    explicit FrmPrincipal(QWidget* parent = nullptr);
    ~FrmPrincipal() override;

    void Form_Load();
    void CargarVista();
    void CargarGrid(const QString& Origen, QString Where, const QString& OrderBy);
    void CargarUsuario();
    void ProcesaFiltros();

    void cboVista_Click();
    void CmdEjecutar_Click();
    void Command1_Click();
    void cmdReimprimir_Click();
    void cmdReporte_Click();
    void CmdSalir_Click();
    void ImgConfig_Click();

    QLabel* Label1 = nullptr;
    QComboBox* cboVista = nullptr;
    QToolButton* ImgConfig = nullptr;
    QLabel* lblUsuario = nullptr;
    QComboBox* cmdUsuario = nullptr;
    FhOcx* FhOcx1 = nullptr;
    QFrame* Frame1 = nullptr;
    QPushButton* cmdEjecutar = nullptr;
    QPushButton* cmdReporte = nullptr;
    QPushButton* CmdSalir = nullptr;
    QPushButton* Command1 = nullptr;
    QPushButton* cmdReimprimir = nullptr;
    grid::VqDbGrid* VqDbGrid1 = nullptr;
    startup::BarraEstado* sbStatusBar = nullptr;

    qint16 ColumnaTipo() const { return colTipo_; }
    qint16 ColumnaId() const { return colId_; }

protected:
    void resizeEvent(QResizeEvent* evento) override;

private:
    // Captions wider than their designed place, in the font shown, widen it.
    void AjustarLeyendas();

    QString vistaEnGrilla_;   // the saved view the grid shows
    qint16 colTipo_ = 6;
    qint16 colId_ = 7;
};

}  // namespace audit
