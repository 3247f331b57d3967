#pragma once
// ControlFiltros: the saved views of this program in an editable combo box,
// with the gear beside it, for a host window to place. It raises no events:
// the host reads the combo's text.
#include <QString>
#include <QWidget>

class QComboBox;
class QLabel;
class QToolButton;

namespace audit {

class ControlFiltros : public QWidget {
    Q_OBJECT
public:
    explicit ControlFiltros(QWidget* parent = nullptr);

    // Fills the combo with this program's views, "CONFIGURAR VISTA" last,
    // and shows the favourite (empty when there is none).
    void CargarVista();
    // The gear: puts "CONFIGURAR VISTA" into the combo and nothing else.
    void ImgConfig_Click();

    QLabel* Label2 = nullptr;
    QLabel* Label1 = nullptr;
    QComboBox* cboVista = nullptr;
    QToolButton* ImgConfig = nullptr;
};

}  // namespace audit
