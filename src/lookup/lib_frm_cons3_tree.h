#pragma once
// Lib_FrmCons3Tree: the tree lookup dialog. The lookup object sets `SQL`,
// `CampoDevuelto` and `CheckBoxes`, shows it modally and then reads
// `ValorDevuelto` (single choice) and `Valores` (every ticked code). The
// family view gets its own parent-linked tree; any other statement hangs each
// row under the row whose code is its longest prefix.
//
// Mostrar() shows it through ui::MostrarModal, which runs exec() unless a
// test has put a script in its place; tests may also drive the real window
// with keys and clicks. The caller unloads it (Descargar) after reading the results.
#include "db/db_dll.h"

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
    std::optional<QStringList> Valores;         // the ticked codes; nothing after a cancel
    std::optional<QStringList> Cantidades;      // not used
    bool UsaCantidades = false;                 // not used

    // Rebuilds the whole tree from the fixed family statement (which also
    // becomes `SQL`).
    void ArmarTreeVFamilias();

    // Shows the dialog modally (ui::MostrarModal); returns once it is
    // hidden. Showing loads it the first time.
    void Mostrar();
    // The load steps: new empty `Valores`, tree cleared, ticks, builder by `SQL`.
    // Showing runs them once unless they already ran. A step that fails goes
    // to the general error dialog: retry it, skip it, or stop loading.
    void Cargar();
    // The unload: clears the tree; a failure is shown to the operator. The
    // caller runs it after reading the results (destroying does not).
    void Descargar();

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
    // Removes every node. A dialog that keeps more per node clears that too.
    virtual void QuitarNodos();

    void showEvent(QShowEvent* evento) override;
    bool eventFilter(QObject* objeto, QEvent* evento) override;

public slots:
    void reject() override;

private:
    // Keeps the tick handler quiet while the program itself changes nodes.
    struct Silencio {
        explicit Silencio(Lib_FrmCons3Tree& f) : f_(f), antes_(f.silencio_) { f_.silencio_ = true; }
        ~Silencio() { f_.silencio_ = antes_; }
        Lib_FrmCons3Tree& f_;
        bool antes_;
    };

    void ArmarTreeVAutomatico();
    void ArmarSegunSentencia();
    void LimpiarArbol();
    QTreeWidgetItem* AgregarRaiz();
    // Adds a node under the node of `clavePadre`; the error when the parent
    // is missing or the key is taken.
    std::optional<db::ErrorEjecucion> AgregarNodo(const QString& clavePadre, const QString& clave,
                                                  const QString& texto);
    // Runs `agregar` for each row, through the error dialog: retry, skip the
    // row, or stop (false).
    bool AgregarFilas(const QList<QVariantList>& filas, const QString& rutina,
                      const std::function<std::optional<db::ErrorEjecucion>(qsizetype)>& agregar);
    void NodoMarcado(QTreeWidgetItem* nodo);
    void PropagarMarca(QTreeWidgetItem* nodo, int nivel);

    QWidget* picFields_ = nullptr;
    QComboBox* cmbSearch_ = nullptr;
    QTreeWidget* treeV_ = nullptr;
    QPushButton* cmdAceptar_ = nullptr;
    QPushButton* cmdCancelar_ = nullptr;
    QPushButton* cmdNueva_ = nullptr;

    std::vector<QTreeWidgetItem*> nodos_;       // in the order they were added
    QHash<QString, QTreeWidgetItem*> claves_;   // folded key -> node
    bool cargado_ = false;
    bool mostrada_ = false;
    bool silencio_ = false;
    bool conMarcas_ = false;                    // the tree shows ticks (set at load)
};

}  // namespace lookup
