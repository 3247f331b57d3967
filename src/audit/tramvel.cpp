/*
 * A single user-access report window, built in code and placed in twips, which starts the whole
 * program's shutdown when closed. Abrir creates it once, calls Form_Load, and then only shows and
 * raises it. CrearControles builds the toolbar, frames, captions, the six field boxes and the two
 * combos. Form_Load then sets fonts, fits captions and date boxes to the font in use, installs the
 * event filters and fills the user and action lists. The shared Unico pointer lets Instancia and
 * Abrir find the live form, and closeEvent clears it.
 */
#include "audit/tramvel.h"

#include "audit/barra_reporte.h"
#include "audit/frm_visualiza_txt.h"
#include "audit/twips.h"
#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/kit/ayuda_formulario.h"
#include "platform/kit/entrada_fecha.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "startup/instalacion_inicio.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QGroupBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>

namespace audit {

namespace {

// A QPointer becomes null by itself when the form is destroyed, so a deleted form is never
// returned.
QPointer<Tramvel>& Unico() {
    static QPointer<Tramvel> unico;
    return unico;
}

struct Accion {
    const char* texto;
    const char* codigo;
};

// The order here is the order of the action combo. CodigoAccion maps an item's exact text to its
// code, for example "Baja" to "B".
constexpr Accion kAcciones[] = {
    {"Alta", "A"},
    {"Baja", "B"},
    {"Modificación", "M"},
    {"Eliminados", "E"},
    {"Autorización de Ordenes de Compra Bloqueadas", "AO"},
};

QLabel* Etiqueta(QWidget* padre, const char* nombre, const char* texto, int x, int y, int ancho, int alto) {
    auto* l = new QLabel(QString::fromUtf8(texto), padre);
    l->setObjectName(QLatin1String(nombre));
    ColocarEnTwips(l, x, y, ancho, alto);
    return l;
}

QGroupBox* Marco(QWidget* padre, const char* nombre, const char* texto, int x, int y, int ancho, int alto) {
    auto* g = new QGroupBox(QString::fromUtf8(texto), padre);
    g->setObjectName(QLatin1String(nombre));
    ColocarEnTwips(g, x, y, ancho, alto);
    return g;
}

// A caption whose text is wider than its designed place (other fonts) grows
// to its text; a control beside it whose left edge the text would cover
// gives way and keeps its right edge.
void Encajar(QWidget* leyenda, QWidget* vecino = nullptr) {
    leyenda->ensurePolished();
    const int ancho = leyenda->sizeHint().width();
    if (ancho > leyenda->width()) leyenda->resize(ancho, leyenda->height());
    if (!vecino) return;
    // Example: a caption at x=8 whose text needs 50 gives izquierda 61. A neighbour at x=55 with
    // right edge 200 becomes x=61, width 140, and its right edge stays at 200.
    const int izquierda = leyenda->x() + ancho + 3;
    if (izquierda > vecino->x()) {
        const int derecha = vecino->geometry().right();
        vecino->setGeometry(izquierda, vecino->y(), derecha - izquierda + 1, vecino->height());
    }
}

// The width a date box needs for a whole date beside its calendar button.
int AnchoFecha(const QLineEdit* caja) {
    // Without an installed EntradaFecha the box keeps its width; otherwise it never shrinks below
    // its current width.
    const kit::EntradaFecha* entrada = kit::EntradaFecha::De(caja);
    return entrada ? qMax(caja->width(), entrada->AnchoNecesario()) : caja->width();
}

// Frames with their caption on the top line, as the suite's forms draw them,
// so the controls placed under the caption stay clear of it.
const char kEstiloMarcos[] =
    "QGroupBox { border: 1px solid palette(mid); border-radius: 2px; margin-top: 6px; }"
    "QGroupBox::title { subcontrol-origin: margin; subcontrol-position: top left; left: 6px; padding: 0 2px; }";

}  // namespace

// Fixed size with a title and close button only. The size is set here but may grow in
// CrearControles and EncajarFechas.
Tramvel::Tramvel(QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::CustomizeWindowHint |
                          Qt::WindowTitleHint | Qt::WindowCloseButtonHint) {
    setObjectName(QStringLiteral("Tramvel"));
    setStyleSheet(QLatin1String(kEstiloMarcos));
    setWindowTitle(QStringLiteral("Reporte Control de Acceso Usuarios"));
    setFixedSize(Px(4545), Px(4545));
    // Form_Load is not called here; Abrir calls it once after construction.
    CrearControles();
}

Tramvel::~Tramvel() {
    // The viewer may already be gone, because closeEvent also deletes it and QPointer then reads
    // null.
    if (visor_) delete visor_.data();
}

Tramvel* Tramvel::Instancia() { return Unico(); }

Tramvel* Tramvel::Abrir(QWidget* principal) {
    QPointer<Tramvel>& unico = Unico();
    if (!unico) {
        // Form_Load runs only for a new form, so reopening never reloads the user list.
        unico = new Tramvel(principal);   // owned by the start-up window
        unico->Form_Load();
    }
    unico->show();
    unico->raise();
    unico->activateWindow();
    return unico;
}

QStringList Tramvel::AccionesTexto() {
    QStringList r;
    for (const Accion& a : kAcciones) r << QString::fromUtf8(a.texto);
    return r;
}

QString Tramvel::CodigoAccion(const QString& accion) {
    for (const Accion& a : kAcciones)
        if (accion == QString::fromUtf8(a.texto)) return QString::fromLatin1(a.codigo);
    return {};
}

void Tramvel::CrearControles() {
    TBarRep1 = new BarraReporte(this);
    TBarRep1->setObjectName(QStringLiteral("TBarRep1"));
    ColocarEnTwips(TBarRep1, -120, 0, 4695, 855);
    // Its captions whole: the bar, and the form with it, widen when the font asks.
    TBarRep1->ensurePolished();
    // The form grows by the same amount, so the bar stays inside the fixed size.
    if (TBarRep1->sizeHint().width() > TBarRep1->width()) {
        const int sobra = TBarRep1->sizeHint().width() - TBarRep1->width();
        TBarRep1->resize(TBarRep1->sizeHint().width(), TBarRep1->height());
        setFixedSize(width() + sobra, height());
    }
    connect(TBarRep1, &BarraReporte::Comando, this, [this](const QString& c) { TBarRep1_Comando(c); });

    Frame1 = Marco(this, "Frame1", "Usuario", 0, 960, 4440, 975);
    Label1[0] = Etiqueta(Frame1, "Label1_0", "Desde", 120, 240, 1215, 375);
    Label1[0]->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    Cmb_U0 = new QComboBox(Frame1);
    // The object name is "Cmb_U", not the member's name. Code that looks the combo up by name sees
    // that.
    Cmb_U0->setObjectName(QStringLiteral("Cmb_U"));
    Cmb_U0->setProperty("campo", QStringLiteral("U_DESDE"));
    Cmb_U0->setEditable(true);
    // Typed text filters or selects but never adds an item to the user list.
    Cmb_U0->setInsertPolicy(QComboBox::NoInsert);
    ColocarEnTwips(Cmb_U0, 1245, 225, 3015, 315);

    Frame2 = Marco(this, "Frame2", "Fecha", 30, 2040, 4410, 615);
    Label1[1] = Etiqueta(Frame2, "Label1_1", "Desde", 120, 240, 630, 255);
    Label2_1 = Etiqueta(Frame2, "Label2_1", "Hasta", 2160, 270, 555, 255);

    chkDetallado = new QCheckBox(QStringLiteral("Detallar acciones"), this);
    chkDetallado->setObjectName(QStringLiteral("chkDetallado"));
    ColocarEnTwips(chkDetallado, 30, 2640, 1815, 330);

    frmComprobante = Marco(this, "frmComprobante", "Comprobante", 45, 3000, 4410, 1485);
    // The voucher frame stays disabled until HabilitarComprobante, driven by the check box or the
    // action combo, enables it.
    frmComprobante->setEnabled(false);
    Label4_0 = Etiqueta(frmComprobante, "Label4_0", "Tipo", 315, 345, 420, 255);
    Label4_6 = Etiqueta(frmComprobante, "Label4_6", "Nro.", 285, 660, 615, 255);
    Label1[2] = Etiqueta(frmComprobante, "Label1_2", "Tipo de Acción", 90, 930, 660, 360);

    // index, container, data field, tag, max length, place and size
    const struct {
        QWidget* padre;
        const char* campo;
        const char* etiqueta;
        int largo;
        int x, y, ancho, alto;
    } cajas[] = {
        {Frame2, "fecha_desde", "FECHA", 10, 720, 240, 1335, 285},
        {Frame2, "fecha_hasta", "FECHA", 10, 2715, 240, 1455, 285},
        {frmComprobante, "Sucursal", "", 4, 765, 630, 615, 285},
        {frmComprobante, "TC", "V_TA_CPTE", 4, 780, 315, 480, 285},
        {frmComprobante, "Letra", "", 1, 2790, 615, 255, 285},
        {frmComprobante, "Numero", "", 8, 1425, 615, 1335, 285},
    };
    // Index i in cajas is the index in txtFields: 0 and 1 are the date boxes, 2 to 5 the voucher
    // fields.
    for (int i = 0; i < 6; ++i) {
        const auto& c = cajas[i];
        auto* caja = new QLineEdit(c.padre);
        caja->setObjectName(QStringLiteral("txtFields_%1").arg(i));
        caja->setProperty("campo", QString::fromLatin1(c.campo));
        caja->setProperty("etiqueta", QString::fromLatin1(c.etiqueta));
        caja->setMaxLength(c.largo);
        // Clicks give the focus through the form, so a right click leaves it
        // where it was and consults that field.
        caja->setFocusPolicy(Qt::TabFocus);
        caja->setContextMenuPolicy(Qt::PreventContextMenu);
        ColocarEnTwips(caja, c.x, c.y, c.ancho, c.alto);
        if (qstrcmp(c.etiqueta, "FECHA") == 0) {
            // The calendar button is the form's lookup of its own box, as F3
            // and the right button are.
            kit::EntradaFecha::Instalar(caja)->AlPedirCalendario([this, i] {
                // The lambda runs only on a later click, so txtFields[i] is already set even
                // though it is assigned below.
                if (!txtFields[i]->hasFocus()) txtFields[i]->setFocus(Qt::MouseFocusReason);
                ConsultarCampo(i);
            });
        }
        txtFields[i] = caja;
    }

    Cmb_Tipo_Accion = new QComboBox(frmComprobante);
    Cmb_Tipo_Accion->setObjectName(QStringLiteral("Cmb_Tipo_Accion"));
    Cmb_Tipo_Accion->setProperty("campo", QStringLiteral("Tipo_Accion"));
    ColocarEnTwips(Cmb_Tipo_Accion, 765, 960, 3525, 315);

    setTabOrder(Cmb_U0, txtFields[0]);
    setTabOrder(txtFields[0], txtFields[1]);
    setTabOrder(txtFields[1], chkDetallado);
    // Tab order in the voucher frame follows the screen layout, not the indices: type (3), then
    // branch (2), number (5) and letter (4).
    setTabOrder(chkDetallado, txtFields[3]);
    setTabOrder(txtFields[3], txtFields[2]);
    setTabOrder(txtFields[2], txtFields[5]);
    setTabOrder(txtFields[5], txtFields[4]);
    setTabOrder(txtFields[4], Cmb_Tipo_Accion);

    connect(chkDetallado, &QCheckBox::toggled, this, [this] { HabilitarComprobante(chkDetallado); });
    connect(Cmb_Tipo_Accion, &QComboBox::activated, this, [this] { HabilitarComprobante(Cmb_Tipo_Accion); });
}

void Tramvel::Form_Load() {
    // The bold font is set after the preparation so that it is not replaced. It is set before
    // fitting because it changes the width a date needs.
    kit::Texto().PrepararFormulario(this, false);
    // The date boxes keep their own bold face.
    QFont negrita(QStringLiteral("MS Sans Serif"));
    negrita.setPointSizeF(8.25);
    negrita.setBold(true);
    txtFields[0]->setFont(negrita);
    txtFields[1]->setFont(negrita);
    // Each caption is fitted before its neighbour moves. EncajarFechas comes after Label2_1 is
    // fitted because it places the "Hasta" box from that caption's final width.
    Encajar(Label1[0], Cmb_U0);
    Encajar(Label1[1], txtFields[0]);
    Encajar(Label2_1, txtFields[1]);
    EncajarFechas();
    Encajar(chkDetallado);
    Encajar(Label4_0, txtFields[3]);
    Encajar(Label4_6, txtFields[2]);
    Encajar(Label1[2], Cmb_Tipo_Accion);
    // Our handlers go before the preparation's Enter handling.
    for (QLineEdit* caja : txtFields) caja->installEventFilter(this);
    Cmb_U0->installEventFilter(this);
    if (Cmb_U0->lineEdit()) Cmb_U0->lineEdit()->installEventFilter(this);
    Cmb_Tipo_Accion->installEventFilter(this);
    chkDetallado->installEventFilter(this);

    // Must come before CargarUsuarios, whose query leaves this name out.
    UsuarioExcluido = startup::UsuarioSoporte();
    TBarRep1->SetHabilitarConsulta(false);
    CargarUsuarios(Cmb_U0);
    Cmb_Tipo_Accion->addItems(AccionesTexto());
    // No action is selected at first.
    Cmb_Tipo_Accion->setCurrentIndex(-1);
}

void Tramvel::EncajarFechas() {
    QLineEdit* desde = txtFields[0];
    QLineEdit* hasta = txtFields[1];
    desde->resize(AnchoFecha(desde), desde->height());
    // The "Hasta" caption moves right only if the widened "Desde" box reaches it, and then sits 4
    // pixels past it.
    Label2_1->move(qMax(Label2_1->x(), desde->geometry().right() + 4), Label2_1->y());
    const int izquierda = qMax(hasta->x(), Label2_1->x() + Label2_1->width() + 3);
    // The box keeps its right edge unless a whole date needs more width.
    const int ancho = qMax(hasta->geometry().right() + 1 - izquierda, AnchoFecha(hasta));
    hasta->setGeometry(izquierda, hasta->y(), ancho, hasta->height());
    // The frames, and the form with them, widen by what the row lacks (a
    // margin on the right as wide as the caption's on the left).
    const int sobra = hasta->geometry().right() + 1 + Label1[1]->x() - Frame2->width();
    if (sobra <= 0) return;
    setFixedSize(width() + sobra, height());
    const QList<QWidget*> aLoAncho{TBarRep1, Frame1, Frame2, frmComprobante, Cmb_U0, Cmb_Tipo_Accion};
    for (QWidget* w : aLoAncho) w->resize(w->width() + sobra, w->height());
}

void Tramvel::CargarUsuarios(QWidget* lista) {
    db::DB_Dll& d = db::gDB();
    const QString sql = QStringLiteral("select * from ta_usuarios WHERE NOMBRE <> ") +
                        d.SQLValue(UsuarioExcluido, QStringLiteral("'"));
    ado::Recordset rs;
    d.AbrirRecordset(sql, rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
    // The target may be a combo or a list widget. Whichever cast fails is null and gets no items.
    auto* combo = qobject_cast<QComboBox*>(lista);
    auto* listado = qobject_cast<QListWidget*>(lista);
    const kit::Texto texto;
    // A recordset that failed to open is never read: the loop checks the state first.
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
        const QString nombre = texto.ValorCampo(rs.Valor(QStringLiteral("Nombre"))).trimmed();
        if (combo) combo->addItem(nombre);
        if (listado) listado->addItem(nombre);
    }
    d.CierraRecordset(rs);
    if (combo) {
        // After filling, no user is selected and the edit text is empty.
        combo->setCurrentIndex(-1);
        combo->setEditText(QString());
    }
}

QLineEdit* Tramvel::Caja(const QString& campo) const {
    const QList<QWidget*> controles(txtFields.begin(), txtFields.end());
    // ValorCampoFormulario returns the matching control's index, or a negative value when no box
    // has that data field.
    const int i = kit::AyudaFormulario().ValorCampoFormulario(campo, controles);
    return i < 0 ? nullptr : txtFields[i];
}

void Tramvel::closeEvent(QCloseEvent* evento) {
    hide();
    // The viewer is deleted before the form goes, so it does not outlive the program's only
    // window.
    if (visor_) delete visor_.data();
    // Clearing the pointer at once makes Instancia return null and Abrir build a new form, even
    // before deleteLater has run.
    Unico() = nullptr;
    deleteLater();
    evento->accept();
    // Closing this window is the end of the whole program.
    ui::app().Terminar(0);
}

kit::DialogoComun& Tramvel::DialogoImpresora() {
    // The dialog is made on first request and then kept and reused for the form's life.
    if (!dialogo_) dialogo_ = std::make_unique<kit::DialogoComun>();
    return *dialogo_;
}

}  // namespace audit
