// The grid's controls: the table, the filter bar above it and the
// navigation bar below it, placed as the form was drawn.
#include "grid/ajuste_texto.h"
#include "grid/barra_desplazamiento.h"
#include "grid/delegado_celdas.h"
#include "grid/encabezado_grilla.h"
#include "grid/modelo_grilla.h"
#include "grid/tabla_grilla.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ui/ancho_lista.h"
#include "platform/ui/eleccion_combo.h"
#include "platform/ui/twips.h"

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
#include <QStyleOptionComboBox>
#include <QTableView>
#include <QToolBar>
#include <QToolButton>

namespace grid {

namespace {

void MenuEnBoton(QToolBar* barra, QAction* accion, QToolButton::ToolButtonPopupMode modo) {
    barra->setMovable(false);
    if (auto* boton = qobject_cast<QToolButton*>(barra->widgetForAction(accion))) boton->setPopupMode(modo);
}

QToolButton* BotonImagen(QWidget* padre, QStyle::StandardPixmap icono, const QString& consejo, int x, int y, int ancho,
                         int alto) {
    auto* b = new QToolButton(padre);
    ui::ColocarEnTwips(b, x, y, ancho, alto);
    b->setIcon(padre->style()->standardIcon(icono));
    b->setToolTip(consejo);
    b->setAutoRaise(true);
    return b;
}

void PonerNegrita(QWidget* w) {
    QFont negrita = w->font();
    negrita.setBold(true);
    w->setFont(negrita);
}

}  // namespace

void VqDbGrid::CrearControles() {
    grilla_ = new ModeloGrilla(this);
    paginas_ = new ModeloPaginas(this);
    CrearTabla();
    CrearBarraFiltros();
    CrearBarraComandos();
    ConectarTabla();
    ConectarHerramientas();
}

void VqDbGrid::CrearTabla() {
    MSFlexGrid1 = new TablaGrilla(this);
    MSFlexGrid1->setObjectName(QStringLiteral("MSFlexGrid1"));
    MSFlexGrid1->setHorizontalHeader(new EncabezadoGrilla(MSFlexGrid1));
    MSFlexGrid1->setModel(grilla_);
    MSFlexGrid1->setItemDelegate(new DelegadoCeldas(MSFlexGrid1));
    MSFlexGrid1->setVerticalScrollBar(new BarraDesplazamiento(Qt::Vertical, MSFlexGrid1));
    MSFlexGrid1->setHorizontalScrollBar(new BarraDesplazamiento(Qt::Horizontal, MSFlexGrid1));
    MSFlexGrid1->verticalHeader()->hide();
    MSFlexGrid1->setEditTriggers(QAbstractItemView::NoEditTriggers);
    MSFlexGrid1->setSelectionMode(QAbstractItemView::SingleSelection);
    MSFlexGrid1->setSelectionBehavior(QAbstractItemView::SelectItems);
    MSFlexGrid1->setVerticalScrollMode(QAbstractItemView::ScrollPerItem);
    // A cell is one line high: a text it cannot hold whole is cut at its
    // end, never after its last whole word (which also took more room than
    // the text to keep it on one line).
    MSFlexGrid1->setWordWrap(false);
    // Latin cells are drawn letter by letter, without kerning, as the suite's
    // grids always drew them: shaping every visible text was a fifth of
    // painting a page. Scripts that need shaping still get it.
    QFont letras = MSFlexGrid1->font();
    letras.setStyleStrategy(QFont::PreferNoShaping);
    MSFlexGrid1->setFont(letras);
    MSFlexGrid1->verticalHeader()->setDefaultSectionSize(ui::Twips(285));
    MSFlexGrid1->horizontalHeader()->setHighlightSections(false);
    MSFlexGrid1->horizontalHeader()->setMinimumSectionSize(0);
    ui::ColocarEnTwips(MSFlexGrid1, 0, 720, 10455, 4095);

    txtEdit1 = new QLineEdit(this);
    txtEdit1->setObjectName(QStringLiteral("txtEdit1"));
    txtEdit1->setFrame(false);
    txtEdit1->setMouseTracking(true);
    txtEdit1->hide();
    ui::ColocarEnTwips(txtEdit1, 2190, 1215, 885, 285);

    StatusBar1 = new QStatusBar(this);
    StatusBar1->setSizeGripEnabled(false);
    ui::ColocarEnTwips(StatusBar1, 0, 5355, 13140, 255);
}

void VqDbGrid::CrearBarraFiltros() {
    FrmFiltros = new QFrame(this);
    FrmFiltros->setObjectName(QStringLiteral("FrmFiltros"));
    ui::ColocarEnTwips(FrmFiltros, 45, -60, 12645, 660);
    Label1 = new QLabel(QStringLiteral("Registros:"), FrmFiltros);
    PonerNegrita(Label1);
    ui::ColocarEnTwips(Label1, 0, 225, 1230, 225);
    AjustarFuente(Label1, Label1->text(), ui::Twips(885));   // up to the page-size list
    CboRegistros = new QComboBox(FrmFiltros);
    CboRegistros->setEditable(true);
    CboRegistros->setInsertPolicy(QComboBox::NoInsert);
    CboRegistros->addItems({QStringLiteral("5"), QStringLiteral("10"), QStringLiteral("15"), QStringLiteral("20"),
                            QStringLiteral("25"), QStringLiteral("30"), QStringLiteral("35"), QStringLiteral("40"),
                            QStringLiteral("45"), QStringLiteral("50"), QStringLiteral("100"), QStringLiteral("500"),
                            QStringLiteral("1000"), QStringLiteral("2000")});
    CboRegistros->setCurrentIndex(-1);
    ui::ColocarEnTwips(CboRegistros, 885, 165, 735, 315);
    AjustarAlEditar(CboRegistros);
    Image1 = new QLabel(FrmFiltros);
    Image1->setPixmap(style()->standardIcon(QStyle::SP_FileDialogContentsView).pixmap(ui::Twips(375)));
    Image1->setScaledContents(true);
    ui::ColocarEnTwips(Image1, 1680, 120, 675, 375);
    txtBuscar = new QLineEdit(FrmFiltros);
    txtBuscar->setPlaceholderText(QStringLiteral("Ingrese el texto a buscar..."));
    ui::ColocarEnTwips(txtBuscar, 2280, 120, 2505, 400);
    CboFiltroCampo = new QComboBox(FrmFiltros);
    // With a padding of its own the box is laid out by the style sheet's box
    // model, which draws the name in the room it asks for (with a colour
    // alone, the name was drawn narrower than measured and lost its end).
    CboFiltroCampo->setStyleSheet(QStringLiteral("QComboBox { background-color: #FFE0C0; padding: 1px 2px; }"));
    ui::ColocarEnTwips(CboFiltroCampo, 5085, 165, 1530, 315);
    CrearBotonesFiltro();
    CrearAvisoCarga();
    // Names are measured in the font the skin gives the list.
    AlPulir(CboFiltroCampo, [this] { AnchoListaCampos(); });
}

void VqDbGrid::AnchoListaCampos() {
    const QFontMetrics medidas = CboFiltroCampo->fontMetrics();
    int texto = 0;
    for (int i = 0; i < CboFiltroCampo->count(); ++i)
        texto = qMax(texto, medidas.horizontalAdvance(CboFiltroCampo->itemText(i)));
    QStyleOptionComboBox opcion;
    opcion.initFrom(CboFiltroCampo);
    const QSize contenido(texto, medidas.height());
    const int necesario =
        CboFiltroCampo->style()->sizeFromContents(QStyle::CT_ComboBox, &opcion, contenido, CboFiltroCampo).width();
    // Never narrower than drawn; a name too long for the bar is cut in the
    // box, and its list still shows it whole.
    const int ancho = qBound(ui::Twips(1530), necesario, ui::Twips(4500));
    if (ancho != CboFiltroCampo->width()) CboFiltroCampo->resize(ancho, CboFiltroCampo->height());
    ui::ListaAnchaSegunValores(CboFiltroCampo);
    const int x = qMax(ui::Twips(7200), CboFiltroCampo->x() + ancho + ui::Twips(585));
    if (x != Toolbar1->x()) {
        Toolbar1->move(x, Toolbar1->y());
        Distribuir();
    }
}

void VqDbGrid::CrearBotonesFiltro() {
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
    ui::ColocarEnTwips(Toolbar1, 7200, 120, 1605, 330);
    CrecerHastaSugerido(Toolbar1);
}

void VqDbGrid::CrearAvisoCarga() {
    CmdCancel = new QPushButton(QStringLiteral("Cancelar carga..."), FrmFiltros);
    CmdCancel->hide();
    ui::ColocarEnTwips(CmdCancel, 9120, 240, 1395, 225);
    CrecerHastaSugerido(CmdCancel);
    connect(CmdCancel, &QPushButton::clicked, this, [this] { cmdCancel_Click(); });
    PicMsg = new QLabel(FrmFiltros);
    PicMsg->setFont(QFont(QStringLiteral("Calibri"), 9));
    PicMsg->hide();
    ui::ColocarEnTwips(PicMsg, 10800, 240, 1275, 225);
    Pbar = new QProgressBar(FrmFiltros);
    Pbar->setTextVisible(false);
    Pbar->hide();
    ui::ColocarEnTwips(Pbar, 10560, 240, 1920, 240);
}

void VqDbGrid::CrearBarraComandos() {
    FrmComandos = new QFrame(this);
    FrmComandos->setObjectName(QStringLiteral("FrmComandos"));
    ui::ColocarEnTwips(FrmComandos, 60, 4770, 10305, 600);
    CrearNavegacion();
    CrearOrden();
    cmdColumnas = new QPushButton(QStringLiteral("Columnas"), FrmComandos);
    cmdColumnas->hide();
    ui::ColocarEnTwips(cmdColumnas, 6795, 150, 1260, 390);
    LblTotalReg = new QLabel(QStringLiteral("Total Reg: "), FrmComandos);
    ui::ColocarEnTwips(LblTotalReg, 8400, 240, 1335, 255);
    EscribirAjustado(LblTotalReg, LblTotalReg->text());
}

void VqDbGrid::CrearNavegacion() {
    cmdPrimero = BotonImagen(FrmComandos, QStyle::SP_MediaSkipBackward, QStringLiteral("Primer Página"),
                             0, 75, 525, 510);
    cmdAnterior = BotonImagen(FrmComandos, QStyle::SP_MediaSeekBackward, QStringLiteral("Página Anterior"),
                              510, 75, 525, 510);
    cmdSiguiente = BotonImagen(FrmComandos, QStyle::SP_MediaSeekForward, QStringLiteral("Página Siguiente"),
                               2790, 75, 525, 510);
    cmdUltimo = BotonImagen(FrmComandos, QStyle::SP_MediaSkipForward, QStringLiteral("Última Página"),
                            3300, 75, 525, 510);
    connect(cmdPrimero, &QToolButton::clicked, this, [this] { cmdPrimero_Click(); });
    connect(cmdAnterior, &QToolButton::clicked, this, [this] { CmdAnterior_Click(); });
    connect(cmdSiguiente, &QToolButton::clicked, this, [this] { CmdSiguiente_Click(); });
    connect(cmdUltimo, &QToolButton::clicked, this, [this] { cmdUltimo_Click(); });
    // No page before the first load.
    lblPaginas = new QLabel(TextoPagina(0, 0), FrmComandos);
    PonerNegrita(lblPaginas);
    lblPaginas->setAlignment(Qt::AlignCenter);
    // A style-sheet border, not a frame shape: at a fractional screen scale
    // the frame's bottom line falls outside the painted rows at some heights.
    lblPaginas->setStyleSheet(QStringLiteral("QLabel { border: 1px solid palette(window-text); }"));
    ui::ColocarEnTwips(lblPaginas, 1080, 135, 1650, 375);
    EscribirConFuenteDe(lblPaginas, lblPaginas->text(), TextoPagina(999, 999));
    lblPagSelect = new QLabel(QStringLiteral("Página:"), FrmComandos);
    ui::ColocarEnTwips(lblPagSelect, 3900, 240, 570, 285);
    EscribirAjustado(lblPagSelect, lblPagSelect->text());
    cboPagSelect = new QComboBox(FrmComandos);
    cboPagSelect->setModel(paginas_);
    cboPagSelect->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
    cboPagSelect->setMinimumContentsLength(4);
    ui::ColocarEnTwips(cboPagSelect, 4500, 180, 1080, 315);
    connect(cboPagSelect, &QComboBox::currentIndexChanged, this, [this](int i) {
        if (i >= 0) cboPagSelect_Click();
    });
}

void VqDbGrid::CrearOrden() {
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
    ui::ColocarEnTwips(Toolbar2, 5655, 180, 555, 660);
    // Inside the navigation bar: as tall as its button, at its design top
    // unless that would cut it at the bar's bottom.
    AlPulir(Toolbar2, [this] {
        const QSize sugerido = Toolbar2->sizeHint();
        const int arriba = qMax(0, qMin(ui::Twips(180), FrmComandos->height() - sugerido.height()));
        Toolbar2->setGeometry(Toolbar2->x(), arriba, qMax(ui::Twips(555), sugerido.width()), sugerido.height());
    });
    ImgOrdenAsc = BotonImagen(FrmComandos, QStyle::SP_ArrowUp, QStringLiteral("Orden Ascendente"), 6285, 150, 180, 180);
    ImgOrdenDesc = BotonImagen(FrmComandos, QStyle::SP_ArrowDown, QStringLiteral("Orden Descendente"),
                               6285, 330, 180, 180);
    ImgOrdenN = BotonImagen(FrmComandos, QStyle::SP_DialogResetButton, QStringLiteral("Orden Natural"),
                            6525, 240, 180, 180);
}

// The inner controls' notifications become the control's events.
void VqDbGrid::ConectarTabla() {
    MSFlexGrid1->installEventFilter(this);
    MSFlexGrid1->viewport()->installEventFilter(this);
    txtEdit1->installEventFilter(this);
    // Typed keys reach the combo box, which passes them to its line edit directly.
    CboRegistros->installEventFilter(this);
    CboRegistros->lineEdit()->installEventFilter(this);
    cboPagSelect->installEventFilter(this);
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
}

}  // namespace grid
