#pragma once
// The view designer's window "Diseñador de Vistas": a modal dialog over the
// designer's state (FrmFiltros), in four tabs: the view's name and the saved
// views, the fields to show, the criteria and order, and the hand-written
// query. It leaves by "&Grabar y Ejecutar" (the state's SQL set), "&Salir",
// Esc or the close box (SQL empty); every edit marks the view changed, and
// leaving a changed view asks first whether to save it.
#include <QDialog>
#include <QString>

class QCheckBox;
class QComboBox;
class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QTabWidget;
class QToolButton;

namespace audit {

class FrmFiltros;
class PestanaFiltros;

class FrmFiltrosVentana : public QDialog {
    Q_OBJECT
public:
    // Loads the window over `estado`. `pestana` 2: the view in the state was
    // loaded by the ask-filters road and the window opens on its criteria.
    FrmFiltrosVentana(FrmFiltros& estado, int pestana, QWidget* padre = nullptr);
    ~FrmFiltrosVentana() override;

    // Shows the window modally (ui::MostrarModal) and returns when it is
    // hidden.
    void Mostrar();

    bool HayCambios() const { return hayCambios_; }

    // ---- load, reset, tabs -------------------------------------------------------
    void Form_Load();
    void Inicializa();
    void detalleonoff();
    void SSTab1_Click();
    void CmdSiguiente_Click();
    void CmdAnterior_Click();
    void chkAvanzada_Click();
    void cboFiltros_Change();

    // ---- field lists ----------------------------------------------------------------
    void CargarCampos();
    void VerObligatorios();
    void CompararList();
    void QuitarSeleccionados();
    void CargarFiltrosCampos();
    void VerSeleccionados();
    void CmdAgregarCampo_Click();
    void cmdTodosCampos_Click();
    void cmdEliminarCampo_Click();
    void cmdEliminarTodos_Click();
    void lstTodos_DblClick();
    void lstSeleccionados_DblClick();
    void cmdSubir_Click();
    void cmdBajar_Click();

    // ---- query tab --------------------------------------------------------------------
    void GeneraConsulta(bool LLamoUsuario);
    void cmdGeneraConsulta_Click();
    void VerificaConsulta();

    // ---- saved views --------------------------------------------------------------------
    void CargarFiltros();
    void cboFiltros_Click();
    void LstVistas_Click();
    void cboFiltros_LostFocus();
    void CmdNueva_Click();
    void AsignarDatos();
    // Saves the view in work; false when a save was tried and failed.
    bool ActualizarDatos();
    void cmdOK_Click();
    void cmdBorrar_Click();

    // ---- ways out ----------------------------------------------------------------------
    void CmdEjecutar_Click();
    void cmdCancel_Click();

    // ---- controls ------------------------------------------------------------------------
    QLabel* lblTitulo = nullptr;
    QLabel* LBLAVANZADO = nullptr;
    QTabWidget* SSTab1 = nullptr;
    QPushButton* CmdAnterior = nullptr;
    QPushButton* CmdSiguiente = nullptr;
    QPushButton* cmdOK = nullptr;
    QPushButton* CmdEjecutar = nullptr;
    QPushButton* cmdCancel = nullptr;
    // "Vistas"
    QLabel* Label1 = nullptr;
    QComboBox* cboFiltros = nullptr;
    QPushButton* CmdNueva = nullptr;
    QPushButton* cmdBorrar = nullptr;
    QCheckBox* chkfavorito = nullptr;
    QCheckBox* ChkPideFiltros = nullptr;
    QLabel* Label5 = nullptr;
    QListWidget* LstVistas = nullptr;
    QLabel* Label6 = nullptr;
    QPlainTextEdit* TxtComentario = nullptr;
    QLabel* LblInfo = nullptr;
    // "Campos a mostrar"
    QLabel* Label2 = nullptr;
    QListWidget* lstTodos = nullptr;
    QPushButton* CmdAgregarCampo = nullptr;
    QPushButton* cmdTodosCampos = nullptr;
    QPushButton* cmdEliminarCampo = nullptr;
    QPushButton* cmdEliminarTodos = nullptr;
    QLabel* Label3 = nullptr;
    QListWidget* lstSeleccionados = nullptr;
    QToolButton* cmdSubir = nullptr;
    QToolButton* cmdBajar = nullptr;
    QLabel* lblobligatorios = nullptr;
    // "Filtros"
    PestanaFiltros* Filtros = nullptr;
    // "Avanzado"
    QLabel* Label4 = nullptr;
    QPlainTextEdit* txtConsulta = nullptr;
    QPushButton* cmdGeneraConsulta = nullptr;
    QCheckBox* chkAvanzada = nullptr;

protected:
    void reject() override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

private:
    void ConstruirVistas(QWidget* pagina);
    void ConstruirCampos(QWidget* pagina);
    void ConstruirAvanzado(QWidget* pagina);
    void Conectar();
    // The controls' view written into the state the builders and the save read.
    void GuardarEnEstado();
    // The view just loaded into the state, shown in the controls.
    void MostrarVistaCargada();
    // False when no field was chosen to move.
    bool MoverCampo(QListWidget* desde, QListWidget* hacia);
    // The name box holds a name the save accepts.
    bool NombreDisponible() const;
    // Hides the window, ending the modal call.
    void Ocultar();
    // An edit of the user's: the view in work is changed (the dialog's own
    // writes into its controls are not).
    void MarcarCambio();
    // Before the work is dropped by leaving the view: with changes, asks
    // whether to save them. True: saved or discarded, go on; false: stay.
    bool PuedeDejarLaVista();
    // Saves the work in the dialog under its view's name; unnamed work under
    // the name the operator gives then (`propuesto` offered). False: not
    // saved (refused, failed, or no name given), the work stays in the dialog.
    bool GrabarTrabajo(const QString& propuesto);
    // The view the work belongs to (empty: a new view not named yet), shown
    // in the title.
    void TrabajoEn(const QString& vista);

    FrmFiltros& f_;
    bool hayCambios_ = false;
    bool escribiendo_ = false;   // the dialog itself fills its controls
    // The view the work in the dialog belongs to: the view last chosen, or
    // the new name the dialog was reset for; empty when neither.
    QString vistaEnTrabajo_;
    QString campoOrden_, sentidoOrden_, campoGrupo_;
    QString nombreNuevo_;   // the new name the dialog was last reset for
    bool corrigiendo_ = false;   // the name box was last left with a refused name
};

}  // namespace audit
