// Loading: column discovery, row count and page list, the page loader and
// the page navigation.
#include "db/db_dll.h"
#include "grid/ajuste_texto.h"
#include "grid/ancho_columnas.h"
#include "grid/busqueda.h"
#include "grid/carga_cancelable.h"
#include "grid/modelo_grilla.h"
#include "grid/orden.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/operacion_en_curso.h"
#include "startup/aviso_error.h"

#include <QApplication>
#include <QComboBox>
#include <QFontMetrics>
#include <QLabel>
#include <QLineEdit>
#include <QProgressBar>
#include <QPointer>
#include <QPushButton>
#include <QHeaderView>
#include <QSignalBlocker>
#include <QStatusBar>
#include <QTableView>
#include <QToolButton>
#include <QToolBar>

#include <ctime>
#include <utility>
#include <vector>

namespace grid {

namespace {
// Each progress step repaints at once and, with it, whatever else is pending:
// the grid's cells and captions are painted once, with the page complete,
// instead of at every step. Only they are held: turning a widget's updates
// back on repaints it and all it holds, the frame and scroll bars that did
// not change included.
class PintarAlFinal {
public:
    explicit PintarAlFinal(const QTableView* vista) {
        for (QWidget* w : {vista->viewport(), vista->horizontalHeader()->viewport()})
            if (w->updatesEnabled()) {
                w->setUpdatesEnabled(false);
                w_.push_back(w);
            }
    }
    ~PintarAlFinal() {
        for (const QPointer<QWidget>& w : w_)
            if (w) w->setUpdatesEnabled(true);
    }
    PintarAlFinal(const PintarAlFinal&) = delete;
    PintarAlFinal& operator=(const PintarAlFinal&) = delete;

private:
    std::vector<QPointer<QWidget>> w_;   // those whose updates were on
};

// Adds the thread's CPU time since the last mark to a phase, when measured.
class MarcaFases {
public:
    explicit MarcaFases(bool medir) : medir_(medir) { Marcar(); }
    void A(double* fase) {
        if (!medir_) return;
        const double antes = ultimo_;
        Marcar();
        *fase += ultimo_ - antes;
    }

private:
    void Marcar() {
        if (!medir_) return;
        timespec t{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
        ultimo_ = double(t.tv_sec) + double(t.tv_nsec) / 1e9;
    }
    bool medir_;
    double ultimo_ = 0;
};
}  // namespace


namespace {

int Aviso(qint32 numero, const QString& descripcion, const std::optional<QString>& rutina) {
    return startup::AvisoError(startup::ErrorRutina{numero, descripcion, QString()}, startup::kBotonesAviso, rutina);
}

// Hourglass for the length of a count.
class RelojArena {
public:
    RelojArena() { QApplication::setOverrideCursor(Qt::WaitCursor); }
    ~RelojArena() { QApplication::restoreOverrideCursor(); }
    RelojArena(const RelojArena&) = delete;
    RelojArena& operator=(const RelojArena&) = delete;
};

QStringList NombresCampos(const ado::Recordset& rs) {
    QStringList nombres;
    for (int i = 0; i < rs.FieldCount(); ++i) nombres << rs.Fields(i)->Name();
    return nombres;
}

// The decimals each field's numbers show with: a decimal or currency field
// (the select list turns amounts into decimal(14,2)) with its scale, two
// where the engine tells none; any other as it is (-1).
QVector<int> DecimalesCampos(const ado::Recordset& rs) {
    QVector<int> decimales(rs.FieldCount(), -1);
    for (int i = 0; i < rs.FieldCount(); ++i) {
        const ado::Field* f = rs.Fields(i);
        if (f->Type() == ado::adNumeric || f->Type() == ado::adCurrency)
            decimales[i] = f->NumericScale() > 0 ? f->NumericScale() : 2;
    }
    return decimales;
}

}  // namespace

void VqDbGrid::LoadVqDBGrid() {
    const ado::sql::Consulta host(sql_);
    lectura_ = ComoLeerHost(host);
    derivado_ = LeerHostDerivado(host);
    if (ConJoinOAgrupada(host)) {
        columnas_ = false;
        ocultarOrdenar_ = true;
    }
    // The column choice and its saved layout are a table's: a derived table
    // has none of its own.
    if (derivado_) columnas_ = false;
    Equias();
    setEnabled(true);
    cmdColumnas->setVisible(columnas_);
    for (QWidget* w : {static_cast<QWidget*>(ImgOrdenN), static_cast<QWidget*>(ImgOrdenDesc),
                       static_cast<QWidget*>(ImgOrdenAsc), static_cast<QWidget*>(Toolbar2)})
        w->setVisible(!ocultarOrdenar_);
    sql_ += QStringLiteral(" ");
    tablaOrigen_ = grid::TablaOrigen(sql_);
    totalRegistros_ = 0;
    paginaActual_ = 1;
    ultimaPagina_ = 0;
    paginaMostrada_ = 0;
    columnaOrden_ = 0;
    filtroBusqueda_.clear();
    filtroSinFilas_ = false;
    clausulaWhere_.clear();
    columnasFecha_.clear();
    CargarCampos();
    cancelarCarga_ = false;
    if (!cmdColumnas->isHidden()) LeerCampos();
    Recargar([] {});
}

void VqDbGrid::Equias() {
    // Over a derived table an alias is the column's own name.
    if (derivado_) {
        listaEquivalencias_ = {ParEquivalencia{}};
        return;
    }
    listaEquivalencias_ = grid::Equias(sql_, [](qint32 numero, const QString& descripcion) {
        return Aviso(numero, descripcion, QStringLiteral("Equias"));
    });
}

QString VqDbGrid::ListaSelect() const {
    QString lista = camposSel_.isEmpty() ? FormaTrabajoCampos(campos_) : camposSel_;
    return ArmarListaCampos(listaEquivalencias_, lista);
}

void VqDbGrid::CargarCampos() {
    txtBuscar->setText(QStringLiteral("Ingrese el texto a buscar..."));
    QPalette paleta = txtBuscar->palette();
    paleta.setColor(QPalette::Text, QColor(2, 0, 0));
    txtBuscar->setPalette(paleta);

    const QString sonda = derivado_ ? SondaDerivada(*derivado_) : TextoSonda(sql_);
    ado::Recordset rs;
    db::gDB().AbrirRecordset(sonda, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    QList<CampoSonda> campos;
    nombresSonda_.clear();
    tiposSonda_.clear();
    camposLeidos_ = rs.State() == ado::adStateOpen;
    if (camposLeidos_) {
        for (int i = 0; i < rs.FieldCount(); ++i) {
            campos.append({rs.Fields(i)->Name(), rs.Fields(i)->Type()});
            nombresSonda_ << rs.Fields(i)->Name();
            tiposSonda_ << rs.Fields(i)->Type();
        }
    }
    // Pages read by position need no key column.
    const ListasCampos l = ArmarListas(campos, camposSel_, formatDate_, primaryKey_, sonda, camposElegidos_,
                                       columnasFecha_, !derivado_);
    if (derivado_) OrdenarHostDerivado(*derivado_, sql_, nombresSonda_);
    campos_ = l.campos;
    listaCampos_ = l.todosCampos;
    columnasFecha_ = l.camposFecha;
    {
        const QSignalBlocker bloqueo(CboFiltroCampo);
        CboFiltroCampo->clear();
        CboFiltroCampo->addItems(l.filtroCampos);
        CboFiltroCampo->setCurrentIndex(-1);
    }
    AnchoListaCampos();
    db::gDB().CierraRecordset(rs);
}

void VqDbGrid::SoloEncabezados(const QStringList& nombres, bool agregarColumna) {
    // Header row and one empty row: the grid shows what it would hold.
    QStringList encabezado = nombres;
    if (agregarColumna) {
        encabezado << QString();
    } else {
        for (int c = encabezado.size() + 1; c < grilla_->Cols(); ++c) encabezado << grilla_->TextMatrix(0, c);
        while (encabezado.size() > grilla_->Cols() - 1 && grilla_->Cols() > 1) encabezado.removeLast();
    }
    grilla_->Enlazar(encabezado, ado::FilasCrudas());
    grilla_->SetRows(2);
}

void VqDbGrid::CargarPaginas() {
    // The rows shown stay on screen until the new page replaces them.
    const PintarAlFinal pintar(MSFlexGrid1);
    ui::Aplicacion& app = ui::app();
    Progreso(0);
    app.ProcesarEventos();
    Progreso(30);
    Pbar->show();
    CmdCancel->show();
    PicMsg->hide();
    if (cancelarCarga_) return;

    if (totalRegistros_ == 0) {
        QString conteo;
        bool rechazada = false;
        try {
            // The condition and order the pages will read, refused here as they would refuse them.
            if (derivado_) {
                OrdenDerivadoEnVigor();
                conteo = ConteoDerivado(sql_, *derivado_, filtroBusqueda_, ListaSelect());
            } else {
                ArmarWhere(sql_, filtroBusqueda_);
                conteo = SentenciaConteo(sql_, filtroBusqueda_, ListaSelect());
            }
        } catch (const CondicionRechazada& e) {
            Aviso(ado::kErrTextoRechazado, e.Descripcion(), QStringLiteral("CargarPaginas"));
            rechazada = true;
        }
        sqlConteo_ = conteo;
        std::optional<qint64> total = 0;
        if (rechazada) total.reset();
        conteoDelMomento_ = false;
        if (!conteo.isEmpty()) {
            RelojArena reloj;
            app.ProcesarEventos();
            total = ContarRegistros(conteo);
            recienContado_ = true;
            app.ProcesarEventos();
        }
        if (cargaInterrumpida_ || !total) {
            // Cancelled during the count, or not counted: no page of another
            // moment is read, and the caller puts back what was shown.
            CmdCancel->hide();
            Pbar->hide();
            Progreso(0);
            return;
        }
        totalRegistros_ = *total;
        // A search that finds nothing keeps its filter for what is shown: the
        // empty grid and its count, never the unfiltered rows. The next
        // search is read from the host.
        filtroSinFilas_ = totalRegistros_ == 0 && !filtroBusqueda_.trimmed().isEmpty();
        // No row to show: the page read next shows the headers; until it
        // is read, the rows shown stay (a page that cannot be read leaves
        // them, with their count).
        encabezadosSinFilas_ = totalRegistros_ == 0;
    }

    Progreso(70);
    const qint32 n = NumeroPaginas(totalRegistros_, pageSize_);
    {
        const QSignalBlocker bloqueo(cboPagSelect);
        paginas_->SetCantidad(qMax(1, n));
        cboPagSelect->setCurrentIndex(-1);
    }
    app.ProcesarEventos();
    Progreso(90);
    if (paginaActual_ > n) paginaActual_ = n;
    ultimaPagina_ = n;
    app.ProcesarEventos();
    Progreso(100);
    MostrarPaginaActual();
    app.ProcesarEventos();
    CmdCancel->hide();
    Pbar->hide();
}

std::optional<qint64> VqDbGrid::ContarRegistros(const QString& conteo) {
    // The rows are counted by the server; a statement that cannot be wrapped
    // (a procedure call) is fetched and its rows counted. A count the server
    // rejects has been reported once by the database object: it is not run
    // again in another form.
    qint64 total = 0;
    ado::Recordset rs;
    const QString cuenta = ConsultaCuenta(conteo);
    if (!cuenta.isEmpty()) {
        db::gDB().AbrirRecordset(cuenta, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (rs.State() == ado::adStateOpen) total = rs.Eof() ? 0 : rs.Valor(0).toLongLong();
    } else {
        db::gDB().AbrirRecordset(conteo, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
        if (rs.State() == ado::adStateOpen) total = qMax<qint64>(0, rs.RecordCount());
    }
    const bool contado = rs.State() == ado::adStateOpen;
    conteoDelMomento_ = contado && rs.DelMomento();
    db::gDB().CierraRecordset(rs);
    if (!contado) return std::nullopt;
    return total;
}

void VqDbGrid::RecontarDelMomento() {
    // Each page shown is counted again, and the page list follows the count;
    // one that could not be counted keeps the list.
    const std::optional<qint64> contado = ContarRegistros(sqlConteo_);
    if (!contado) {
        conteoDelMomento_ = true;
        return;
    }
    const qint64 total = *contado;
    if (total == totalRegistros_) return;
    totalRegistros_ = total;
    const qint32 n = NumeroPaginas(total, pageSize_);
    ultimaPagina_ = n;
    paginaActual_ = qBound(1, paginaActual_, qMax(1, n));
    const QSignalBlocker bloqueo(cboPagSelect);
    paginas_->SetCantidad(qMax(1, n));
    MostrarPaginaActual();
}

void VqDbGrid::CargarPagina(qint32 Cual) {
    if (Cual > ultimaPagina_) return;
    paginaActual_ = Cual;
    EscribirEtiquetaPaginas();
    if (Cual >= 1 && Cual <= cboPagSelect->count()) cboPagSelect->setCurrentIndex(Cual - 1);
    MostrarPaginaActual();
}

void VqDbGrid::OrdenDerivadoEnVigor() const {
    if (derivado_ && derivado_->ordenRechazado && ordenSent_ == kOrdenNatural)
        throw CondicionRechazada(*derivado_->ordenRechazado, QStringLiteral("El orden de la consulta"));
}

void VqDbGrid::ArmarOrderBy() {
    columnaOrden_ = qint16(Col());
    OrdenDerivadoEnVigor();
    EntradaOrden e{sql_, orderBy_, ordenSent_, order_, {}};
    if (derivado_) e.natural = derivado_->natural;
    // The row-number column names no data: a sort on it keeps the order in force.
    if (columnaOrden_ > 0 && columnaOrden_ < grilla_->Cols())
        e.expresion = EquiCampo(Corchetes(grilla_->TextMatrix(0, columnaOrden_)), false);
    else if (ordenSent_ != kOrdenNatural)
        e.ordenSent = kOrdenSinCambio;
    orderBy_ = grid::ArmarOrderBy(e);
    StatusBar1->showMessage(TextoEstadoOrden(orderBy_));
}

bool VqDbGrid::CargarEnGrilla(ado::Recordset& rs) {
    if (rs.State() != ado::adStateOpen) return false;
    tiposPagina_.clear();
    for (int i = 0; i < rs.FieldCount(); ++i) tiposPagina_ << rs.Fields(i)->Type();
    const bool sinFilasContadas = std::exchange(encabezadosSinFilas_, false);
    if (rs.Bof() && rs.Eof()) {
        totalRegistros_ = 0;
        if (sinFilasContadas) SoloEncabezados(nombresSonda_, true);
        SoloEncabezados(NombresCampos(rs), false);
        return true;
    }
    const QStringList nombres = NombresCampos(rs);
    const QVector<int> decimales = DecimalesCampos(rs);
    grilla_->Enlazar(nombres, rs.SacarFilasCrudas(), decimales);
    return true;
}

void VqDbGrid::CargarGrid() {
    const PintarAlFinal pintar(MSFlexGrid1);
    progresoPintado_.start();
    if (conteoDelMomento_ && !std::exchange(recienContado_, false)) RecontarDelMomento();
    Progreso(10);
    QString sentencia;
    for (;;) {
        try {
            ArmarOrderBy();
            Progreso(20);
            // A derived table's own condition stays inside it.
            clausulaWhere_ = ArmarWhere(derivado_ ? QString() : sql_, filtroBusqueda_);
            Progreso(30);
            QString lista;
            if (!camposSel_.isEmpty()) {
                camposSel_ = ComasEnBarras(camposSel_);
                lista = camposSel_;
            } else {
                campos_ = FormaTrabajoCampos(campos_);
                lista = campos_;
            }
            ArmarListaCampos(listaEquivalencias_, lista);
            Progreso(40);
            if (derivado_) {
                EntradaPaginaDerivada d;
                d.lista = lista;
                d.where = clausulaWhere_;
                d.orderBy = orderBy_;
                d.pageSize = pageSize_;
                d.pagina = cboPagSelect->currentText();
                d.dialecto = DialectoDe(db::gDB().gProveedor, db::gDB().gCnn ? db::gDB().gCnn->Motor() : QString());
                sentencia = SentenciaPaginaDerivada(*derivado_, d);
                break;
            }
            EntradaPaginado e;
            e.sql = sql_;
            e.primaryKey = primaryKey_;
            e.pageSize = pageSize_;
            e.pagina = cboPagSelect->currentText();
            e.find = find_;
            e.orderBy = orderBy_;
            e.filtro = filtroBusqueda_;
            e.where = clausulaWhere_;
            e.oracle = db::gDB().gProveedor.contains(QStringLiteral("ORACLE"), Qt::CaseInsensitive);
            const QString from = ArmarFromPaginado(e);
            primaryKey_ = e.primaryKey;
            sentencia = SentenciaPagina(lista, from, clausulaWhere_, orderBy_);
            break;
        } catch (const Desbordamiento&) {
            if (Aviso(Desbordamiento::kNumero, Desbordamiento::Descripcion(), QStringLiteral("CargarGrid")) != 4) {
                Progreso(0);
                return;
            }
        } catch (const CondicionRechazada& e) {
            // Nothing is read: the rows shown stay.
            if (Aviso(ado::kErrTextoRechazado, e.Descripcion(), QStringLiteral("CargarGrid")) != 4) {
                Progreso(0);
                return;
            }
        }
    }
    Progreso(50);
    if (lectura_ == LecturaHost::SinPaginar) sentencia = sql_;
    ultimaSentencia_ = sentencia;

    db::DB_Dll& base = db::gDB();
    ado::Recordset rs;
    FasesPagina nada;
    FasesPagina& fases = fases_ ? *fases_ : nada;
    MarcaFases marca(fases_ != nullptr);
    // The page's values become texts only for the cells drawn.
    rs.LeerEnCrudo(true);
    // The widest text of each column found as the rows are read, with the
    // font the columns are fitted to.
    if (!anchoColFijo_) rs.MedirTextos(AnchosMaximos::PesosDe(MSFlexGrid1->font()));
    base.AbrirRecordset(sentencia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    Progreso(60);
    ado::Errors& errores = base.gCnn->errors();
    if (errores.Count() > 0 && errores.Item(0).NativeError == 207) {
        errores.Clear();
        QString propia = sql_;
        ultimaSentencia_ = propia;
        base.AbrirRecordset(propia, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    }
    // A search cancelled while its page was read does not show it.
    if (busquedaCancelable_ && cancelarCarga_) cargaInterrumpida_ = true;
    // A page that could not be opened keeps the rows shown; the database
    // object has already said why.
    marca.A(&fases.sentencia);
    if (cargaInterrumpida_ || !CargarEnGrilla(rs)) {
        base.CierraRecordset(rs);
        // The page number goes back to the rows still shown, so the next
        // move does not skip the page that failed.
        if (paginaMostrada_ > 0 && paginaMostrada_ != paginaActual_) {
            const QSignalBlocker bloqueo(cboPagSelect);
            paginaActual_ = paginaMostrada_;
            MostrarPaginaActual();
        }
        cancelarCarga_ = false;
        Progreso(0);
        return;
    }
    base.CierraRecordset(rs);
    marca.A(&fases.colocar);
    Progreso(70);
    // Laid out once, with the row numbers' column (AsignarOrdinal).
    if (!anchoColFijo_) AjustarAnchos();
    marca.A(&fases.ajustar);
    Progreso(80);
    SincronizarControles();
    Progreso(90);
    AsignarOrdinal();
    Progreso(100);
    marca.A(&fases.vestir);
    cancelarCarga_ = false;
    paginaMostrada_ = paginaActual_;
    sinLectura_ = false;
    ++paginasCargadas_;
    qint32 pagina = paginaActual_;
    emit PaginaCargada(pagina);
    paginaActual_ = pagina;
    Progreso(0);
}

void VqDbGrid::SincronizarControles() {
    if (CboRegistros->currentText().isEmpty() && pageSize_ == 0) {
        sincronizandoCombos_ = true;
        CboRegistros->setCurrentIndex(0);
        CboRegistros_Click();
        sincronizandoCombos_ = false;
    } else {
        CboRegistros->setEditText(QString::number(pageSize_));
    }
    if (cboPagSelect->currentText().isEmpty()) {
        const int i = qMin(paginaActual_, ultimaPagina_) - 1;
        if (i >= 0 && i < cboPagSelect->count()) cboPagSelect->setCurrentIndex(i);
    }
    if (CboFiltroCampo->currentText().isEmpty() && CboFiltroCampo->count() > 0) {
        const QSignalBlocker bloqueo(CboFiltroCampo);
        CboFiltroCampo->setCurrentIndex(0);
    }
    if (columnaOrden_ < grilla_->Cols()) {
        if (ordenSent_ == 1) grilla_->SetCellBackColor(0, columnaOrden_, QColor(217, 246, 210));
        if (ordenSent_ == 2) grilla_->SetCellBackColor(0, columnaOrden_, QColor(238, 214, 238));
    }
    for (int c = 0; c < grilla_->Cols(); ++c)
        if (MSFlexGrid1->columnWidth(c) == 0) SetColWidth(c, AnchoTexto(2 * int(grilla_->TextMatrix(0, c).size())));
}

// ---- navigation -------------------------------------------------------------------------------

void VqDbGrid::MostrarPaginaActual() {
    if (paginaActual_ == 0) paginaActual_ = 1;
    if (ultimaPagina_ == 0) ultimaPagina_ = 1;
    EscribirEtiquetaPaginas();
    const int i = paginaActual_ - 1;
    if (i >= 0 && i < cboPagSelect->count()) cboPagSelect->setCurrentIndex(i);
}

void VqDbGrid::cboPagSelect_Click() {
    paginaActual_ = cboPagSelect->currentIndex() + 1;
    MostrarPaginaActual();
    if (!sincronizandoCombos_) CargarGrid();
}

bool VqDbGrid::SinPaginasQueMover() {
    if (!sinLectura_) return false;
    if (!std::exchange(sinLecturaDicha_, true))
        ui::dialogos().Mensaje(
            QStringLiteral("La grilla no tiene páginas: su última carga no se pudo leer. Presione \"Actualizar\" "
                           "para cargarla de nuevo."),
            ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Aviso al Usuario"));
    return true;
}

void VqDbGrid::cmdPrimero_Click() {
    if (SinPaginasQueMover()) return;
    if (paginaActual_ <= 1) return;
    paginaActual_ = 1;
    MostrarPaginaActual();
}

void VqDbGrid::CmdAnterior_Click() {
    if (SinPaginasQueMover()) return;
    if (paginaActual_ <= 1) return;
    --paginaActual_;
    MostrarPaginaActual();
}

void VqDbGrid::CmdSiguiente_Click() {
    if (SinPaginasQueMover()) return;
    if (paginaActual_ >= ultimaPagina_) return;
    ++paginaActual_;
    MostrarPaginaActual();
}

void VqDbGrid::cmdUltimo_Click() {
    if (SinPaginasQueMover()) return;
    if (paginaActual_ >= ultimaPagina_) return;
    paginaActual_ = ultimaPagina_;
    MostrarPaginaActual();
}

void VqDbGrid::CboRegistros_Click() {
    bool ok = false;
    const qint32 n = CboRegistros->currentText().trimmed().toInt(&ok);
    Recargar([&] {
        if (ok) pageSize_ = n;
        cancelarCarga_ = false;
    });
}

void VqDbGrid::CboRegistros_KeyDown(qint16& KeyCode, qint16& /*Shift*/) {
    if (KeyCode != 13) return;
    // The text is read by its leading digits (none reads as 0); a run too
    // long for a number is above any limit.
    const QString texto = CboRegistros->currentText().trimmed();
    qint64 n = 0;
    for (int i = 0; i < texto.size() && texto.at(i).isDigit(); ++i)
        n = qMin<qint64>(n * 10 + texto.at(i).digitValue(), qint64(1) << 40);
    const QString titulo = QStringLiteral("Aviso al Usuario");
    const int estilo = ui::kSoloAceptar + ui::kIconoInformacion;
    const qint32 tamano = qint32(qBound<qint64>(qint64(1), n, qint64(2000)));
    if (n < 1) {
        ui::dialogos().Mensaje(
            QStringLiteral("El tamaño de la página en registos no puede ser menor a 1 por página."), estilo, titulo);
    } else if (n > 2000) {
        ui::dialogos().Mensaje(
            QStringLiteral("El tamaño de la página en registros no puede superar los 2000 por página."), estilo,
            titulo);
    }
    Recargar([&] {
        pageSize_ = tamano;
        cancelarCarga_ = false;
    });
    MSFlexGrid1->setFocus();
}

void VqDbGrid::FiltrarTodasLasPaginas(const QString& filtro) {
    // Closing the window meanwhile is "Cancelar carga...".
    const ui::OperacionEnCurso operacion([this] { cmdCancel_Click(); });
    // A search cancelled (or that could not be read) leaves the rows, the
    // page and the count as they were before it.
    {
        const CargaCancelable vigilada(cancelarCarga_, cargaInterrumpida_, CmdCancel, Pbar);
        busquedaCancelable_ = true;
        Recargar([&] {
            filtroBusqueda_ = filtro;
            filtroSinFilas_ = false;
            totalRegistros_ = 0;
            cancelarCarga_ = false;
        });
        busquedaCancelable_ = false;
    }
    cargaInterrumpida_ = false;
    cancelarCarga_ = false;
}

VqDbGrid::Mostrado VqDbGrid::Fotografia() const {
    return {filtroBusqueda_, sqlConteo_, totalRegistros_, conteoDelMomento_, filtroSinFilas_, pageSize_, paginaActual_,
            ultimaPagina_, paginas_->Cantidad(), cboPagSelect->currentIndex(), paginaMostrada_};
}

void VqDbGrid::Restaurar(const Mostrado& m) {
    filtroBusqueda_ = m.filtro;
    sqlConteo_ = m.conteo;
    totalRegistros_ = m.total;
    conteoDelMomento_ = m.delMomento;
    filtroSinFilas_ = m.sinFilas;
    pageSize_ = m.pageSize;
    paginaActual_ = m.pagina;
    ultimaPagina_ = m.ultima;
    paginaMostrada_ = m.mostrada;
    {
        const QSignalBlocker bloqueo(cboPagSelect);
        paginas_->SetCantidad(m.lista);
        cboPagSelect->setCurrentIndex(m.elegida);
    }
    {
        const QSignalBlocker bloqueo(CboRegistros);
        if (pageSize_ > 0) CboRegistros->setEditText(QString::number(pageSize_));
    }
    EscribirEtiquetaPaginas();
}

void VqDbGrid::Recargar(const std::function<void()>& preparar) {
    const Mostrado antes = Fotografia();
    const quint64 cargadas = paginasCargadas_;
    preparar();
    CargarPaginas();
    if (paginasCargadas_ != cargadas) return;
    // Nothing of this reload reached the screen.
    if (antes.mostrada > 0)
        Restaurar(antes);
    else
        SinLectura();
    CmdCancel->hide();
    Pbar->hide();
    Progreso(0);
}

void VqDbGrid::SinLectura() {
    sinLectura_ = true;
    sinLecturaDicha_ = false;
    SoloEncabezados(nombresSonda_, true);
    totalRegistros_ = 0;
    paginaActual_ = 0;
    ultimaPagina_ = 0;
    paginaMostrada_ = 0;
    {
        const QSignalBlocker bloqueo(cboPagSelect);
        paginas_->SetCantidad(0);
        cboPagSelect->setCurrentIndex(-1);
    }
    EscribirEtiquetaPaginas();
    AsignarOrdinal();
    // The empty row is no row of the query: no number (page 0 would number it -3999).
    grilla_->SetNumeracion(0, 0);
    grilla_->Refrescar();
}

void VqDbGrid::Toolbar1_ButtonClick(const QString& clave) {
    const auto es = [&clave](const char* k) { return clave.compare(QLatin1String(k), Qt::CaseInsensitive) == 0; };
    if (es("ACTUALIZAR")) {
        Recargar([this] {
            filtroBusqueda_.clear();
            filtroSinFilas_ = false;
            totalRegistros_ = 0;
            cancelarCarga_ = false;
            // A load whose columns could not be read (its source was
            // missing) reads them now: the host as it was, every column.
            if (!camposLeidos_) {
                CargarCampos();
                if (!cmdColumnas->isHidden()) LeerCampos();
            }
        });
    } else if (es("AJUSTACOL")) {
        AjustarColumnas();
        emit ColumnasAjustadas();
    } else if (es("BUSCAR")) {
        BuscarTexto(*this);
    } else if (es("Excel")) {
        ExportarExcelPorRsOSCX(sqlConteo_, true, QString(), QString(), QString(), PicMsg, 0, QString());
    }
}

}  // namespace grid
