#pragma once
// Lib_FrmCons3: the list lookup dialog. Its caller sets the public members,
// shows it modally (Mostrar), reads ValorDevuelto and Valores after it hides,
// then unloads it (Descargar). The rows live in a model under one view; one
// search combo sits over each column.
#include <QColor>
#include <QDialog>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <memory>
#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QScrollBar;
class QTreeView;
class QWidget;

namespace ado {
class Cursor;
}

namespace lookup {

class ModeloConsulta;

// Starts the editor of a looked-up table ("N&uevo"): the program's file name
// and the extra parameter. The real one starts it as a sibling program of the
// family (MenuExes with "SHELL:" and the name); a test may put another in its
// place (ui::Reemplazo).
class LanzadorEditor {
public:
    virtual ~LanzadorEditor() = default;
    virtual void Lanzar(const QString& programa, const QString& parametro) = 0;
};

class Lib_FrmCons3 : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3(QWidget* parent = nullptr);
    ~Lib_FrmCons3() override;

    // ---- public members, in the order of the dialog's interface ----------------
    QVariant StkNivel1, StkNivel2, StkNivel3, StkNivel4;   // colour numbers (0xBBGGRR)
    QString MuestraStock;
    QString SQL;
    QString CampoDevuelto;
    std::optional<QStringList> CmpsDevueltos;   // nullopt: no collection
    bool CheckBoxes = false;
    QString gConnString;
    QVariant ValorDevuelto;
    QString FiltroInicial;
    QString CampoBusqueda;
    bool OrdenarPorLwv = false;
    std::optional<QStringList> Valores;
    std::optional<QStringList> Cantidades;
    bool UsaCantidades = false;
    QString ValoresDefault;
    bool CfgUsaConsultaLIKE = false;
    bool GrabarCfg = false;
    bool UsarUDBC = false;

    // ---- public methods -------------------------------------------------------------
    void CalcularAncho();
    void Leer(int Cdesde, int Cuantas);
    void Encolumnar();
    void OrdenarPorFecha(const QString& cual);
    int Busqueda(int Clave, const QString& QueValor) const;
    int IndiceColumna(const QString& Columna) const;

    // ---- life of the dialog ------------------------------------------------------------
    // The form's Load: builds the list from SQL. Runs once when the dialog is
    // first shown or touched (Cargado) and again at every reload.
    void Cargar();
    bool Cargado() const { return cargado_; }
    // Loads the dialog when it is not loaded yet.
    void Asegurar();
    // The form's Unload: stores the widths when GrabarCfg is set. The caller
    // unloads the dialog after reading its results (destroying it does not).
    void Descargar();
    // Loads the dialog and shows it modally (ui::MostrarModal) until it
    // hides itself.
    void Mostrar();

    // ---- for callers that fill the list themselves (no SQL) -------------------
    void QuitarColumnas();
    void AgregarColumna(const QString& titulo, int anchoTwips);
    void AgregarFila(const QStringList& celdas, bool marcada = false);
    void OcultarNuevaBusqueda();
    void DesmarcarTodas();
    int AnchoListaTwips() const;
    void AnchoFormularioTwips(int twips);

    // ---- what tests and callers read ------------------------------------------------
    int CantidadFilas() const;
    int CantidadColumnas() const;
    QString Titulo(int columna) const;          // header of column `columna` (from 1)
    QString Celda(int fila, int columna) const;  // fila and columna from 1
    bool Marcada(int fila) const;
    void Marcar(int fila, bool marcada);
    int FilaSeleccionada() const;                // from 1; 0 when none
    void SeleccionarFila(int fila);
    int AnchoColumnaTwips(int columna) const;
    QColor ColorFila(int fila) const;
    QComboBox* CmbSearch(int indice) const;
    QTreeView* ListView1() const { return lista_; }
    QPushButton* CmdAceptar() const { return cmdAceptar_; }
    QPushButton* CmdCancelar() const { return cmdCancelar_; }
    QPushButton* CmdNueva() const { return cmdNueva_; }
    QPushButton* CmdNuevo() const { return cmdNuevo_; }
    QPushButton* CmdTodos() const { return cmdTodos_; }
    const QString& TablaConsulta() const { return tablaConsulta_; }
    const QString& SqlInicial() const { return sqlInicial_; }
    int IndiceBusqueda() const { return indiceBusqueda_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void keyPressEvent(QKeyEvent* evento) override;
    void resizeEvent(QResizeEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    // Esc anywhere, and closing the window, cancel.
    void reject() override;

private:
    void ConstruirFormulario();
    // The query opened again and stepped past its first `saltar` rows; false
    // when it does not open.
    bool Reabrir(ado::Cursor& rs, qint64 saltar);
    void LeerAnchosColumnas();
    void GrabarAnchosColumnas();
    QString ArchivoAnchos() const;
    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmdTodos_Click();
    void CmdNuevo_Click();
    void NuevaBusqueda(int indice);
    void BusquedaEscrita(int indice);
    void ColumnClick(int columna);
    bool ListView1_KeyDown(QKeyEvent* evento);
    bool CmbSearch_KeyDown(int indice, QKeyEvent* evento);
    void Form_KeyDown(QKeyEvent* evento);
    void CambiarCantidad(int paso);
    void PedirCantidad();
    QString ValorEnColumna(int fila, int columna) const;
    QComboBox* CrearCombo(int indice);
    void Acomodar();
    void ColocarCombos();

    bool cargado_ = false;
    bool acomodando_ = false;
    ado::Cursor* rsConsulta_ = nullptr;   // the query while a load reads it
    QString sqlInicial_, sqlSinOrden_, clausulaOrden_, tablaConsulta_;
    bool esConsultaArticulos_ = false;
    int indiceBusqueda_ = 0;
    bool ordenDescendente_ = false;
    int columnaOrden_ = 0;
    bool ordenActivo_ = false;
    QList<QString> camposCombo_;   // field name behind each search combo

    std::unique_ptr<ModeloConsulta> modelo_;
    QPushButton* cmdNuevo_ = nullptr;
    QLabel* label1_ = nullptr;
    QPushButton* cmdTodos_ = nullptr;
    QWidget* marco_ = nullptr;          // the visible window onto picFields
    QWidget* picFields_ = nullptr;
    QList<QComboBox*> combos_;
    QTreeView* lista_ = nullptr;
    QScrollBar* hScroll1_ = nullptr;
    QFrame* frame1_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QPushButton* cmdNueva_ = nullptr;
};

}  // namespace lookup
