#pragma once
// The designer's "Filtros" tab: the criteria entry controls, the criteria
// grid (its rows are the criteria of the view in the designer's state), the
// order frame "ORDEN DE LECTURA" and the hidden group frame.
#include <QStringList>
#include <QWidget>
#include <functional>
#include <optional>

class QComboBox;
class QGroupBox;
class QLabel;
class QListWidget;
class QPushButton;
class QRadioButton;
class QTableWidget;

namespace audit {

class FrmFiltros;

class PestanaFiltros : public QWidget {
    Q_OBJECT
public:
    PestanaFiltros(FrmFiltros& estado, QWidget* padre);

    // Runs after "Agregar" added a row (the designer marks its view as
    // changed); a click that added nothing changed nothing.
    std::function<void()> alAgregar;
    // Runs after any other edit of the tab's by the user: a criterion
    // removed or rewritten in the grid, the order field, direction or group.
    std::function<void()> alCambiar;
    // The fields a criterion may name when the view filters on its own
    // fields (it asks for filters); nullopt: any column of the source.
    std::function<std::optional<QStringList>()> camposFiltrables;

    // ---- the grid's operations ------------------------------------------------
    void RepCtrl_Cargar();
    // Adds the row of the entry controls, or the stored criterion in the
    // state's CamposUsuario. A value the view cannot store or run as typed is
    // refused with a message; false then.
    bool RepCtrl_Agregar();
    void RepCtrl_VerUltimo();
    void RepCtrl_BorrarTodos();
    void optVisible();
    void CargarOperadores();
    void AgregarFilaCriterio();
    // The grid shown again from the state's criteria.
    void Repoblar();

    // The field choices of the tab (grid column 0, field combo, order and
    // group lists), each name once, in this order.
    void CargarCampos(const QStringList& campos);
    // Selects the stored order field, group field and direction.
    void VerSeleccionados(const QString& campoOrden, const QString& sentidoOrden, const QString& campoGrupo);

    // The first selected entry of the order list / group list; empty: none.
    QString CampoOrdenElegido() const;
    QString CampoGrupoElegido() const;
    bool Ascendente() const;

    // ---- handlers -------------------------------------------------------------------
    void CmdAgregar_Click();
    void CmdBorraCriterio_Click();
    void cboField_Click();
    void cmdGetValues_Click();

    QLabel* lblField = nullptr;
    QComboBox* cboField = nullptr;
    QLabel* lblOperator = nullptr;
    QComboBox* cboOperator = nullptr;
    QLabel* lblValue = nullptr;
    QComboBox* cboValue = nullptr;
    QPushButton* cmdGetValues = nullptr;
    QRadioButton* optyo[2] = {};
    QPushButton* CmdAgregar = nullptr;
    QPushButton* CmdBorraCriterio = nullptr;
    QTableWidget* wndReportControl = nullptr;
    QGroupBox* FrameOrden = nullptr;
    QRadioButton* OptOrden[2] = {};
    QListWidget* lstFields = nullptr;
    QGroupBox* FrameGrupo = nullptr;
    QListWidget* LstGrupo = nullptr;

    // The field names column 0 of the grid offers.
    const QStringList& OpcionesCampo() const { return opcionesCampo_; }

private:
    // The field, operator and value boxes, the connector pair and the buttons.
    void CrearEntrada();
    void CrearGrilla();
    // "ORDEN DE LECTURA" and "AGRUPAR POR...".
    void CrearMarcos();
    void Disponer();
    void Conectar();
    void BorrarCriterio();
    void CeldaCambiada(int fila, int columna);
    void Cambio();
    // The refusal of a criterion's value for its field; empty when accepted.
    QString RechazoValor(const QString& campo, const QString& valor) const;

    FrmFiltros& f_;
    QStringList opcionesCampo_;
    bool repoblando_ = false;
    bool eligiendo_ = false;   // the tab itself selects in its lists
};

}  // namespace audit
