/*
 * A modal lookup dialog that shows the rows of its SQL as a tree and returns the chosen code or
 * codes. The tree is built on the first show by Cargar, with retry or ignore for each failing
 * step; F5 narrows SQL with a Descripcion LIKE condition and reloads. Typing in the combo selects
 * the first node whose code or description starts with the text, and with CheckBoxes a tick is
 * copied down to descendants. Accept looks codes up in tables chosen by CampoDevuelto and fills
 * ValorDevuelto or Valores; cancel, Esc and close clear them.
 */
#include "lookup/lib_frm_cons3_tree.h"

#include "grid/busqueda.h"
#include "lookup/lib_frm_cons3_tree_errores.h"
#include "platform/ado/sql/condicion.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/fila_leyendas.h"
#include "platform/ui/muestra_modal.h"
#include "platform/ui/twips.h"
#include "startup/aviso_error.h"

#include <QComboBox>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QScreen>
#include <QTreeWidget>

namespace lookup {

namespace {

using ui::Twips;

// Converts a box given in twips to pixels field by field.
QRect Caja(int x, int y, int ancho, int alto) { return {Twips(x), Twips(y), Twips(ancho), Twips(alto)}; }

// How many generations below a changed node take its tick.
constexpr int kNivelesMarca = 6;

}  // namespace

Lib_FrmCons3Tree::Lib_FrmCons3Tree(QWidget* parent) : QDialog(parent) {
    setWindowTitle(QStringLiteral("Consulta..."));
    setWindowFlags(Qt::Tool | Qt::CustomizeWindowHint | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    setModal(true);
    resize(Twips(5910), Twips(4755));

    picFields_ = new QWidget(this);
    picFields_->setGeometry(Caja(0, 0, 5955, 4185));

    cmbSearch_ = new QComboBox(picFields_);
    cmbSearch_->setObjectName(QStringLiteral("CmbSearch"));
    cmbSearch_->setGeometry(Caja(0, 0, 5895, 315));
    cmbSearch_->setEditable(true);
    // Typed text is never added to the list.
    cmbSearch_->setInsertPolicy(QComboBox::NoInsert);
    cmbSearch_->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
    cmbSearch_->installEventFilter(this);
    // An editable combo passes keys to its line edit, so both get the filter that handles F5 and
    // the arrow keys.
    cmbSearch_->lineEdit()->installEventFilter(this);

    treeV_ = new QTreeWidget(picFields_);
    treeV_->setObjectName(QStringLiteral("TreeV"));
    treeV_->setGeometry(Caja(0, 330, 5895, 3705));
    treeV_->setHeaderHidden(true);
    treeV_->setColumnCount(1);
    treeV_->header()->setSectionResizeMode(QHeaderView::ResizeToContents);

    auto* marco = new QFrame(this);
    marco->setFrameShape(QFrame::NoFrame);
    marco->setGeometry(Caja(0, 4095, 6180, 615));
    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), marco);
    cmdAceptar_->setGeometry(Caja(120, 0, 1695, 495));
    cmdAceptar_->setDefault(true);
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), marco);
    cmdCancelar_->setGeometry(Caja(2040, 0, 1695, 495));
    cmdCancelar_->setAutoDefault(false);
    cmdNueva_ = new QPushButton(QStringLiteral("&Nueva Busqueda"), marco);
    cmdNueva_->setGeometry(Caja(3915, 0, 1695, 495));
    cmdNueva_->setAutoDefault(false);
    ui::AjustarFila({cmdAceptar_, cmdCancelar_, cmdNueva_});

    connect(cmdAceptar_, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdAceptar_Click);
    connect(cmdCancelar_, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdCancelar_Click);
    connect(cmdNueva_, &QPushButton::clicked, this, &Lib_FrmCons3Tree::CmdNueva_Click);
    connect(cmbSearch_, &QComboBox::editTextChanged, this, &Lib_FrmCons3Tree::CmbSearch_Change);
    // Both typing and picking a listed entry run the type-ahead.
    connect(cmbSearch_, &QComboBox::activated, this, &Lib_FrmCons3Tree::CmbSearch_Change);
    // Double-clicking a node accepts as the Aceptar button does.
    connect(treeV_, &QTreeWidget::itemDoubleClicked, this, &Lib_FrmCons3Tree::CmdAceptar_Click);
    // Every tick change, including those made while building or propagating, reaches NodoMarcado,
    // which filters them.
    connect(treeV_, &QTreeWidget::itemChanged, this, &Lib_FrmCons3Tree::NodoMarcado);
}

Lib_FrmCons3Tree::~Lib_FrmCons3Tree() = default;

void Lib_FrmCons3Tree::Mostrar() { ui::MostrarModal(*this); }

void Lib_FrmCons3Tree::showEvent(QShowEvent* evento) {
    // Centred only on the first show after construction or Descargar; later shows keep the
    // position the user left.
    if (!mostrada_) {
        mostrada_ = true;
        if (const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen()) {
            QRect marco = frameGeometry();
            marco.moveCenter(pantalla->availableGeometry().center());
            move(marco.topLeft());
        }
    }
    // Loads once; Descargar clears cargado_ to force a reload.
    if (!cargado_) Cargar();
    QDialog::showEvent(evento);
    // The user starts by typing a code or a description, also when the dialog
    // is shown again after F5 moved the focus to the tree.
    cmbSearch_->setFocus(Qt::OtherFocusReason);
}

void Lib_FrmCons3Tree::Cargar() {
    // Set first, so a load abandoned on an error is not run again by the next show.
    cargado_ = true;
    // Each step runs on its own: Reintentar repeats that step, Ignorar goes on to the next, any
    // other answer abandons the rest of the load.
    const std::function<void()> pasos[] = {
        [this] { Valores = QStringList(); },
        [this] { QuitarNodos(); },
        [this] { conMarcas_ = CheckBoxes; },
        [this] { ArmarSegunSentencia(); },
    };
    for (const auto& paso : pasos) {
        for (;;) {
            try {
                paso();
                break;
            } catch (const std::exception& e) {
                const int respuesta =
                    startup::AvisoError(ErrorInterno(e.what()), startup::kBotonesAviso, QStringLiteral("FORM_LOAD"));
                if (respuesta == ui::kReintentar) continue;
                if (respuesta == ui::kIgnorar) break;
                return;
            }
        }
    }
}

void Lib_FrmCons3Tree::ArmarSegunSentencia() {
    // A case-insensitive substring test on the whole SQL text, so the name anywhere in it, a
    // literal included, picks the families tree.
    if (SQL.contains(QLatin1String("v_ta_familias"), Qt::CaseInsensitive))
        ArmarTreeVFamilias();
    else
        ArmarTreeVAutomatico();
}

void Lib_FrmCons3Tree::LimpiarArbol() {
    // Held while clearing so the item changes do not reach the tick propagation; nodos_ and
    // claves_ are emptied with the widget so neither keeps pointers to deleted items.
    const Silencio silencio(*this);
    treeV_->clear();
    nodos_.clear();
    claves_.clear();
}

void Lib_FrmCons3Tree::QuitarNodos() { LimpiarArbol(); }

void Lib_FrmCons3Tree::Descargar() {
    // An unloaded dialog loads afresh, and centred, when it is shown again.
    cargado_ = false;
    mostrada_ = false;
    try {
        QuitarNodos();
    } catch (const std::exception& e) {
        // Errors here are only reported; both flags are already reset.
        ui::dialogos().Mensaje(QString::fromUtf8(e.what()), ui::kSoloAceptar + ui::kIconoCritico,
                               QStringLiteral("Aviso al Operador"));
    }
}

QString Lib_FrmCons3Tree::CodigoNodo(const QTreeWidgetItem* nodo) const {
    // Drops the first character of the stored key, so "K123" gives "123"; a null node gives an
    // empty code.
    return nodo ? nodo->data(0, Qt::UserRole).toString().mid(1) : QString();
}

QTreeWidgetItem* Lib_FrmCons3Tree::Nodo(const QString& clave) const {
    // The key is case-folded, so only entries held under case-folded keys are found; a missing key
    // gives null.
    return claves_.value(clave.toCaseFolded(), nullptr);
}

// ---- type-ahead and F5 ---------------------------------------------------------

void Lib_FrmCons3Tree::CmbSearch_Change() {
    // Nodes are tried in nodos_ order and the first match wins; no match leaves the current node
    // as it was, and an empty text matches the first node.
    const QString buscado = cmbSearch_->currentText();
    for (QTreeWidgetItem* nodo : nodos_) {
        const QString texto = nodo->text(0);
        const qsizetype guion = texto.indexOf(QLatin1Char('-'));
        // Text before the first "-" is the code and the rest the description: "10 - Tornillos"
        // gives "10" and "Tornillos"; without a dash the code is empty and the whole text is the
        // description.
        const QString codigo = guion < 0 ? QString() : texto.left(guion).trimmed();
        const QString descripcion = texto.mid(guion + 1).trimmed();
        if (codigo.startsWith(buscado, Qt::CaseInsensitive) || descripcion.startsWith(buscado, Qt::CaseInsensitive)) {
            treeV_->setCurrentItem(nodo);
            treeV_->scrollToItem(nodo);
            return;
        }
    }
}

void Lib_FrmCons3Tree::NuevaBusquedaF5() {
    // The condition goes in parentheses beside the statement's own, before
    // its closing GROUP BY or ORDER BY found on its tokens at its own level (a
    // literal, a comment or a subquery never decides where). What was typed
    // matches only itself, wildcards included.
    const QString patron = QLatin1Char('%') + grid::PatronLiteral(cmbSearch_->currentText()) + QLatin1Char('%');
    // The pattern is quoted with a single quote through SQLValue, so the typed text enters only as
    // a literal.
    const QString condicion = QStringLiteral("Descripcion like ") + db::gDB().SQLValue(patron, QStringLiteral("'"));
    ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
    const std::optional<QString> conBusqueda = ado::sql::AgregarCondicion(SQL, condicion, &motivo);
    // On refusal SQL is unchanged and the user is told why through motivo.
    if (!conBusqueda) {
        AvisarBusquedaRechazada(motivo);
        return;
    }
    // SQL stays narrowed for every later load, Nueva Busqueda included; each F5 adds another
    // condition.
    SQL = *conBusqueda;
    // When the text changes, clearing it runs the type-ahead through editTextChanged before Cargar
    // rebuilds.
    cmbSearch_->setEditText(QString());
    Cargar();
}

bool Lib_FrmCons3Tree::eventFilter(QObject* objeto, QEvent* evento) {
    if ((objeto == cmbSearch_ || objeto == cmbSearch_->lineEdit()) && evento->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(evento)->key()) {
        case Qt::Key_F5:
            NuevaBusquedaF5();
            return true;
        case Qt::Key_Down:
        case Qt::Key_Up:
        case Qt::Key_PageDown:
        case Qt::Key_PageUp:
            // The key only moves the focus; it is consumed, so the tree's current node does not
            // move on this press.
            treeV_->setFocus();
            return true;
        default:
            break;
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

// Rebuilds from the current SQL, F5 conditions included, without going through Cargar's steps or
// its retry handling.
void Lib_FrmCons3Tree::CmdNueva_Click() { ArmarSegunSentencia(); }

// ---- ticks ----------------------------------------------------------------------

void Lib_FrmCons3Tree::NodoMarcado(QTreeWidgetItem* nodo) {
    // Ignored while silencio_ is set, when ticks are off, or for a null item; the guard held here
    // keeps each setCheckState below from starting another propagation.
    if (silencio_ || !conMarcas_ || !nodo) return;
    const Silencio silencio(*this);
    PropagarMarca(nodo, 1);
}

void Lib_FrmCons3Tree::PropagarMarca(QTreeWidgetItem* nodo, int nivel) {
    // nivel is 1 for direct children, so past kNivelesMarca (6) the walk stops and deeper nodes
    // keep their own ticks.
    if (nivel > kNivelesMarca) return;
    for (int i = 0; i < nodo->childCount(); ++i) {
        QTreeWidgetItem* hijo = nodo->child(i);
        hijo->setCheckState(0, nodo->checkState(0));
        // Each child copies its parent's state, itself just copied, so the changed node's state
        // reaches every generation within the limit.
        PropagarMarca(hijo, nivel + 1);
    }
}

// ---- accept and cancel ----------------------------------------------------------

void Lib_FrmCons3Tree::CmdAceptar_Click() {
    // Upper-cased once so the field names below match regardless of case; CampoDevuelto as given
    // still names the recordset column that is read.
    const QString campo = CampoDevuelto.toUpper();
    db::DB_Dll& base = db::gDB();
    const kit::Texto texto;
    ado::Recordset rs;
    // Every lookup fills the same rs, which is read right after a successful call.
    auto buscar = [&](const QString& tabla, const QString& codigo, const QString& columna) {
        return base.ExisteEnTabla(tabla, codigo, columna, &rs, 8, QString(), true);
    };
    if (CheckBoxes) {
        // Ticked codes are appended to Valores, which is created here if unset.
        if (!Valores) Valores = QStringList();
        // Walks nodos_ in its order; only fully ticked nodes count, so partially checked ones are
        // skipped.
        for (QTreeWidgetItem* nodo : nodos_) {
            if (nodo->checkState(0) != Qt::Checked) continue;
            const QString codigo = CodigoNodo(nodo);
            // Families and codes return the node's own code; positions are looked up, and a code
            // not found in MA_POSICIONES adds nothing, as does any other field.
            if (campo == QLatin1String("IDFAMILIA") || campo == QLatin1String("CODIGO")) {
                Valores->append(codigo.trimmed());
            } else if (campo == QLatin1String("IDPOSICION")) {
                if (buscar(QStringLiteral("MA_POSICIONES"), codigo, QStringLiteral("IDPOSICION")))
                    Valores->append(texto.ValorCampo(rs.Valor(CampoDevuelto)));
            }
        }
    } else {
        QStringList tablas;
        QString columna;
        if (campo == QLatin1String("IDFAMILIA")) {
            tablas = {QStringLiteral("@admin_V_TA_FAMILIAS")};
            columna = QStringLiteral("IDFAMILIA");
        } else if (campo == QLatin1String("IDPOSICION")) {
            tablas = {QStringLiteral("MA_POSICIONES")};
            columna = QStringLiteral("IDPOSICION");
        } else if (campo == QLatin1String("CODIGO")) {
            // Cost centres are tried before accounts; the first table holding the code gives the
            // value.
            tablas = {QStringLiteral("TA_CCOSTO"), QStringLiteral("MA_CUENTAS")};
            columna = QStringLiteral("CODIGO");
        }
        QTreeWidgetItem* elegido = treeV_->currentItem();
        // With no current node the user is asked: Reintentar checks again, Ignorar accepts without
        // a choice, any other answer returns with the dialog still open.
        while (!elegido) {
            const int respuesta = startup::AvisoError(ErrorSinNodo(), startup::kBotonesAviso,
                                                      QStringLiteral("CmdAceptar_Click"));
            if (respuesta == ui::kIgnorar) break;
            if (respuesta != ui::kReintentar) return;
            elegido = treeV_->currentItem();
        }
        if (elegido && !tablas.isEmpty()) {
            const QString codigo = CodigoNodo(elegido);
            // Cleared before the lookups, so a code found in no table returns empty; a field with
            // no tables leaves ValorDevuelto as it was.
            ValorDevuelto = QString();
            for (const QString& tabla : tablas) {
                if (buscar(tabla, codigo, columna)) {
                    ValorDevuelto = texto.ValorCampo(rs.Valor(CampoDevuelto));
                    break;
                }
            }
        }
    }
    // Also reached after Ignorar, so the dialog then closes accepted without a choice.
    QDialog::accept();
}

void Lib_FrmCons3Tree::CmdCancelar_Click() {
    // Every output is cleared so a caller reading them after cancel sees no choice.
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    QDialog::reject();
}

// Esc and the title bar's close button end the lookup as "&Cancelar" does, so
// the caller never reads a choice the user did not confirm.
void Lib_FrmCons3Tree::reject() { CmdCancelar_Click(); }


}  // namespace lookup
