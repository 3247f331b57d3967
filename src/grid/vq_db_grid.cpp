#include "grid/vq_db_grid.h"

#include "db/db_dll.h"
#include "grid/ajuste_texto.h"
#include "grid/encabezado_grilla.h"
#include "grid/modelo_grilla.h"
#include "grid/rueda_raton.h"
#include "grid/texto_paginado.h"
#include "platform/ui/eleccion_combo.h"
#include "platform/ui/twips.h"
#include "startup/skin.h"

#include <QComboBox>
#include <QFrame>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QProgressBar>
#include <QPushButton>
#include <QStatusBar>
#include <QStyle>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

#include <limits>
#include <optional>

namespace grid {

namespace {

// Design places are in twips, as the forms were drawn.
void Poner(QWidget* w, int izquierda, int arriba, int ancho, int alto) {
    w->setGeometry(ui::Twips(izquierda), ui::Twips(arriba), ui::Twips(ancho), ui::Twips(alto));
}

int ATwips(int px) { return px * 15; }

void MenuEnBoton(QToolBar* barra, QAction* accion, QToolButton::ToolButtonPopupMode modo) {
    barra->setMovable(false);
    if (auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(accion))) boton->setPopupMode(modo);
}

QToolButton* BotonImagen(QWidget* padre, QStyle::StandardPixmap icono, const QString& consejo) {
    auto* b = new QToolButton(padre);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(consejo);
    b->setAutoRaise(true);
    return b;
}

}  // namespace

VqDbGrid::VqDbGrid(QWidget* padre) : QWidget(padre) {
    CrearControles();
    resize(ui::Twips(13140), ui::Twips(5610));

    // Creation: page 1, no column choice, no page size shown, disabled until loaded.
    paginaActual_ = 1;
    camposSel_.clear();
    CboRegistros->setEditText(QString());
    setEnabled(false);
    rueda_ = std::make_unique<clsMW>();
    rueda_->InitMouseWheel(MSFlexGrid1->viewport());
    InitProperties();
}

VqDbGrid::~VqDbGrid() {
    rueda_.reset();
    db::LiberarGDB();
}

void VqDbGrid::CrearControles() {
    grilla_ = new ModeloGrilla(this);
    paginas_ = new ModeloPaginas(this);

    MSFlexGrid1 = new QTableView(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setHorizontalHeader(new EncabezadoGrilla(MSFlexGrid1));
    MSFlexGrid1->setModel(grilla_);
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(ui::Twips(285));
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(0);
    Poner(MSFlexGrid1, 0, 720, 10455, 4095);

    txtEdit1 = new QLineEdit(this);
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit1->setFrame(false);
    txtEdit1->setMouseTracking(true);
    txtEdit1->hide();
    Poner(txtEdit1, 2190, 1215, 885, 285);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    Poner(StatusBar1, 0, 5355, 13140, 255);

    // Filter bar.
    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    Poner(FrmFiltros, 45, -60, 12645, 660);
    Label1 = new QLabel(QStringLiteral("Registros:"), FrmFiltros);
    QFont negrita = Label1->font();
    negrita.setBold(true);
    Label1->setFont(negrita);
    Poner(Label1, 0, 225, 1230, 225);
    AjustarFuente(Label1, Label1->text(), ui::Twips(885));   // up to the page-size list
    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setEditable(true);
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    CboRegistros->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                            QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("35"), QStringLiteral("40"),
                            QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("500"),
                            QStringLiteral("1000"), QStringLiteral("2000")});
    CboRegistros->setCurrentIndex(-1);
    Poner(CboRegistros, 885, 165, 735, 315);
    AjustarAlEditar(CboRegistros);
    Image1 = new QLabel(FrmFiltros);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(ui::Twips(375)));
    Image1->setScaledContents(true);
    Poner(Image1, 1680, 120, 675, 375);
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setPlaceholderText(QStringLiteral("Ingrese el texto a buscar..."));
    Poner(txtBuscar, 2280, 120, 2505, 400);
    CboFiltroCampo = new QComboBox(FrmFiltros);
    CboFiltroCampo->setStyleSheet(QStringLiteral("QComboBox { background-color: #FFE0C0; }"));
    Poner(CboFiltroCampo, 5085, 165, 1530, 315);

    Toolbar1 = new QToolBar(FrmFiltros);
    Toolbar1->setIconSize(QSize(ui::Twips(240), ui::Twips(240)));
    MenuBuscar = new QMenu(Toolbar1);
    MenuBuscar->addAction(QStringLiteral("  Buscar en Página Actual"))->setData(QStringLiteral("ActualPage"));
    MenuBuscar->addAction(QStringLiteral("  Buscar en todas las Páginas"))->setData(QStringLiteral("AllPage"));
    auto agregar = [&](const QString& clave, QStyle::StandardPixmap icono, const QString& texto) {
        QAction* a = Toolbar1->addAction(style()->standardIcon(icono), texto);
        a->setData(clave);
        a->setToolTip(texto);
        connect(a, &QAction::triggered, this, [this, clave] { Toolbar1_ButtonClick(clave); });
        return a;
    };
    QAction* buscar = agregar(QStringLiteral("BUSCAR"), QStyle::SP_FileDialogContentsView, QStringLiteral("Buscar"));
    buscar->setMenu(MenuBuscar);
    agregar(QStringLiteral("ACTUALIZAR"), QStyle::SP_BrowserReload, QStringLiteral("Actualizar"));
    agregar(QStringLiteral("AJUSTACOL"), QStyle::SP_ToolBarHorizontalExtensionButton,
            QStringLiteral("Ajustar Columnas"));
    agregar(QStringLiteral("Excel"), QStyle::SP_DialogSaveButton, QStringLiteral("Exportar a Excel"));
    // "Buscar" searches; its arrow opens the scope menu at a click.
    MenuEnBoton(Toolbar1, buscar, QToolButton::MenuButtonPopup);
    Poner(Toolbar1, 7200, 120, 1605, 330);
    CrecerHastaSugerido(Toolbar1);

    CmdCancel = new QPushButton(QStringLiteral("Cancelar carga..."), FrmFiltros);
    CmdCancel->hide();
    Poner(CmdCancel, 9120, 240, 1395, 225);
    CrecerHastaSugerido(CmdCancel);
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    PicMsg = new QLabel(FrmFiltros);
    PicMsg->setFont(QFont(QStringLiteral("Calibri"), 9));
    PicMsg->hide();
    Poner(PicMsg, 10800, 240, 1275, 225);
    Pbar = new QProgressBar(FrmFiltros);
    Pbar->setTextVisible(false);
    Pbar->hide();
    Poner(Pbar, 10560, 240, 1920, 240);

    // Navigation bar.
    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    Poner(FrmComandos, 60, 4770, 10305, 600);
    cmdPrimero = BotonImagen(FrmComandos, QStyle::SP_MediaSkipBackward, QStringLiteral("Primer Página"));
    cmdAnterior = BotonImagen(FrmComandos, QStyle::SP_MediaSeekBackward, QStringLiteral("Página Anterior"));
    cmdSiguiente = BotonImagen(FrmComandos, QStyle::SP_MediaSeekForward, QStringLiteral("Página Siguiente"));
    cmdUltimo = BotonImagen(FrmComandos, QStyle::SP_MediaSkipForward, QStringLiteral("Última Página"));
    Poner(cmdPrimero, 0, 75, 525, 510);
    Poner(cmdAnterior, 510, 75, 525, 510);
    Poner(cmdSiguiente, 2790, 75, 525, 510);
    Poner(cmdUltimo, 3300, 75, 525, 510);
    connect(cmdPrimero, &QToolButton::clicked, this, [this] { cmdPrimero_Click(); });
    connect(cmdAnterior, &QToolButton::clicked, this, [this] { CmdAnterior_Click(); });
    connect(cmdSiguiente, &QToolButton::clicked, this, [this] { CmdSiguiente_Click(); });
    connect(cmdUltimo, &QToolButton::clicked, this, [this] { cmdUltimo_Click(); });
    lblPaginas = new QLabel(QStringLiteral("        Página        1 de 2"), FrmComandos);
    lblPaginas->setFont(negrita);
    lblPaginas->setAlignment(Qt::AlignCenter);
    lblPaginas->setFrameShape(QFrame::Box);
    Poner(lblPaginas, 1080, 135, 1650, 375);
    EscribirConFuenteDe(lblPaginas, lblPaginas->text(), TextoPagina(999, 999));
    lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    Poner(lblPagSelect, 3900, 240, 570, 285);
    EscribirAjustado(lblPagSelect, lblPagSelect->text());
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setModel(paginas_);
    cboPagSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboPagSelect->setMinimumContentsLength(4);
    Poner(cboPagSelect, 4500, 180, 1080, 315);
    connect(cboPagSelect, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cboPagSelect_Click();
    });

    Toolbar2 = new QToolBar(FrmComandos);
    MenuOrden = new QMenu(Toolbar2);
    MenuOrden->addAction(QStringLiteral("  Ordemaniento Individual"))->setData(QStringLiteral("ActualPage"));
    MenuOrden->addAction(QStringLiteral("  Ordenamiento Múltiple"))->setData(QStringLiteral("AllPage"));
    QAction* orden = Toolbar2->addAction(style()->standardIcon(QStyle::SP_ArrowDown), QStringLiteral("Orden"));
    orden->setToolTip(QStringLiteral("Opciones de Ordenamiento"));
    orden->setMenu(MenuOrden);
    // The button has no action of its own: a click opens the sort-mode menu.
    MenuEnBoton(Toolbar2, orden, QToolButton::InstantPopup);
    Toolbar2->setIconSize(Toolbar1->iconSize());
    Poner(Toolbar2, 5655, 180, 555, 660);
    // Inside the navigation bar: as tall as its button, at its design top
    // unless that would cut it at the bar's bottom.
    AlPulir(Toolbar2, [this] {
        const QSize sugerido = Toolbar2->sizeHint();
        const int arriba = qMax(0, qMin(ui::Twips(180), FrmComandos->height() - sugerido.height()));
        Toolbar2->setGeometry(Toolbar2->x(), arriba, qMax(ui::Twips(555), sugerido.width()), sugerido.height());
    });
    ImgOrdenAsc = BotonImagen(FrmComandos, QStyle::SP_ArrowUp, QStringLiteral("Orden Ascendente"));
    ImgOrdenDesc = BotonImagen(FrmComandos, QStyle::SP_ArrowDown, QStringLiteral("Orden Descendente"));
    ImgOrdenN = BotonImagen(FrmComandos, QStyle::SP_DialogResetButton, QStringLiteral("Orden Natural"));
    Poner(ImgOrdenAsc, 6285, 150, 180, 180);
    Poner(ImgOrdenDesc, 6285, 330, 180, 180);
    Poner(ImgOrdenN, 6525, 240, 180, 180);
    cmdColumnas = new QPushButton(QStringLiteral("Columnas"), FrmComandos);
    cmdColumnas->hide();
    Poner(cmdColumnas, 6795, 150, 1260, 390);
    LblTotalReg = new QLabel(QStringLiteral("Total Reg: "), FrmComandos);
    Poner(LblTotalReg, 8400, 240, 1335, 255);
    EscribirAjustado(LblTotalReg, LblTotalReg->text());

    // The inner controls' notifications become the control's events.
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);
    txtEdit1->installEventFilter(this);
    // Typed keys reach the combo box, which passes them to its line edit directly.
    CboRegistros->installEventFilter(this);
    CboRegistros->lineEdit()->installEventFilter(this);
    connect(MSFlexGrid1, &QTableView::clicked, this, [this](const QModelIndex& i) { MSFlexGrid1_Click(i.row() + 1); });
    // A header click selects its column, as the flex grid did: the sort takes the current column.
    connect(MSFlexGrid1->horizontalHeader(), &QHeaderView::sectionClicked, this, [this](int columna) {
        SetCol(columna);
        MSFlexGrid1_Click(0);
    });
    connect(MSFlexGrid1->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& actual, const QModelIndex& anterior) {
                if (moviendoCelda_) return;
                if (anterior.isValid()) SalirCelda(anterior.row() + 1, anterior.column());
                if (actual.isValid()) EntrarCelda(actual.row() + 1, actual.column());
                emit MSFlexGridRowColChange();
            });
    connect(txtEdit1, &QLineEdit::textChanged, this, [this] { emit txtEditChange(); });
    ui::ConectarEleccion(CboRegistros, [this] { CboRegistros_Click(); }, false);
    ConectarHerramientas();
}

// ---- layout -----------------------------------------------------------------------------

void VqDbGrid::resizeEvent(QResizeEvent* evento) {
    QWidget::resizeEvent(evento);
    Distribuir();
}

void VqDbGrid::Distribuir() {
    const int alto = ATwips(height());
    const int ancho = ATwips(width());
    const int altoEstado = ATwips(StatusBar1->height());
    const int altoGrilla = alto - 1600 - altoEstado;
    const int anchoGrilla = ancho - 100;
    // An assignment that would make a size negative is skipped.
    auto medidas = [&] {
        if (altoGrilla >= 0) MSFlexGrid1->resize(MSFlexGrid1->width(), ui::Twips(altoGrilla));
        if (anchoGrilla >= 0) MSFlexGrid1->resize(ui::Twips(anchoGrilla), MSFlexGrid1->height());
    };
    const bool conocida = alignCommandBar_ >= 0 && alignCommandBar_ <= 4;
    if (alignCommandBar_ == 1) {
        medidas();
        MSFlexGrid1->move(MSFlexGrid1->x(), FrmComandos->height());
    } else if (conocida) {
        medidas();
    }
    if (alignFilterBar_ >= 0 && alignFilterBar_ <= 4) {
        medidas();
        if (alignFilterBar_ == 2) FrmFiltros->move(FrmFiltros->x(), MSFlexGrid1->height() + ui::Twips(600));
        FrmFiltros->resize(MSFlexGrid1->width(), FrmFiltros->height());
    }
    FrmComandos->move(FrmComandos->x(), MSFlexGrid1->y() + MSFlexGrid1->height() + ui::Twips(100));
    FrmComandos->resize(MSFlexGrid1->width(), FrmComandos->height());
    CmdCancel->move(Toolbar1->x() + Toolbar1->width() + ui::Twips(100), Toolbar1->y() + ui::Twips(40));
    PicMsg->move(CmdCancel->x() + CmdCancel->width() + ui::Twips(80), CmdCancel->y());
    const int anchoMsg = FrmFiltros->width() - (PicMsg->x() + ui::Twips(40));
    if (anchoMsg >= 0) PicMsg->resize(anchoMsg, PicMsg->height());
    Pbar->setGeometry(PicMsg->x(), PicMsg->y(), PicMsg->width(), Pbar->height());
    StatusBar1->setGeometry(0, height() - StatusBar1->height(), width(), StatusBar1->height());
}

// ---- properties ---------------------------------------------------------------------------

void VqDbGrid::SetConString(const QString& valor) {
    db::DB_Dll& base = db::gDB();
    if (!base.gOpenFlag) {
        base.OpenServerADODB(false, ado::adUseClient, valor, true, true);
        return;
    }
    emit PropertyChanged(QStringLiteral("ConString"));
}

void VqDbGrid::SetSQL(const QString& valor) {
    sql_ = valor + QStringLiteral(" ");
    emit PropertyChanged(QStringLiteral("SQL"));
}

void VqDbGrid::SetPrimaryKey(const QString& valor) {
    primaryKey_ = valor;
    emit PropertyChanged(QStringLiteral("PrimaryKey"));
}

void VqDbGrid::MarcarMenu(QMenu* menu, int elegido) {
    const auto acciones = menu->actions();
    if (elegido < 1 || elegido > acciones.size()) return;   // no such entry: only the value is kept
    for (int i = 0; i < acciones.size(); ++i) {
        QString t = acciones[i]->text();
        t.remove(QStringLiteral("» "));
        t = t.trimmed();
        acciones[i]->setText(i + 1 == elegido ? QStringLiteral("» ") + t : t);
    }
}

// One font for every page of the list: it fits the widest numbers the list
// can show (three digits at least), so paging never changes its size.
void VqDbGrid::EscribirEtiquetaPaginas() {
    const int cifras = qMax(3, int(QString::number(qMax(ultimaPagina_, paginaActual_)).size()));
    const qint32 mayor = QString(cifras, QLatin1Char('9')).toInt();
    EscribirConFuenteDe(lblPaginas, TextoPagina(paginaActual_, ultimaPagina_), TextoPagina(mayor, mayor));
}

void VqDbGrid::SetFind(qint16 valor) {
    find_ = valor;
    MarcarMenu(MenuBuscar, valor);
    emit PropertyChanged(QStringLiteral("Find"));
}

void VqDbGrid::SetOrder(qint16 valor) {
    order_ = valor;
    MarcarMenu(MenuOrden, valor);
    emit PropertyChanged(QStringLiteral("Order"));
}

#define VQ_PROPIEDAD(Nombre, miembro, Tipo)             \
    void VqDbGrid::Set##Nombre(Tipo valor) {            \
        miembro = valor;                                \
        emit PropertyChanged(QStringLiteral(#Nombre));  \
    }
VQ_PROPIEDAD(AlignCommandBar, alignCommandBar_, qint32)
VQ_PROPIEDAD(AlignFilterBar, alignFilterBar_, qint32)
VQ_PROPIEDAD(PageSize, pageSize_, qint32)
VQ_PROPIEDAD(AnchoColFijo, anchoColFijo_, bool)
VQ_PROPIEDAD(CamposSel, camposSel_, const QString&)
VQ_PROPIEDAD(Campos, campos_, const QString&)
VQ_PROPIEDAD(OrdinalSel, ordinalSel_, const QString&)
VQ_PROPIEDAD(Columnas, columnas_, bool)
VQ_PROPIEDAD(OcultarOrdenar, ocultarOrdenar_, bool)
VQ_PROPIEDAD(OrderBy, orderBy_, const QString&)
VQ_PROPIEDAD(OrdenSent, ordenSent_, qint16)
VQ_PROPIEDAD(FormatDate, formatDate_, qint16)
#undef VQ_PROPIEDAD

void VqDbGrid::InitProperties() {
    sql_.clear();
    primaryKey_ = QStringLiteral("ID");
    find_ = 2;
    order_ = 1;
    alignCommandBar_ = 2;
    alignFilterBar_ = 1;
    pageSize_ = 4000;
    formatDate_ = 103;
}

namespace {

// A stored value of the right kind, or nothing (the property then stays).
std::optional<qint64> Entero(const QVariantMap& bolsa, const QString& clave, qint64 defecto, qint64 minimo,
                             qint64 maximo) {
    if (!bolsa.contains(clave)) return defecto;
    bool ok = false;
    const qint64 v = bolsa.value(clave).toLongLong(&ok);
    if (!ok || v < minimo || v > maximo) return std::nullopt;
    return v;
}

std::optional<bool> Logico(const QVariantMap& bolsa, const QString& clave, std::optional<bool> defecto) {
    if (!bolsa.contains(clave)) return defecto;
    const QVariant v = bolsa.value(clave);
    if (v.typeId() == QMetaType::Bool) return v.toBool();
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (ok) return n != 0;
    const QString t = v.toString().trimmed();
    if (t.compare(QStringLiteral("true"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("verdadero"), Qt::CaseInsensitive) == 0)
        return true;
    if (t.compare(QStringLiteral("false"), Qt::CaseInsensitive) == 0 ||
        t.compare(QStringLiteral("falso"), Qt::CaseInsensitive) == 0)
        return false;
    return std::nullopt;
}

std::optional<QString> Texto(const QVariantMap& bolsa, const QString& clave, const QString& defecto) {
    if (!bolsa.contains(clave)) return defecto;
    const QVariant v = bolsa.value(clave);
    if (!v.canConvert<QString>()) return std::nullopt;
    return v.toString();
}

constexpr qint64 kMin16 = -32768, kMax16 = 32767;
constexpr qint64 kMin32 = std::numeric_limits<qint32>::min(), kMax32 = std::numeric_limits<qint32>::max();

}  // namespace

void VqDbGrid::ReadProperties(const QVariantMap& bolsa) {
    if (auto v = Texto(bolsa, QStringLiteral("SQL"), {})) sql_ = *v;
    if (auto v = Texto(bolsa, QStringLiteral("PrimaryKey"), QStringLiteral("ID"))) primaryKey_ = *v;
    if (auto v = Entero(bolsa, QStringLiteral("Find"), 2, kMin16, kMax16)) SetFind(qint16(*v));
    if (auto v = Entero(bolsa, QStringLiteral("Order"), 1, kMin16, kMax16)) SetOrder(qint16(*v));
    if (auto v = Entero(bolsa, QStringLiteral("AlignCommandBar"), 2, kMin32, kMax32)) alignCommandBar_ = qint32(*v);
    if (auto v = Entero(bolsa, QStringLiteral("AlignFilterBar"), 1, kMin32, kMax32)) alignFilterBar_ = qint32(*v);
    if (auto v = Entero(bolsa, QStringLiteral("PageSize"), 5, kMin32, kMax32)) pageSize_ = qint32(*v);
    if (auto v = Logico(bolsa, QStringLiteral("AnchoColFijo"), true)) anchoColFijo_ = *v;
    if (auto v = Texto(bolsa, QStringLiteral("CamposSel"), {})) camposSel_ = *v;
    if (auto v = Texto(bolsa, QStringLiteral("Campos"), {})) campos_ = *v;
    if (auto v = Texto(bolsa, QStringLiteral("OrdinalSel"), {})) ordinalSel_ = *v;
    if (auto v = Logico(bolsa, QStringLiteral("Columnas"), std::nullopt)) SetColumnas(*v);
    if (auto v = Texto(bolsa, QStringLiteral("OrderBy"), {})) SetOrderBy(*v);
    if (auto v = Entero(bolsa, QStringLiteral("OrdenSent"), 0, kMin16, kMax16)) SetOrdenSent(qint16(*v));
    if (auto v = Entero(bolsa, QStringLiteral("FormatDate"), 103, kMin16, kMax16)) SetFormatDate(qint16(*v));
    Distribuir();
}

QVariantMap VqDbGrid::WriteProperties() const {
    QVariantMap b;
    b.insert(QStringLiteral("SQL"), sql_);
    b.insert(QStringLiteral("PrimaryKey"), primaryKey_);
    if (find_ != 2) b.insert(QStringLiteral("Find"), find_);
    if (order_ != 1) b.insert(QStringLiteral("Order"), order_);
    if (alignCommandBar_ != 2) b.insert(QStringLiteral("AlignCommandBar"), alignCommandBar_);
    if (alignFilterBar_ != 1) b.insert(QStringLiteral("AlignFilterBar"), alignFilterBar_);
    b.insert(QStringLiteral("PageSize"), pageSize_);
    b.insert(QStringLiteral("AnchoColFijo"), anchoColFijo_);
    b.insert(QStringLiteral("CamposSel"), camposSel_);
    b.insert(QStringLiteral("Campos"), campos_);
    b.insert(QStringLiteral("OrdinalSel"), ordinalSel_);
    b.insert(QStringLiteral("Columnas"), columnas_);
    b.insert(QStringLiteral("OcultarOrdenar"), ocultarOrdenar_);
    b.insert(QStringLiteral("OrderBy"), orderBy_);
    b.insert(QStringLiteral("OrdenSent"), ordenSent_);
    b.insert(QStringLiteral("FormatDate"), formatDate_);
    return b;
}

// ---- small services ------------------------------------------------------------------------

void VqDbGrid::Inicializa() {
    grilla_->Limpiar();
    setEnabled(false);
    txtEdit1->clear();
    txtEdit1->hide();
    ordenSent_ = 3;
    // The control itself is no form, so no skin is applied to it.
}

// The same loader the start-up window uses: the user's skin is read again.
void VqDbGrid::CargarSkin(QWidget* Formulario) { startup::CargarSkin(Formulario); }

QString VqDbGrid::EquiCampo(const QString& Campo, bool Equivalencia) const {
    return grid::EquiCampo(listaEquivalencias_, Campo, Equivalencia);
}

qint16 VqDbGrid::IndexColGrid(const QString& Titulo) const {
    for (int c = 0; c < grilla_->Cols(); ++c)
        if (grilla_->TextMatrix(0, c).trimmed().compare(Titulo.trimmed(), Qt::CaseInsensitive) == 0) return qint16(c);
    return qint16(grilla_->Cols());
}

int VqDbGrid::Row() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() ? i.row() + 1 : 0;
}

int VqDbGrid::Col() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() ? i.column() : 0;
}

void VqDbGrid::SetRow(int fila) {
    if (fila < 1 || fila >= grilla_->Rows()) return;
    moviendoCelda_ = true;
    MSFlexGrid1->setCurrentIndex(grilla_->index(fila - 1, qBound(0, Col(), grilla_->Cols() - 1)));
    moviendoCelda_ = false;
}

void VqDbGrid::SetCol(int col) {
    if (col < 0 || col >= grilla_->Cols() || grilla_->Rows() < 2) return;
    moviendoCelda_ = true;
    MSFlexGrid1->setCurrentIndex(grilla_->index(qMax(1, Row()) - 1, col));
    moviendoCelda_ = false;
}

int VqDbGrid::ColWidth(int col) const { return ATwips(MSFlexGrid1->columnWidth(col)); }

void VqDbGrid::SetColWidth(int col, int twips) { MSFlexGrid1->setColumnWidth(col, qMax(0, ui::Twips(twips))); }

int VqDbGrid::AnchoTexto(int letras) const {
    return ATwips(MSFlexGrid1->fontMetrics().horizontalAdvance(QString(qMax(0, letras), QLatin1Char('X'))));
}

void VqDbGrid::Progreso(int valor) {
    // A step repaints the window at once only when the last such repaint is
    // older than a couple of frames: a load that ends sooner is painted once,
    // with its page, and a slow one still shows its steps as they come.
    constexpr qint64 kMsEntrePintados = 40;
    if (valor == 0) progresoPintado_.start();
    const bool ahora = progresoPintado_.isValid() && progresoPintado_.hasExpired(kMsEntrePintados);
    if (!ahora) Pbar->setUpdatesEnabled(false);
    Pbar->setRange(0, 100);
    Pbar->setValue(valor);
    if (ahora) {
        progresoPintado_.start();
    } else {
        Pbar->setUpdatesEnabled(true);   // painted with the next events
    }
}

}  // namespace grid
