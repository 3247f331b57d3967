#include "audit/frm_filtros_ventana.h"

#include "audit/dialogo_criterios.h"
#include "audit/frm_filtros.h"
#include "audit/twips.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/eleccion_combo.h"
#include "startup/mostrar_mensaje.h"

#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFocusEvent>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTabWidget>
#include <QToolButton>

namespace audit {

namespace {

// Places inside a tab are measured from the top of the whole tab control;
// its row of tab captions takes this much.
constexpr int kCabecera = 330;

void EnPestana(QWidget* w, int izquierda, int arriba, int ancho, int alto) {
    ColocarEnTwips(w, izquierda, arriba - kCabecera, ancho, alto);
}

QFont Letra(const QWidget* w, double puntos, bool negrita = false) {
    QFont f = w->font();
    f.setPointSizeF(puntos);
    f.setBold(negrita);
    return f;
}

QLabel* Etiqueta(const QString& texto, QWidget* padre, double puntos = 9.75) {
    auto* l = new QLabel(texto, padre);
    l->setFont(Letra(l, puntos));
    return l;
}

bool Igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

QStringList Textos(const QListWidget* lista) {
    QStringList r;
    for (int i = 0; i < lista->count(); ++i)
        r << lista->item(i)->text();
    return r;
}

constexpr int kComentarioMaximo = 255;

}  // namespace

std::function<void(FrmFiltrosVentana&)>& FrmFiltrosVentana::MostrarModal() {
    static std::function<void(FrmFiltrosVentana&)> mostrar = [](FrmFiltrosVentana& v) { v.exec(); };
    return mostrar;
}

void InstalarDisenador() {
    FrmFiltros::MostrarDisenador() = [](FrmFiltros& estado, int pestana) {
        FrmFiltrosVentana ventana(estado, pestana, QApplication::activeWindow());
        ventana.Mostrar();
    };
}

FrmFiltrosVentana::FrmFiltrosVentana(FrmFiltros& estado, int pestana, QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowCloseButtonHint),
      f_(estado) {
    setObjectName(QStringLiteral("FrmFiltros"));
    setWindowTitle(QString::fromUtf8("Diseñador de Vistas"));
    setModal(true);
    setFixedSize(Px(9810), Px(7080));

    lblTitulo = new QLabel(QStringLiteral(" "), this);
    lblTitulo->setFont(Letra(lblTitulo, 9.75, true));
    ColocarEnTwips(lblTitulo, 240, 0, 6975, 375);
    LBLAVANZADO = new QLabel(QStringLiteral(" "), this);
    LBLAVANZADO->setFont(Letra(LBLAVANZADO, 9.75, true));
    LBLAVANZADO->setAlignment(Qt::AlignCenter);
    ColocarEnTwips(LBLAVANZADO, 7560, 0, 2055, 375);
    LBLAVANZADO->setVisible(false);

    SSTab1 = new QTabWidget(this);
    SSTab1->setObjectName(QStringLiteral("SSTab1"));
    ColocarEnTwips(SSTab1, 120, 360, 9615, 6135);
    auto* vistas = new QWidget;
    auto* campos = new QWidget;
    auto* avanzado = new QWidget;
    Filtros = new PestanaFiltros(f_, nullptr);
    SSTab1->addTab(vistas, QStringLiteral("Vistas"));
    SSTab1->addTab(campos, QStringLiteral("Campos a mostrar"));
    SSTab1->addTab(Filtros, QStringLiteral("Filtros"));
    SSTab1->addTab(avanzado, QStringLiteral("Avanzado"));
    ConstruirVistas(vistas);
    ConstruirCampos(campos);
    ConstruirAvanzado(avanzado);

    // Two buttons of a row side by side must not share their edge pixel.
    CmdAnterior = new QPushButton(QStringLiteral("<< Anterior"), this);
    ColocarEnTwips(CmdAnterior, 825, 6600, 1440, 375);
    CmdSiguiente = new QPushButton(QStringLiteral("Siguiente >>"), this);
    ColocarEnTwips(CmdSiguiente, 2280, 6600, 1455, 375);
    cmdOK = new QPushButton(QStringLiteral("&Grabar"), this);
    ColocarEnTwips(cmdOK, 4425, 6600, 1455, 375);
    // Wider than designed: its caption must show whole.
    CmdEjecutar = new QPushButton(QStringLiteral("&Grabar y Ejecutar"), this);
    ColocarEnTwips(CmdEjecutar, 5925, 6600, 1830, 375);
    cmdCancel = new QPushButton(QStringLiteral("&Salir"), this);
    ColocarEnTwips(cmdCancel, 7800, 6600, 1455, 375);
    for (QPushButton* b : {CmdAnterior, CmdSiguiente, cmdOK, CmdEjecutar, cmdCancel})
        b->setAutoDefault(false);

    Conectar();

    // The ask-filters road loaded the view before the window existed; the
    // load's reset must not lose it.
    const DefinicionVista cargada = f_.vista;
    const QString nombre = f_.cboFiltros;
    Form_Load();
    if (pestana == 2) {
        f_.vista = cargada;
        cboFiltros->setEditText(nombre);
        lblTitulo->setText(nombre);
        CargarCampos();
        MostrarVistaCargada();
        SSTab1->setCurrentIndex(2);
    }
}

FrmFiltrosVentana::~FrmFiltrosVentana() = default;

void FrmFiltrosVentana::ConstruirVistas(QWidget* p) {
    Label1 = Etiqueta(QStringLiteral("Nombre vista:"), p);
    EnPestana(Label1, 360, 480, 4215, 255);
    cboFiltros = new QComboBox(p);
    cboFiltros->setObjectName(QStringLiteral("cboFiltros"));
    cboFiltros->setEditable(true);
    cboFiltros->setInsertPolicy(QComboBox::NoInsert);
    EnPestana(cboFiltros, 360, 840, 5175, 315);
    CmdNueva = new QPushButton(QStringLiteral("Nueva  "), p);
    EnPestana(CmdNueva, 6000, 840, 1455, 375);
    cmdBorrar = new QPushButton(QStringLiteral("Borrar"), p);
    EnPestana(cmdBorrar, 7560, 840, 1455, 375);
    chkfavorito = new QCheckBox(QStringLiteral("Marcar como FAVORITO "), p);
    EnPestana(chkfavorito, 360, 1320, 2520, 255);
    ChkPideFiltros = new QCheckBox(QStringLiteral("Pedir Filtros antes de consultar"), p);
    EnPestana(ChkPideFiltros, 2880, 1320, 3135, 255);
    Label5 = Etiqueta(QStringLiteral("Vistas creadas "), p);
    EnPestana(Label5, 360, 1800, 4215, 255);
    LstVistas = new QListWidget(p);
    LstVistas->setObjectName(QStringLiteral("LstVistas"));
    EnPestana(LstVistas, 360, 2160, 4335, 3375);
    Label6 = Etiqueta(QStringLiteral("Escriba un comentario sobre esta vista"), p);
    EnPestana(Label6, 5040, 2040, 4455, 255);
    TxtComentario = new QPlainTextEdit(p);
    TxtComentario->setObjectName(QStringLiteral("TxtComentario"));
    TxtComentario->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtComentario->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    TxtComentario->setLineWrapMode(QPlainTextEdit::NoWrap);
    EnPestana(TxtComentario, 5040, 2400, 4335, 1455);
    LblInfo = new QLabel(QStringLiteral("Informacion sobre la vista"), p);
    LblInfo->setObjectName(QStringLiteral("LblInfo"));
    LblInfo->setWordWrap(true);
    LblInfo->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Sized to its text, within the room left under the comment.
    EnPestana(LblInfo, 5040, 4080, 4335, 1455);
}

void FrmFiltrosVentana::ConstruirCampos(QWidget* p) {
    Label2 = Etiqueta(QStringLiteral("Campos disponibles"), p);
    EnPestana(Label2, 240, 360, 3375, 375);
    lstTodos = new QListWidget(p);
    lstTodos->setObjectName(QStringLiteral("lstTodos"));
    EnPestana(lstTodos, 240, 720, 3615, 4935);
    auto boton = [p](const char* texto, int arriba) {
        auto* b = new QPushButton(QString::fromLatin1(texto), p);
        b->setFont(Letra(b, 13.5));
        EnPestana(b, 3960, arriba, 975, 495);
        return b;
    };
    CmdAgregarCampo = boton(">", 1200);
    cmdTodosCampos = boton(">>", 1800);
    cmdEliminarCampo = boton("<", 2520);
    cmdEliminarTodos = boton("<<", 3120);
    Label3 = Etiqueta(QStringLiteral("Campos seleccionados"), p);
    EnPestana(Label3, 5040, 360, 3375, 375);
    lstSeleccionados = new QListWidget(p);
    lstSeleccionados->setObjectName(QStringLiteral("lstSeleccionados"));
    EnPestana(lstSeleccionados, 5040, 720, 3615, 4935);
    cmdSubir = new QToolButton(p);
    cmdSubir->setArrowType(Qt::UpArrow);
    EnPestana(cmdSubir, 8760, 1560, 555, 555);
    cmdBajar = new QToolButton(p);
    cmdBajar->setArrowType(Qt::DownArrow);
    EnPestana(cmdBajar, 8760, 2190, 555, 555);
    lblobligatorios = new QLabel(p);
    lblobligatorios->setObjectName(QStringLiteral("lblobligatorios"));
    lblobligatorios->setFont(Letra(lblobligatorios, 8.25, true));
    EnPestana(lblobligatorios, 240, 5715, 8655, 255);
}

void FrmFiltrosVentana::ConstruirAvanzado(QWidget* p) {
    Label4 = Etiqueta(QStringLiteral("Editar consulta, Si necesita ayuda, puede solicitar soporte."), p);
    EnPestana(Label4, 240, 480, 8175, 375);
    txtConsulta = new QPlainTextEdit(p);
    txtConsulta->setObjectName(QStringLiteral("txtConsulta"));
    txtConsulta->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    QFont consolas(QStringLiteral("Consolas"));
    consolas.setStyleHint(QFont::Monospace);
    consolas.setPointSizeF(9);
    txtConsulta->setFont(consolas);
    // The query box yields a little height so the row under it fits the tab.
    EnPestana(txtConsulta, 240, 840, 9135, 4410);
    cmdGeneraConsulta = new QPushButton(QStringLiteral("Generar Consulta"), p);
    EnPestana(cmdGeneraConsulta, 240, 5310, 1800, 450);
    chkAvanzada = new QCheckBox(QStringLiteral("Consulta avanzada "), p);
    chkAvanzada->setObjectName(QStringLiteral("chkAvanzada"));
    EnPestana(chkAvanzada, 2160, 5340, 2655, 375);
}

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
    connect(LstVistas, &QListWidget::itemActivated, this, [this](QListWidgetItem*) { LstVistas_Click(); });
    connect(TxtComentario, &QPlainTextEdit::textChanged, this, [this] {
        // The stored comment holds at most 255 characters.
        const QString t = TxtComentario->toPlainText();
        if (t.size() <= kComentarioMaximo)
            return;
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
    Filtros->alAgregar = [this] { hayCambios_ = true; };
    Filtros->camposFiltrables = [this]() -> std::optional<QStringList> {
        if (!ChkPideFiltros->isChecked() || chkAvanzada->isChecked())
            return std::nullopt;
        return Textos(lstSeleccionados);
    };
}

void FrmFiltrosVentana::Mostrar() {
    f_.DisenadorEnPantalla = true;
    if (MostrarModal())
        MostrarModal()(*this);
    f_.DisenadorEnPantalla = false;
}

// ---- load, reset, tabs ---------------------------------------------------------------

void FrmFiltrosVentana::Form_Load() {
    if (f_.Proceso.isEmpty())
        f_.Proceso = ui::app().NombreEjecutable();
    Inicializa();
    Filtros->RepCtrl_Cargar();
    CargarFiltrosCampos();
    Filtros->optVisible();
}

void FrmFiltrosVentana::Inicializa() {
    Filtros->OptOrden[0]->setChecked(true);
    cmdOK->setEnabled(true);
    hayCambios_ = false;
    nombreNuevo_.clear();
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
    detalleonoff();
    lblobligatorios->clear();
    if (!f_.CamposObligatorios.trimmed().isEmpty())
        lblobligatorios->setText(QStringLiteral("Campos obligatorios:") + f_.CamposObligatorios);
}

void FrmFiltrosVentana::detalleonoff() {
    const bool hay = !cboFiltros->currentText().isEmpty();
    for (int i = 1; i <= 3; ++i)
        SSTab1->setTabEnabled(i, hay);
    CmdSiguiente->setEnabled(hay);
    cmdOK->setEnabled(hay);
}

void FrmFiltrosVentana::cboFiltros_Change() {
    if (!cboFiltros->currentText().trimmed().isEmpty())
        detalleonoff();
}

void FrmFiltrosVentana::chkAvanzada_Click() {
    const bool libre = !chkAvanzada->isChecked();
    cmdGeneraConsulta->setEnabled(libre);
    SSTab1->setTabEnabled(1, libre);
    SSTab1->setTabEnabled(2, libre);
}

void FrmFiltrosVentana::SSTab1_Click() {
    const int t = SSTab1->currentIndex();
    CmdAnterior->setEnabled(t != 0);
    CmdSiguiente->setEnabled(!cboFiltros->currentText().isEmpty());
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
    const ColumnasFuente columnas = f_.SondearColumnas();
    lstTodos->clear();
    for (const QString& c : columnas.orden)
        lstTodos->addItem(c.trimmed());
    VerObligatorios();
}

void FrmFiltrosVentana::VerObligatorios() {
    for (const QString& c : f_.Obligatorios()) {
        bool esta = false;
        for (const QString& s : Textos(lstSeleccionados))
            esta = esta || Igual(s, c);
        if (!esta)
            lstSeleccionados->addItem(c);
    }
    CompararList();
}

void FrmFiltrosVentana::CompararList() {
    const QStringList seleccionados = Textos(lstSeleccionados);
    for (int i = lstTodos->count() - 1; i >= 0; --i) {
        const QString t = lstTodos->item(i)->text();
        for (const QString& s : seleccionados) {
            if (Igual(s, t)) {
                delete lstTodos->takeItem(i);
                break;
            }
        }
    }
}

void FrmFiltrosVentana::QuitarSeleccionados() {
    for (const QString& s : Textos(lstSeleccionados)) {
        for (int i = 0; i < lstTodos->count(); ++i) {
            if (Igual(lstTodos->item(i)->text(), s)) {
                delete lstTodos->takeItem(i);
                break;
            }
        }
    }
}

void FrmFiltrosVentana::CargarFiltrosCampos() {
    Filtros->CargarCampos(Textos(lstSeleccionados) + Textos(lstTodos));
    VerSeleccionados();
}

void FrmFiltrosVentana::VerSeleccionados() { Filtros->VerSeleccionados(campoOrden_, sentidoOrden_, campoGrupo_); }

void FrmFiltrosVentana::MoverCampo(QListWidget* desde, QListWidget* hacia) {
    QListWidgetItem* item = desde->currentItem();
    if (!item || !item->isSelected())
        return;
    hacia->addItem(item->text());
    delete desde->takeItem(desde->row(item));
}

void FrmFiltrosVentana::CmdAgregarCampo_Click() { MoverCampo(lstTodos, lstSeleccionados); }
void FrmFiltrosVentana::cmdEliminarCampo_Click() { MoverCampo(lstSeleccionados, lstTodos); }

void FrmFiltrosVentana::lstTodos_DblClick() {
    MoverCampo(lstTodos, lstSeleccionados);
    hayCambios_ = true;
}

void FrmFiltrosVentana::lstSeleccionados_DblClick() {
    MoverCampo(lstSeleccionados, lstTodos);
    hayCambios_ = true;
}

void FrmFiltrosVentana::cmdTodosCampos_Click() {
    lstSeleccionados->addItems(Textos(lstTodos));
    lstTodos->clear();
}

void FrmFiltrosVentana::cmdEliminarTodos_Click() {
    lstTodos->addItems(Textos(lstSeleccionados));
    lstSeleccionados->clear();
}

void FrmFiltrosVentana::cmdSubir_Click() {
    const int r = lstSeleccionados->currentRow();
    if (r <= 0 || !lstSeleccionados->item(r)->isSelected())
        return;
    lstSeleccionados->insertItem(r - 1, lstSeleccionados->takeItem(r));
    lstSeleccionados->setCurrentRow(r - 1);
}

void FrmFiltrosVentana::cmdBajar_Click() {
    const int r = lstSeleccionados->currentRow();
    if (r < 0 || r >= lstSeleccionados->count() - 1 || !lstSeleccionados->item(r)->isSelected())
        return;
    lstSeleccionados->insertItem(r + 1, lstSeleccionados->takeItem(r));
    lstSeleccionados->setCurrentRow(r + 1);
}

// ---- query tab --------------------------------------------------------------------------

void FrmFiltrosVentana::GeneraConsulta(bool) {
    if (chkAvanzada->isChecked())
        return;
    GuardarEnEstado();
    QString sql = f_.CreaSQL(true);
    txtConsulta->setPlainText(sql.replace(QStringLiteral("\r\n"), QStringLiteral("\n")));
    Filtros->Repoblar();
}

void FrmFiltrosVentana::cmdGeneraConsulta_Click() {
    Filtros->RepCtrl_VerUltimo();
    GeneraConsulta(true);
}

void FrmFiltrosVentana::VerificaConsulta() {
    const QString t = txtConsulta->toPlainText();
    if (t.isEmpty()) {
        startup::MostrarMensaje(QStringLiteral("Por favor escriba la consulta o genere la consulta hecha por el "
                                               "sistema "),
                                64, QStringLiteral("Aviso al operador"), 0);
        return;
    }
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
    const bool sinAviso = f_.GrabarSinAviso;
    f_.GrabarSinAviso = true;
    // A refused or failed save keeps the dialog and the work in it: the
    // operator was told why, and a later "&Grabar" confirms as before.
    if (!ActualizarDatos()) {
        f_.GrabarSinAviso = sinAviso;
        return;
    }
    f_.SQL = f_.VTP_Sql(cboFiltros->currentText().trimmed(), f_.Proceso);
    Ocultar();
}

void FrmFiltrosVentana::cmdCancel_Click() {
    f_.SQL.clear();
    GuardarEnEstado();
    Ocultar();
}

void FrmFiltrosVentana::reject() { cmdCancel_Click(); }

void FrmFiltrosVentana::closeEvent(QCloseEvent* evento) {
    GuardarEnEstado();
    Ocultar();
    evento->accept();
}

void FrmFiltrosVentana::Ocultar() { hide(); }

bool FrmFiltrosVentana::eventFilter(QObject* objeto, QEvent* evento) {
    // The box's own list, a message box or another window taking the focus
    // is no leaving of the box.
    if (objeto == cboFiltros && evento->type() == QEvent::FocusOut) {
        const Qt::FocusReason motivo = static_cast<QFocusEvent*>(evento)->reason();
        if (motivo != Qt::PopupFocusReason && motivo != Qt::ActiveWindowFocusReason)
            cboFiltros_LostFocus();
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace audit
