#pragma once
// Lib_FrmCons3Tree: the tree lookup dialog. The lookup object sets `SQL`,
// `CampoDevuelto` and `CheckBoxes`, shows it modally and then reads
// `ValorDevuelto` (single choice) and `Valores` (every ticked code). The
// family view gets its own parent-linked tree; any other statement hangs each
// row under the row whose code is its longest prefix.
//
// Showing goes through MostrarModal(), whose default runs exec(); tests may
// replace Mostrar() or drive the real window with keys and clicks.
#include <QDialog>
#include <QHash>
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVariantList>
#include <functional>
#include <optional>
#include <vector>

class QComboBox;
class QPushButton;
class QTreeWidget;
class QTreeWidgetItem;
class QWidget;

namespace lookup {

class Lib_FrmCons3Tree : public QDialog {
    Q_OBJECT
public:
    explicit Lib_FrmCons3Tree(QWidget* parent = nullptr);
    ~Lib_FrmCons3Tree() override;

    // ---- public members (the list dialog carries the same names) ----------------
    QString SQL;                                // F5 narrows it; the family tree replaces it
    QString CampoDevuelto;                      // IDFAMILIA, IDPOSICION or CODIGO pick the check on accept
    std::optional<QStringList> CmpsDevueltos;   // not read; nothing after a cancel
    bool CheckBoxes = false;                    // ticks: accept returns every ticked code
    QString gConnString;                        // not used
    QVariant ValorDevuelto;                     // the single choice
    QString FiltroInicial;                      // not used
    QString CampoBusqueda;                      // not used
    bool OrdenarPorLwv = false;                 // not used
    std::optional<QVariantList> Valores;        // the ticked codes (texts); nothing after a cancel
    std::optional<QVariantList> Cantidades;     // not used
    bool UsaCantidades = false;                 // not used

    // Rebuilds the whole tree from the fixed family statement (which also
    // becomes `SQL`).
    void ArmarTreeVFamilias();

    // Loads (the first time) and shows the dialog modally; returns once it is
    // hidden. Goes through Mostrar().
    void MostrarModal();
    // Replaceable modal show; the default loads and runs exec().
    static std::function<void(Lib_FrmCons3Tree&)>& Mostrar();
    // The load steps: new empty `Valores`, tree cleared, ticks, builder by `SQL`.
    void Cargar();

    // ---- the window's controls and commands, as the events reach them ----------
    QComboBox* CmbSearch() const { return cmbSearch_; }
    QTreeWidget* TreeV() const { return treeV_; }
    QPushButton* CmdAceptar() const { return cmdAceptar_; }
    QPushButton* CmdCancelar() const { return cmdCancelar_; }
    QPushButton* CmdNueva() const { return cmdNueva_; }

    void CmdAceptar_Click();
    void CmdCancelar_Click();
    void CmdNueva_Click();
    void CmbSearch_Change();
    void NuevaBusquedaF5();

    // A node's code: its key without the leading "A" (the root's is empty).
    QString CodigoNodo(const QTreeWidgetItem* nodo) const;
    // The node of a key ("A" + code), or null.
    QTreeWidgetItem* Nodo(const QString& clave) const;
    // The nodes in the order they were added (the root first).
    const std::vector<QTreeWidgetItem*>& NodosEnOrden() const { return nodos_; }

    // The fixed statement of the family tree.
    static QString SentenciaFamilias();

protected:
    void showEvent(QShowEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public slots:
    void reject() override;

private:
    void ArmarTreeVAutomatico();
    void ArmarSegunSentencia();
    void LimpiarArbol();
    QTreeWidgetItem* AgregarRaiz();
    void PropagarMarca(QTreeWidgetItem* nodo);
    void Descargar();

    QWidget* picFields_ = nullptr;
    QComboBox* cmbSearch_ = nullptr;
    QTreeWidget* treeV_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QPushButton* cmdNueva_ = nullptr;

    std::vector<QTreeWidgetItem*> nodos_;       // in the order they were added
    QHash<QString, QTreeWidgetItem*> claves_;   // folded key -> node
    bool cargado_ = false;
    bool propagando_ = false;
};

}  // namespace lookup
