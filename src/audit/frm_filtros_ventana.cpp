/*
 * The designer's modal dialog over a FrmFiltros state, in four tabs: views, fields to show,
 * filters and the advanced query. The constructor builds the widgets and wires them in Conectar,
 * then Form_Load resets them to an empty view. With `pestana` 2 it then restores the view loaded
 * beforehand and opens the criteria tab. GuardarEnEstado copies the controls into `f_.vista` and
 * `f_.cboFiltros` before each query is generated and on every way out, so the host reads the work
 * from the state. `escribiendo_` marks writes made by the code, and MarcarCambio then leaves
 * `hayCambios_` alone, so only the operator's edits count as changes.
 */
#include "audit/frm_filtros_ventana.h"

#include "audit/dialogo_criterios.h"
#include "audit/frm_filtros.h"
#include "audit/twips.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/eleccion_combo.h"
#include "platform/ui/muestra_modal.h"
#include "startup/mostrar_mensaje.h"
#include "platform/ui/textos.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QVBoxLayout>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QTabWidget>
#include <QToolButton>

namespace audit {

namespace {

// The widget's own font at another point size and weight, so the family and style still follow the
// widget.
QFont Letra(const QWidget* w, double puntos, bool negrita = false) {
    QFont f = w->font();
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

// A label in the designer's text size, 9.75 points unless `puntos` says otherwise.
QLabel* Etiqueta(const QString& texto, QWidget* padre, double puntos = 9.75) {
    auto* l = new QLabel(texto, padre);
    l->setFont(Letra(l, puntos));
    return l;
}


// The items' texts in row order; an empty list gives an empty list.
QStringList Textos(const QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

// The cap the comment box's textChanged handler in Conectar enforces.
constexpr int kComentarioMaximo = 255;

}  // namespace

namespace {

// The designer in force unless another is put in its place: a stack window parented to the active
// window, gone once Mostrar returns.
class DisenadorVentana : public Disenador {
public:
    void Mostrar(FrmFiltros& estado, int pestana) override {
        FrmFiltrosVentana ventana(estado, pestana, QApplication::activeWindow());
        ventana.Mostrar();
    }
};

}  // namespace

// Asks ui::Vigente for the designer in force, so a test's replacement runs in place of the window.
void MostrarDisenador(FrmFiltros& estado, int pestana) {
    ui::Vigente<Disenador, DisenadorVentana>().Mostrar(estado, pestana);
}

// Conectar runs before Form_Load, so the signals the reset fires reach their handlers; Inicializa
// sets `escribiendo_` for its part of the reset so those writes are not counted as the operator's
// changes.
FrmFiltrosVentana::FrmFiltrosVentana(FrmFiltros& estado, int pestana, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      f_(estado) {
    setObjectName(QStringLiteral("FrmFiltros"));
    setWindowTitle(QString::fromUtf8("Diseñador de Vistas"));
    setModal(true);

    lblTitulo = new QLabel(QStringLiteral(" "), this);
    lblTitulo->setFont(Letra(lblTitulo, 9.75, true));
    MinimoEnTwips(lblTitulo, 6975, 375);
    LBLAVANZADO = new QLabel(QStringLiteral(" "), this);
    LBLAVANZADO->setFont(Letra(LBLAVANZADO, 9.75, true));
    LBLAVANZADO->setAlignment(Qt::AlignCenter);
    MinimoEnTwips(LBLAVANZADO, 2055, 375);
    // The advanced-query marker starts hidden.
    LBLAVANZADO->setVisible(false);
    // Hidden, the marker keeps its place: the title does not move.
    QSizePolicy marcador = LBLAVANZADO->sizePolicy();
    marcador.setRetainSizeWhenHidden(true);
    LBLAVANZADO->setSizePolicy(marcador);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    MinimoEnTwips(SSTab1, 9615, 6135);
    auto* vistas = new QWidget;
    auto* campos = new QWidget;
    auto* avanzado = new QWidget;
    // The filters tab is built over the same state `f_`; addTab reparents it. Tab indexes 0 to 3
    // (views, fields, filters, advanced) are what SSTab1_Click, detalleonoff, chkAvanzada_Click
    // and the `pestana` 2 road rely on.
    Filtros = new PestanaFiltros(f_, nullptr);
    SSTab1->addTab(vistas, QStringLiteral("Vistas"));
    SSTab1->addTab(campos, QStringLiteral("Campos a mostrar"));
    SSTab1->addTab(Filtros, QStringLiteral("Filtros"));
    SSTab1->addTab(avanzado, QStringLiteral("Avanzado"));
    ConstruirVistas(vistas);
    ConstruirCampos(campos);
    ConstruirAvanzado(avanzado);

    CmdAnterior = new QPushButton(QStringLiteral("<< Anterior"), this);
    CmdSiguiente = new QPushButton(QStringLiteral("Siguiente >>"), this);
    cmdOK = new QPushButton(QStringLiteral("&Grabar"), this);
    CmdEjecutar = new QPushButton(QStringLiteral("&Grabar y Ejecutar"), this);
    cmdCancel = new QPushButton(QStringLiteral("&Salir"), this);
    // No button is auto-default, so Enter in the name box or a text box presses none of them.
    for (QPushButton* b : {CmdAnterior, CmdSiguiente, cmdOK, CmdEjecutar, cmdCancel}) {
        b->setAutoDefault(false);
        MinimoEnTwips(b, 1455, 375);
    }

    auto* raiz = new QVBoxLayout(this);
    raiz->setContentsMargins(Px(120), 0, Px(75), Px(105));
    raiz->setSpacing(0);
    auto* arriba = new QHBoxLayout;
    arriba->addSpacing(Px(120));
    arriba->addWidget(lblTitulo, 1);
    arriba->addWidget(LBLAVANZADO);
    raiz->addLayout(arriba);
    raiz->addWidget(SSTab1, 1);
    raiz->addSpacing(Px(105));
    auto* abajo = new QHBoxLayout;
    abajo->setSpacing(Px(90));
    abajo->addSpacing(Px(720));
    abajo->addWidget(CmdAnterior);
    abajo->addWidget(CmdSiguiente);
    abajo->addStretch(1);
    abajo->addWidget(cmdOK);
    abajo->addWidget(CmdEjecutar);
    abajo->addWidget(cmdCancel);
    abajo->addSpacing(Px(360));
    raiz->addLayout(abajo);
    // A fixed border at the designed size, or at what the captions ask for
    // in the font and style the dialog is shown with.
    raiz->setSizeConstraint(QLayout::SetFixedSize);

    // Connected before the load, so the reset's tab change reaches SSTab1_Click and sets the
    // buttons.
    Conectar();

    // The ask-filters road loaded the view before the window existed; the
    // load's reset must not lose it.
    const DefinicionVista cargada = f_.vista;
    const QString nombre = f_.cboFiltros;
    Form_Load();
    if (pestana == 2) {
        // Restore order matters: the state first, then the name. setEditText fires
        // editTextChanged, so cboFiltros_Change opens the tabs when the name is accepted. The
        // columns are probed again before the view is shown, and switching to tab 2 runs
        // SSTab1_Click for that tab.
        f_.vista = cargada;
        cboFiltros->setEditText(nombre);
        TrabajoEn(nombre);
        CargarCampos();
        MostrarVistaCargada();
        SSTab1->setCurrentIndex(2);
    }
}

FrmFiltrosVentana::~FrmFiltrosVentana() = default;

// The views tab: the name box with its new and delete buttons, the favourite and ask-filters
// boxes, the saved-view list, the comment and the view's information.
void FrmFiltrosVentana::ConstruirVistas(QWidget* p) {
    Label1 = Etiqueta(QStringLiteral("Nombre vista:"), p);
    cboFiltros = new QComboBox(p);
    cboFiltros->setObjectName(QStringLiteral("cboFiltros"));
    cboFiltros->setEditable(true);
    // A typed name is never added to the box's list on Enter; the list holds only what the code
    // puts in it.
    cboFiltros->setInsertPolicy(QComboBox::NoInsert);
    MinimoEnTwips(cboFiltros, 5175, 315);
    CmdNueva = new QPushButton(QStringLiteral("Nueva  "), p);
    cmdBorrar = new QPushButton(QStringLiteral("Borrar"), p);
    for (QPushButton* b : {CmdNueva, cmdBorrar})
        MinimoEnTwips(b, 1455, 375);
    chkfavorito = new QCheckBox(QStringLiteral("Marcar como FAVORITO "), p);
    ChkPideFiltros = new QCheckBox(QStringLiteral("Pedir Filtros antes de consultar"), p);
    Label5 = Etiqueta(QStringLiteral("Vistas creadas "), p);
    LstVistas = new QListWidget(p);
    LstVistas->setObjectName(QStringLiteral("LstVistas"));
    MinimoEnTwips(LstVistas, 4335, 3375);
    Label6 = Etiqueta(QStringLiteral("Escriba un comentario sobre esta vista"), p);
    TxtComentario = new QPlainTextEdit(p);
    TxtComentario->setObjectName(QStringLiteral("TxtComentario"));
    // Both scrollbars stay on and lines do not wrap, so the whole comment, at most 255 characters,
    // scrolls rather than reflows.
    TxtComentario->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtComentario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtComentario->setLineWrapMode(QPlainTextEdit::NoWrap);
    MinimoEnTwips(TxtComentario, 4335, 1455);
    LblInfo = new QLabel(QStringLiteral("Informacion sobre la vista"), p);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Sized to its text, within the room left under the comment.
    LblInfo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Expanding);
    MinimoEnTwips(LblInfo, 4335, 1455);

    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(Px(360), Px(150), Px(240), Px(120));
    v->setSpacing(Px(90));
    v->addWidget(Label1);
    auto* nombre = new QHBoxLayout;
    nombre->addWidget(cboFiltros, 1);
    nombre->addSpacing(Px(345));
    nombre->addWidget(CmdNueva);
    nombre->addWidget(cmdBorrar);
    v->addLayout(nombre);
    auto* marcas = new QHBoxLayout;
    marcas->addWidget(chkfavorito);
    marcas->addSpacing(Px(240));
    marcas->addWidget(ChkPideFiltros);
    marcas->addStretch(1);
    v->addLayout(marcas);
    auto* listas = new QGridLayout;
    listas->setHorizontalSpacing(Px(345));
    listas->addWidget(Label5, 0, 0);
    listas->addWidget(Label6, 0, 1);
    // The saved-view list spans two rows of the first column, beside the comment above the
    // information label.
    listas->addWidget(LstVistas, 1, 0, 2, 1);
    listas->addWidget(TxtComentario, 1, 1);
    listas->addWidget(LblInfo, 2, 1);
    v->addLayout(listas, 1);
}

// The fields tab: available columns on the left, the four move buttons, the selected columns with
// their up and down arrows, and the mandatory-fields label underneath.
void FrmFiltrosVentana::ConstruirCampos(QWidget* p) {
    Label2 = Etiqueta(QStringLiteral("Campos disponibles"), p);
    lstTodos = new QListWidget(p);
    lstTodos->setObjectName(QStringLiteral("lstTodos"));
    MinimoEnTwips(lstTodos, 3615, 4935);
    // The four move buttons share one size and a larger 13.5-point font for their arrow captions.
    auto boton = [p](const char* texto) {
        auto* b = new QPushButton(QString::fromLatin1(texto), p);
        b->setFont(Letra(b, 13.5));
        MinimoEnTwips(b, 975, 495);
        return b;
    };
    CmdAgregarCampo = boton(">");
    cmdTodosCampos = boton(">>");
    cmdEliminarCampo = boton("<");
    cmdEliminarTodos = boton("<<");
    Label3 = Etiqueta(QStringLiteral("Campos seleccionados"), p);
    lstSeleccionados = new QListWidget(p);
    lstSeleccionados->setObjectName(QStringLiteral("lstSeleccionados"));
    MinimoEnTwips(lstSeleccionados, 3615, 4935);
    cmdSubir = new QToolButton(p);
    cmdSubir->setArrowType(Qt::UpArrow);
    cmdBajar = new QToolButton(p);
    cmdBajar->setArrowType(Qt::DownArrow);
    for (QToolButton* b : {cmdSubir, cmdBajar})
        MinimoEnTwips(b, 555, 555);
    // Left empty here; Inicializa fills it when mandatory fields are named.
    lblobligatorios = new QLabel(p);
    lblobligatorios->setObjectName(QStringLiteral("lblobligatorios"));
    lblobligatorios->setFont(Letra(lblobligatorios, 8.25, true));

    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(Px(240), Px(60), Px(240), Px(60));
    auto* h = new QHBoxLayout;
    h->setSpacing(Px(105));
    auto* todos = new QVBoxLayout;
    todos->addWidget(Label2);
    todos->addWidget(lstTodos, 1);
    h->addLayout(todos, 1);
    auto* mover = new QVBoxLayout;
    mover->addSpacing(Px(480));
    for (QPushButton* b : {CmdAgregarCampo, cmdTodosCampos}) mover->addWidget(b);
    mover->addSpacing(Px(240));
    for (QPushButton* b : {cmdEliminarCampo, cmdEliminarTodos}) mover->addWidget(b);
    mover->addStretch(1);
    h->addLayout(mover);
    auto* seleccionados = new QVBoxLayout;
    seleccionados->addWidget(Label3);
    seleccionados->addWidget(lstSeleccionados, 1);
    h->addLayout(seleccionados, 1);
    auto* flechas = new QVBoxLayout;
    flechas->addSpacing(Px(840));
    flechas->addWidget(cmdSubir);
    flechas->addWidget(cmdBajar);
    flechas->addStretch(1);
    h->addLayout(flechas);
    v->addLayout(h, 1);
    v->addWidget(lblobligatorios);
}

// The advanced tab: the query editor, the button that regenerates it, and the box that makes the
// query the operator's own.
void FrmFiltrosVentana::ConstruirAvanzado(QWidget* p) {
    Label4 = Etiqueta(QStringLiteral("Editar consulta, Si necesita ayuda, puede solicitar soporte."), p);
    txtConsulta = new QPlainTextEdit(p);
    txtConsulta->setObjectName(QStringLiteral("txtConsulta"));
    txtConsulta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    // The Monospace style hint lets Qt pick another fixed-width font when this family is absent.
    QFont consolas(QStringLiteral("Consolas"));
    consolas.setStyleHint(QFont::Monospace);
    consolas.setPointSizeF(9);
    txtConsulta->setFont(consolas);
    MinimoEnTwips(txtConsulta, 9135, 4410);
    cmdGeneraConsulta = new QPushButton(QStringLiteral("Generar Consulta"), p);
    MinimoEnTwips(cmdGeneraConsulta, 1455, 450);
    chkAvanzada = new QCheckBox(QStringLiteral("Consulta avanzada "), p);
    chkAvanzada->setObjectName(QStringLiteral("chkAvanzada"));

    auto* v = new QVBoxLayout(p);
    v->setContentsMargins(Px(240), Px(150), Px(240), Px(120));
    v->addWidget(Label4);
    v->addWidget(txtConsulta, 1);
    auto* h = new QHBoxLayout;
    h->addWidget(cmdGeneraConsulta);
    h->addSpacing(Px(225));
    h->addWidget(chkAvanzada);
    h->addStretch(1);
    v->addLayout(h);
}

// Wires each widget to its handler. The name box gets three: every keystroke (cboFiltros_Change),
// a choice from its list (through ui::ConectarEleccion), and losing the focus (through the event
// filter below).
void FrmFiltrosVentana::Conectar() {
    connect(SSTab1, &QTabWidget::currentChanged, this, [this](int) { SSTab1_Click(); });
    connect(CmdSiguiente, &QPushButton::clicked, this, [this] { CmdSiguiente_Click(); });
    connect(CmdAnterior, &QPushButton::clicked, this, [this] { CmdAnterior_Click(); });
    connect(cmdOK, &QPushButton::clicked, this, [this] { cmdOK_Click(); });
    connect(CmdEjecutar, &QPushButton::clicked, this, [this] { CmdEjecutar_Click(); });
    connect(cmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    connect(CmdNueva, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(cmdBorrar, &QPushButton::clicked, this, [this] { cmdBorrar_Click(); });
    connect(chkAvanzada, &QCheckBox::toggled, this, [this](bool) { chkAvanzada_Click(); });
    connect(cboFiltros, &QComboBox::editTextChanged, this, [this](const QString&) { cboFiltros_Change(); });
    ui::ConectarEleccion(cboFiltros, [this] { cboFiltros_Click(); }, false);
    cboFiltros->installEventFilter(this);
    connect(LstVistas, &QListWidget::itemClicked, this, [this](QListWidgetItem*) { LstVistas_Click(); });
    // Clicks and activation (Enter, or a double-click on some platforms) both load the view, so a
    // double-click may run LstVistas_Click twice.
    connect(LstVistas, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { LstVistas_Click(); });
    connect(TxtComentario, &QPlainTextEdit::textChanged, this, [this] {
        MarcarCambio();
        // The stored comment holds at most 255 characters.
        const QString t = TxtComentario->toPlainText();
        if (t.size() <= kComentarioMaximo)
            return;
        // The blocker keeps the trimming setPlainText from re-entering this handler. Example: a
        // pasted 300-character text is cut to 255 and the cursor goes to the end; the change was
        // marked before the trim.
        const QSignalBlocker bloqueo(TxtComentario);
        TxtComentario->setPlainText(t.left(kComentarioMaximo));
        TxtComentario->moveCursor(QTextCursor::End);
    });
    connect(CmdAgregarCampo, &QPushButton::clicked, this, [this] { CmdAgregarCampo_Click(); });
    connect(cmdTodosCampos, &QPushButton::clicked, this, [this] { cmdTodosCampos_Click(); });
    connect(cmdEliminarCampo, &QPushButton::clicked, this, [this] { cmdEliminarCampo_Click(); });
    connect(cmdEliminarTodos, &QPushButton::clicked, this, [this] { cmdEliminarTodos_Click(); });
    connect(lstTodos, &QListWidget::itemDoubleClicked, this, [this](QListWidgetItem*) { lstTodos_DblClick(); });
    connect(lstSeleccionados, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem*) { lstSeleccionados_DblClick(); });
    connect(cmdSubir, &QToolButton::clicked, this, [this] { cmdSubir_Click(); });
    connect(cmdBajar, &QToolButton::clicked, this, [this] { cmdBajar_Click(); });
    connect(cmdGeneraConsulta, &QPushButton::clicked, this, [this] { cmdGeneraConsulta_Click(); });
    // Hand edits of the query count as changes; GeneraConsulta writes it under `escribiendo_`, so
    // generated text does not.
    connect(txtConsulta, &QPlainTextEdit::textChanged, this, [this] { MarcarCambio(); });
    // A click is the user's; the dialog sets the boxes without one.
    for (QCheckBox* c : {chkfavorito, ChkPideFiltros, chkAvanzada})
        connect(c, &QCheckBox::clicked, this, [this] { MarcarCambio(); });
    // Adding or changing a criterion in the filters tab counts as a change of the view.
    Filtros->alAgregar = [this] { MarcarCambio(); };
    Filtros->alCambiar = [this] { MarcarCambio(); };
    // Gives the filters tab the selected fields only while the view asks for filters and its query
    // is not advanced; otherwise nullopt.
    Filtros->camposFiltrables = [this]() -> std::optional<QStringList> {
        if (!ChkPideFiltros->isChecked() || chkAvanzada->isChecked())
            return std::nullopt;
        return Textos(lstSeleccionados);
    };
}

// DisenadorEnPantalla is held true for the whole modal run, so VTP_Sql's ask-filters road does not
// show the designer again while it is up.
void FrmFiltrosVentana::Mostrar() {
    f_.DisenadorEnPantalla = true;
    ui::MostrarModal(*this);
    f_.DisenadorEnPantalla = false;
}

// ---- load, reset, tabs ---------------------------------------------------------------

void FrmFiltrosVentana::Form_Load() {
    // The process defaults to the executable's name before the reset, so the views listed and
    // saved belong to it.
    if (f_.Proceso.isEmpty())
        f_.Proceso = ui::app().NombreEjecutable();
    Inicializa();
    // After the reset the filters tab loads its controls, receives the field names, and sets which
    // of its controls show.
    Filtros->RepCtrl_Cargar();
    CargarFiltrosCampos();
    Filtros->optVisible();
}

// Resets every control to an empty, unnamed view. The rollback holds `escribiendo_` true until
// return, so none of these writes count as changes, and `hayCambios_` ends false.
void FrmFiltrosVentana::Inicializa() {
    const QScopedValueRollback<bool> escribiendo(escribiendo_, true);
    Filtros->OptOrden[0]->setChecked(true);
    cmdOK->setEnabled(true);
    hayCambios_ = false;
    TrabajoEn(QString());
    nombreNuevo_.clear();
    corrigiendo_ = false;
    LblInfo->clear();
    TxtComentario->clear();
    txtConsulta->clear();
    cboFiltros->setEditText(QString());
    chkfavorito->setChecked(false);
    ChkPideFiltros->setChecked(false);
    lstSeleccionados->clear();
    if (SSTab1->currentIndex() == 0)
        SSTab1_Click();   // shown already: the buttons follow it all the same
    SSTab1->setCurrentIndex(0);
    CargarFiltros();
    lstTodos->clear();
    CargarCampos();
    Filtros->CargarOperadores();
    // With the name now empty this normally closes tabs 1 to 3 and disables Siguiente and Grabar
    // again, overriding the enable set at the top.
    detalleonoff();
    lblobligatorios->clear();
    // The names are shown as stored, joined by "¦".
    if (!f_.CamposObligatorios.trimmed().isEmpty())
        lblobligatorios->setText(QStringLiteral("Campos obligatorios:") + f_.CamposObligatorios);
}

// The box must hold some text, and the save's rules must raise no objection to the trimmed name.
bool FrmFiltrosVentana::NombreDisponible() const {
    const QString nombre = cboFiltros->currentText();
    return !nombre.isEmpty() && f_.NombreRechazado(nombre.trimmed()).isEmpty();
}

void FrmFiltrosVentana::detalleonoff() {
    // Only a name the save accepts opens the tabs: no work under a name that
    // would then be refused.
    const bool hay = NombreDisponible();
    // Only tabs 1 to 3 follow the name; the views tab stays open.
    for (int i = 1; i <= 3; ++i)
        SSTab1->setTabEnabled(i, hay);
    CmdSiguiente->setEnabled(hay);
    cmdOK->setEnabled(hay);
}

// Blank or whitespace-only text leaves the tabs as they were, so clearing the box does not close
// them; they follow the next non-blank name.
void FrmFiltrosVentana::cboFiltros_Change() {
    if (!cboFiltros->currentText().trimmed().isEmpty())
        detalleonoff();
}

// A hand-written query disables regeneration and the fields and filters tabs that build it;
// unchecking enables all three again.
void FrmFiltrosVentana::chkAvanzada_Click() {
    const bool libre = !chkAvanzada->isChecked();
    cmdGeneraConsulta->setEnabled(libre);
    SSTab1->setTabEnabled(1, libre);
    SSTab1->setTabEnabled(2, libre);
}

// Runs on every tab change. Entering the fields tab refreshes the filter field names and
// regenerates the query unless it is advanced. Entering the filters tab first drops selected
// fields from the available list. Entering the advanced tab regenerates, and GeneraConsulta leaves
// an advanced query as it is.
void FrmFiltrosVentana::SSTab1_Click() {
    const int t = SSTab1->currentIndex();
    CmdAnterior->setEnabled(t != 0);
    // A name, accepted by the last check that opened or closed the tabs (the
    // advanced box leaves the query tab alone).
    CmdSiguiente->setEnabled(!cboFiltros->currentText().isEmpty() && SSTab1->isTabEnabled(3));
    if (t == 1) {
        CargarFiltrosCampos();
        if (!chkAvanzada->isChecked())
            GeneraConsulta(false);
    } else if (t == 2) {
        CompararList();
        CargarFiltrosCampos();
    } else if (t == 3) {
        GeneraConsulta(false);
    }
}

void FrmFiltrosVentana::CmdSiguiente_Click() {
    const int t = SSTab1->currentIndex();
    const int n = SSTab1->count();
    // Next stops at the filters tab (n - 2) and never reaches the advanced one. With four tabs,
    // from tab 1 it moves to 2, which equals n - 2, so the button is disabled; from tab 2 or 3 it
    // only disables itself.
    if (t < n - 2) {
        SSTab1->setCurrentIndex(t + 1);
        if (SSTab1->currentIndex() == n - 2)
            CmdSiguiente->setEnabled(false);
    } else {
        CmdSiguiente->setEnabled(false);
    }
    Filtros->RepCtrl_VerUltimo();
}

void FrmFiltrosVentana::CmdAnterior_Click() {
    const int t = SSTab1->currentIndex();
    // Back one tab, disabling itself on reaching the views tab.
    if (t > 0) {
        SSTab1->setCurrentIndex(t - 1);
        if (SSTab1->currentIndex() == 0)
            CmdAnterior->setEnabled(false);
    } else {
        CmdAnterior->setEnabled(false);
    }
}

// ---- field lists -----------------------------------------------------------------------

void FrmFiltrosVentana::CargarCampos() {
    // Probes `Tabla`'s columns and lists them trimmed in the probe's order. VerObligatorios then
    // adds any missing mandatory field to the selection and takes the selected ones out of the
    // available list.
    const ColumnasFuente columnas = f_.SondearColumnas();
    lstTodos->clear();
    for (const QString& c : columnas.orden)
        lstTodos->addItem(c.trimmed());
    VerObligatorios();
}

void FrmFiltrosVentana::VerObligatorios() {
    // A mandatory field already selected (matched by ui::IgualRecortado) is not added twice; new
    // ones go to the end of the selection.
    for (const QString& c : f_.Obligatorios()) {
        bool esta = false;
        for (const QString& s : Textos(lstSeleccionados))
            esta = esta || ui::IgualRecortado(s, c);
        if (!esta)
            lstSeleccionados->addItem(c);
    }
    // So a field added above does not stay in both lists.
    CompararList();
}

void FrmFiltrosVentana::CompararList() {
    const QStringList seleccionados = Textos(lstSeleccionados);
    // Walks backwards so removing a row does not shift rows not yet visited; every available row
    // matching any selected field goes.
    for (int i = lstTodos->count() - 1; i >= 0; --i) {
        const QString t = lstTodos->item(i)->text();
        for (const QString& s : seleccionados) {
            if (ui::IgualRecortado(s, t)) {
                delete lstTodos->takeItem(i);
                break;
            }
        }
    }
}

// Removes only the first available row matching each selected field; the break after deleting
// keeps the forward index valid.
void FrmFiltrosVentana::QuitarSeleccionados() {
    for (const QString& s : Textos(lstSeleccionados)) {
        for (int i = 0; i < lstTodos->count(); ++i) {
            if (ui::IgualRecortado(lstTodos->item(i)->text(), s)) {
                delete lstTodos->takeItem(i);
                break;
            }
        }
    }
}

void FrmFiltrosVentana::CargarFiltrosCampos() {
    // The filters tab is offered every column, selected ones first; VerSeleccionados then
    // reapplies the remembered order field, direction and group field.
    Filtros->CargarCampos(Textos(lstSeleccionados) + Textos(lstTodos));
    VerSeleccionados();
}

void FrmFiltrosVentana::VerSeleccionados() { Filtros->VerSeleccionados(campoOrden_, sentidoOrden_, campoGrupo_); }

// Moves the current item only when it is also selected, appending it to the other list. It returns
// whether it moved, so callers mark a change only then.
bool FrmFiltrosVentana::MoverCampo(QListWidget* desde, QListWidget* hacia) {
    QListWidgetItem* item = desde->currentItem();
    if (!item || !item->isSelected())
        return false;
    hacia->addItem(item->text());
    delete desde->takeItem(desde->row(item));
    return true;
}

void FrmFiltrosVentana::CmdAgregarCampo_Click() {
    if (MoverCampo(lstTodos, lstSeleccionados))
        MarcarCambio();
}

void FrmFiltrosVentana::cmdEliminarCampo_Click() {
    if (MoverCampo(lstSeleccionados, lstTodos))
        MarcarCambio();
}

void FrmFiltrosVentana::lstTodos_DblClick() {
    MoverCampo(lstTodos, lstSeleccionados);
    // Sets `hayCambios_` directly rather than through MarcarCambio, whether or not the move took
    // place.
    hayCambios_ = true;
}

void FrmFiltrosVentana::lstSeleccionados_DblClick() {
    MoverCampo(lstSeleccionados, lstTodos);
    hayCambios_ = true;
}

void FrmFiltrosVentana::cmdTodosCampos_Click() {
    // The change is marked only when there is something to move; all available fields are appended
    // to the selection in their order.
    if (lstTodos->count() > 0)
        MarcarCambio();
    lstSeleccionados->addItems(Textos(lstTodos));
    lstTodos->clear();
}

void FrmFiltrosVentana::cmdEliminarTodos_Click() {
    if (lstSeleccionados->count() > 0)
        MarcarCambio();
    lstTodos->addItems(Textos(lstSeleccionados));
    lstSeleccionados->clear();
}

void FrmFiltrosVentana::cmdSubir_Click() {
    const int r = lstSeleccionados->currentRow();
    // Row 0, no current row or a current row not selected: nothing moves.
    if (r <= 0 || !lstSeleccionados->item(r)->isSelected())
        return;
    // Takes the row out and reinserts it one higher, keeping it current so repeated clicks keep
    // moving the same field.
    lstSeleccionados->insertItem(r - 1, lstSeleccionados->takeItem(r));
    lstSeleccionados->setCurrentRow(r - 1);
    MarcarCambio();
}

void FrmFiltrosVentana::cmdBajar_Click() {
    const int r = lstSeleccionados->currentRow();
    // The last row cannot go down; the same take-and-reinsert keeps the field current.
    if (r < 0 || r >= lstSeleccionados->count() - 1 || !lstSeleccionados->item(r)->isSelected())
        return;
    lstSeleccionados->insertItem(r + 1, lstSeleccionados->takeItem(r));
    lstSeleccionados->setCurrentRow(r + 1);
    MarcarCambio();
}

// ---- query tab --------------------------------------------------------------------------

void FrmFiltrosVentana::GeneraConsulta(bool) {
    // An advanced query is the operator's text and is never overwritten by a generated one.
    if (chkAvanzada->isChecked())
        return;
    // The generated query follows the view: it is no edit of its own.
    const QScopedValueRollback<bool> escribiendo(escribiendo_, true);
    // The state is refreshed from the controls first, because CreaSQL builds from `f_.vista`;
    // `true` includes the WHERE clause.
    GuardarEnEstado();
    QString sql = f_.CreaSQL(true);
    // CRLF line ends become LF for the editor.
    txtConsulta->setPlainText(sql.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Filtros->Repoblar();
}

void FrmFiltrosVentana::cmdGeneraConsulta_Click() {
    Filtros->RepCtrl_VerUltimo();
    GeneraConsulta(true);
}

void FrmFiltrosVentana::VerificaConsulta() {
    // An empty query only draws a message; nothing is generated.
    const QString t = txtConsulta->toPlainText();
    if (t.isEmpty()) {
        startup::MostrarMensaje(QStringLiteral("Por favor escriba la consulta o genere la consulta hecha por el "
                                               "sistema "),
                                64, QStringLiteral("Aviso al operador"), 0);
        return;
    }
    // The check is a case-insensitive substring test, so any occurrence of these words, even
    // inside another word, replaces the query with the generated one.
    for (const char* palabra : {"Delete", "Update", "Insert", "Drop", "truncate"}) {
        if (t.contains(QLatin1String(palabra), Qt::CaseInsensitive)) {
            startup::MostrarMensaje(QStringLiteral("Solo se permite consultar registros. ") +
                                        QStringLiteral("\r\n") +
                                        QStringLiteral("Se tomara la consulta hecha por el sistemas "),
                                    48, QStringLiteral("Aviso al operador"), 0);
            GeneraConsulta(true);
            return;
        }
    }
}

// ---- state ---------------------------------------------------------------------------------

void FrmFiltrosVentana::GuardarEnEstado() {
    // Copies the name and every control's value into the state, the shape GrabarVista saves and
    // the host reads after the dialog.
    f_.cboFiltros = cboFiltros->currentText();
    DefinicionVista& v = f_.vista;
    v.tabla = f_.Tabla;
    v.campos = Textos(lstSeleccionados);
    v.campoOrden = Filtros->CampoOrdenElegido();
    v.ascendente = Filtros->Ascendente();
    v.pideFiltros = ChkPideFiltros->isChecked();
    v.grupo = Filtros->CampoGrupoElegido();
    v.comentario = TxtComentario->toPlainText();
    v.avanzada = chkAvanzada->isChecked();
    v.consulta = txtConsulta->toPlainText();
}

// ---- ways out -------------------------------------------------------------------------------

void FrmFiltrosVentana::CmdEjecutar_Click() {
    // GrabarSinAviso is forced on for this save. It is put back only when the save fails; after a
    // successful save it stays set.
    const bool sinAviso = f_.GrabarSinAviso;
    f_.GrabarSinAviso = true;
    // A refused or failed save keeps the dialog and the work in it: the
    // operator was told why, and a later "&Grabar" confirms as before. Work
    // without a name in the box is saved under the name the operator gives.
    const bool sinNombre = hayCambios_ && cboFiltros->currentText().trimmed().isEmpty();
    if (!(sinNombre ? GrabarTrabajo(QString()) : ActualizarDatos())) {
        f_.GrabarSinAviso = sinAviso;
        return;
    }
    // The host's query comes from VTP_Sql for the trimmed name under this process; hiding then
    // ends the modal run.
    f_.SQL = f_.VTP_Sql(cboFiltros->currentText().trimmed(), f_.Proceso);
    Ocultar();
}

void FrmFiltrosVentana::cmdCancel_Click() {
    // PuedeDejarLaVista may keep the dialog open; leaving clears `SQL` so the host runs nothing,
    // yet the work is still copied to the state.
    if (!PuedeDejarLaVista())
        return;
    f_.SQL.clear();
    GuardarEnEstado();
    Ocultar();
}

// Escape goes through the exit button's path and its check.
void FrmFiltrosVentana::reject() { cmdCancel_Click(); }

// The close button passes the same check as the exit button, but leaves `SQL` as it was.
void FrmFiltrosVentana::closeEvent(QCloseEvent* evento) {
    if (!PuedeDejarLaVista()) {
        evento->ignore();
        return;
    }
    GuardarEnEstado();
    Ocultar();
    evento->accept();
}

// Hiding, not closing, ends the modal run; the host's Mostrar returns when the dialog is hidden.
void FrmFiltrosVentana::Ocultar() { hide(); }

void FrmFiltrosVentana::MarcarCambio() {
    // Writes made by the code under `escribiendo_` are not changes.
    if (!escribiendo_)
        hayCambios_ = true;
}

bool FrmFiltrosVentana::eventFilter(QObject* objeto, QEvent* evento) {
    // The box's own list, a message box or another window taking the focus
    // is no leaving of the box.
    if (objeto == cboFiltros && evento->type() == QEvent::FocusOut) {
        // Only the name box's own focus loss reaches cboFiltros_LostFocus; the event is always
        // handed on to the base filter.
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            cboFiltros_LostFocus();
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace audit
