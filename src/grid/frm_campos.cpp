/*
 * Lets the user pick and order the grid's columns in a frameless modal list, then turns the answer
 * into the grid's select lists. The caller passes three strings: every column separated by "|",
 * the chosen names separated by commas, and their ordinals separated by "|". On first show,
 * Form_Load builds the list from them, with the chosen entries first and ticked. Aplicar writes
 * the strings back, plus the full order, and MostrarFrmCampos returns them in a map.
 * cmdColumnas_Click sends the grid's lists through that map, reads one row of the chosen fields to
 * learn their names and types, rebuilds its select lists with the key last, and reloads.
 */
#include "grid/frm_campos.h"

#include "db/db_dll.h"
#include "grid/ajuste_texto.h"
#include "grid/lista_campos.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QStyle>
#include <QToolButton>
#include <memory>

namespace grid {

namespace {

// The list shows bare names; the brackets come back through Corchetes when the answer is built.
QString SinCorchetes(QString t) { return t.remove(QLatin1Char('[')).remove(QLatin1Char(']')).trimmed(); }

// Each entry can be ticked and selected but is not draggable: order changes only through the arrow
// buttons.
QListWidgetItem* NuevoItem(const QString& texto, bool marcado) {
    auto* item = new QListWidgetItem(texto);
    item->setFlags(Qt::ItemIsEnabled | Qt::ItemIsSelectable | Qt::ItemIsUserCheckable);
    item->setCheckState(marcado ? Qt::Checked : Qt::Unchecked);
    return item;
}

}  // namespace

// Frameless, so ImgCancelar in the top-right corner is the only visible close; every position
// below is in twips and converted by ui::ColocarEnTwips.
FrmCampos::FrmCampos(QWidget* padre) : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("FrmCampos"));
    setWindowTitle(QStringLiteral("Seleccionar Columnas"));
    setFixedSize(ui::Twips(3645), ui::Twips(3180));
    setStyleSheet(QStringLiteral("QDialog#FrmCampos { background: white; }"));

    Label1 = new QLabel(QStringLiteral("Seleccionar Columnas"), this);
    QFont cursiva(QStringLiteral("MS Sans Serif"));
    cursiva.setPointSizeF(8.25);
    cursiva.setItalic(true);
    Label1->setFont(cursiva);
    Label1->setAlignment(Qt::AlignCenter);
    ui::ColocarEnTwips(Label1, 75, 60, 3360, 390);
    Label2 = new QLabel(QStringLiteral("Control o Mayúscula para selección Múltiple"), this);
    Label2->setAlignment(Qt::AlignCenter);
    // Down to the list's top, in the font that fits its width.
    ui::ColocarEnTwips(Label2, 60, 375, 3360, 600 - 375);
    EscribirAjustado(Label2, Label2->text());
    LstLista = new QListWidget(this);
    LstLista->setSelectionMode(QAbstractItemView::ExtendedSelection);
    ui::ColocarEnTwips(LstLista, 120, 600, 3375, 2175);
    ImgSube = new QToolButton(this);
    ImgSube->setIcon(style()->standardIcon(QStyle::SP_ArrowUp));
    ImgSube->setAutoRaise(true);
    ui::ColocarEnTwips(ImgSube, 120, 2880, 180, 180);
    ImgBaja = new QToolButton(this);
    ImgBaja->setIcon(style()->standardIcon(QStyle::SP_ArrowDown));
    ImgBaja->setAutoRaise(true);
    ui::ColocarEnTwips(ImgBaja, 405, 2880, 180, 180);
    CmdAll = new QPushButton(QStringLiteral("Todos"), this);
    ui::ColocarEnTwips(CmdAll, 720, 2820, 975, 315);
    CmdAplica = new QPushButton(QStringLiteral("Aplicar"), this);
    CmdAplica->setDefault(true);
    ui::ColocarEnTwips(CmdAplica, 1800, 2820, 1575, 315);
    ImgCancelar = new QToolButton(this);
    ImgCancelar->setIcon(style()->standardIcon(QStyle::SP_TitleBarCloseButton));
    ImgCancelar->setToolTip(QStringLiteral("Cerrar"));
    ImgCancelar->setAutoRaise(true);
    ui::ColocarEnTwips(ImgCancelar, 3210, -15, 240, 240);

    connect(CmdAplica, &QPushButton::clicked, this, [this] { CmdAplica_Click(); });
    connect(CmdAll, &QPushButton::clicked, this, [this] { CmdAll_Click(); });
    connect(ImgSube, &QToolButton::clicked, this, [this] { ImgSube_Click(); });
    connect(ImgBaja, &QToolButton::clicked, this, [this] { ImgBaja_Click(); });
    connect(ImgCancelar, &QToolButton::clicked, this, [this] { ImgCancelar_Click(); });
}

// The list is filled on the first show only, so a dialog shown again keeps the user's ticks and
// order; calling Form_Load beforehand also sets cargado_ and prevents a second fill.
void FrmCampos::showEvent(QShowEvent* evento) {
    if (!cargado_) Form_Load();
    QDialog::showEvent(evento);
}

// Example: gCamposSel "[A], [C], [ID]", gOrdinalSel "1|3|" and gCampos "[A]|[B]|[C]|[ID]|" give A
// and C ticked, then B unticked, with ID held back as clave_.
void FrmCampos::Form_Load() {
    cargado_ = true;
    LstLista->clear();
    QString resto = gCamposSel;
    QString posiciones = gOrdinalSel;
    if (!resto.trimmed().isEmpty()) {
        int n = 0;
        // The ordinals only count how many names to take; the names come in gCamposSel's order.
        // What is left in resto afterwards (" [ID]" in the example) is the key appended last time.
        while (!posiciones.trimmed().isEmpty()) {
            const int coma = resto.indexOf(QLatin1Char(','));
            LstLista->insertItem(n++, NuevoItem(SinCorchetes(coma < 0 ? resto : resto.left(coma)), true));
            const int barra = posiciones.indexOf(QLatin1Char('|'));
            posiciones = barra < 0 ? QString() : posiciones.mid(barra + 1);
            resto = coma < 0 ? QString() : resto.mid(coma + 1);
        }
    }
    QString campos = gCampos;
    while (!campos.trimmed().isEmpty()) {
        const int barra = campos.indexOf(QLatin1Char('|'));
        const QString entrada = barra < 0 ? campos : campos.left(barra);
        campos = barra < 0 ? QString() : campos.mid(barra + 1);
        // A column already ticked is skipped, but the leftover key is listed again so that it ends
        // up last, where it is taken out below.
        if (entrada.trimmed() == resto.trimmed() || !gCamposSel.contains(entrada))
            LstLista->addItem(NuevoItem(SinCorchetes(entrada), false));
    }
    // The last entry is removed and deleted; its text is re-appended as the key by
    // CmdAplica_Click.
    if (LstLista->count() > 0) {
        std::unique_ptr<QListWidgetItem> ultimo(LstLista->takeItem(LstLista->count() - 1));
        clave_ = ultimo->text();
    }
    Cancelar = false;
}

// Builds the answers from the list's current order: with A ticked, B unticked and C ticked,
// gOrdinalSel becomes "1|3|", the 1-based rows, with a trailing "|" as Form_Load reads it.
void FrmCampos::CmdAplica_Click() {
    Cancelar = false;
    gCamposSel.clear();
    gOrdinalSel.clear();
    for (int i = 0; i < LstLista->count(); ++i) {
        const QString entrada = Corchetes(LstLista->item(i)->text());
        if (LstLista->item(i)->checkState() == Qt::Checked) {
            gCamposSel += (gCamposSel.isEmpty() ? QString() : QStringLiteral(", ")) + entrada;
            gOrdinalSel += (gOrdinalSel.isEmpty() ? QString() : QStringLiteral("|")) + QString::number(i + 1);
        }
        // Every entry, ticked or not, goes into gCamposOrden, so the full order is kept for the
        // grid.
        gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + entrada;
    }
    const QString clave = QLatin1Char('[') + clave_ + QLatin1Char(']');
    // The key joins gCamposSel only when something was ticked; an empty selection stays empty and
    // the grid reads it as "*".
    if (!gCamposSel.trimmed().isEmpty()) gCamposSel += QStringLiteral(", ") + clave;
    gCamposOrden += (gCamposOrden.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    if (!gOrdinalSel.isEmpty()) gOrdinalSel += QLatin1Char('|');
    hide();
    done(QDialog::Accepted);
}

void FrmCampos::CmdAll_Click() {
    for (int i = 0; i < LstLista->count(); ++i) LstLista->item(i)->setCheckState(Qt::Checked);
    CmdAplica_Click();
}

// A moved column keeps its tick.
void FrmCampos::Mover(int desde, int hacia) {
    QListWidgetItem* item = LstLista->takeItem(desde);
    LstLista->insertItem(hacia, item);
    // Keeping the moved entry current lets repeated clicks carry it further.
    LstLista->setCurrentItem(item);
}

void FrmCampos::ImgSube_Click() {
    // currentRow is not used without a current item; -1 makes both bounds checks fail.
    const int i = LstLista->currentItem() ? LstLista->currentRow() : -1;
    if (i >= 1) Mover(i, i - 1);
}

void FrmCampos::ImgBaja_Click() {
    const int i = LstLista->currentItem() ? LstLista->currentRow() : -1;
    if (i >= 0 && i < LstLista->count() - 1) Mover(i, i + 1);
}

// Cancelar tells the caller to discard the strings, which were left as they came in.
void FrmCampos::ImgCancelar_Click() {
    Cancelar = true;
    hide();
    done(QDialog::Rejected);
}

// Escape and the window's close run the same path, so Cancelar is set however the dialog is
// dismissed.
void FrmCampos::reject() { ImgCancelar_Click(); }

// The dialog lives on the stack for the modal exec only; the answer is copied out before it is
// destroyed.
QVariantMap MostrarFrmCampos(const QVariantMap& datos, QWidget* padre) {
    FrmCampos f(padre);
    f.gCampos = datos.value(QStringLiteral("gCampos")).toString();
    f.gCamposSel = datos.value(QStringLiteral("gCamposSel")).toString();
    f.gOrdinalSel = datos.value(QStringLiteral("gOrdinalSel")).toString();
    f.exec();
    return {{QStringLiteral("Cancelar"), f.Cancelar},
            {QStringLiteral("gCamposSel"), f.gCamposSel},
            {QStringLiteral("gOrdinalSel"), f.gOrdinalSel},
            {QStringLiteral("gCamposOrden"), f.gCamposOrden}};
}

void VqDbGrid::cmdColumnas_Click() {
    // The choice is a table's: a query read as one table of its rows has none.
    if (derivado_) return;
    QString todos = listaCampos_;
    // Turns "a, b,c" into "a|b|c|", the form gCampos is parsed in; the trailing "|" ends the last
    // entry.
    todos.replace(QStringLiteral(", "), QStringLiteral("|")).replace(QLatin1Char(','), QLatin1Char('|'));
    todos += QLatin1Char('|');
    const QVariant r = ui::dialogos().Ventana(QStringLiteral("FrmCampos"),
                                              {{QStringLiteral("gCampos"), todos},
                                               {QStringLiteral("gCamposSel"), camposElegidos_},
                                               {QStringLiteral("gOrdinalSel"), ordinalSel_}},
                                              [](const QVariantMap& datos) { return QVariant(MostrarFrmCampos(datos)); });
    // Anything but an applied answer counts as closed without applying.
    const QVariantMap respuesta = r.toMap();
    // A missing "Cancelar" key defaults to true, so an empty or malformed map never applies
    // anything.
    if (respuesta.isEmpty() || respuesta.value(QStringLiteral("Cancelar"), true).toBool()) return;

    camposSel_.clear();
    camposElegidos_.clear();
    QString elegidos = respuesta.value(QStringLiteral("gCamposSel")).toString();
    if (elegidos.isEmpty()) elegidos = QStringLiteral("*");
    ArmarListaCampos(listaEquivalencias_, elegidos);

    ado::Recordset rs;
    // One row is read only to learn the chosen fields' names and types for the select lists.
    db::gDB().AbrirRecordset(QStringLiteral("SELECT TOP 1 ") + elegidos + QStringLiteral(" FROM ") + tablaOrigen_, rs,
                             nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    const QString d = QString::number(formatDate_);
    // The last field is left out: the key, appended after the loop as primaryKey_ or "ID".
    for (int i = 0; rs.State() == ado::adStateOpen && i < rs.FieldCount() - 1; ++i) {
        const QString n = NombreSql(rs.Fields(i)->Name());
        // Fields of type 135 are selected through CONVERT to NVARCHAR with formatDate_ as the
        // style, keeping their own name as the alias; camposElegidos_ still lists the bare name.
        if (rs.Fields(i)->Type() == 135) {
            camposElegidos_ += (camposElegidos_.isEmpty() ? QStringLiteral("[") : QStringLiteral(",[")) + n +
                               QStringLiteral("]");
            camposSel_ += (camposSel_.isEmpty() ? QStringLiteral(" CONVERT(NVARCHAR,[")
                                                : QStringLiteral(", CONVERT(NVARCHAR,[")) +
                          n + QStringLiteral("],") + d + QStringLiteral(") AS [") + n + QStringLiteral("]");
        } else {
            const QString e = (camposSel_.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + n +
                              QStringLiteral("]");
            camposSel_ += e;
            camposElegidos_ += (camposElegidos_.isEmpty() ? QStringLiteral("[") : QStringLiteral(", [")) + n +
                               QStringLiteral("]");
        }
    }
    db::gDB().CierraRecordset(rs);
    const QString clave = primaryKey_.isEmpty() ? QStringLiteral("ID") : primaryKey_;
    camposSel_ += (camposSel_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    camposElegidos_ += (camposElegidos_.isEmpty() ? QString() : QStringLiteral(", ")) + clave;
    listaCamposSel_ = camposElegidos_;
    ordinalSel_ = respuesta.value(QStringLiteral("gOrdinalSel")).toString();
    campos_ = respuesta.value(QStringLiteral("gCamposOrden")).toString();
    CargarCampos();
    // The choice is stored only while the columns button is showing.
    if (!cmdColumnas->isHidden()) GrabaCampos();
    // The previous sort may refer to a column no longer selected, so the reload starts unsorted.
    ordenSent_ = 0;
    CargarGrid();
}

}  // namespace grid
