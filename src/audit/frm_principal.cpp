/*
 * Main audit window: the operator chooses a saved view in cboVista, a user in cmdUsuario and a
 * date range in FhOcx1, and VqDbGrid1 then shows the view's rows filtered by all three. The
 * constructor only builds and places the widgets and connects them; Form_Load must follow it to
 * start the application, apply the skin, re-fit captions and fill the status bar, users and views.
 * The view combo, Ejecutar, the hidden Command1 and the configure button all go through
 * ProcesaFiltros, which gets a saved view's SQL or opens the designer and hands the view, where
 * and order to CargarGrid. vistaEnGrilla_ keeps the view the grid shows so that reloading the list
 * keeps it as the combo text, and cmdReimprimir reads a voucher's type and id from the columns
 * colTipo_ and colId_ of the selected row.
 */
#include "audit/frm_principal.h"

#include "audit/fh_ocx.h"
#include "audit/frm_filtros.h"
#include "audit/periodos.h"
#include "audit/sql_vista.h"
#include "audit/tramvel.h"
#include "audit/twips.h"
#include "db/db_dll.h"
#include "grid/modelo_grilla.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sql/condicion.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/eleccion_combo.h"
#include "platform/ui/fila_leyendas.h"
#include "printdata/reimpresion.h"
#include "startup/barra_estado.h"
#include "startup/inicio.h"
#include "startup/mostrar_mensaje.h"
#include "startup/skin.h"

#include <QApplication>
#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLayout>
#include <QLineEdit>
#include <QPushButton>
#include <QResizeEvent>
#include <QStyle>
#include <QToolButton>

namespace audit {

namespace {

// The entry appended after the saved views in cboVista; its text also serves as the configure
// button's tooltip.
const QString& kConfigurar = kEntradaConfigurar;

// Outer spaces and case are ignored, so the entry still counts as the configure entry when typed
// with extra spaces or in other case.
bool EsConfigurar(const QString& t) { return t.trimmed().compare(kConfigurar, Qt::CaseInsensitive) == 0; }

// A caption wider than its designed place (other fonts) pushes the left edge
// of the control beside it, which keeps its right edge.
void AjustarEtiqueta(QLabel* etiqueta, QWidget* vecino) {
    // Polished first, so the size hint reflects the font that the skin or style sheet applies.
    etiqueta->ensurePolished();
    // The caption only ever widens, never shrinks below its designed width.
    etiqueta->resize(qMax(etiqueta->width(), etiqueta->sizeHint().width()), etiqueta->height());
    // Example: a caption ending at x 60 gives izquierda 63; a neighbour at x 56 whose right edge
    // is 225 moves to x 63 with width 163.
    const int izquierda = etiqueta->geometry().right() + 3;
    if (izquierda > vecino->x()) {
        const int derecha = vecino->geometry().right();
        vecino->setGeometry(izquierda, vecino->y(), derecha - izquierda + 1, vecino->height());
    }
}

}  // namespace

// Builds each child at its designed place and wires the signals; no data is read here, that waits
// for Form_Load.
FrmPrincipal::FrmPrincipal(QWidget* parent) : QMainWindow(parent) {
    setObjectName(QStringLiteral("FrmPrincipal"));
    setWindowTitle(QStringLiteral("INFORME DE AUDITORIA"));
    resize(Px(12720), Px(6210));
    auto* centro = new QWidget(this);
    setCentralWidget(centro);

    Label1 = new QLabel(QStringLiteral("  Vista_________________________________________________________"), centro);
    Label1->setObjectName(QStringLiteral("Label1"));
    // A style sheet, so the window's skin does not repaint the band.
    Label1->setStyleSheet(QStringLiteral("QLabel { background-color: black; color: white; }"));
    ColocarEnTwips(Label1, 0, 0, 5775, 435);

    cboVista = new QComboBox(centro);
    cboVista->setObjectName(QStringLiteral("cboVista"));
    // Editable with NoInsert: a typed name stays as edit text without joining the list, and
    // ProcesaFiltros looks up whatever currentText holds.
    cboVista->setEditable(true);
    cboVista->setInsertPolicy(QComboBox::NoInsert);
    ColocarEnTwips(cboVista, 720, 0, 4575, 315);

    ImgConfig = new QToolButton(centro);
    ImgConfig->setObjectName(QStringLiteral("ImgConfig"));
    ImgConfig->setAutoRaise(true);
    ImgConfig->setIcon(style()->standardIcon(QStyle::SP_FileDialogDetailedView));
    ImgConfig->setToolTip(kConfigurar);
    ColocarEnTwips(ImgConfig, 5400, 0, 315, 315);
    // The icon takes the whole button once it has its final size.
    ImgConfig->setIconSize(ImgConfig->size());

    lblUsuario = new QLabel(QStringLiteral("Usuario:"), centro);
    ColocarEnTwips(lblUsuario, 120, 480, 735, 255);
    cmdUsuario = new QComboBox(centro);
    cmdUsuario->setObjectName(QStringLiteral("cmdUsuario"));
    cmdUsuario->setEditable(true);
    cmdUsuario->setInsertPolicy(QComboBox::NoInsert);
    ColocarEnTwips(cmdUsuario, 840, 480, 2535, 315);
    AjustarEtiqueta(lblUsuario, cmdUsuario);

    FhOcx1 = new FhOcx(centro);
    FhOcx1->setObjectName(QStringLiteral("FhOcx1"));
    // The date control keeps at least its own starting width if the designed width is narrower.
    const int anchoFechas = FhOcx1->width();
    ColocarEnTwips(FhOcx1, 3600, 480, 4575, 495);
    FhOcx1->resize(qMax(FhOcx1->width(), anchoFechas), FhOcx1->height());

    Frame1 = new QFrame(centro);
    Frame1->setFrameShape(QFrame::StyledPanel);
    ColocarEnTwips(Frame1, 9240, 0, 3735, 855);
    cmdEjecutar = new QPushButton(QStringLiteral("Ejecutar"), Frame1);
    ColocarEnTwips(cmdEjecutar, 120, 240, 1215, 495);
    cmdReporte = new QPushButton(QStringLiteral("Reporte"), Frame1);
    ColocarEnTwips(cmdReporte, 1440, 240, 1095, 495);
    CmdSalir = new QPushButton(QStringLiteral("Salir"), Frame1);
    ColocarEnTwips(CmdSalir, 2640, 240, 975, 495);

    Command1 = new QPushButton(QStringLiteral("Reporte"), centro);
    ColocarEnTwips(Command1, 8400, 240, 735, 495);
    // Hidden, yet its click takes the same ProcesaFiltros path.
    Command1->setVisible(false);
    cmdReimprimir = new QPushButton(QStringLiteral("Ver  Comprobante"), centro);
    cmdReimprimir->setObjectName(QStringLiteral("cmdReimprimir"));
    ColocarEnTwips(cmdReimprimir, 13200, 240, 1455, 495);
    // Stays hidden until CargarGrid first builds a query.
    cmdReimprimir->setVisible(false);
    // Runs again in Form_Load, once the skin has changed the font.
    AjustarLeyendas();

    VqDbGrid1 = new grid::VqDbGrid(centro);
    VqDbGrid1->setObjectName(QStringLiteral("VqDbGrid1"));
    ColocarEnTwips(VqDbGrid1, 0, 960, 14655, 4935);
    // The grid's stored settings, restored as a saved instance is: the search
    // scope and sort mode take their defaults and mark their menus.
    VqDbGrid1->ReadProperties({{QStringLiteral("SQL"), QString()},
                               {QStringLiteral("PrimaryKey"), QStringLiteral("ID")},
                               {QStringLiteral("PageSize"), 4000},
                               {QStringLiteral("AnchoColFijo"), false},
                               {QStringLiteral("CamposSel"), QString()},
                               {QStringLiteral("Campos"), QString()},
                               {QStringLiteral("OrdinalSel"), QString()},
                               {QStringLiteral("Columnas"), false},
                               {QStringLiteral("OcultarOrdenar"), false},
                               {QStringLiteral("OrderBy"), QString()},
                               {QStringLiteral("OrdenSent"), 0},
                               {QStringLiteral("FormatDate"), 103}});
    VqDbGrid1->SetOcultarOrdenar(false);

    sbStatusBar = new startup::BarraEstado(this);
    // The panels follow the window (resizeEvent); their widths must not hold
    // the window at its old size.
    sbStatusBar->setMinimumWidth(1);
    setStatusBar(sbStatusBar);

    ui::ConectarEleccion(cboVista, [this] { cboVista_Click(); }, true);
    connect(cmdEjecutar, &QPushButton::clicked, this, [this] { CmdEjecutar_Click(); });
    connect(Command1, &QPushButton::clicked, this, [this] { Command1_Click(); });
    connect(cmdReimprimir, &QPushButton::clicked, this, [this] { cmdReimprimir_Click(); });
    connect(cmdReporte, &QPushButton::clicked, this, [this] { cmdReporte_Click(); });
    connect(CmdSalir, &QPushButton::clicked, this, [this] { CmdSalir_Click(); });
    connect(ImgConfig, &QToolButton::clicked, this, [this] { ImgConfig_Click(); });
}

FrmPrincipal::~FrmPrincipal() = default;

// Order matters: the skin comes before the caption fitting, which measures in the skin's font, and
// the lists are filled last.
void FrmPrincipal::Form_Load() {
    startup::IniciarAplicacion();
    startup::CargarSkin(this);
    AjustarEtiqueta(lblUsuario, cmdUsuario);
    AjustarLeyendas();
    startup::CargarBarraEstado(sbStatusBar, QString());
    CargarUsuario();
    FhOcx1->CmbComboFH_Click();
    // Fills the view list after the users, so an empty user box is what the first query will see.
    CargarVista();
}

// Widens the black band, the button frame, the voucher button and the window as their captions
// need, never narrowing any of them.
void FrmPrincipal::AjustarLeyendas() {
    ui::AjustarFila({Label1});
    // The frame holds its buttons with the designed margin at the right.
    const int margen = Frame1->width() - CmdSalir->geometry().right();
    // Example: a frame 250 wide with Salir ending at 241 keeps a margin of 9; if AjustarFila
    // returns 260 the frame becomes 269 wide.
    Frame1->resize(qMax(Frame1->width(), ui::AjustarFila({cmdEjecutar, cmdReporte, CmdSalir}) + margen),
                   Frame1->height());
    // Beside the frame with the designed gap; the skin's padding must not cut its caption.
    cmdReimprimir->ensurePolished();
    // The x is the larger of the designed position and 225 units past the frame; the width is the
    // larger of the designed width and the size hint plus 4.
    cmdReimprimir->setGeometry(qMax(Px(13200), Frame1->geometry().right() + 1 + Px(225)), cmdReimprimir->y(),
                               qMax(Px(1455), cmdReimprimir->sizeHint().width() + 4), cmdReimprimir->height());
    // Not maximised (no window manager, or restored), the window still shows every button whole.
    resize(qMax(width(), cmdReimprimir->geometry().right() + 1 + Px(120)), height());
}

// Refills the user list from every row of TA_USUARIOS, read forward-only and read-only; if the
// recordset does not open the list stays empty.
void FrmPrincipal::CargarUsuario() {
    cmdUsuario->clear();
    cmdUsuario->setEditText(QString());
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("select * from TA_USUARIOS"), rs, nullptr, ado::adOpenForwardOnly,
                             ado::adLockReadOnly, -1, true);
    const kit::Texto texto;
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext())
        cmdUsuario->addItem(texto.ValorCampo(rs.Valor(QStringLiteral("Nombre"))));
    // Ends with no selection and empty text, so CargarGrid adds no user condition until a user is
    // chosen.
    cmdUsuario->setCurrentIndex(-1);
    cmdUsuario->setEditText(QString());
}

// Rebuilds the list from the views saved for this executable, puts the configure entry last and
// shows the favourite view as text.
void FrmPrincipal::CargarVista() {
    const ListaVistas lista = LeerListaVistas(ui::app().NombreEjecutable());
    cboVista->clear();
    cboVista->addItems(lista.nombres);
    cboVista->addItem(kConfigurar);
    cboVista->setCurrentIndex(-1);
    cboVista->setEditText(lista.favorita);
    // The view in the grid, while it is still saved, stays the combo's text.
    if (!vistaEnGrilla_.isEmpty() && lista.nombres.contains(vistaEnGrilla_, Qt::CaseInsensitive))
        cboVista->setEditText(vistaEnGrilla_);
}

// Always filters the ss_auditoria table, with usuario and fechahora required; a saved view's SQL
// comes from VTP_Sql, the configure entry opens the designer.
void FrmPrincipal::ProcesaFiltros() {
    FrmFiltros filtros;
    filtros.Tabla = QStringLiteral("ss_auditoria");
    filtros.CamposObligatorios = QStringLiteral("usuario") + kSeparadorVista + QStringLiteral("fechahora");
    const QString texto = cboVista->currentText();
    QString sql;
    if (!EsConfigurar(texto)) {
        sql = filtros.VTP_Sql(texto.trimmed(), ui::app().NombreEjecutable());
        // If VTP_Sql itself showed the designer, no message is given; otherwise a blank combo and
        // an unknown name get different messages.
        if (sql.isEmpty() && !filtros.DisenadorMostrado)
            startup::MostrarMensaje(texto.trimmed().isEmpty()
                                        ? QStringLiteral("Elija una vista guardada.")
                                        : QStringLiteral("La vista \"") + texto.trimmed() +
                                              QString::fromUtf8("\" no está guardada."),
                                    64, QStringLiteral("Aviso al operador"), 0);
    } else {
        filtros.DisenadorMostrado = true;
        MostrarDisenador(filtros, 0);
        // Whatever the designer leaves in filtros.SQL decides whether the grid is reloaded.
        sql = filtros.SQL;
    }
    // The SQL only decides whether to load; the grid is built from the view name, where and order
    // that filtros returns.
    if (!sql.isEmpty()) {
        CargarGrid(filtros.retNombreVista, filtros.retWhere, filtros.retOrderBy);
        vistaEnGrilla_ = filtros.cboFiltros.trimmed();
    }
    // The designer may have saved and deleted views: the list follows, and
    // shows the view that runs.
    if (filtros.DisenadorMostrado)
        CargarVista();
    if (!sql.isEmpty())
        cboVista->setEditText(vistaEnGrilla_);
}

// Joins the view's where, the chosen user and the date range into one where clause and loads the
// grid; it returns without touching the grid on a bad date or on criteria that cannot be joined.
void FrmPrincipal::CargarGrid(const QString& Origen, QString Where, const QString& OrderBy) {
    // The view's criteria, the user and the dates, each whole: an "O" in the
    // criteria never lifts the window's own filters.
    QStringList condiciones{Where};
    const QString usuario = cmdUsuario->currentText();
    if (!usuario.isEmpty())
        condiciones << QStringLiteral("Usuario =  ") + LiteralTexto(usuario);
    // The range applies only when both ends are filled; one end alone adds no date condition.
    if (!FhOcx1->Fh_Desde.isEmpty() && !FhOcx1->Fh_Hasta.isEmpty()) {
        const QDate desde = LeerFecha(FhOcx1->Fh_Desde);
        const QDate hasta = LeerFecha(FhOcx1->Fh_Hasta);
        // An unreadable date stops the load with a message, and the grid keeps its rows.
        if (!desde.isValid() || !hasta.isValid()) {
            ui::dialogos().Mensaje(QString::fromUtf8("Debe ingresar un formato de fecha válido!!!"),
                                   ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("Aviso al Operador"));
            return;
        }
        // Whole days: a range from day D to day H covers D at 00:00:00 through H at 23:59:59,
        // written day/month/year.
        const QString d = desde.toString(QStringLiteral("dd/MM/yyyy"));
        const QString h = hasta.toString(QStringLiteral("dd/MM/yyyy"));
        condiciones << QStringLiteral("(fechaHora >= '") + d + QStringLiteral(" 00:00:00") +
                           QStringLiteral("'  and fechaHora <=   '") + h + QStringLiteral(" 23:59:59") +
                           QStringLiteral("')");
    }
    ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
    // When the conditions cannot be joined, motivo tells CondicionNoAplicable why, for the
    // message.
    const std::optional<QString> unidas = ado::sql::UnirCondiciones(condiciones, &motivo);
    if (!unidas) {
        ui::dialogos().Mensaje(ado::sql::CondicionNoAplicable(QString::fromUtf8("La condición de la vista"), motivo),
                               ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("Aviso al Operador"));
        return;
    }
    // An empty join gives no where clause at all.
    Where = unidas->isEmpty() ? QString() : QStringLiteral("where ") + *unidas;
    cmdReimprimir->setVisible(true);
    // Reset on each load; cmdReimprimir_Click reads the grid one column to the right of these.
    colTipo_ = 6;
    colId_ = 7;
    const QString sentencia = QStringLiteral("select * from ") + Corchetes(Origen) + QLatin1Char(' ') + Where +
                              QLatin1Char(' ') + OrderBy;
    // Replaces the ID key restored in the constructor.
    VqDbGrid1->SetPrimaryKey(QStringLiteral("menu"));
    VqDbGrid1->SetSQL(sentencia);
    // Loads only after the SQL is set.
    VqDbGrid1->LoadVqDBGrid();
}

void FrmPrincipal::cboVista_Click() { ProcesaFiltros(); }
void FrmPrincipal::CmdEjecutar_Click() { ProcesaFiltros(); }
void FrmPrincipal::Command1_Click() { ProcesaFiltros(); }

// Reprints the voucher named by the current row: with colTipo_ 6 and colId_ 7, row 3 gives the
// type from cell (3, 7) and the id from cell (3, 8).
void FrmPrincipal::cmdReimprimir_Click() {
    const grid::ModeloGrilla& g = VqDbGrid1->Grilla();
    const int fila = VqDbGrid1->Row();
    const int colTipo = colTipo_ + 1;
    const int colId = colId_ + 1;
    // Only a data row of the page with both columns can name a voucher.
    const bool hayCeldas = fila >= 1 && fila <= g.FilasDatos() && colTipo < g.Cols() && colId < g.Cols();
    QString tipo = hayCeldas ? g.TextMatrix(fila, colTipo) : QString();   // the dispatcher trims it in place
    const QString id = hayCeldas ? g.TextMatrix(fila, colId) : QString();
    if (!tipo.isEmpty() && !id.isEmpty()) {
        // Only when both type and id are non-empty; the third argument is passed empty.
        printdata::ReimprimirComprobante(tipo, id, QString());
    } else {
        startup::MostrarMensaje(QStringLiteral("No se puede ver el Comprobante"), 64,
                                QStringLiteral("Aviso al operador"), 0);
    }
}

// The one report form, shown beside this window (not modal).
void FrmPrincipal::cmdReporte_Click() { Tramvel::Abrir(this); }

void FrmPrincipal::CmdSalir_Click() { ui::app().Terminar(0); }

void FrmPrincipal::ImgConfig_Click() {
    // Setting the configure text makes ProcesaFiltros take the designer branch.
    cboVista->setEditText(kConfigurar);
    // Reads the list again once the designer is closed.
    ProcesaFiltros();
}

// The grid follows the window, 400 units narrower and 1800 lower than its frame; a window too
// small for that leaves the grid's size as it was.
void FrmPrincipal::resizeEvent(QResizeEvent* evento) {
    QMainWindow::resizeEvent(evento);
    const int ancho = frameGeometry().width() - Px(400);
    const int alto = frameGeometry().height() - Px(1800);
    if (ancho > 0 && alto > 0)
        VqDbGrid1->resize(ancho, alto);
}

}  // namespace audit
