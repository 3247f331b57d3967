// The list lookup dialog: the form, loading the query into columns and rows,
// the stock colours, the stored column widths, the layout and unloading.
#include "lookup/lib_frm_cons3.h"

#include "db/db_dll.h"
#include "lookup/lib_frm_cons3_anchos.h"
#include "lookup/lib_frm_cons3_modelo.h"
#include "lookup/lib_frm_cons3_sql.h"
#include "platform/ado/field.h"
#include "platform/ado/cursor.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/muestra_modal.h"
#include "startup/aviso_error.h"
#include "startup/configuracion.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QFile>
#include <QFrame>
#include <QGuiApplication>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollBar>
#include <QStyle>
#include <QTreeView>
#include <cmath>

namespace lookup {

namespace {

// 1440 twips to the inch at 96 pixels per inch: Px(375) = 25 and Px(480) = 32, with halves rounded
// away from zero.
constexpr int kTwipsPorPixel = 15;
int Px(double twips) { return static_cast<int>(std::lround(twips / kTwipsPorPixel)); }
// Exact inverse on whole pixels: Tw(25) = 375.
double Tw(int px) { return static_cast<double>(px) * kTwipsPorPixel; }

void Colocar(QWidget* w, double x, double y, double ancho, double alto) {
    // A negative width or height is clamped to 0 pixels.
    w->setGeometry(Px(x), Px(y), std::max(0, Px(ancho)), std::max(0, Px(alto)));
}

// A colour number of the suite (0xBBGGRR); invalid for an empty value.
QColor ColorDeNumero(const QVariant& v) {
    if (!v.isValid() || v.isNull() || v.toString().trimmed().isEmpty()) return {};
    bool ok = false;
    const qint64 n = v.toLongLong(&ok);
    if (!ok) return {};
    // Low byte is red: 255 gives pure red and 0xFF0000 gives pure blue. A numeric 0 gives black,
    // not an invalid colour.
    return QColor(static_cast<int>(n & 0xFF), static_cast<int>((n >> 8) & 0xFF), static_cast<int>((n >> 16) & 0xFF));
}

const kit::Texto& Texto() {
    // One formatter, built on first use and shared by every dialog.
    static const kit::Texto texto;
    return texto;
}

}  // namespace

// The model is created in the initialiser list because ConstruirFormulario hands it to the list
// view.
Lib_FrmCons3::Lib_FrmCons3(QWidget* parent)
    : QDialog(parent, Qt::Tool | Qt::WindowTitleHint | Qt::WindowCloseButtonHint),
      modelo_(std::make_unique<ModeloConsulta>()) {
    ConstruirFormulario();
}

Lib_FrmCons3::~Lib_FrmCons3() {
    // Detaches the model first, because modelo_ is destroyed before the base class deletes the
    // child list view.
    lista_->setModel(nullptr);
}

void Lib_FrmCons3::ConstruirFormulario() {
    setWindowTitle(QStringLiteral("Consulta..."));
    setSizeGripEnabled(true);
    QFont calibri(QStringLiteral("Calibri"));
    calibri.setPointSizeF(8.25);

    cmdNuevo_ = new QPushButton(QStringLiteral("N&uevo"), this);
    cmdNuevo_->setObjectName(QStringLiteral("CmdNuevo"));
    cmdNuevo_->setFont(calibri);
    cmdNuevo_->setAutoDefault(false);
    label1_ = new QLabel(QStringLiteral("CONSULTA"), this);
    label1_->setObjectName(QStringLiteral("Label1"));
    label1_->setAlignment(Qt::AlignCenter);
    label1_->setAutoFillBackground(true);
    label1_->setStyleSheet(QStringLiteral("background-color: rgb(255, 192, 128);"));
    label1_->setFont(calibri);
    cmdTodos_ = new QPushButton(QStringLiteral("&Marcar"), this);
    cmdTodos_->setObjectName(QStringLiteral("CmdTodos"));
    cmdTodos_->setFont(calibri);
    cmdTodos_->setAutoDefault(false);

    picFields_ = new QWidget(this);
    picFields_->setObjectName(QStringLiteral("picFields"));
    lista_ = new QTreeView(picFields_);
    lista_->setObjectName(QStringLiteral("ListView1"));
    lista_->setRootIsDecorated(false);
    lista_->setItemsExpandable(false);
    lista_->setUniformRowHeights(true);
    lista_->setAllColumnsShowFocus(true);
    lista_->setSelectionMode(QAbstractItemView::SingleSelection);
    lista_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lista_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lista_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    lista_->setModel(modelo_.get());
    lista_->header()->setStretchLastSection(false);
    lista_->header()->setSectionsClickable(true);
    lista_->header()->setSectionsMovable(false);
    lista_->installEventFilter(this);
    // A header click goes to ColumnClick with the 0-based section index.
    connect(lista_->header(), &QHeaderView::sectionClicked, this, [this](int c) { ColumnClick(c); });
    // A column the user widens keeps its search combo over it.
    connect(lista_->header(), &QHeaderView::sectionResized, this, [this] { ColocarCombos(); });
    // A double click accepts, the same as the Aceptar button.
    connect(lista_, &QTreeView::doubleClicked, this, [this] { CmdAceptar_Click(); });
    // The first search combo always exists; Encolumnar adds one for each further column of a
    // query.
    CrearCombo(0);

    hScroll1_ = new QScrollBar(Qt::Horizontal, this);
    hScroll1_->setObjectName(QStringLiteral("HScroll1"));
    // One step or page is 480 twips, which is 32 pixels.
    hScroll1_->setSingleStep(Px(480));
    hScroll1_->setPageStep(Px(480));
    connect(hScroll1_, &QScrollBar::valueChanged, this,
            [this](int v) { picFields_->move(-Px(v), picFields_->y()); });

    frame1_ = new QFrame(this);
    frame1_->setObjectName(QStringLiteral("Frame1"));
    frame1_->setFrameShape(QFrame::NoFrame);
    cmdAceptar_ = new QPushButton(QStringLiteral("&Aceptar"), frame1_);
    cmdAceptar_->setObjectName(QStringLiteral("CmdAceptar"));
    cmdAceptar_->setDefault(true);
    cmdCancelar_ = new QPushButton(QStringLiteral("&Cancelar"), frame1_);
    cmdCancelar_->setObjectName(QStringLiteral("CmdCancelar"));
    cmdCancelar_->setAutoDefault(false);
    cmdNueva_ = new QPushButton(QStringLiteral("&Nueva Busqueda"), frame1_);
    cmdNueva_->setObjectName(QStringLiteral("CmdNueva"));
    cmdNueva_->setAutoDefault(false);

    connect(cmdAceptar_, &QPushButton::clicked, this, [this] { CmdAceptar_Click(); });
    connect(cmdCancelar_, &QPushButton::clicked, this, [this] { CmdCancelar_Click(); });
    connect(cmdNueva_, &QPushButton::clicked, this, [this] { CmdNueva_Click(); });
    connect(cmdTodos_, &QPushButton::clicked, this, [this] { CmdTodos_Click(); });
    connect(cmdNuevo_, &QPushButton::clicked, this, [this] { CmdNuevo_Click(); });

    // Design places, in twips.
    Colocar(cmdNuevo_, 0, 0, 1095, 375);
    Colocar(label1_, 1080, 0, 6135, 375);
    Colocar(cmdTodos_, 1680, 0, 1455, 375);
    Colocar(picFields_, 0, 360, 7200, 4215);
    Colocar(lista_, 0, 360, 7335, 3495);
    Colocar(hScroll1_, 0, 4200, 7215, 255);
    Colocar(frame1_, 15, 4560, 7080, 375);
    Colocar(cmdAceptar_, 323, 0, 1695, 375);
    Colocar(cmdCancelar_, 2760, 0, 1695, 375);
    Colocar(cmdNueva_, 5160, 0, 1695, 375);
    // Raised because they overlap widgets placed before them: Marcar lies over the label, and the
    // scroll bar and button frame lie over the lower edge of the fields.
    cmdTodos_->raise();
    hScroll1_->raise();
    frame1_->raise();
    // 7260 × 5115 twips is 484 × 341 pixels.
    resize(Px(7260), Px(5115));
}

QComboBox* Lib_FrmCons3::CrearCombo(int indice) {
    // Grows combos_ and camposCombo_ together so the two stay index-aligned; an index that already
    // exists just returns its combo.
    while (combos_.size() <= indice) {
        auto* c = new QComboBox(picFields_);
        const int k = static_cast<int>(combos_.size());
        c->setObjectName(QStringLiteral("CmbSearch%1").arg(k));
        c->setEditable(true);
        c->setInsertPolicy(QComboBox::InsertAlphabetically);
        c->setToolTip(QStringLiteral("F5 realiza nueva busqueda"));
        c->setGeometry(0, 0, Px(1815), Px(315));
        c->installEventFilter(this);
        // Each combo captures its own index, so typing in it or choosing from it filters by that
        // column.
        connect(c, &QComboBox::editTextChanged, this, [this, k] { BusquedaEscrita(k); });
        connect(c, &QComboBox::activated, this, [this, k] { BusquedaEscrita(k); });
        // New combos join the tab chain after the last one.
        if (!combos_.isEmpty()) QWidget::setTabOrder(combos_.last(), c);
        combos_.append(c);
        camposCombo_.append(QString());
    }
    return combos_[indice];
}

QComboBox* Lib_FrmCons3::CmbSearch(int indice) const {
    return indice >= 0 && indice < combos_.size() ? combos_[indice] : nullptr;
}

void Lib_FrmCons3::Asegurar() {
    // Loads only once until Descargar clears cargado_.
    if (!cargado_) Cargar();
}

void Lib_FrmCons3::Mostrar() {
    Asegurar();
    ui::MostrarModal(*this);
}

void Lib_FrmCons3::Cargar() {
    // Marked as loaded first, so a dialog with an empty statement still counts as loaded for
    // callers that fill it themselves.
    cargado_ = true;
    // A case-insensitive substring test, so VT_MA_ARTICULOS and Stk_ma_articulos also count.
    esConsultaArticulos_ = SQL.contains(QLatin1String("articulos"), Qt::CaseInsensitive);
    // Empty lists rather than nullopt, so a load always starts with "nothing chosen".
    Valores = QStringList();
    Cantidades = QStringList();
    modelo_->QuitarFilas();
    QFont letra = lista_->font();
    letra.setBold(true);
    // Set before Encolumnar, which measures the column widths in this bold 10-point font.
    letra.setPointSize(10);
    lista_->setFont(letra);
    if (SQL.trimmed().isEmpty()) {
        Texto().PrepararFormulario(this, false);
        return;
    }
    // The blank is appended to SQL itself, so sqlInicial_ and sqlSinOrden_ keep it too.
    SQL += QLatin1Char(' ');
    tablaConsulta_ = TablaDeConsulta(SQL);
    // Only the first load's statement is kept as the initial one.
    if (sqlInicial_.isEmpty()) sqlInicial_ = SQL;
    sqlSinOrden_ = SQL;

    // Forward only and read only: the rows go straight into the list.
    ado::Cursor rs;
    // UsarUDBC picks the second connection; Descargar switches it back to the main one.
    db::DB_Dll& base = UsarUDBC ? db::gUDBC() : db::gDB();
    base.AbrirCursor(SQL, rs, nullptr, true);
    modelo_->ConMarcas(CheckBoxes);
    // Points at the local cursor only while Encolumnar and Leer run, and is cleared straight after
    // so no stale pointer remains.
    rsConsulta_ = &rs;
    Encolumnar();
    Leer(1, 0);
    rsConsulta_ = nullptr;
    // With its own sorting on, the list orders the rows by its sort column
    // (the first until a header is clicked) and order.
    ordenActivo_ = OrdenarPorLwv;
    // The sort column and direction are members, so a reload keeps the last order chosen.
    if (ordenActivo_) modelo_->sort(columnaOrden_, ordenDescendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    // Setting the text fires editTextChanged, so the first combo's filter runs as if it had been
    // typed.
    if (!FiltroInicial.trimmed().isEmpty() && !combos_.isEmpty()) combos_[0]->setEditText(FiltroInicial);
    rs.Close();
    // Stored widths override the measured ones; CalcularAncho then sizes the window from the final
    // widths.
    LeerAnchosColumnas();
    CalcularAncho();
    Texto().PrepararFormulario(this, false);
}

void Lib_FrmCons3::Encolumnar() {
    modelo_->QuitarColumnas();
    // A closed cursor (state 0) leaves the list with no columns.
    if (!rsConsulta_ || rsConsulta_->State() == 0) return;
    const bool articulos = SQL.contains(QLatin1String("V_MA_ARTICULOS"), Qt::CaseInsensitive) ||
                           SQL.contains(QLatin1String("STK_MA_ARTICULOS"), Qt::CaseInsensitive);
    QList<int> anchos;
    const QFontMetrics letrasLista(lista_->font());
    const QFontMetrics letrasTitulo(lista_->header()->font());
    const int margen = lista_->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, lista_->header());
    const int marca = lista_->style()->pixelMetric(QStyle::PM_IndicatorWidth, nullptr, lista_) +
                      2 * lista_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, lista_);
    for (int k = 0; k < rsConsulta_->FieldCount(); ++k) {
        const ado::Field* f = rsConsulta_->Fields(k);
        qint64 tamano = f->DefinedSize();
        // Fields of these two types are measured as 12 characters, whatever size they declare.
        if (f->Type() == 6 || f->Type() == 131) tamano = 12;
        QComboBox* combo = CrearCombo(k);
        camposCombo_[k] = f->Name();
        combo->setVisible(true);
        // A 200-character column is measured as 60 characters.
        if (tamano >= 60) tamano = 60;
        QString titulo = f->Name();
        if (articulos) {
            static const QRegularExpression precio(QStringLiteral("^PRECIO([1-8])$"),
                                                   QRegularExpression::CaseInsensitiveOption);
            const auto m = precio.match(f->Name());
            if (m.hasMatch()) {
                // In article queries, PRECIO3 is headed by the setting NOM_PCLASE3; a blank
                // setting shows a single space instead of the raw name.
                titulo = startup::Cfg(QStringLiteral("NOM_PCLASE") + m.captured(1));
                if (titulo.isEmpty()) titulo = QStringLiteral(" ");
            }
        } else if (ValoresDefault == QLatin1String("@10")) {
            // Only queries that are not article queries get the 10 extra characters from "@10".
            tamano += 10;
        }
        modelo_->AgregarColumna(titulo);
        // Measured in the list's own (bold) letters, and never narrower than
        // the column's title, so short codes and their headers are not cut.
        int letras = letrasLista.horizontalAdvance(
            QString(static_cast<int>(std::max<qint64>(0, tamano)), QLatin1Char('X')));
        if (k == 0 && CheckBoxes) letras += marca;   // the tick box shares the first column
        const int rotulo = letrasTitulo.horizontalAdvance(titulo) + 2 * margen + 4;
        anchos.append(std::max(letras, rotulo));
    }
    // Widths are applied only once every column has been added.
    for (int k = 0; k < anchos.size(); ++k) lista_->header()->resizeSection(k, anchos[k]);
    // Combos of columns a reload no longer has stay created but out of sight.
    for (int k = static_cast<int>(anchos.size()); k < combos_.size(); ++k)
        if (k > 0) combos_[k]->setVisible(false);
}

// The arguments are not used: the whole cursor is read.
void Lib_FrmCons3::Leer(int /*Cdesde*/, int /*Cuantas*/) {
    if (!rsConsulta_ || rsConsulta_->State() == 0) return;
    ado::Cursor& rs = *rsConsulta_;
    const int campos = rs.FieldCount();
    // -1 when no column's name matches CampoDevuelto, compared case-insensitively.
    const int devuelto = [&] {
        for (int i = 0; i < campos; ++i)
            if (rs.Fields(i)->Name().compare(CampoDevuelto, Qt::CaseInsensitive) == 0) return i;
        return -1;
    }();
    const int puntoPedido = [&] {
        for (int i = 0; i < campos; ++i)
            if (rs.Fields(i)->Name().compare(QLatin1String("PUNTOPEDIDO"), Qt::CaseInsensitive) == 0) return i;
        return -1;
    }();
    const int stock = [&] {
        for (int i = 0; i < campos; ++i)
            if (rs.Fields(i)->Name().compare(QLatin1String("Stock"), Qt::CaseInsensitive) == 0) return i;
        return -1;
    }();
    // Rows are coloured only for article queries with MuestraStock "SI", at least two columns, and
    // both a PUNTOPEDIDO and a Stock column.
    const bool colorear = esConsultaArticulos_ && MuestraStock.compare(QLatin1String("SI"), Qt::CaseInsensitive) == 0 &&
                          campos > 1 && puntoPedido >= 0 && stock >= 0;
    const QColor niveles[] = {ColorDeNumero(StkNivel1), ColorDeNumero(StkNivel2), ColorDeNumero(StkNivel3),
                              ColorDeNumero(StkNivel4)};
    const kit::Texto& t = Texto();

    modelo_->Iniciar();
    qint64 leidas = 0;
    for (;;) {
        for (; !rs.Eof(); rs.MoveNext()) {
            // The values' regional texts are made when first needed (most rows of
            // a long list are never shown).
            for (int i = 0; i < campos; ++i) modelo_->Celda(rs.Valor(i));
            bool marcada = false;
            // A row without a value in the returned column (or a query without that
            // column) is never pre-ticked.
            if (CheckBoxes && devuelto >= 0 && !ValoresDefault.isEmpty()) {
                const QVariant v = rs.Valor(devuelto);
                if (v.isValid() && !v.isNull())
                    marcada = ValoresDefault.contains(t.ValorCampo(v).trimmed(), Qt::CaseInsensitive);
            }
            QColor color;
            if (colorear) {
                const double p = t.TextoAMoneda(t.ValorCampo(rs.Valor(puntoPedido)));
                const double s = t.TextoAMoneda(t.ValorCampo(rs.Valor(stock)));
                // Order point 0 with stock 5 gives level 1; 10 and 15 give level 2; 10 and 3 give
                // level 3; 10 and 10, or 0 and 0, give level 4.
                if (p == 0 && s > 0) color = niveles[0];
                else if (p > 0 && s > p) color = niveles[1];
                else if (p > 0 && s < p) color = niveles[2];
                else color = niveles[3];
            }
            modelo_->CerrarFila(marcada, color);
            // The running count lets Reabrir skip the rows already listed.
            ++leidas;
        }
        // A pass cut short by the engine: the rows read so far stay. Retry runs
        // the statement again and goes on past the rows already listed; a
        // forward-only pass cannot step over the failed row, so Ignore, like any
        // other answer, ends the reading.
        if (rs.Fallo().Count() == 0) break;
        const ado::Error& e = rs.Fallo().Item(0);
        const int r = startup::AvisoError(startup::ErrorRutina{e.Number, e.Description, e.Source},
                                          startup::kBotonesAviso, QStringLiteral("FORM_LOAD"));
        // Reading goes on only after Retry and a successful reopen.
        if (r != ui::kReintentar || !Reabrir(rs, leidas)) break;
    }
    modelo_->Terminar();
}

// Reruns the statement and skips `saltar` rows; if the new pass has fewer rows, it stops at the
// end.
bool Lib_FrmCons3::Reabrir(ado::Cursor& rs, qint64 saltar) {
    rs.Close();
    db::DB_Dll& base = UsarUDBC ? db::gUDBC() : db::gDB();
    base.AbrirCursor(SQL, rs, nullptr, true);
    if (rs.State() == 0) return false;   // the database object has told why
    for (qint64 i = 0; i < saltar && !rs.Eof(); ++i) rs.MoveNext();
    return true;
}

QString Lib_FrmCons3::ArchivoAnchos() const {
    // The widths file lives in the program folder.
    return Texto().CarpetaConBarra(ui::app().CarpetaPrograma()) + kArchivoAnchos;
}

void Lib_FrmCons3::LeerAnchosColumnas() {
    const auto lineas = LeerArchivoAnchos(ArchivoAnchos());
    if (!lineas) return;
    if (tablaConsulta_.compare(QLatin1String("Stk_ma_articulos"), Qt::CaseInsensitive) == 0)
        tablaConsulta_ = QStringLiteral("VT_MA_ARTICULOS");
    const int n = modelo_->columnCount();
    // Every matching line is applied, so a later line for the same table overrides an earlier one.
    for (const LineaAnchos& l : *lineas) {
        if (l.tabla.compare(tablaConsulta_, Qt::CaseInsensitive) != 0) continue;
        QString resto = l.anchos;
        for (int i = 0; i < n; ++i) {
            const qsizetype barra = resto.indexOf(QLatin1Char('|'));
            if (barra < 0) break;   // fewer entries than columns: the rest keep their width
            // Entries are twips, each ending in "|": "1500|900|" gives columns of 100 and 60
            // pixels.
            const double tw = Texto().TextoAMoneda(resto.left(barra));
            lista_->header()->resizeSection(i, std::max(0, Px(tw)));
            resto = resto.mid(barra + 1);
        }
    }
}

void Lib_FrmCons3::GrabarAnchosColumnas() {
    // With GrabarCfg off, nothing is saved.
    if (!GrabarCfg) return;
    QList<double> anchos;
    // Saved in twips, the same unit LeerAnchosColumnas reads back.
    for (int i = 0; i < modelo_->columnCount(); ++i) anchos.append(Tw(lista_->header()->sectionSize(i)));
    QString error;
    if (!GrabarArchivoAnchos(ArchivoAnchos(), tablaConsulta_, TextoAnchos(anchos), &error))
        ui::dialogos().Mensaje(error, ui::kSoloAceptar + ui::kIconoCritico, QStringLiteral("Aviso al Operador"));
}

int Lib_FrmCons3::AnchoColumnaTwips(int columna) const {
    // Columns are 1-based; any index outside the range gives 0.
    if (columna < 1 || columna > modelo_->columnCount()) return 0;
    return static_cast<int>(Tw(lista_->header()->sectionSize(columna - 1)));
}

int Lib_FrmCons3::AnchoListaTwips() const { return static_cast<int>(Tw(lista_->width())); }

void Lib_FrmCons3::AnchoFormularioTwips(int twips) { resize(std::max(1, Px(twips)), height()); }

void Lib_FrmCons3::CalcularAncho() {
    // Guards against re-entry; the flag is cleared before the final resize, which runs Acomodar
    // through resizeEvent.
    if (acomodando_) return;
    acomodando_ = true;
    QHeaderView* h = lista_->header();
    double total = 0;
    const int n = modelo_->columnCount();
    ColocarCombos();
    for (int i = 0; i < n; ++i) total += Tw(h->sectionSize(i));
    // Columns totalling 6000 twips give a list 6360 twips wide, which is 424 pixels.
    lista_->resize(Px(total + 360), lista_->height());
    picFields_->resize(Px(std::round(total) + 360), picFields_->height());
    hScroll1_->resize(Px(total), hScroll1_->height());
    const double anchoPic = Tw(picFields_->width());
    // Fields 6360 twips wide give a maximum of (6360 + 480) × 0.6 = 4104; anything wider than
    // 32700 twips is capped at 32700.
    hScroll1_->setMaximum(anchoPic > 32700 ? 32700 : static_cast<int>(std::lround((anchoPic + 480) * 0.6)));
    const QScreen* pantalla = screen() ? screen() : QGuiApplication::primaryScreen();
    // With no screen found, the screen width never limits the window.
    const double anchoPantalla = pantalla ? Tw(pantalla->availableGeometry().width()) : 1e9;
    const double anchoLista = Tw(lista_->width());
    // The window is the list plus 280 twips, unless list plus 360 reaches the screen width; then
    // it is the screen width less 480.
    const double anchoForm = anchoLista + 360 >= anchoPantalla ? anchoPantalla - 480 : anchoLista + 280;
    acomodando_ = false;
    // With no columns, the window keeps its width.
    if (n > 0) resize(std::max(1, Px(anchoForm)), height());
}

void Lib_FrmCons3::ColocarCombos() {
    QHeaderView* h = lista_->header();
    const int n = std::min<int>(modelo_->columnCount(), int(combos_.size()));
    for (int i = 0; i < n; ++i) {
        // The combo sits above its column: the section's position plus the list's offset inside
        // the fields and the viewport's offset.
        combos_[i]->move(h->sectionViewportPosition(i) + lista_->x() + lista_->viewport()->x(), 0);
        // 50 twips (about 3 pixels) narrower than the column, never below 1 pixel.
        combos_[i]->resize(std::max(1, h->sectionSize(i) - Px(50)), combos_[i]->height());
    }
}

void Lib_FrmCons3::resizeEvent(QResizeEvent* evento) {
    QDialog::resizeEvent(evento);
    Acomodar();
}

void Lib_FrmCons3::Acomodar() {
    const double W = Tw(width());
    // The height here is the window's inside (no title bar): the buttons sit
    // a small margin above its bottom, the scroll bar right over them, and
    // the list reaches down to the scroll bar.
    const int yFrame = height() - frame1_->height() - Px(90);
    // At a 341-pixel height with a 25-pixel frame, the frame sits at 310 and the 17-pixel bar at
    // 289.
    const int yBarra = yFrame - hScroll1_->height() - Px(60);
    frame1_->setGeometry(0, yFrame, width(), frame1_->height());
    hScroll1_->setGeometry(0, yBarra, std::max(1, Px(W - 120)), hScroll1_->height());
    // The fields never shrink below the width CalcularAncho gave them.
    picFields_->resize(std::max(1, Px(std::max(W - 120, Tw(picFields_->width())))),
                       std::max(1, yBarra - picFields_->y()));
    // The list fills the window's width; wider columns widen it past it.
    lista_->resize(std::max(lista_->width(), picFields_->width() - Px(20)),
                   std::max(1, picFields_->height() - lista_->y()));
    const int anchoFrame = frame1_->width();
    cmdAceptar_->move(Px(100), 0);
    // Cancelar is centred in the button frame.
    cmdCancelar_->move((anchoFrame - cmdCancelar_->width()) / 2, 0);
    cmdNueva_->move(anchoFrame - (cmdCancelar_->width() + Px(150)), 0);
    // With Nueva Busqueda hidden, only two buttons share the frame.
    if (cmdNueva_->isHidden()) {
        if (cmdAceptar_->width() + cmdCancelar_->width() + Px(400) > anchoFrame) {
            // Halved once: a narrow window keeps usable buttons.
            const int ancho = std::max(Px(600), anchoFrame / 2 - Px(250));
            cmdAceptar_->resize(ancho, cmdAceptar_->height());
            cmdCancelar_->resize(ancho, cmdCancelar_->height());
            cmdAceptar_->move(Px(100), 0);
            cmdCancelar_->move(anchoFrame - (cmdCancelar_->width() + Px(150)), 0);
        } else {
            cmdCancelar_->move(cmdNueva_->x(), 0);
        }
    }
    // The label takes up the list's width beside Nuevo.
    label1_->resize(std::max(1, lista_->width() - cmdNuevo_->width()), label1_->height());
}

void Lib_FrmCons3::Descargar() {
    // A dialog that was never loaded saves nothing.
    if (!cargado_) return;
    UsarUDBC = false;
    // Widths are saved while the columns still exist, before the rows are dropped.
    GrabarAnchosColumnas();
    modelo_->QuitarFilas();
    // The next Asegurar or Mostrar loads the query again.
    cargado_ = false;
}

void Lib_FrmCons3::closeEvent(QCloseEvent* evento) {
    // Closing the window by its frame is a cancel.
    CmdCancelar_Click();
    evento->accept();
}

// Escape goes through the same cancel as the button.
void Lib_FrmCons3::reject() { CmdCancelar_Click(); }

// ---- for callers that fill the list themselves ---------------------------------

void Lib_FrmCons3::QuitarColumnas() { modelo_->QuitarColumnas(); }

void Lib_FrmCons3::AgregarColumna(const QString& titulo, int anchoTwips) {
    modelo_->AgregarColumna(titulo);
    // A width of zero or less still gives a column 1 pixel wide.
    lista_->header()->resizeSection(modelo_->columnCount() - 1, std::max(1, Px(anchoTwips)));
}

void Lib_FrmCons3::AgregarFila(const QStringList& celdas, bool marcada) {
    // Tick boxes follow CheckBoxes as it stands when each row is added.
    modelo_->ConMarcas(CheckBoxes);
    modelo_->AgregarFila(celdas, marcada);
}

void Lib_FrmCons3::OcultarNuevaBusqueda() {
    cmdNueva_->hide();
    Acomodar();
}

void Lib_FrmCons3::DesmarcarTodas() {
    for (int i = 0; i < modelo_->rowCount(); ++i) modelo_->Marcar(i, false);
}

int Lib_FrmCons3::CantidadFilas() const { return modelo_->rowCount(); }
int Lib_FrmCons3::CantidadColumnas() const { return modelo_->columnCount(); }
// These accessors are 1-based; an out-of-range title gives an empty text.
QString Lib_FrmCons3::Titulo(int columna) const { return modelo_->Titulos().value(columna - 1); }
QString Lib_FrmCons3::Celda(int fila, int columna) const { return modelo_->Texto(fila - 1, columna - 1); }
bool Lib_FrmCons3::Marcada(int fila) const { return modelo_->Marcada(fila - 1); }
void Lib_FrmCons3::Marcar(int fila, bool marcada) { modelo_->Marcar(fila - 1, marcada); }
QColor Lib_FrmCons3::ColorFila(int fila) const { return modelo_->Color(fila - 1); }

int Lib_FrmCons3::FilaSeleccionada() const {
    const QModelIndex i = lista_->currentIndex();
    // 0 when there is no current row or the current row is not selected; otherwise the row's
    // 1-based number.
    if (!i.isValid() || !lista_->selectionModel()->isRowSelected(i.row(), {})) return 0;
    return i.row() + 1;
}

void Lib_FrmCons3::SeleccionarFila(int fila) {
    // An out-of-range row is ignored and the selection is left unchanged.
    if (fila < 1 || fila > modelo_->rowCount()) return;
    const QModelIndex i = modelo_->index(fila - 1, 0);
    lista_->setCurrentIndex(i);
    lista_->selectionModel()->select(i, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    lista_->scrollTo(i);
}

}  // namespace lookup
