/*
 * Implements the paged database grid control. It builds its child controls, lays them out in twips
 * on every resize, and keeps its design-time properties as members that setters update and
 * announce through PropertyChanged. ReadProperties and WriteProperties move these properties to
 * and from a QVariantMap, checking kind and range on reading. The remaining methods are small
 * services over the model grilla_ and the view MSFlexGrid1: a 1-based current row, widths in
 * twips, cached text widths and throttled progress painting.
 */
#include "grid/vq_db_grid.h"

#include "db/db_dll.h"
#include "grid/ajuste_texto.h"
#include "grid/modelo_grilla.h"
#include "grid/rueda_raton.h"
#include "grid/texto_paginado.h"
#include "platform/ui/twips.h"
#include "startup/frm_acceso.h"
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

// Converts pixels to twips at a fixed 15 per pixel. The layout works in twips and converts back
// through ui::Twips.
int ATwips(int px) { return px * 15; }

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
    // The viewport is watched because wheel events reach it rather than the table view itself.
    rueda_->InitMouseWheel(MSFlexGrid1->viewport());
    InitProperties();
}

VqDbGrid::~VqDbGrid() {
    // The wheel handler is released in the destructor's body, before the base destructor deletes
    // the child widgets, so clsMW can still remove its filter from the viewport.
    rueda_.reset();
    db::LiberarGDB();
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
    // For example, a control 400 pixels high with a 20-pixel status bar is 6000 twips high, which
    // leaves 6000-1600-300 = 4100 twips for the grid.
    const int altoGrilla = alto - 1600 - altoEstado;
    const int anchoGrilla = ancho - 100;
    // An assignment that would make a size negative is skipped.
    auto medidas = [&] {
        if (altoGrilla >= 0) MSFlexGrid1->resize(MSFlexGrid1->width(), ui::Twips(altoGrilla));
        if (anchoGrilla >= 0) MSFlexGrid1->resize(ui::Twips(anchoGrilla), MSFlexGrid1->height());
    };
    // With alignCommandBar_ 1 the grid is sized and moved below the command frame. With 0, 2, 3 or
    // 4 it is only sized, and any other value leaves its size as it was.
    const bool conocida = alignCommandBar_ >= 0 && alignCommandBar_ <= 4;
    if (alignCommandBar_ == 1) {
        medidas();
        MSFlexGrid1->move(MSFlexGrid1->x(), FrmComandos->height());
    } else if (conocida) {
        medidas();
    }
    // With a filter alignment of 0 to 4, the grid is sized and the filter frame takes its width.
    // At 2 the frame is also placed 600 twips below the grid's height.
    if (alignFilterBar_ >= 0 && alignFilterBar_ <= 4) {
        medidas();
        if (alignFilterBar_ == 2) FrmFiltros->move(FrmFiltros->x(), MSFlexGrid1->height() + ui::Twips(600));
        FrmFiltros->resize(MSFlexGrid1->width(), FrmFiltros->height());
    }
    // The command frame, cancel button, message area and progress bar are chained from the grid
    // and the toolbar, so these steps must follow the grid's sizing.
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
    // When the database is not open, the value opens it and nothing is emitted. When it is already
    // open, only the change is announced.
    if (!base.gOpenFlag) {
        base.OpenServerADODB(false, ado::adUseClient, valor, true, true, startup::VentanaAcceso);
        return;
    }
    emit PropertyChanged(QStringLiteral("ConString"));
}

void VqDbGrid::SetSQL(const QString& valor) {
    // A blank is appended, and the reading mode is recomputed from the stored text at once so that
    // it matches sql_.
    sql_ = valor + QStringLiteral(" ");
    lectura_ = ComoLeerHost(sql_);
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
        // Every entry loses an earlier marker before the chosen one gets "» ", so marking twice
        // never doubles it.
        t.remove(QStringLiteral("» "));
        t = t.trimmed();
        acciones[i]->setText(i + 1 == elegido ? QStringLiteral("» ") + t : t);
    }
}

// One font for every page of the list: it fits the widest numbers the list
// can show (three digits at least), so paging never changes its size.
void VqDbGrid::EscribirEtiquetaPaginas() {
    // For example, page 3 of 12 gives 3 digits, so the font fits "Página 999 de 999". With 1500
    // pages it fits 9999.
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

// Each expansion defines a setter that stores the value and emits PropertyChanged with the
// property's name as text.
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
    // Only the members listed here are reset, and the reading mode is recomputed from the emptied
    // SQL.
    sql_.clear();
    lectura_ = ComoLeerHost(sql_);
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
    // Accepts a real bool, any number (nonzero is true), or true/verdadero and false/falso in any
    // case with surrounding blanks. Anything else gives nothing.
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
    // SQL read here is stored as given, without the blank SetSQL appends.
    if (auto v = Texto(bolsa, QStringLiteral("SQL"), {})) {
        sql_ = *v;
        lectura_ = ComoLeerHost(sql_);
    }
    if (auto v = Texto(bolsa, QStringLiteral("PrimaryKey"), QStringLiteral("ID"))) primaryKey_ = *v;
    // Find, Order, Columnas, OrderBy, OrdenSent and FormatDate go through their setters and emit
    // PropertyChanged, and Find and Order also move the menu marker. The other keys are assigned
    // directly and emit nothing.
    if (auto v = Entero(bolsa, QStringLiteral("Find"), 2, kMin16, kMax16)) SetFind(qint16(*v));
    if (auto v = Entero(bolsa, QStringLiteral("Order"), 1, kMin16, kMax16)) SetOrder(qint16(*v));
    if (auto v = Entero(bolsa, QStringLiteral("AlignCommandBar"), 2, kMin32, kMax32)) alignCommandBar_ = qint32(*v);
    if (auto v = Entero(bolsa, QStringLiteral("AlignFilterBar"), 1, kMin32, kMax32)) alignFilterBar_ = qint32(*v);
    if (auto v = Entero(bolsa, QStringLiteral("PageSize"), 5, kMin32, kMax32)) pageSize_ = qint32(*v);
    if (auto v = Logico(bolsa, QStringLiteral("AnchoColFijo"), true)) anchoColFijo_ = *v;
    if (auto v = Texto(bolsa, QStringLiteral("CamposSel"), {})) camposSel_ = *v;
    if (auto v = Texto(bolsa, QStringLiteral("Campos"), {})) campos_ = *v;
    if (auto v = Texto(bolsa, QStringLiteral("OrdinalSel"), {})) ordinalSel_ = *v;
    // A missing Columnas key leaves columnas_ as it was, since its default is nothing.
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
    // Find, Order and the two alignments are omitted at their defaults, which Entero restores on
    // reading. The other keys are always written.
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
    // Titles are compared trimmed and case-insensitively with row 0. No match gives the column
    // count, one past the last index.
    return qint16(grilla_->Cols());
}

int VqDbGrid::Row() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    // Model row 0 is Row 1, and no current cell gives 0.
    return i.isValid() ? i.row() + 1 : 0;
}

int VqDbGrid::Col() const {
    const QModelIndex i = MSFlexGrid1->currentIndex();
    return i.isValid() ? i.column() : 0;
}

void VqDbGrid::SetRow(int fila) {
    // Valid rows run from 1 to Rows()-1, so with Rows() 5 the values 1 to 4 are accepted.
    // moviendoCelda_ is set only while setCurrentIndex runs.
    if (fila < 1 || fila >= grilla_->Rows()) return;
    moviendoCelda_ = true;
    MSFlexGrid1->setCurrentIndex(grilla_->index(fila - 1, qBound(0, Col(), grilla_->Cols() - 1)));
    moviendoCelda_ = false;
}

void VqDbGrid::SetCol(int col) {
    // At least two rows are needed. The current row is kept, or the first one when none is set.
    if (col < 0 || col >= grilla_->Cols() || grilla_->Rows() < 2) return;
    moviendoCelda_ = true;
    MSFlexGrid1->setCurrentIndex(grilla_->index(qMax(1, Row()) - 1, col));
    moviendoCelda_ = false;
}

int VqDbGrid::ColWidth(int col) const { return ATwips(MSFlexGrid1->columnWidth(col)); }

void VqDbGrid::SetColWidth(int col, int twips) { MSFlexGrid1->setColumnWidth(col, qMax(0, ui::Twips(twips))); }

int VqDbGrid::AnchoTexto(int letras) const {
    const QFont fuente = MSFlexGrid1->font();
    const int dpi = MSFlexGrid1->logicalDpiX();
    // The cache is emptied when the font or horizontal DPI changes, or when it holds over 512
    // entries, so stored widths match the current font.
    if (fuente != fuenteAnchosX_ || dpi != dpiAnchosX_ || anchosX_.size() > 512) {
        anchosX_.clear();
        fuenteAnchosX_ = fuente;
        dpiAnchosX_ = dpi;
    }
    const auto hallado = anchosX_.constFind(letras);
    if (hallado != anchosX_.constEnd()) return *hallado;
    // The width is measured on a run of letras 'X' characters, with a negative count taken as 0,
    // and converted to twips.
    const int ancho = ATwips(MSFlexGrid1->fontMetrics().horizontalAdvance(QString(qMax(0, letras), QLatin1Char('X'))));
    anchosX_.insert(letras, ancho);
    return ancho;
}

void VqDbGrid::Progreso(int valor) {
    // A step repaints the window at once only when the last such repaint is
    // older than a couple of frames: a load that ends sooner is painted once,
    // with its page, and a slow one still shows its steps as they come.
    constexpr qint64 kMsEntrePintados = 40;
    // A value of 0 restarts the timer, so the first step of a load is never painted at once.
    // Before any 0 the timer is invalid, so no step is painted at once.
    if (valor == 0) progresoPintado_.start();
    const bool ahora = progresoPintado_.isValid() && progresoPintado_.hasExpired(kMsEntrePintados);
    // With updates off, the range and value change without scheduling a paint. Turning updates
    // back on leaves the change to be painted with the next events.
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
