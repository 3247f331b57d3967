/*
 * Shows report records in a grid that can be sorted, grouped, collapsed, fitted and printed. A
 * ModeloReporte holds the columns, records, groups and sort state. A main QTableView with a custom
 * header shows them. A second view on the same model, selection and delegate is laid over the left
 * edge to freeze columns, and a footer header mirrors each column's width, order and visibility.
 * Poblar is the central rebuild: it fits widths, rebuilds the rows, then reapplies sections,
 * spans, row heights, the group box, the overlay and the footer. The aplicando_ flag keeps resizes
 * made by the code itself from being stored as user widths.
 */
#include "audit/grilla_reporte.h"

#include "audit/grilla_reporte_delegado.h"
#include "audit/grilla_reporte_encabezado.h"
#include "audit/grilla_reporte_modelo.h"

#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QMenu>
#include <QPageSize>
#include <QScrollBar>
#include <QStandardItemModel>
#include <QTableView>
#include <QVBoxLayout>

namespace audit {

namespace {

constexpr int kMaximoCongeladas = 3;
// Rows read to fit a column to its contents: enough to see its texts.
constexpr int kFilasMuestra = 2000;

}  // namespace

GrillaReporte::GrillaReporte(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("GrillaReporte"));
    // The default page is A4 portrait with 10 mm margins on every side.
    pagina_ = QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                          QPageLayout::Millimeter);
    modelo_ = new ModeloReporte(this);
    // The delegate receives the painter settings, the model's column list and the cell margin, so
    // it draws cells and measures line heights from the same values the grid uses.
    delegado_ = new DelegadoReporte(pintor_, modelo_->columnas, margen_, this);

    auto* capas = new QVBoxLayout(this);
    capas->setContentsMargins(0, 0, 0, 0);
    capas->setSpacing(0);
    caja_ = new CajaAgrupar(this);
    capas->addWidget(caja_);

    vista_ = new QTableView(this);
    vista_->setObjectName(QStringLiteral("vistaReporte"));
    encabezado_ = new EncabezadoReporte(vista_);
    vista_->setHorizontalHeader(encabezado_);
    vista_->setModel(modelo_);
    vista_->setItemDelegate(delegado_);
    vista_->setShowGrid(false);
    vista_->setWordWrap(true);
    vista_->verticalHeader()->hide();
    vista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    vista_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vista_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    vista_->setHorizontalScrollMode(QAbstractItemView::ScrollPerPixel);
    vista_->setEditTriggers(QAbstractItemView::DoubleClicked | QAbstractItemView::EditKeyPressed);
    vista_->verticalHeader()->setMinimumSectionSize(4);
    vista_->verticalHeader()->setDefaultSectionSize(delegado_->AltoLinea(font()));
    encabezado_->setSectionsMovable(true);
    encabezado_->setContextMenuPolicy(Qt::CustomContextMenu);
    // The header asks this callback before a drag; it answers whether the group box is visible.
    encabezado_->arrastreHaciaCaja = [this] { return caja_->isVisible(); };
    capas->addWidget(vista_, 1);

    // Frozen columns: a second view on the same rows laid over the left edge.
    congelada_ = new QTableView(vista_);
    congelada_->setObjectName(QStringLiteral("vistaCongelada"));
    encabezadoCongelado_ = new EncabezadoReporte(congelada_);
    congelada_->setHorizontalHeader(encabezadoCongelado_);
    congelada_->setModel(modelo_);
    // Sharing the selection model means that selecting a row in either view highlights it in both.
    congelada_->setSelectionModel(vista_->selectionModel());
    congelada_->setItemDelegate(delegado_);
    congelada_->setShowGrid(false);
    congelada_->setFocusPolicy(Qt::NoFocus);
    congelada_->verticalHeader()->hide();
    congelada_->verticalHeader()->setMinimumSectionSize(4);
    congelada_->setFrameShape(QFrame::NoFrame);
    congelada_->setStyleSheet(QStringLiteral("QTableView#vistaCongelada { border: none; "
                                             "border-right: 2px solid rgb(140, 140, 140); }"));
    congelada_->setSelectionBehavior(QAbstractItemView::SelectRows);
    congelada_->setSelectionMode(vista_->selectionMode());
    // Both scroll bars are hidden; the overlay's vertical position is driven by the links made
    // further down.
    congelada_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    congelada_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    congelada_->setVerticalScrollMode(QAbstractItemView::ScrollPerPixel);
    congelada_->setEditTriggers(vista_->editTriggers());
    // Widths are never set by dragging here; SincronizarCongeladas copies them from the main
    // header.
    encabezadoCongelado_->setSectionResizeMode(QHeaderView::Fixed);
    encabezadoCongelado_->arrastreHaciaCaja = encabezado_->arrastreHaciaCaja;
    // The main viewport is put below the overlay so the frozen columns paint on top of it.
    vista_->viewport()->stackUnder(congelada_);
    congelada_->hide();

    // The footer row: a header of its own that follows the columns.
    marcoPie_ = new QWidget(this);
    auto* filaPie = new QHBoxLayout(marcoPie_);
    // The left margin equals the view's frame width, so the footer sections line up with the
    // columns inside the frame.
    filaPie->setContentsMargins(vista_->frameWidth(), 0, 0, 0);
    modeloPie_ = new QStandardItemModel(this);
    pie_ = new QHeaderView(Qt::Horizontal, marcoPie_);
    pie_->setObjectName(QStringLiteral("pieReporte"));
    pie_->setModel(modeloPie_);
    pie_->setSectionsClickable(false);
    pie_->setDefaultAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    filaPie->addWidget(pie_);
    marcoPie_->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
    capas->addWidget(marcoPie_);
    marcoPie_->hide();

    // These filters let eventFilter react to resizes of the view and of its viewport.
    vista_->installEventFilter(this);
    vista_->viewport()->installEventFilter(this);

    for (EncabezadoReporte* e : {encabezado_, encabezadoCongelado_})
        connect(e, &EncabezadoReporte::ordenPedido, this, [this](int c) { OrdenarPorClic(c); });
    // Only the main header's resizes are tracked; the overlay's sections are fixed and copied from
    // it.
    connect(encabezado_, &QHeaderView::sectionResized, this,
            [this](int logico, int, int nuevo) { SeccionRedimensionada(logico, nuevo); });
    connect(encabezado_, &QHeaderView::sectionMoved, this, [this] {
        SincronizarCongeladas();
        SincronizarPie();
    });
    connect(encabezado_, &QWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { MenuEncabezado(p); });
    connect(vista_->horizontalScrollBar(), &QScrollBar::valueChanged, this, [this] { SincronizarPie(); });
    // The vertical scroll bars are linked in both directions; setValue with an unchanged value
    // emits nothing, so the pair does not loop.
    connect(vista_->verticalScrollBar(), &QScrollBar::valueChanged, congelada_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(congelada_->verticalScrollBar(), &QScrollBar::valueChanged, vista_->verticalScrollBar(),
            &QScrollBar::setValue);
    connect(vista_->verticalHeader(), &QHeaderView::sectionResized, this,
            [this](int fila, int, int alto) { congelada_->setRowHeight(fila, alto); });
    for (QTableView* v : {vista_, congelada_}) {
        // A click on a group row expands or collapses that group; clicks on other row types do
        // nothing here.
        connect(v, &QTableView::clicked, this, [this](const QModelIndex& i) {
            if (i.data(ModeloReporte::RolTipo).toInt() == static_cast<int>(ModeloReporte::TipoFila::Grupo))
                AlternarGrupo(i.row());
        });
    }
    connect(caja_, &CajaAgrupar::columnaSoltada, this, [this](int c) { AgruparPor(c); });
    connect(caja_, &CajaAgrupar::quitarGrupo, this, [this](int c) { QuitarGrupo(c); });
}

GrillaReporte::~GrillaReporte() = default;

// ---- columns and records ----------------------------------------------------

ColumnaReporte& GrillaReporte::AgregarColumna(int indice, const QString& titulo, int ancho, bool redimensionable) {
    // Negative widths are stored as 0. The returned reference points into the column vector and
    // holds only until that vector next grows. The new column gets a header section only at the
    // next Poblar.
    ColumnaReporte c;
    c.indice = indice;
    c.titulo = titulo;
    c.ancho = qMax(0, ancho);
    c.redimensionable = redimensionable;
    modelo_->columnas.append(c);
    return modelo_->columnas.last();
}

// The search goes by the column's indice field, not by its position, and returns null when no
// column has that indice.
ColumnaReporte* GrillaReporte::Columna(int indice) {
    for (ColumnaReporte& c : modelo_->columnas)
        if (c.indice == indice) return &c;
    return nullptr;
}

const QVector<ColumnaReporte>& GrillaReporte::Columnas() const { return modelo_->columnas; }

RegistroReporte& GrillaReporte::AgregarRegistro() {
    modelo_->registros.append(RegistroReporte{});
    return modelo_->registros.last();
}

const QVector<RegistroReporte>& GrillaReporte::Registros() const { return modelo_->registros; }
RegistroReporte& GrillaReporte::Registro(int i) { return modelo_->registros[i]; }

// Clearing ajustadas_ makes the next fit measure every column again.
void GrillaReporte::Limpiar() {
    modelo_->columnas.clear();
    modelo_->registros.clear();
    modelo_->grupos.clear();
    modelo_->columnaOrden = -1;
    modelo_->ExpandirTodo();
    for (EncabezadoReporte* e : {encabezado_, encabezadoCongelado_})
        e->setSortIndicatorShown(false);
    ajustadas_.clear();
    Poblar();
}

void GrillaReporte::Poblar() {
    // Programmatic resizes triggered while fitting and rebuilding must not be recorded as user
    // widths.
    aplicando_ = true;
    // The widths are fitted to the texts the columns show.
    modelo_->LeerFormasFecha();
    if (ajustarContenido_) AjustarAnchosAlContenido();
    modelo_->Reconstruir();
    aplicando_ = false;
    // The later steps need the sections and rows that Reconstruir created, and the overlay and
    // footer come last because they copy the final sizes.
    AplicarColumnas();
    AplicarSpans();
    AjustarAltosFilas();
    MostrarGruposEnCaja();
    SincronizarCongeladas();
    SincronizarPie();
}

void GrillaReporte::Redibujar() {
    // redibujos_ counts the redraws requested.
    ++redibujos_;
    encabezado_->estilo = pintor_.estiloEncabezado;
    encabezadoCongelado_->estilo = pintor_.estiloEncabezado;
    AjustarAltosFilas();
    vista_->viewport()->update();
    congelada_->viewport()->update();
    encabezado_->viewport()->update();
    encabezadoCongelado_->viewport()->update();
}

// ---- settings ---------------------------------------------------------------

bool GrillaReporte::MostrarCajaAgrupar() const { return !caja_->isHidden(); }
void GrillaReporte::SetMostrarCajaAgrupar(bool si) { caja_->setVisible(si); }

bool GrillaReporte::ModoVistaPrevia() const { return modelo_->vistaPrevia; }
void GrillaReporte::SetModoVistaPrevia(bool si) {
    // An unchanged setting returns early and avoids a full rebuild.
    if (modelo_->vistaPrevia == si) return;
    modelo_->vistaPrevia = si;
    Poblar();
}

void GrillaReporte::SetPermitirRedimensionarColumnas(bool si) {
    permitirRedimensionar_ = si;
    AplicarColumnas();
}

bool GrillaReporte::PermitirReordenarColumnas() const { return encabezado_->sectionsMovable(); }
void GrillaReporte::SetPermitirReordenarColumnas(bool si) { encabezado_->setSectionsMovable(si); }

bool GrillaReporte::SeleccionMultiple() const {
    return vista_->selectionMode() == QAbstractItemView::ExtendedSelection;
}
void GrillaReporte::SetSeleccionMultiple(bool si) {
    const auto modo = si ? QAbstractItemView::ExtendedSelection : QAbstractItemView::SingleSelection;
    vista_->setSelectionMode(modo);
    congelada_->setSelectionMode(modo);
    if (!si) {
        // Keep only the current row selected.
        const QModelIndex actual = vista_->currentIndex();
        vista_->clearSelection();
        if (actual.isValid()) vista_->selectRow(actual.row());
    }
}

void GrillaReporte::SetAjusteAutomaticoColumnas(bool si) {
    ajusteAuto_ = si;
    AplicarColumnas();
}

bool GrillaReporte::MostrarPie() const { return !marcoPie_->isHidden(); }
void GrillaReporte::SetMostrarPie(bool si) {
    marcoPie_->setVisible(si);
    SincronizarPie();
}

bool GrillaReporte::DesplazamientoColumnaCompleta() const {
    return vista_->horizontalScrollMode() == QAbstractItemView::ScrollPerItem;
}
void GrillaReporte::SetDesplazamientoColumnaCompleta(bool si) {
    vista_->setHorizontalScrollMode(si ? QAbstractItemView::ScrollPerItem : QAbstractItemView::ScrollPerPixel);
}

bool GrillaReporte::PermitirEdicion() const { return modelo_->edicionPermitida; }
void GrillaReporte::SetPermitirEdicion(bool si) { modelo_->edicionPermitida = si; }

void GrillaReporte::SetColumnasCongeladas(int cantidad) {
    // The count is clamped to between 0 and 3: 5 becomes 3 and -1 becomes 0; 0 hides the overlay.
    congeladas_ = qBound(0, cantidad, kMaximoCongeladas);
    SincronizarCongeladas();
}

void GrillaReporte::SetMargenCelda(int pixeles) {
    // The margin is clamped to 0–20 px, and the default row height is recomputed because the line
    // height depends on the margin.
    margen_ = qBound(0, pixeles, 20);
    vista_->verticalHeader()->setDefaultSectionSize(delegado_->AltoLinea(vista_->font()));
    AjustarAltosFilas();
}

// ---- sorting, grouping, columns ------------------------------------------------

void GrillaReporte::OrdenarPor(int posicion, bool ascendente) {
    // posicion is a position in the column list, the header's logical index. Out-of-range values
    // are ignored.
    if (posicion < 0 || posicion >= modelo_->columnas.size()) return;
    modelo_->columnaOrden = posicion;
    modelo_->ordenAscendente = ascendente;
    for (EncabezadoReporte* e : {encabezado_, encabezadoCongelado_}) {
        e->setSortIndicatorShown(true);
        e->setSortIndicator(posicion, ascendente ? Qt::AscendingOrder : Qt::DescendingOrder);
    }
    // With automatic grouping, the sort column replaces every existing group.
    if (agruparAuto_) modelo_->grupos = {posicion};
    Poblar();
}

void GrillaReporte::OrdenarPorClic(int posicion) {
    // Clicking the sort column again flips the order; any other column starts ascending. Example:
    // sorted ascending on 2, a click on 2 gives descending, a click on 3 gives ascending.
    const bool ascendente = modelo_->columnaOrden == posicion ? !modelo_->ordenAscendente : true;
    OrdenarPor(posicion, ascendente);
}

int GrillaReporte::ColumnaOrden() const { return modelo_->columnaOrden; }
bool GrillaReporte::OrdenAscendente() const { return modelo_->ordenAscendente; }

void GrillaReporte::AgruparPor(int posicion) {
    // Columns out of range or already grouped are ignored; a new group is appended after the
    // existing ones.
    if (posicion < 0 || posicion >= modelo_->columnas.size() || modelo_->grupos.contains(posicion)) return;
    modelo_->grupos.append(posicion);
    Poblar();
}

void GrillaReporte::QuitarGrupo(int posicion) {
    // removeAll returns how many entries it removed; when none were removed, no rebuild happens.
    if (modelo_->grupos.removeAll(posicion) == 0) return;
    Poblar();
}

QVector<int> GrillaReporte::Grupos() const { return modelo_->grupos; }

bool GrillaReporte::QuitarColumna(int posicion) {
    // The column is only hidden; its data stays and the "Columnas quitadas" menu can bring it
    // back.
    if (!permitirQuitar_ || posicion < 0 || posicion >= modelo_->columnas.size()) return false;
    modelo_->columnas[posicion].visible = false;
    AplicarColumnas();
    return true;
}

void GrillaReporte::RestaurarColumna(int posicion) {
    if (posicion < 0 || posicion >= modelo_->columnas.size()) return;
    modelo_->columnas[posicion].visible = true;
    AplicarColumnas();
}

bool GrillaReporte::AlternarGrupo(int fila) {
    // The model decides whether the row is a group row. Toggling it changes the rows shown, so
    // spans, heights and the overlay are redone.
    if (!modelo_->AlternarGrupo(fila)) return false;
    AplicarSpans();
    AjustarAltosFilas();
    SincronizarCongeladas();
    return true;
}

// ---- layout -------------------------------------------------------------------

void GrillaReporte::AjustarAnchosAlContenido() {
    const QFontMetrics fm(vista_->font());
    const QFontMetrics fmEncabezado(encabezado_->font());
    const auto& registros = modelo_->registros;
    // At most 2000 records are measured, which keeps fitting bounded on large reports.
    const int filas = qMin<int>(static_cast<int>(registros.size()), kFilasMuestra);
    for (int i = 0; i < modelo_->columnas.size(); ++i) {
        // Columns fitted before, or resized by the user through SeccionRedimensionada, keep their
        // width.
        if (ajustadas_.contains(i)) continue;
        ColumnaReporte& c = modelo_->columnas[i];
        int ancho = fmEncabezado.horizontalAdvance(c.titulo) + 26;   // room for the sort arrow
        for (int f = 0; f < filas; ++f)
            ancho = qMax(ancho, fm.horizontalAdvance(TextoValorReporte(registros.at(f).Valor(c.indice), c)) +
                                    2 * margen_ + 6);
        // The cap is a character count times the average character width, e.g. 10 × 7 px = 70 px.
        if (c.caracteresMaximos > 0) ancho = qMin(ancho, c.caracteresMaximos * fm.averageCharWidth());
        // The minimum width is applied after the cap, so it wins when the two conflict.
        c.ancho = qMax(ancho, c.anchoMinimo);
        ajustadas_.insert(i);
    }
}

void GrillaReporte::AplicarColumnas() {
    aplicando_ = true;
    const auto& columnas = modelo_->columnas;
    // Columns added since the last Poblar have no section yet.
    const int n = qMin(static_cast<int>(columnas.size()), encabezado_->count());
    for (int i = 0; i < n; ++i) {
        const ColumnaReporte& c = columnas.at(i);
        encabezado_->setSectionHidden(i, !c.visible);
        // A column is draggable only when both the grid and the column allow resizing.
        encabezado_->setSectionResizeMode(i, permitirRedimensionar_ && c.redimensionable ? QHeaderView::Interactive
                                                                                        : QHeaderView::Fixed);
        // In automatic mode, RepartirAncho sets the widths instead; here the header's minimum
        // section size acts as a floor.
        if (!ajusteAuto_) encabezado_->resizeSection(i, qMax(c.ancho, encabezado_->minimumSectionSize()));
    }
    aplicando_ = false;
    if (ajusteAuto_) RepartirAncho();
    AjustarAltosFilas();
    SincronizarCongeladas();
    SincronizarPie();
}

// Automatic sizing: the visible columns share the width of the view in the
// proportions of their widths.
void GrillaReporte::RepartirAncho() {
    const auto& columnas = modelo_->columnas;
    const int n = qMin(static_cast<int>(columnas.size()), encabezado_->count());
    const int disponible = vista_->viewport()->width();
    qint64 total = 0;
    int visibles = 0;
    for (int i = 0; i < n; ++i)
        if (columnas.at(i).visible) {
            // A width of 0 counts as 1, so every visible column still gets a share.
            total += qMax(1, columnas.at(i).ancho);
            ++visibles;
        }
    if (visibles == 0 || disponible <= 0) return;
    aplicando_ = true;
    int usado = 0;
    int restantes = visibles;
    for (int i = 0; i < n; ++i) {
        if (!columnas.at(i).visible) continue;
        // The last visible column takes whatever is left, so the widths add up to the viewport.
        // Example: widths 100, 200 and 100 in an 800 px viewport give 200, 400 and 800 − 600 =
        // 200.
        const int ancho = --restantes == 0 ? disponible - usado
                                           : static_cast<int>(qMax(1, columnas.at(i).ancho) * disponible / total);
        encabezado_->resizeSection(i, qMax(ancho, encabezado_->minimumSectionSize()));
        usado += ancho;
    }
    aplicando_ = false;
}

void GrillaReporte::SeccionRedimensionada(int logico, int nuevo) {
    // Only resizes made by the user are stored in the model, and they are marked as fitted so a
    // later Poblar keeps them.
    if (!aplicando_ && logico >= 0 && logico < modelo_->columnas.size()) {
        modelo_->columnas[logico].ancho = nuevo;
        ajustadas_.insert(logico);
    }
    // Row heights depend on column widths only when rows can grow to fit wrapped text.
    if (!pintor_.alturaFijaFilas) AjustarAltosFilas();
    SincronizarCongeladas();
    SincronizarPie();
}

void GrillaReporte::AplicarSpans() {
    const int columnas = static_cast<int>(modelo_->columnas.size());
    for (QTableView* v : {vista_, congelada_}) {
        v->clearSpans();
        // With fewer than two columns, a row already fills the view and needs no span.
        if (columnas < 2) continue;
        const auto& filas = modelo_->Filas();
        for (int f = 0; f < filas.size(); ++f)
            if (filas.at(f).tipo != ModeloReporte::TipoFila::Registro) v->setSpan(f, 0, 1, columnas);
    }
}

int GrillaReporte::AltoFila(int fila, const QFont& fuente, const std::function<int(int)>& anchoColumna) const {
    const ModeloReporte::Fila& f = modelo_->FilaEn(fila);
    const int linea = delegado_->AltoLinea(fuente);
    const QFontMetrics fm(fuente);
    switch (f.tipo) {
    case ModeloReporte::TipoFila::Grupo:
        return delegado_->AltoEncabezadoGrupo(fuente);
    case ModeloReporte::TipoFila::VistaPrevia: {
        int total = 0;
        for (int i = 0; i < modelo_->columnas.size(); ++i)
            total += anchoColumna(i);
        // Preview text wraps across the sum of the column widths less 28 px and the margin, with a
        // minimum of 40 px. Example: 500 px of columns with a 4 px margin wrap at 468 px. The
        // 100000 px box height lets the text grow freely.
        const QRect caja = fm.boundingRect(QRect(0, 0, qMax(40, total - 28 - margen_), 100000),
                                           Qt::AlignLeft | Qt::TextWordWrap, f.texto);
        return qMax(linea, caja.height() + 4);
    }
    case ModeloReporte::TipoFila::Registro:
        break;
    }
    int alto = linea;
    // With fixed row heights, record rows are always one line tall.
    if (pintor_.alturaFijaFilas) return alto;
    const RegistroReporte& r = modelo_->registros.at(f.registro);
    for (int i = 0; i < modelo_->columnas.size(); ++i) {
        const ColumnaReporte& c = modelo_->columnas.at(i);
        const int ancho = anchoColumna(i);
        // Only word-wrapping columns wider than both margins can make a row taller.
        if (!(c.alineacion & kAlineacionCorteDePalabra) || ancho <= 2 * margen_) continue;
        const QRect caja = fm.boundingRect(QRect(0, 0, ancho - 2 * margen_, 100000), Qt::AlignLeft | Qt::TextWordWrap,
                                           TextoValorReporte(r.Valor(c.indice), c));
        alto = qMax(alto, caja.height() + 5);
    }
    return alto;
}

void GrillaReporte::AjustarAltosFilas() {
    const QFont fuente = vista_->font();
    vista_->verticalHeader()->setDefaultSectionSize(delegado_->AltoLinea(fuente));
    // Hidden sections count as 0 px wide.
    const auto ancho = [this](int i) {
        return encabezado_->isSectionHidden(i) ? 0 : encabezado_->sectionSize(i);
    };
    const int linea = delegado_->AltoLinea(fuente);
    for (int f = 0; f < modelo_->rowCount(); ++f) {
        const int alto = AltoFila(f, fuente, ancho);
        // Rows that are and should stay at the default height are skipped, which avoids a call for
        // every plain row.
        if (alto != linea || vista_->rowHeight(f) != linea) vista_->setRowHeight(f, alto);
    }
}

void GrillaReporte::SincronizarCongeladas() {
    if (congeladas_ == 0 || encabezado_->count() == 0) {
        congelada_->hide();
        return;
    }
    // The first visible columns, in the order the user sees them.
    int ancho = 0;
    int tomadas = 0;
    QSet<int> congeladas;
    // Columns are walked in the order the user sees them, skipping hidden ones. Example: with
    // visual order 2, 0, 1, column 0 hidden and two columns to freeze, columns 2 and 1 are frozen.
    for (int v = 0; v < encabezado_->count() && tomadas < congeladas_; ++v) {
        const int logico = encabezado_->logicalIndex(v);
        if (encabezado_->isSectionHidden(logico)) continue;
        congeladas.insert(logico);
        ancho += encabezado_->sectionSize(logico);
        ++tomadas;
    }
    // Every section outside the frozen set is hidden in the overlay, and the widths and visual
    // order are copied so the columns sit exactly over the main view's.
    for (int i = 0; i < encabezado_->count(); ++i) {
        encabezadoCongelado_->setSectionHidden(i, !congeladas.contains(i));
        encabezadoCongelado_->resizeSection(i, encabezado_->sectionSize(i));
        const int destino = encabezado_->visualIndex(i);
        const int actual = encabezadoCongelado_->visualIndex(i);
        if (actual != destino) encabezadoCongelado_->moveSection(actual, destino);
    }
    for (int f = 0; f < modelo_->rowCount(); ++f)
        congelada_->setRowHeight(f, vista_->rowHeight(f));
    congelada_->horizontalHeader()->setFixedHeight(encabezado_->height());
    const int marco = vista_->frameWidth();
    // The extra 2 px leave room for the stylesheet's right border, and the height covers both the
    // header and the viewport.
    congelada_->setGeometry(marco, marco, ancho + 2, vista_->viewport()->height() + encabezado_->height());
    congelada_->verticalScrollBar()->setValue(vista_->verticalScrollBar()->value());
    congelada_->show();
}

void GrillaReporte::SincronizarPie() {
    const int n = qMin(static_cast<int>(modelo_->columnas.size()), encabezado_->count());
    // The footer's column count follows the header's, and its sections copy each column's text,
    // visibility, width and visual order.
    if (modeloPie_->columnCount() != n) modeloPie_->setColumnCount(n);
    for (int i = 0; i < n; ++i) {
        modeloPie_->setHeaderData(i, Qt::Horizontal, modelo_->columnas.at(i).textoPie);
        pie_->setSectionHidden(i, encabezado_->isSectionHidden(i));
        pie_->resizeSection(i, encabezado_->sectionSize(i));
        const int destino = encabezado_->visualIndex(i);
        const int actual = pie_->visualIndex(i);
        if (actual != destino) pie_->moveSection(actual, destino);
    }
    // The header offset follows horizontal scrolling, so the footer scrolls along with the
    // columns.
    pie_->setOffset(encabezado_->offset());
    pie_->setFixedHeight(encabezado_->sizeHint().height());
}

void GrillaReporte::MostrarGruposEnCaja() {
    QStringList titulos;
    QList<int> columnas;
    // Each group entry is a column position, so the box gets that column's title together with its
    // position.
    for (int g : modelo_->grupos) {
        titulos << modelo_->columnas.at(g).titulo;
        columnas << g;
    }
    caja_->MostrarGrupos(titulos, columnas);
}

void GrillaReporte::MenuEncabezado(const QPoint& punto) {
    // Outside any section, logicalIndexAt gives -1 and the menu offers only the removed-columns
    // submenu.
    const int columna = encabezado_->logicalIndexAt(punto);
    QMenu menu(this);
    if (columna >= 0) {
        const QString titulo = modelo_->columnas.at(columna).titulo;
        menu.addAction(QStringLiteral("Ordenar de menor a mayor"), this, [this, columna] { OrdenarPor(columna, true); });
        menu.addAction(QStringLiteral("Ordenar de mayor a menor"), this, [this, columna] { OrdenarPor(columna, false); });
        menu.addSeparator();
        QAction* agrupar = menu.addAction(QStringLiteral("Agrupar por \"%1\"").arg(titulo), this,
                                          [this, columna] { AgruparPor(columna); });
        // A column that is already grouped cannot be grouped again.
        agrupar->setEnabled(!modelo_->grupos.contains(columna));
        QAction* quitar = menu.addAction(QStringLiteral("Quitar la columna \"%1\"").arg(titulo), this,
                                         [this, columna] { QuitarColumna(columna); });
        quitar->setEnabled(permitirQuitar_);
    }
    QMenu* quitadas = menu.addMenu(QStringLiteral("Columnas quitadas"));
    for (int i = 0; i < modelo_->columnas.size(); ++i)
        if (!modelo_->columnas.at(i).visible)
            quitadas->addAction(modelo_->columnas.at(i).titulo, this, [this, i] { RestaurarColumna(i); });
    // The submenu is disabled when no column is hidden.
    quitadas->menuAction()->setEnabled(!quitadas->isEmpty());
    menu.exec(encabezado_->mapToGlobal(punto));
}

bool GrillaReporte::eventFilter(QObject* objeto, QEvent* evento) {
    // A viewport resize changes the available width, so automatic widths are shared out again; any
    // resize refits the overlay's height. The event still goes on to the base class.
    if ((objeto == vista_ || objeto == vista_->viewport()) && evento->type() == QEvent::Resize) {
        if (ajusteAuto_ && objeto == vista_->viewport()) RepartirAncho();
        SincronizarCongeladas();
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace audit
