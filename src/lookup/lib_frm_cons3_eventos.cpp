// The list lookup dialog's interactive half: type-ahead and F5 searches,
// sorting, the keys of the list, ticks and quantities, accept and cancel,
// the missing-stock report and "N&uevo".
#include "lookup/lib_frm_cons3.h"

#include "db/db_dll.h"
#include "lookup/lib_frm_cons3_modelo.h"
#include "lookup/lib_frm_cons3_sql.h"
#include "lookup/lib_frm_cons3_tree_errores.h"
#include "platform/ado/connection.h"
#include "platform/ado/errors.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/reemplazable.h"
#include "platform/ui/numero_regional.h"
#include "startup/aviso_error.h"
#include "startup/menu_exes.h"
#include "startup/numeros.h"

#include <QComboBox>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeView>

namespace lookup {

namespace {

// Title of the quantity column. CambiarCantidad and PedirCantidad find it with IndiceColumna and
// do nothing when no title matches.
const QString kColumnaCantidad = QStringLiteral("**Cantidad**");

// "########0.00" / "########0.0" in the workstation's number format.
QString FormatoCantidad(double v, int decimales) { return ui::NumeroRegional(v, decimales); }

class LanzadorHermano : public LanzadorEditor {
public:
    void Lanzar(const QString& programa, const QString& parametro) override {
        QString p = parametro;
        qint32 proceso = 0;
        // Used through ui::Vigente when no replacement launcher is set. Only the copy of the
        // parameter is handed to MenuExes.
        startup::MenuExes(QStringLiteral("SHELL:") + programa, p, proceso);
    }
};

}  // namespace

// ---- search -----------------------------------------------------------------------

int Lib_FrmCons3::Busqueda(int Clave, const QString& QueValor) const {
    // Clave is a 0-based column index, and anything below 1 means the first column. The result is
    // the 1-based row of the first trimmed cell that starts with the trimmed value, ignoring case,
    // or 0 when none does. For example, "ab" over the rows "Xa" and "ABC" gives 2. An empty value
    // matches row 1 whenever the list has rows.
    const QString buscado = QueValor.trimmed();
    const int columna = Clave <= 0 ? 0 : Clave;
    for (int i = 0; i < modelo_->rowCount(); ++i) {
        const QString texto = modelo_->Texto(i, columna).trimmed();
        if (texto.startsWith(buscado, Qt::CaseInsensitive)) return i + 1;
    }
    return 0;
}

void Lib_FrmCons3::BusquedaEscrita(int indice) {
    QComboBox* c = CmbSearch(indice);
    if (!c) return;
    // The combo's index is used as the column, since combo i stands over column i.
    const int n = Busqueda(indice, c->currentText().trimmed());
    if (n != 0) SeleccionarFila(n);
}

// Returns a 1-based column whose trimmed title equals the trimmed name, ignoring case, or 0 when
// none does.
int Lib_FrmCons3::IndiceColumna(const QString& Columna) const {
    const QString buscada = Columna.trimmed();
    const QStringList& t = modelo_->Titulos();
    for (int i = 0; i < t.size(); ++i)
        if (t[i].trimmed().compare(buscada, Qt::CaseInsensitive) == 0) return i + 1;
    return 0;
}

QString Lib_FrmCons3::ValorEnColumna(int fila, int columna) const {
    // Column 0, which is IndiceColumna's answer for a missing title, yields an empty value rather
    // than another column's.
    if (columna < 1) return {};
    return modelo_->Texto(fila, columna - 1);
}

void Lib_FrmCons3::NuevaBusqueda(int indice) {
    QComboBox* c = CmbSearch(indice);
    // A search needs the combo, a field name behind it and a statement to narrow.
    if (!c || indice >= camposCombo_.size() || camposCombo_[indice].isEmpty() || SQL.trimmed().isEmpty()) return;
    const LiteralSql literal = [](const QString& v) { return db::gDB().SQLValue(v, QStringLiteral("'")); };
    ado::sql::Encierro motivo = ado::sql::Encierro::Posible;
    const std::optional<QString> conBusqueda =
        ConsultaConBusqueda(SQL, camposCombo_[indice], c->currentText(), CfgUsaConsultaLIKE, literal, &motivo);
    if (!conBusqueda) {
        // The rows listed stay: the search is not joined to a statement it cannot narrow.
        AvisarBusquedaRechazada(motivo);
        return;
    }
    // The ORDER BY is cut from the old statement before SQL is replaced, so it has to be taken
    // first. Then the combo is emptied and the narrowed statement is both stored and reloaded.
    clausulaOrden_ = CortarOrden(SQL).orden;
    SQL = *conBusqueda;
    c->setEditText(QString());
    sqlSinOrden_ = SQL;
    Cargar();
}

void Lib_FrmCons3::CmdNueva_Click() {
    // Does nothing until a first load has recorded the starting statement.
    if (sqlInicial_.isEmpty()) return;
    SQL = sqlInicial_;
    Cargar();
    if (!combos_.isEmpty()) combos_[0]->setFocus();
}

// ---- sorting ------------------------------------------------------------------------

void Lib_FrmCons3::ColumnClick(int columna) {
    // The direction flips on every click, whichever column is clicked, so the first click sorts
    // descending. Titles containing "fecha" or "VENCIMIENTO" are then reloaded in the statement's
    // own order.
    if (columna < 0 || columna >= modelo_->columnCount()) return;
    ordenActivo_ = true;
    columnaOrden_ = columna;
    ordenDescendente_ = !ordenDescendente_;
    modelo_->sort(columna, ordenDescendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    lista_->header()->setSortIndicatorShown(true);
    lista_->header()->setSortIndicator(columna, ordenDescendente_ ? Qt::DescendingOrder : Qt::AscendingOrder);
    const QString titulo = modelo_->Titulos().value(columna);
    if (titulo.contains(QLatin1String("fecha"), Qt::CaseInsensitive) ||
        titulo.contains(QLatin1String("VENCIMIENTO"), Qt::CaseInsensitive))
        OrdenarPorFecha(titulo);
}

void Lib_FrmCons3::OrdenarPorFecha(const QString& cual) {
    // SQL is restored after the reload, so later reloads run the unordered statement. When the
    // statement does change, the local sort indicator and OrdenarPorLwv are cleared because the
    // rows now come in the server's order. Otherwise the reload keeps them.
    const QString guardada = SQL;
    const QString ordenada = ConsultaOrdenadaPor(SQL, cual);
    if (ordenada != SQL) {
        ordenActivo_ = false;
        columnaOrden_ = 0;
        lista_->header()->setSortIndicatorShown(false);
        OrdenarPorLwv = false;
        SQL = ordenada;
    }
    Cargar();
    SQL = guardada;
}

// ---- ticks and quantities -----------------------------------------------------------

void Lib_FrmCons3::CmdTodos_Click() {
    // Inverts each row's tick rather than ticking every row.
    for (int i = 0; i < modelo_->rowCount(); ++i) modelo_->Marcar(i, !modelo_->Marcada(i));
}

void Lib_FrmCons3::CambiarCantidad(int paso) {
    const int fila = FilaSeleccionada() - 1;
    const int c = IndiceColumna(kColumnaCantidad);
    if (fila < 0 || c == 0) return;
    // paso is +1 or -1. A cell reading 2 becomes 3 with one decimal and is ticked. A cell reading
    // 1 minus 1 reaches 0, so the row is unticked and shows 0 with two decimals.
    const double v = startup::NumeroInicial(modelo_->Texto(fila, c - 1)) + paso;
    if (paso > 0) {
        modelo_->PonerTexto(fila, c - 1, FormatoCantidad(v, 1));
        modelo_->Marcar(fila, true);
    } else if (v <= 0) {
        modelo_->Marcar(fila, false);
        modelo_->PonerTexto(fila, c - 1, FormatoCantidad(0, 2));
    } else {
        modelo_->PonerTexto(fila, c - 1, FormatoCantidad(v, 1));
    }
}

void Lib_FrmCons3::PedirCantidad() {
    const int fila = FilaSeleccionada() - 1;
    const int c = IndiceColumna(kColumnaCantidad);
    if (fila < 0 || c == 0) return;
    // Cancelling gives an empty answer, which is handled like any other text.
    const std::optional<QString> r = ui::dialogos().Entrada(QStringLiteral("Ingrese la Cantidad del Articulo..."),
                                                            QStringLiteral("Carga de Datos"),
                                                            modelo_->Texto(fila, c - 1));
    const QString respuesta = r.value_or(QString());
    const double v = startup::NumeroInicial(respuesta);
    QString texto;
    if (v == 0) {
        texto = FormatoCantidad(0, 2);
    } else {
        bool numero = false;
        const double entero = respuesta.trimmed().toDouble(&numero);
        texto = numero ? FormatoCantidad(entero, 2) : respuesta;
    }
    modelo_->PonerTexto(fila, c - 1, texto);
    modelo_->Marcar(fila, true);
}

// ---- accept and cancel ----------------------------------------------------------------

void Lib_FrmCons3::CmdAceptar_Click() {
    // Values are appended, so entries the caller put in Valores beforehand stay first.
    if (!Valores) Valores = QStringList();
    if (CheckBoxes) {
        // Without a returned field the first column is used. One value is added per ticked row, in
        // list order.
        if (CampoDevuelto.isEmpty()) CampoDevuelto = modelo_->Titulos().value(0);
        // A column the result lacks gives an empty value, never a neighbour's.
        const int c = IndiceColumna(CampoDevuelto);
        for (int i = 0; i < modelo_->rowCount(); ++i) {
            if (!modelo_->Marcada(i)) continue;
            Valores->append(c != 0 ? ValorEnColumna(i, c) : QString());
        }
        hide();
        setResult(QDialog::Accepted);
        if (isModal()) done(QDialog::Accepted);
        return;
    }
    const int fila = FilaSeleccionada() - 1;
    // With no selected row the dialog is accepted with nothing added and ValorDevuelto left as it
    // was.
    if (fila < 0) {
        done(QDialog::Accepted);
        hide();
        return;
    }
    QString ultimo;
    // `ultimo` ends holding the last extra field's value. For example, with CmpsDevueltos
    // {"Codigo","Nombre"} and an empty CampoDevuelto, ValorDevuelto becomes the row's Nombre.
    if (CmpsDevueltos) {
        for (const QString& campo : *CmpsDevueltos) {
            const int c = IndiceColumna(campo);
            ultimo = c != 0 ? ValorEnColumna(fila, c) : QString();
            Valores->append(ultimo);
        }
    }
    // Without a returned field the last extra column answers; a named field
    // the result lacks answers empty.
    if (CampoDevuelto.trimmed().isEmpty()) {
        ValorDevuelto = ultimo;
    } else {
        const int c = IndiceColumna(CampoDevuelto);
        ValorDevuelto = c != 0 ? ValorEnColumna(fila, c) : QString();
    }
    done(QDialog::Accepted);
    hide();
}

void Lib_FrmCons3::CmdCancelar_Click() {
    // Both collections become nullopt, so the caller can tell a cancel from an accept that
    // returned nothing.
    ValorDevuelto = QString();
    CmpsDevueltos.reset();
    Valores.reset();
    done(QDialog::Rejected);
    hide();
}

// ---- editors ----------------------------------------------------------------------------

void Lib_FrmCons3::CmdNuevo_Click() {
    const QString t = tablaConsulta_.trimmed();
    const auto es = [&t](const char* nombre) { return t.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0; };
    // By default vqtablas is started with the table's name. Clients and suppliers share
    // vqclientes, with 1 and 0 as the parameter.
    QString programa = QStringLiteral("vqtablas");
    QString parametro = tablaConsulta_;
    if (es("VT_CLIENTES")) {
        programa = QStringLiteral("vqclientes");
        parametro = QStringLiteral("1");
    } else if (es("VT_PROVEEDORES")) {
        programa = QStringLiteral("vqclientes");
        parametro = QStringLiteral("0");
    } else if (es("V_TA_Tecnicos")) {
        programa = QStringLiteral("vqtecnicos");
        parametro.clear();
    } else if (es("V_TA_VENDEDORES")) {
        programa = QStringLiteral("vqvendedores");
        parametro.clear();
    } else if (es("V_MA_ARTICULOS") || es("VT_MA_ARTICULOS")) {
        programa = QStringLiteral("vqarticulos");
        parametro.clear();
    }
    ui::Vigente<LanzadorEditor, LanzadorHermano>().Lanzar(programa, parametro);
}

// ---- keys -------------------------------------------------------------------------------

void Lib_FrmCons3::Form_KeyDown(QKeyEvent* evento) {
    // F12 only acts on article queries. The event is accepted so keyPressEvent stops there.
    if (evento->key() != Qt::Key_F12 || !esConsultaArticulos_) return;
    evento->accept();
    const int fila = FilaSeleccionada() - 1;
    if (fila < 0) return;   // nothing to report without a chosen article
    // A missing column gives an empty id or description.
    const QString id = ValorEnColumna(fila, IndiceColumna(QStringLiteral("idarticulo"))).trimmed();
    const QString desc = ValorEnColumna(fila, IndiceColumna(QStringLiteral("Descripcion"))).trimmed();
    const int r = ui::dialogos().Mensaje(QStringLiteral("Desea informar el articulo ") + id + QLatin1Char(' ') + desc +
                                             QStringLiteral("\r\ncomo un faltante de stock?"),
                                         ui::kSiNo + ui::kIconoPregunta, QStringLiteral("Atención!"));
    if (r != ui::kSi) return;
    db::DB_Dll& base = db::gDB();
    const auto lit = [&base](const QString& v) { return base.SQLValue(v, QStringLiteral("'")); };
    const kit::Texto texto;
    // The server's clock dates the report, whatever the workstation's says.
    const QString sentencia =
        QStringLiteral("INSERT INTO V_MV_FALTANTES (FechaHora, IdArticulo, Descripcion, Usuario) VALUES (GETDATE(), ") +
        lit(texto.FormatoCodigo(id, 25)) + QStringLiteral(", ") + lit(desc) + QStringLiteral(", ") +
        lit(base.gUsuario) + QLatin1Char(')');
    qint64 afectados = 0;
    base.EjecutaConsultaSQL(sentencia, &afectados);
    // Any count other than exactly one affected row is reported, with the connection's first error
    // when there is one.
    if (afectados != 1) {
        const QString detalle = base.gCnn->errors().Count() > 0 ? base.gCnn->errors().Item(0).Description : QString();
        ui::dialogos().Mensaje(QStringLiteral("No se pudo informar el faltante de stock.\r\n") + detalle,
                               ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Atención!"));
    }
}

bool Lib_FrmCons3::CmbSearch_KeyDown(int indice, QKeyEvent* evento) {
    switch (evento->key()) {
    // Returning true consumes the key. An arrow only moves the focus, so the list does not also
    // move on that press. Keys left to the combo edit its text.
    case Qt::Key_F5:
        NuevaBusqueda(indice);
        return true;
    case Qt::Key_Up:
    case Qt::Key_Down:
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        lista_->setFocus();
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        cmdAceptar_->click();
        return true;
    case Qt::Key_Escape:
        cmdCancelar_->click();
        return true;
    default:
        return false;
    }
}

bool Lib_FrmCons3::ListView1_KeyDown(QKeyEvent* evento) {
    const int k = evento->key();
    // Only Shift, Ctrl and Alt are compared, so Insert on the keypad still counts as having no
    // modifier.
    const auto m = evento->modifiers() & (Qt::ShiftModifier | Qt::ControlModifier | Qt::AltModifier);
    // Space ticks the row only when checkboxes are shown. Otherwise it falls through to
    // type-ahead.
    if (k == Qt::Key_Space && CheckBoxes) {
        const int fila = FilaSeleccionada() - 1;
        if (fila >= 0) modelo_->Marcar(fila, !modelo_->Marcada(fila));
        return true;
    }
    if (k == Qt::Key_Return || k == Qt::Key_Enter) {
        CmdAceptar_Click();
        return true;
    }
    // Shift+Insert asks for a quantity, Insert adds one and Delete takes one away.
    const bool pide = k == Qt::Key_Insert && m == Qt::ShiftModifier;
    const bool suma = k == Qt::Key_Insert && m == Qt::NoModifier;
    const bool resta = k == Qt::Key_Delete && m == Qt::NoModifier;
    if (UsaCantidades && (pide || suma || resta)) {
        // The quantity keys act on the selected row: without one, the
        // dialog's error box as for any other failure of the list's keys.
        while (FilaSeleccionada() < 1) {
            if (startup::AvisoError(ErrorSinFila(), startup::kBotonesAviso, QStringLiteral("ListView1_KeyDown")) !=
                ui::kReintentar)
                return true;
        }
        if (pide) PedirCantidad();
        else CambiarCantidad(suma ? 1 : -1);
        return true;
    }
    const bool caracter = (k >= Qt::Key_0 && k <= Qt::Key_9) || (k >= Qt::Key_A && k <= Qt::Key_Z);
    if (caracter || (k == Qt::Key_Space && !CheckBoxes)) {
        QComboBox* c = CmbSearch(indiceBusqueda_);
        if (!c) return false;
        c->setFocus();
        // QChar(k) turns the key code into the character, so letters always arrive uppercase
        // (Qt::Key_A is 'A'). The combo is taken from the one last focused.
        c->setEditText(c->currentText() + QChar(k));
        return true;
    }
    return false;
}

void Lib_FrmCons3::keyPressEvent(QKeyEvent* evento) {
    Form_KeyDown(evento);
    // Only a handled F12 skips QDialog's own handling, which keeps Esc reaching reject.
    if (evento->isAccepted() && evento->key() == Qt::Key_F12 && esConsultaArticulos_) return;
    QDialog::keyPressEvent(evento);
}

bool Lib_FrmCons3::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::KeyPress) {
        auto* tecla = static_cast<QKeyEvent*>(evento);
        // The form sees every key first (the missing-stock report).
        if (tecla->key() == Qt::Key_F12 && esConsultaArticulos_) {
            Form_KeyDown(tecla);
            return true;
        }
        if (objeto == lista_) return ListView1_KeyDown(tecla);
        for (int i = 0; i < combos_.size(); ++i)
            if (objeto == combos_[i]) return CmbSearch_KeyDown(i, tecla);
    } else if (evento->type() == QEvent::FocusIn || evento->type() == QEvent::FocusOut) {
        for (int i = 0; i < combos_.size(); ++i) {
            if (objeto != combos_[i]) continue;
            const bool entra = evento->type() == QEvent::FocusIn;
            // indiceBusqueda_ keeps the last combo that gained focus, which is where type-ahead
            // from the list goes. A focused combo turns cyan and reverts to white when it loses
            // focus, and its line edit is recoloured the same way.
            if (entra) indiceBusqueda_ = i;
            QPalette p = combos_[i]->palette();
            p.setColor(QPalette::Base, entra ? QColor(0, 255, 255) : QColor(255, 255, 255));
            combos_[i]->setPalette(p);
            if (combos_[i]->lineEdit()) combos_[i]->lineEdit()->setPalette(p);
        }
    }
    return QDialog::eventFilter(objeto, evento);
}

}  // namespace lookup
