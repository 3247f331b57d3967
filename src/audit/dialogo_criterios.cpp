/*
 * Builds the criteria tab of the view designer: field, operator and value combos with the Y/O
 * connector, a four-column criteria grid, and frames for read order and grouping. The rows live in
 * the shared FrmFiltros state (f_.vista.criterios). Repoblar only redraws the grid from that
 * state, and edits flow back through CeldaCambiada or the add and delete buttons. Field and value
 * entries are checked against the probed source columns and, when the owner supplies them, the
 * view's filterable fields. Changes reach the owner through the alCambiar and alAgregar callbacks.
 */
#include "audit/dialogo_criterios.h"

#include "audit/frm_filtros.h"
#include "audit/sql_vista.h"
#include "audit/twips.h"
#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/kit/texto.h"
#include "platform/ui/ancho_lista.h"
#include "platform/ui/dialogos.h"
#include "startup/formato.h"
#include "platform/ui/textos.h"

#include <QApplication>
#include <QButtonGroup>
#include <QComboBox>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QScopedValueRollback>
#include <QStyledItemDelegate>
#include <QTableWidget>
#include <QVBoxLayout>

namespace audit {

namespace {


// Each operator pairs its shown words with its symbol. CargarOperadores writes them as the words
// padded to 47 characters, then "| " and the symbol, e.g. "Igual a" plus 40 blanks, then "| =".
struct Operador {
    const char* palabras;
    const char* simbolo;
};
const Operador kOperadores[] = {
    {"Igual a", "="},       {"Es distinto a", "<>"},     {"Es mayor que", ">"},  {"Es mayor o igual a", ">="},
    {"Es menor que", "<"},  {"Es menor o igual a", "<="}, {"Contiene", "Like"},
};

// What the grid's operator column offers ("Es menor que" only comes from the combo).
const QStringList& OpcionesOperador() {
    // Entries carry trailing blanks. setEditorData matches them trimmed and ignoring case, but
    // setModelData writes the padded text into the cell as it is.
    static const QStringList o = {QStringLiteral("Igual a"),
                                  QStringLiteral("Es distinto a  "),
                                  QStringLiteral("Es mayor que   "),
                                  QStringLiteral("Es mayor o igual a"),
                                  QStringLiteral("Es menor o igual a  "),
                                  QStringLiteral("Contiene   ")};
    return o;
}

const QStringList& OpcionesConector() {
    static const QStringList o = {QStringLiteral("Y"), QStringLiteral("O")};
    return o;
}

// The cell editor: a drop-down of the column's choices where it has them;
// text typed outside the choices is not taken.
class EditorCriterio : public QStyledItemDelegate {
public:
    // Keeps a reference to the tab, which owns the grid that owns this delegate.
    EditorCriterio(const PestanaFiltros& pestana, QObject* padre) : QStyledItemDelegate(padre), pestana_(pestana) {}

    // Columns 0, 1 and 3 get a non-editable combo, so only listed choices go in; the value column
    // keeps the default text editor. Field choices are read from the tab at each edit, so they
    // follow the last CargarCampos.
    QWidget* createEditor(QWidget* padre, const QStyleOptionViewItem& o, const QModelIndex& i) const override {
        const QStringList* opciones = Opciones(i.column());
        if (!opciones)
            return QStyledItemDelegate::createEditor(padre, o, i);
        auto* combo = new QComboBox(padre);
        combo->addItems(*opciones);
        return combo;
    }
    // A cell with no matching choice, such as a blank new row, opens on the first choice.
    void setEditorData(QWidget* editor, const QModelIndex& i) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            const QString actual = i.data().toString().trimmed();
            int n = 0;
            for (; n < combo->count(); ++n)
                if (combo->itemText(n).trimmed().compare(actual, Qt::CaseInsensitive) == 0)
                    break;
            combo->setCurrentIndex(n < combo->count() ? n : 0);
            return;
        }
        QStyledItemDelegate::setEditorData(editor, i);
    }
    void setModelData(QWidget* editor, QAbstractItemModel* m, const QModelIndex& i) const override {
        if (auto* combo = qobject_cast<QComboBox*>(editor)) {
            // A combo with no current item leaves the cell as it was.
            if (combo->currentIndex() >= 0)
                m->setData(i, combo->currentText());
            return;
        }
        QStyledItemDelegate::setModelData(editor, m, i);
    }

private:
    // Null means the column is typed freely.
    const QStringList* Opciones(int columna) const {
        switch (columna) {
        case 0: return &pestana_.OpcionesCampo();
        case 1: return &OpcionesOperador();
        case 3: return &OpcionesConector();
        default: return nullptr;
        }
    }
    const PestanaFiltros& pestana_;
};


// Column 0 is the field, 1 the operator, 2 the value; any other index is the connector.
QString Celda(const FilaCriterio& f, int columna) {
    switch (columna) {
    case 0: return f.campo;
    case 1: return f.operador;
    case 2: return f.valor;
    default: return f.conector;
    }
}

// Uses the same column mapping as Celda.
void PonerCelda(FilaCriterio& f, int columna, const QString& texto) {
    switch (columna) {
    case 0: f.campo = texto; break;
    case 1: f.operador = texto; break;
    case 2: f.valor = texto; break;
    default: f.conector = texto; break;
    }
}

}  // namespace

// The builders run in this order because Disponer and Conectar use the widgets the first three
// create.
PestanaFiltros::PestanaFiltros(FrmFiltros& estado, QWidget* padre) : QWidget(padre), f_(estado) {
    CrearEntrada();
    CrearGrilla();
    CrearMarcos();
    Disponer();
    Conectar();
}

void PestanaFiltros::CrearEntrada() {
    lblField = new QLabel(QStringLiteral("Nombre del campo:"), this);
    cboField = new QComboBox(this);
    cboField->setObjectName(QStringLiteral("cboField"));
    MinimoEnTwips(cboField, 2400, 315);
    lblOperator = new QLabel(QStringLiteral("Operador:"), this);
    cboOperator = new QComboBox(this);
    cboOperator->setObjectName(QStringLiteral("cboOperator"));
    MinimoEnTwips(cboOperator, 2280, 315);
    lblValue = new QLabel(QStringLiteral("Valor:"), this);
    cboValue = new QComboBox(this);
    cboValue->setObjectName(QStringLiteral("cboValue"));
    cboValue->setEditable(true);
    cboValue->setInsertPolicy(QComboBox::NoInsert);
    MinimoEnTwips(cboValue, 2520, 315);
    cmdGetValues = new QPushButton(QStringLiteral("&Lista de posibles valores"), this);
    cmdGetValues->setObjectName(QStringLiteral("cmdGetValues"));
    MinimoEnTwips(cmdGetValues, 2520, 375);
    optyo[0] = new QRadioButton(QStringLiteral("&Y"), this);
    optyo[1] = new QRadioButton(QStringLiteral("&O"), this);
    // Hidden while the grid is empty, the pair keeps its place.
    for (QRadioButton* o : optyo) {
        QSizePolicy p = o->sizePolicy();
        p.setRetainSizeWhenHidden(true);
        o->setSizePolicy(p);
    }
    // A group of their own: clicking the chosen one never leaves both clear.
    auto* conectores = new QButtonGroup(this);
    conectores->addButton(optyo[0]);
    conectores->addButton(optyo[1]);
    // Y is the connector until the operator picks O.
    optyo[0]->setChecked(true);
    CmdAgregar = new QPushButton(QStringLiteral("Agregar"), this);
    CmdAgregar->setObjectName(QStringLiteral("CmdAgregar"));
    CmdBorraCriterio = new QPushButton(QStringLiteral("Borrar "), this);
    CmdBorraCriterio->setObjectName(QStringLiteral("CmdBorraCriterio"));
    for (QPushButton* b : {CmdAgregar, CmdBorraCriterio})
        MinimoEnTwips(b, 840, 375);
    // The combos take their designed width, not their longest item's (the
    // operators are padded to 47 characters).
    for (QComboBox* c : {cboField, cboOperator, cboValue})
        c->setSizeAdjustPolicy(QComboBox::AdjustToMinimumContentsLengthWithIcon);
}

void PestanaFiltros::CrearGrilla() {
    wndReportControl = new QTableWidget(0, 4, this);
    wndReportControl->setObjectName(QStringLiteral("wndReportControl"));
    MinimoEnTwips(wndReportControl, 9300, 2790);
    // The delegate limits columns 0, 1 and 3 to their lists.
    wndReportControl->setItemDelegate(new EditorCriterio(*this, wndReportControl));
    wndReportControl->setSelectionBehavior(QAbstractItemView::SelectRows);
    // Extended row selection lets BorrarCriterio remove several rows at once.
    wndReportControl->setSelectionMode(QAbstractItemView::ExtendedSelection);
    wndReportControl->verticalHeader()->setVisible(false);
    wndReportControl->horizontalHeader()->setSectionsMovable(false);
}

void PestanaFiltros::CrearMarcos() {
    FrameOrden = new QGroupBox(QStringLiteral("ORDEN DE LECTURA"), this);
    MinimoEnTwips(FrameOrden, 4935, 1215);
    OptOrden[0] = new QRadioButton(QStringLiteral("&Ascendente"), FrameOrden);
    OptOrden[1] = new QRadioButton(QStringLiteral("&Descendente"), FrameOrden);
    auto* sentidos = new QButtonGroup(this);
    sentidos->addButton(OptOrden[0]);
    sentidos->addButton(OptOrden[1]);
    OptOrden[0]->setChecked(true);
    lstFields = new QListWidget(FrameOrden);
    lstFields->setObjectName(QStringLiteral("lstFields"));
    MinimoEnTwips(lstFields, 3075, 840);
    FrameGrupo = new QGroupBox(QStringLiteral("AGRUPAR POR..."), this);
    MinimoEnTwips(FrameGrupo, 4335, 1215);
    LstGrupo = new QListWidget(FrameGrupo);
    MinimoEnTwips(LstGrupo, 3075, 840);
    // The grouping frame starts hidden.
    FrameGrupo->setVisible(false);
    // The order and group lists show three rows of their font, the grid the rest.
    for (QListWidget* l : {lstFields, LstGrupo})
        l->setFixedHeight(qMax(Px(840), 3 * l->fontMetrics().height() + 2 * l->frameWidth() + 4));
}

void PestanaFiltros::Disponer() {
    auto* entrada = new QGridLayout;
    entrada->setHorizontalSpacing(Px(120));
    entrada->addWidget(lblField, 0, 0);
    entrada->addWidget(cboField, 1, 0);
    entrada->addWidget(lblOperator, 0, 1);
    entrada->addWidget(cboOperator, 1, 1);
    entrada->addWidget(lblValue, 0, 2);
    entrada->addWidget(cboValue, 1, 2);
    entrada->addWidget(cmdGetValues, 2, 2);
    auto* yo = new QHBoxLayout;
    yo->addWidget(optyo[0]);
    yo->addWidget(optyo[1]);
    yo->addStretch(1);
    // The connector pair sits in column 3 beside the value, with the buttons below it.
    entrada->addLayout(yo, 1, 3);
    auto* botones = new QHBoxLayout;
    botones->setSpacing(Px(60));
    botones->addWidget(CmdAgregar);
    botones->addWidget(CmdBorraCriterio);
    entrada->addLayout(botones, 2, 3);
    // Only the value column grows when the tab widens.
    entrada->setColumnStretch(2, 1);

    auto* orden = new QHBoxLayout(FrameOrden);
    auto* sentido = new QVBoxLayout;
    sentido->addWidget(OptOrden[0]);
    sentido->addWidget(OptOrden[1]);
    sentido->addStretch(1);
    orden->addLayout(sentido);
    orden->addWidget(lstFields, 1);
    auto* grupo = new QHBoxLayout(FrameGrupo);
    grupo->addWidget(LstGrupo);

    auto* v = new QVBoxLayout(this);
    v->setContentsMargins(Px(120), Px(120), Px(120), Px(60));
    v->addLayout(entrada);
    v->addWidget(wndReportControl, 1);
    auto* marcos = new QHBoxLayout;
    marcos->addWidget(FrameOrden);
    marcos->addWidget(FrameGrupo);
    marcos->addStretch(1);
    v->addLayout(marcos);
}

void PestanaFiltros::Conectar() {
    connect(CmdAgregar, &QPushButton::clicked, this, [this] { CmdAgregar_Click(); });
    connect(CmdBorraCriterio, &QPushButton::clicked, this, [this] { CmdBorraCriterio_Click(); });
    // activated fires only on the operator's choice, so refilling the combo in CargarCampos does
    // not clear the values.
    connect(cboField, &QComboBox::activated, this, [this](int) { cboField_Click(); });
    connect(cmdGetValues, &QPushButton::clicked, this, [this] { cmdGetValues_Click(); });
    // cellChanged also fires while Repoblar sets items. CeldaCambiada skips those through
    // repoblando_.
    connect(wndReportControl, &QTableWidget::cellChanged, this,
            [this](int fila, int columna) { CeldaCambiada(fila, columna); });
    for (QRadioButton* o : OptOrden)
        connect(o, &QRadioButton::clicked, this, [this] { Cambio(); });
    for (QListWidget* l : {lstFields, LstGrupo})
        connect(l, &QListWidget::itemSelectionChanged, this, [this] {
            // CargarCampos and VerSeleccionados set eligiendo_, so loading a view's selections
            // reports no change.
            if (!eligiendo_)
                Cambio();
        });
}

void PestanaFiltros::Cambio() {
    if (alCambiar)
        alCambiar();
}

// Clears the criteria in the shared state, not just the grid, before setting headers and widths.
void PestanaFiltros::RepCtrl_Cargar() {
    RepCtrl_BorrarTodos();
    wndReportControl->setHorizontalHeaderLabels({QStringLiteral("Nombre del Campo"), QStringLiteral("Operador"),
                                                 QStringLiteral("Valor"), QStringLiteral("...")});
    // The widths share the grid as 10, 5, 10 and 3 (laid out or not yet).
    const int ancho = qMax(wndReportControl->width(), wndReportControl->minimumWidth()) -
                      2 * wndReportControl->frameWidth();
    // Example: with 560 pixels inside the frame, the columns get 560*10/28=200, 100, 200 and 60.
    // The last section still stretches.
    const int partes[] = {10, 5, 10, 3};
    for (int c = 0; c < 4; ++c)
        wndReportControl->setColumnWidth(c, ancho * partes[c] / 28);
    wndReportControl->horizontalHeader()->setStretchLastSection(true);
    wndReportControl->setShowGrid(true);
    wndReportControl->setWordWrap(false);
    wndReportControl->verticalHeader()->setSectionResizeMode(QHeaderView::ResizeToContents);
    Repoblar();
}

void PestanaFiltros::Repoblar() {
    // Lets CeldaCambiada ignore the cellChanged signals raised while items are set.
    repoblando_ = true;
    const QList<FilaCriterio>& filas = f_.vista.criterios;
    // setRowCount drops extra rows and adds missing ones; each cell then gets a fresh item from
    // the state.
    wndReportControl->setRowCount(int(filas.size()));
    for (int r = 0; r < filas.size(); ++r)
        for (int c = 0; c < 4; ++c)
            wndReportControl->setItem(r, c, new QTableWidgetItem(Celda(filas[r], c)));
    repoblando_ = false;
}

// Empty means accepted. The field must be one of the probed columns (blank-trimmed, lower-cased)
// unless the probe failed. It must be in the owner's filterable list when one is given. The value
// is checked against the column's type, using code 201 when the column was not probed.
QString PestanaFiltros::RechazoValor(const QString& campo, const QString& valor) const {
    const ColumnasFuente columnas = f_.SondearColumnas();
    const QString clave = Recortar(campo).toLower();
    if (!f_.SondaFallida() && !columnas.nombres.contains(clave))
        return QStringLiteral("El campo \"") + campo.trimmed() + QStringLiteral("\" no es una columna de ") +
               f_.Tabla + QLatin1Char('.');
    // A nullopt list skips the view check.
    if (camposFiltrables)
        if (const std::optional<QStringList> campos = camposFiltrables())
            if (const QString motivo = FrmFiltros::CriterioFueraDeLaVista(campo, *campos); !motivo.isEmpty())
                return motivo;
    return ValidarValorCriterio(valor, columnas.tipos.value(clave, 201));
}

bool PestanaFiltros::RepCtrl_Agregar() {
    QList<FilaCriterio>& filas = f_.vista.criterios;
    // Pending CamposUsuario text takes priority and is not checked. It is cut into a row (dropped
    // if it does not cut into four) and then cleared. The call reports an add even when the cut
    // failed.
    if (!f_.CamposUsuario.isEmpty()) {
        FilaCriterio fila;
        if (CortarCriterio(f_.CamposUsuario, fila))
            filas.append(fila);
        f_.CamposUsuario.clear();
        Repoblar();
        optVisible();
        return true;
    }
    // The connector chosen now goes to the previous row; the new row ends with a single blank.
    const QString conector = optyo[0]->isChecked() ? QStringLiteral(" Y ") : QStringLiteral(" O ");
    const QString campo = cboField->currentText().trimmed();
    if (campo.isEmpty())
        return false;
    const QString valor = cboValue->currentText();
    const QString rechazo = RechazoValor(campo, valor);
    if (!rechazo.isEmpty()) {
        ui::dialogos().Mensaje(rechazo, ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Aviso al operador"));
        return false;
    }
    // left(20) keeps only the padded words, before the "| " column. The longest, "Es mayor o igual
    // a" (18 characters), survives whole and trimming removes the padding.
    filas.append({campo, cboOperator->currentText().left(20).trimmed(), valor, QStringLiteral(" ")});
    // Example: with rows A and B and O chosen, adding C sets B's connector to " O " and C's to "
    // ".
    if (filas.size() > 1)
        filas[filas.size() - 2].conector = conector;
    Repoblar();
    optVisible();
    return true;
}

// Redraws the grid from the state after FrmFiltros's own step.
void PestanaFiltros::RepCtrl_VerUltimo() {
    f_.RepCtrl_VerUltimo();
    Repoblar();
}

void PestanaFiltros::RepCtrl_BorrarTodos() {
    f_.vista.criterios.clear();
    Repoblar();
}

// The connector pair shows only when there is a row to connect to.
void PestanaFiltros::optVisible() {
    const bool hay = !f_.vista.criterios.isEmpty();
    optyo[0]->setVisible(hay);
    optyo[1]->setVisible(hay);
}

// Loads all seven operators, including "Es menor que", which the grid's operator column lacks.
void PestanaFiltros::CargarOperadores() {
    cboOperator->clear();
    for (const Operador& o : kOperadores)
        cboOperator->addItem(QString::fromUtf8(o.palabras).leftJustified(47, QLatin1Char(' ')) +
                             QStringLiteral("| ") + QString::fromUtf8(o.simbolo));
    cboOperator->setCurrentIndex(0);
}

// Adds a row of single blanks for editing in the grid; the previous row takes the chosen
// connector, as in RepCtrl_Agregar.
void PestanaFiltros::AgregarFilaCriterio() {
    QList<FilaCriterio>& filas = f_.vista.criterios;
    const QString b = QStringLiteral(" ");
    filas.append({b, b, b, b});
    if (filas.size() > 1)
        filas[filas.size() - 2].conector = optyo[0]->isChecked() ? QStringLiteral(" Y ") : QStringLiteral(" O ");
    Repoblar();
    optVisible();
}

// Duplicate names are skipped. One list feeds the field combo, the order and group lists and the
// grid's field column. eligiendo_ stays true until return, so the clears and refills report no
// change.
void PestanaFiltros::CargarCampos(const QStringList& campos) {
    const QScopedValueRollback<bool> eligiendo(eligiendo_, true);
    opcionesCampo_.clear();
    cboField->clear();
    lstFields->clear();
    LstGrupo->clear();
    for (const QString& c : campos) {
        if (opcionesCampo_.contains(c))
            continue;
        opcionesCampo_ << c;
        cboField->addItem(c);
        lstFields->addItem(c);
        LstGrupo->addItem(c);
    }
    // The field list opens wide enough for long names, whatever the box's width.
    ui::ListaAnchaSegunValores(cboField, 300);
    // No field is chosen after a load.
    cboField->setCurrentIndex(-1);
}

// Selects the saved order and group fields by trimmed comparison; a name with no match leaves that
// list as it was. "desc" in any case picks Descendente, anything else Ascendente.
void PestanaFiltros::VerSeleccionados(const QString& campoOrden, const QString& sentidoOrden,
                                      const QString& campoGrupo) {
    const QScopedValueRollback<bool> eligiendo(eligiendo_, true);
    for (int i = 0; i < lstFields->count(); ++i)
        if (ui::IgualRecortado(lstFields->item(i)->text(), campoOrden))
            lstFields->setCurrentRow(i);
    for (int i = 0; i < LstGrupo->count(); ++i)
        if (ui::IgualRecortado(LstGrupo->item(i)->text(), campoGrupo))
            LstGrupo->setCurrentRow(i);
    const bool desc = sentidoOrden.trimmed().compare(QStringLiteral("desc"), Qt::CaseInsensitive) == 0;
    OptOrden[desc ? 1 : 0]->setChecked(true);
}

// The first selected order field, or empty for no order.
QString PestanaFiltros::CampoOrdenElegido() const {
    for (int i = 0; i < lstFields->count(); ++i)
        if (lstFields->item(i)->isSelected())
            return lstFields->item(i)->text();
    return {};
}

// Like CampoOrdenElegido, but a selected entry that is blank after TextoLimpio and trimming does
// not count.
QString PestanaFiltros::CampoGrupoElegido() const {
    const kit::Texto texto;
    for (int i = 0; i < LstGrupo->count(); ++i)
        if (LstGrupo->item(i)->isSelected() && !Recortar(texto.TextoLimpio(LstGrupo->item(i)->text())).isEmpty())
            return LstGrupo->item(i)->text();
    return {};
}

bool PestanaFiltros::Ascendente() const { return OptOrden[0]->isChecked(); }

void PestanaFiltros::CmdAgregar_Click() {
    // alAgregar runs only when a row was really added.
    if (RepCtrl_Agregar() && alAgregar)
        alAgregar();
}

void PestanaFiltros::CmdBorraCriterio_Click() { BorrarCriterio(); }

// Rows go from the highest index down, so each removal leaves the indexes still pending valid.
// Selecting rows 1 and 3 removes 3, then 1. A change is reported only when something was selected.
void PestanaFiltros::BorrarCriterio() {
    QList<int> filas;
    for (const QModelIndex& i : wndReportControl->selectionModel()->selectedRows())
        filas << i.row();
    std::sort(filas.begin(), filas.end(), std::greater<int>());
    for (int r : filas)
        if (r < f_.vista.criterios.size())
            f_.vista.criterios.removeAt(r);
    Repoblar();
    RepCtrl_VerUltimo();
    if (!filas.isEmpty())
        Cambio();
}

// A new field drops the value suggestions of the old one.
void PestanaFiltros::cboField_Click() { cboValue->clear(); }

// Adds the field's distinct non-blank values in the table to the value combo, sorted. The status
// message and wait cursor are set here and restored at the end.
void PestanaFiltros::cmdGetValues_Click() {
    startup::MensajeEstado(QStringLiteral("Obteniendo los valores posibles"), true);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    const QString campo = cboField->currentText();
    ado::Recordset rs;
    if (!campo.trimmed().isEmpty()) {
        db::gDB().AbrirRecordset(QStringLiteral("Select Distinct ") + Corchetes(campo.trimmed()) +
                                     QStringLiteral(" from ") + Corchetes(f_.Tabla),
                                 rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    }
    // With a blank field the recordset is never opened, so nothing is read or closed.
    const bool abierto = rs.State() == ado::adStateOpen;
    const kit::Texto texto;
    for (; abierto && !rs.Eof(); rs.MoveNext()) {
        const QString v = texto.ValorCampo(rs.Valor(0));
        if (!v.trimmed().isEmpty())
            cboValue->addItem(v);
    }
    cboValue->model()->sort(0);
    ui::ListaAnchaSegunValores(cboValue);
    if (abierto)
        rs.Close();
    // The edit text shows the first value, or is emptied when no recordset was opened.
    cboValue->setEditText(abierto && cboValue->count() > 0 ? cboValue->itemText(0) : QString());
    cboValue->setFocus();
    QApplication::restoreOverrideCursor();
    startup::MensajeEstado(QString(), false);
}

// The edit is applied to a copy first. Field and value edits are checked again; on rejection the
// cell gets its stored text back and the state is untouched. Operator and connector edits are
// taken without checks. Rows past the list are ignored.
void PestanaFiltros::CeldaCambiada(int fila, int columna) {
    if (repoblando_ || fila >= f_.vista.criterios.size())
        return;
    FilaCriterio nueva = f_.vista.criterios[fila];
    PonerCelda(nueva, columna, wndReportControl->item(fila, columna)->text());
    if (columna == 0 || columna == 2) {
        const QString rechazo = RechazoValor(nueva.campo, nueva.valor);
        if (!rechazo.isEmpty()) {
            // The cell takes its text back; the item itself stays, as it is
            // still being written.
            repoblando_ = true;
            // repoblando_ keeps this restore from coming back into CeldaCambiada.
            wndReportControl->item(fila, columna)->setText(Celda(f_.vista.criterios[fila], columna));
            repoblando_ = false;
            ui::dialogos().Mensaje(rechazo, ui::kSoloAceptar + ui::kIconoExclamacion,
                                   QStringLiteral("Aviso al operador"));
            return;
        }
    }
    // Only an accepted edit reaches the shared state and reports a change.
    f_.vista.criterios[fila] = nueva;
    Cambio();
}

}  // namespace audit
