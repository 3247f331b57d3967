/*
 * Keeps the view designer's state for one process and stores each view as a CC_ row, whose VALOR
 * is the process and whose VALORaux holds the definition, plus an optional CC_FAV_ marker and an
 * SQL view created through audit::Ejecutar. GrabarVista and BorrarVista change all three in one
 * db::TransaccionDB and, when the commit's outcome is lost, ask VistaComoQuedo how things ended.
 * VTP_Sql checks that a name reaches this process's view and builds its SELECT. ObtieneWhere sets
 * the mutable sondaFallida_, which callers read right after it.
 */
#include "audit/frm_filtros.h"

#include "audit/ejecutor_script.h"
#include "audit/sql_vista.h"
#include "db/db_dll.h"
#include "db/sesion.h"
#include "db/transaccion.h"
#include "platform/ado/recordset.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"
#include "startup/mostrar_mensaje.h"
#include "platform/ui/textos.h"

namespace audit {

using db::Confirmacion;

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

void Avisar(const QString& texto) {
    ui::dialogos().Mensaje(texto, ui::kSoloAceptar + ui::kIconoExclamacion, kAviso);
}


// The SQL Server limit for an object name.
constexpr int kLargoIdentificador = 128;

// True only when a transaction is open on a connection that has lost its link; it names the cause
// of a failed view script.
bool EnTransaccionPerdida() {
    const ado::Connection& cnn = *db::gDB().gCnn;
    return cnn.EnTransaccion() && cnn.EnlacePerdido();
}

}  // namespace

// Proceso, the executable's name, is what this program's rows hold in VALOR.
FrmFiltros::FrmFiltros() : Proceso(ui::app().NombreEjecutable()) {}

QString FrmFiltros::TablaConfiguracion() const {
    // The global itself gets the default name when blank, so later readers of the global see it
    // too.
    if (startup::gTablaConfiguracion.trimmed().isEmpty())
        startup::gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    return startup::gTablaConfiguracion;
}

bool FrmFiltros::Ejecutar(const QString& sentencia, bool mostrarError) const {
    auto& db = db::gDB();
    // The errors are cleared first so the count afterwards reflects only this statement.
    db.gCnn->errors().Clear();
    db.EjecutaConsultaSQL(sentencia, nullptr, nullptr);
    if (db.gCnn->errors().Count() == 0)
        return true;
    // Inside a transaction the whole operation reports its failure once.
    if (mostrarError && !db.gCnn->EnTransaccion())
        ui::dialogos().Mensaje(db.gCnn->errors().Item(0).Description, ui::kSoloAceptar, QString());
    return false;
}

// Blank entries are dropped and menu is added once: the entries id and a blank give id, menu, and
// an entry MENU already satisfies the check because case is ignored.
QStringList FrmFiltros::Obligatorios() const {
    QStringList r;
    for (const QString& c : CamposObligatorios.split(kSeparadorVista, Qt::SkipEmptyParts))
        if (!Recortar(c).isEmpty())
            r << Recortar(c);
    // Every audit view pages on its menu column.
    if (!r.contains(QStringLiteral("menu"), Qt::CaseInsensitive))
        r << QStringLiteral("menu");
    return r;
}

// Empty when the field matches one of the shown fields by ui::IgualRecortado; otherwise the
// message to show.
QString FrmFiltros::CriterioFueraDeLaVista(const QString& campo, const QStringList& campos) {
    for (const QString& c : campos)
        if (ui::IgualRecortado(c, campo))
            return {};
    return QStringLiteral("El campo \"") + campo.trimmed() +
           QStringLiteral("\" no está entre los campos a mostrar: una vista que pide filtros los aplica sobre sus "
                          "campos.");
}

bool FrmFiltros::VistaGrabable() const {
    // The checks stop at the first reason: the texts, then the advanced query, then each
    // criterion's field for ask-filters views.
    QString motivo = ValidarTextosVista(vista);
    if (motivo.isEmpty() && vista.avanzada)
        motivo = ValidarConsultaAvanzada(vista.consulta);
    // Its criteria run on the SQL view, which holds only the fields shown.
    if (vista.pideFiltros && !vista.avanzada)
        for (const FilaCriterio& f : vista.criterios)
            if (motivo.isEmpty())
                motivo = CriterioFueraDeLaVista(f.campo, vista.campos);
    if (!motivo.isEmpty())
        Avisar(motivo);
    return motivo.isEmpty();
}

QString FrmFiltros::CrearValorAux() const {
    // The definition is stamped with the server's date as regional text and with the logged user.
    return audit::CrearValorAux(vista, startup::TextoFechaRegional(startup::FechaServidor()),
                                db::sesion().gUsuarioLogeado);
}

// Only Campo, ValorAux and Delete shape the statements; the other parameters are not read.
bool FrmFiltros::GrabaCfgEsp(const QString& Campo, const QString&, const QString& ValorAux, int, const QString&,
                             bool, bool Delete) {
    const QString t = TablaConfiguracion();
    const QString clave = LiteralTexto(Campo);
    const QString proceso = LiteralTexto(Proceso);
    ado::Recordset rs;
    bool sondaLeida = false;
    for (;;) {
        // The probe matches CLAVE alone, across every program, so a key taken by another program
        // is seen before anything is written.
        db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ") + t +
                                     QStringLiteral(" with(nolock)  WHERE CLAVE = ") + clave,
                                 rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
        if (rs.State() == ado::adStateOpen) {
            sondaLeida = true;
            break;
        }
        // Inside a save a failed step fails the whole save: going on as if
        // the key had no row would commit half of it.
        if (db::gDB().gCnn->EnTransaccion())
            return false;
        const int r = startup::AvisoError(
            startup::ErrorRutina{3021, QStringLiteral("No se pudo leer la configuración de la vista."), QString()},
            startup::kBotonesAviso, QStringLiteral("GrabaDfg"));
        if (r == ui::kIgnorar)
            break;   // goes on as if the key had no row
        if (r != ui::kReintentar)
            return false;
    }
    const bool existe = sondaLeida && !rs.Eof();
    // Deleting another program's key reports success without touching it, so a delete chain goes
    // on; writing it warns and sets avisado_ so the caller does not report a second time.
    if (existe && !ui::IgualRecortado(rs.Valor(QStringLiteral("VALOR")).toString(), Proceso)) {
        // Another program's row: never touched from here.
        if (!Delete) {
            Avisar(QStringLiteral("La clave \"") + Campo + QStringLiteral("\" ya pertenece a otro programa (") +
                   rs.Valor(QStringLiteral("VALOR")).toString().trimmed() + QStringLiteral("). No se grabó."));
            avisado_ = true;
        }
        return Delete;
    }
    if (rs.State() == ado::adStateOpen)
        rs.Close();
    // The WHERE also requires VALOR to be this process, so these statements can only reach this
    // program's row.
    const QString donde = QStringLiteral(" WHERE CLAVE = ") + clave + QStringLiteral(" AND VALOR = ") + proceso;
    bool ok = true;
    // Four cases: an existing row is deleted or has VALOR rewritten; an absent row is inserted
    // with POLITICANEGOCIO 0 and GRUPO TPV, or, when deleting, nothing changes and the result is
    // true.
    if (existe && Delete)
        ok = Ejecutar(QStringLiteral("delete ") + t + donde);
    else if (existe)
        ok = Ejecutar(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET VALOR = ") + proceso + donde);
    else if (!Delete)
        ok = Ejecutar(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (CLAVE,VALOR,POLITICANEGOCIO,GRUPO) VALUES(") +
                      clave + QLatin1Char(',') + proceso + QStringLiteral(",0,'TPV') "));
    // Ejecutar is evaluated before ok, so the VALORaux update runs even after a failed write, and
    // either failure makes the result false.
    if (!ValorAux.isEmpty() && !Delete)
        ok = Ejecutar(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET VALORaux = ") + LiteralTexto(ValorAux) +
                      donde) && ok;
    return ok;
}

QString FrmFiltros::CfgEspecial(const QString& Campo, QString& ValorAux, QString* Clave) {
    auto& db = db::gDB();
    if (Clave)
        Clave->clear();
    // Three outcomes: empty when the base is closed or the read was abandoned, a single blank when
    // no row matched, or the stored VALOR; callers test trimmed emptiness, which covers the first
    // two alike.
    if (!db.gOpenFlag)
        return {};
    const QString t = TablaConfiguracion();
    QString sql = QStringLiteral("SELECT VALOR, valoraux, CLAVE FROM ") + t + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                  LiteralTexto(Campo.trimmed()) + QStringLiteral(" and valor = ") + LiteralTexto(Proceso);
    // For the two date keys the whole statement is uppercased, including the quoted key and
    // process.
    if (ui::IgualRecortado(Campo, QStringLiteral("[FECHA DESDE]")) || ui::IgualRecortado(Campo, QStringLiteral("[FECHA HASTA]")))
        sql = sql.toUpper();
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (rs.State() != ado::adStateOpen) {
        const ado::Errors& errores = db.gCnn->errors();
        const int r = startup::AvisoError(
            startup::ErrorRutina{errores.Empty() ? 3704 : errores.Item(0).Number,
                                 errores.Empty() ? QStringLiteral("No se pudo leer la configuración ") + Campo.trimmed()
                                                 : errores.Item(0).Description,
                                 QString()},
            startup::kBotonesAviso, QStringLiteral("Cfg"));
        // Only Ignore goes on, with the result left as a single blank.
        if (r != ui::kIgnorar) {
            db.CierraRecordset(rs);
            return {};
        }
    }
    QString resultado = QStringLiteral(" ");
    ValorAux.clear();
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        const kit::Texto texto;
        resultado = texto.ValorCampo(rs.Valor(0));
        ValorAux = texto.ValorCampo(rs.Valor(1));
        if (Clave)
            *Clave = texto.ValorCampo(rs.Valor(2));
    }
    db.CierraRecordset(rs);
    // A THEME key with no stored value reads as 1.
    if (ui::IgualRecortado(Campo, QStringLiteral("THEME")) && resultado.trimmed().isEmpty())
        resultado = QStringLiteral("1");
    return resultado;
}

// Empty arguments are filled in the caller's own variables: the process with Proceso, the name
// with the trimmed cboFiltros.
QString FrmFiltros::VTP_Nombre(QString& NombreConsulta, QString& ElProceso) const {
    if (ElProceso.isEmpty())
        ElProceso = Proceso;
    if (NombreConsulta.isEmpty())
        NombreConsulta = cboFiltros.trimmed();
    return NombreVistaSql(NombreConsulta, ElProceso);
}

QString FrmFiltros::VTP_Nombre() const {
    QString n, p;
    return VTP_Nombre(n, p);
}

// The last criterion's connector is cleared before SQL is built, so nothing joins after it.
void FrmFiltros::RepCtrl_VerUltimo() {
    if (!vista.criterios.isEmpty())
        vista.criterios.last().conector.clear();
}

// One row is read only to learn the columns; names are keyed in lower case, mapping to the
// spelling and type the source reports, and conFila says whether a row came back.
ColumnasFuente FrmFiltros::SondearColumnas() const {
    ColumnasFuente columnas;
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("select top 1 * from ") + Corchetes(Tabla), rs, nullptr,
                             ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    sondaFallida_ = rs.State() != ado::adStateOpen;
    if (!sondaFallida_) {
        columnas.conFila = !rs.Eof();
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString nombre = rs.Fields(i)->Name();
            columnas.orden << nombre;
            columnas.nombres.insert(nombre.toLower(), nombre);
            columnas.tipos.insert(nombre.toLower(), rs.Fields(i)->Type());
        }
    }
    return columnas;
}

QString FrmFiltros::ObtieneWhere(bool IncluyeWhere) const {
    // Reset on each call so the flag the caller reads belongs to this call; the two blanks
    // returned on a failed probe look the same as no criteria, hence the flag.
    sondaFallida_ = false;
    if (!IncluyeWhere || vista.criterios.isEmpty())
        return QStringLiteral("  ");
    const ColumnasFuente columnas = SondearColumnas();
    // Without the columns no criterion can be written: the caller decides.
    if (sondaFallida_)
        return QStringLiteral("  ");
    // A criterion that cannot be written asks the user through MostrarError with abort, retry and
    // ignore, and the answer goes back to audit::ObtieneWhere.
    return audit::ObtieneWhere(true, vista.criterios, columnas, [](const QString& descripcion) {
        return kit::Texto().MostrarError(5, descripcion, ui::kAbortarReintentarIgnorar, QStringLiteral("creasql"));
    });
}

QString FrmFiltros::ObtieneOrderBy() const { return audit::ObtieneOrderBy(vista.campoOrden, vista.ascendente); }

QString FrmFiltros::CreaSQL(bool IncluyeWhere) {
    RepCtrl_VerUltimo();
    return audit::CreaSQL(vista.campos, Tabla, ObtieneWhere(IncluyeWhere));
}

bool FrmFiltros::VTP_CrearVista() {
    // Called by the save inside its transaction; on its own it opens one, so
    // a failed create keeps the old SQL view.
    auto& base = db::gDB();
    if (base.gCnn->EnTransaccion())
        return CrearVistaSql(nullptr);
    // avisado_ is reset so that only reports from this creation suppress the generic message.
    avisado_ = false;
    db::TransaccionDB t(base);
    const bool ok = t.Iniciada() && CrearVistaSql(&t);
    if (t.Terminar(ok))
        return true;
    if (!avisado_)
        Avisar(QStringLiteral("No se pudo crear la vista ") + VTP_Nombre() + QStringLiteral(": ") + t.Motivo() +
               QLatin1Char('.'));
    return false;
}

bool FrmFiltros::CrearVistaSql(db::TransaccionDB* t) {
    const QString v = VTP_Nombre();
    // With a transaction, a failure records its reason on it; standing alone, a failure just
    // returns false.
    auto falla = [&](const QString& motivo) { return t ? t->Falla(motivo) : false; };
    QString consulta;
    if (vista.avanzada) {
        const QString motivo = ValidarConsultaAvanzada(vista.consulta);
        if (!motivo.isEmpty()) {
            Avisar(motivo);
            avisado_ = true;
            return falla(motivo);
        }
        consulta = vista.consulta;
    } else {
        // The WHERE goes into the SQL view only when the view does not ask for filters;
        // ask-filters views get their criteria when VTP_Sql builds the SELECT.
        consulta = CreaSQL(!vista.pideFiltros);
        // Without the columns the criteria cannot be written: no view
        // without its criteria.
        if (sondaFallida_ && !vista.pideFiltros && !vista.criterios.isEmpty()) {
            auto& errores = db::gDB().gCnn->errors();
            return falla(errores.Empty() ? QStringLiteral("no se pudieron leer las columnas de ") + Tabla
                                         : db::MotivoFallo(errores.Item(0)));
        }
    }
    startup::ArchivoTemporal archivo;
    for (;;) {
        // The script is written in Windows-1252 to a temporary file because audit::Ejecutar runs
        // files; any answer but Retry abandons the creation.
        if (archivo.Crear() &&
            archivo.EscribirYCerrar(ui::AWindows1252(ScriptCrearVista(v, consulta))))
            break;
        const int r = kit::Texto().MostrarError(75, QStringLiteral("No se pudo escribir el script de la vista."),
                                                ui::kAbortarReintentarIgnorar, QStringLiteral("VTP_CrearVista"));
        if (r != ui::kReintentar) {
            avisado_ = true;
            return falla(QStringLiteral("no se pudo escribir el script de la vista"));
        }
    }
    auto& cnn = *db::gDB().gCnn;
    // A fresh false authorisation: a guarded statement in the script asks for the key on every
    // creation.
    bool autorizado = false;
    ResultadoScript r;
    {
        const ScriptSinAvisos callado;   // the save reports once
        r = audit::Ejecutar(archivo.Ruta(), nullptr, QString(), autorizado, false);
    }
    // fallidosUltimoCiclo includes exempt failures, so any failure in the last cycle fails the
    // creation.
    if (r.abortado || r.registrados != 0 || r.fallidosUltimoCiclo != 0) {
        if (EnTransaccionPerdida())
            return falla(QStringLiteral("se perdió la conexión con la base de datos"));
        return falla(QStringLiteral("la base de datos rechazó la vista SQL ") + v +
                     (r.primerError.isEmpty() ? QString() : QStringLiteral(" (") + r.primerError.trimmed() +
                                                                QLatin1Char(')')));
    }
    // Some engines accept a view whose body they cannot run: try it.
    ado::Recordset prueba;
    if (!cnn.Execute(QStringLiteral("select top 1 * from ") + Corchetes(v), nullptr, &prueba))
        return t ? t->Paso(false) : false;
    return true;
}

void FrmFiltros::AsignarDatos() {
    QString valorAux;
    // A blank read leaves the state as it is; otherwise the stored definition replaces vista,
    // keeping the current table when it names none, and Tabla follows the definition.
    const QString valor = CfgEspecial(QStringLiteral("CC_") + cboFiltros.trimmed(), valorAux);
    if (valor.trimmed().isEmpty())
        return;
    const QString tabla = Tabla;
    vista = LeerDefinicionVista(valorAux);
    if (vista.tabla.isEmpty())
        vista.tabla = tabla;
    Tabla = vista.tabla;
}

QString FrmFiltros::VTP_Sql(const QString& NombreConsulta, const QString& ProcesoVista) {
    // Saves triggered from here stay silent; retSql is cleared so every early return leaves it
    // empty.
    GrabarSinAviso = true;
    retSql.clear();
    cboFiltros = NombreConsulta;
    const QString proceso = ProcesoVista.isEmpty() ? Proceso : ProcesoVista;
    // A name that is not a saved view of this process runs nothing.
    if (!NombreVistaValido(NombreConsulta))
        return {};
    const QString procesoPropio = Proceso;
    // Proceso is swapped only for this read, so another process's row can be found, and it is
    // restored before any other use.
    Proceso = proceso;
    QString valorAux, clave;
    const QString existe = CfgEspecial(QStringLiteral("CC_") + NombreConsulta.trimmed(), valorAux, &clave);
    Proceso = procesoPropio;
    // A key that reaches a view the engine takes apart from this name is
    // not this view: its SQL view is another.
    if (existe.trimmed().isEmpty() || !VistaAlcanzada(NombreConsulta, clave, existe, proceso).misma)
        return {};
    const DefinicionVista guardada = LeerDefinicionVista(valorAux);
    const bool pide = PideFiltrosVista(valorAux);
    // An ask-filters view loads its whole definition into the state and shows the designer unless
    // it is already on screen; otherwise only the stored order is taken.
    if (pide) {
        cboFiltros = NombreConsulta;
        AsignarDatos();
        GrabarSinAviso = true;
        if (!DisenadorEnPantalla) {
            DisenadorMostrado = true;
            MostrarDisenador(*this, 2);
        }
    } else {
        // The SQL view filters; the window still applies the stored order.
        vista.campoOrden = guardada.campoOrden;
        vista.ascendente = guardada.ascendente;
    }
    QString n = NombreConsulta, p = proceso;
    // Without ask-filters the SQL view applies the criteria itself; applying
    // them again on the view would name columns it may not show.
    const QString where = pide ? ObtieneWhere(true) : QStringLiteral("  ");
    // Criteria that could not be written must not widen the view.
    if (sondaFallida_ && !vista.criterios.isEmpty())
        return {};
    // Example: for a view whose SQL name is V, a WHERE of two blanks and an order text O give
    // SELECT * FROM [V] followed by the blanks and O; retNombreVista, retWhere and retOrderBy keep
    // the parts.
    retSql = QStringLiteral("SELECT * FROM ") + Corchetes(VTP_Nombre(n, p)) + where + ObtieneOrderBy();
    QString nc = cboFiltros.trimmed(), pc = proceso;
    retNombreVista = VTP_Nombre(nc, pc);
    retWhere = where;
    retOrderBy = ObtieneOrderBy();
    return retSql;
}

// The parameters are taken by value because VTP_Nombre fills empty ones.
QString FrmFiltros::VTP_SqlDesdeVista(QString NombreConsulta, QString ProcesoVista) const {
    return QStringLiteral("SELECT * FROM ") + Corchetes(VTP_Nombre(NombreConsulta, ProcesoVista));
}

// Both read the stored definition through startup::CfgAux, defaulting to this process.
QString FrmFiltros::VTP_Campos(const QString& NombreConsulta, const QString& ProcesoVista) const {
    return CamposVista(startup::CfgAux(QStringLiteral("CC_") + NombreConsulta,
                                       ProcesoVista.isEmpty() ? Proceso : ProcesoVista));
}

bool FrmFiltros::VTP_PideFiltros(const QString& NombreConsulta, const QString& ElProceso) const {
    return PideFiltrosVista(
        startup::CfgAux(QStringLiteral("CC_") + NombreConsulta, ElProceso.isEmpty() ? Proceso : ElProceso));
}

QString FrmFiltros::NombreRechazado(const QString& nombre) const {
    const QString motivo = MotivoNombreVista(nombre);
    if (!motivo.isEmpty())
        return motivo;
    // The longest key is the favourite marker's.
    const int largoClave = LargoColumna(TablaConfiguracion(), QStringLiteral("CLAVE"));
    // Example: a CLAVE column of 50 characters leaves 43 after CC_FAV_; if the SQL name for an
    // empty name took 20, the identifier bound is 108, so 43 is the maximum. An unreadable length,
    // read as 0, leaves only the identifier bound.
    const int maximo = qMin(largoClave > 0 ? largoClave - int(QStringLiteral("CC_FAV_").size()) : int(nombre.size()),
                            kLargoIdentificador - int(NombreVistaSql(QString(), Proceso).size()));
    if (nombre.size() > maximo)
        return QStringLiteral("El nombre de la vista es demasiado largo: admite hasta ") + QString::number(maximo) +
               QStringLiteral(" caracteres.");
    const VistaDelNombre propia = BuscarVista(nombre, Proceso);
    const QString sql = NombreVistaSql(nombre, Proceso);
    // Another saved name of this process that the engine treats as the same SQL view is refused;
    // the own key and the typed name itself are skipped.
    for (const QString& otra : LeerListaVistas(Proceso).nombres)
        if (otra != propia.guardada && otra != nombre && MismaVistaSql(otra, nombre, Proceso))
            return QStringLiteral("El nombre \"") + nombre + QStringLiteral("\" se confunde con la vista \"") + otra +
                   QStringLiteral("\" (las dos usarían la vista SQL ") + sql +
                   QStringLiteral("). Elija otro nombre.");
    // No saved row, or a row reaching this same SQL view, leaves the name free.
    if (propia.guardada.isEmpty() || propia.misma)
        return {};
    if (!ui::IgualRecortado(propia.programa, Proceso))
        return QStringLiteral("El nombre \"") + nombre + QStringLiteral("\" ya es de una vista de otro programa (") +
               propia.programa + QStringLiteral("). Elija otro nombre.");
    // The key cannot hold both names, while the engine would keep two SQL
    // views: saving would leave the key on one and run the other.
    return QStringLiteral("El nombre \"") + nombre + QStringLiteral("\" choca con la vista \"") + propia.guardada +
           QString::fromUtf8("\": la configuración los toma como un mismo nombre y la base de datos como dos vistas "
                             "distintas. Elija esa vista de la lista o escriba otro nombre.");
}

FrmFiltros::VistaDelNombre FrmFiltros::BuscarVista(const QString& nombre, const QString& proceso) const {
    VistaDelNombre v;
    ado::Recordset rs;
    // Read without a dialog: each caller says what a failed read means.
    if (!db::gDB().gCnn->Execute(QStringLiteral("SELECT CLAVE, VALOR FROM ") + TablaConfiguracion() +
                                     QStringLiteral(" WHERE CLAVE = ") +
                                     LiteralTexto(QStringLiteral("CC_") + nombre.trimmed()),
                                 nullptr, &rs))
        return v;
    // A failed read leaves leida false; a read with no row gives leida true and an empty guardada.
    if (rs.State() == ado::adStateOpen && !rs.Eof())
        v = VistaAlcanzada(nombre, rs.Valor(0).toString(), rs.Valor(1).toString(), proceso);
    v.leida = true;
    return v;
}

FrmFiltros::VistaDelNombre FrmFiltros::VistaAlcanzada(const QString& nombre, const QString& clave,
                                                      const QString& programa, const QString& proceso) {
    VistaDelNombre v;
    v.leida = true;
    // The key without its first three characters, CC_, is the stored name; misma needs a non-empty
    // name, the same program and the same SQL view by the connection's MismoNombreObjeto.
    v.guardada = clave.mid(3).trimmed();
    v.programa = programa.trimmed();
    v.misma = !v.guardada.isEmpty() && ui::IgualRecortado(v.programa, proceso) &&
              MismaVistaSql(v.guardada, nombre.trimmed(), proceso);
    return v;
}

bool FrmFiltros::MismaVistaSql(const QString& a, const QString& b, const QString& proceso) {
    return db::gDB().gCnn->MismoNombreObjeto(NombreVistaSql(a, proceso), NombreVistaSql(b, proceso));
}

int FrmFiltros::LargoColumna(const QString& tabla, const QString& columna) const {
    ado::Recordset rs;
    // The schema is asked for the column's maximum character length; a failed read or no such
    // column gives 0.
    if (!db::gDB().gCnn->OpenSchema(ado::adSchemaColumns, {QString(), QString(), tabla, columna}, rs) || rs.Eof())
        return 0;
    return rs.Valor(QStringLiteral("CHARACTER_MAXIMUM_LENGTH")).toInt();
}

bool FrmFiltros::GrabarVista(bool favorita) {
    const QString nombre = cboFiltros.trimmed();
    avisado_ = false;
    const QString rechazo = NombreRechazado(nombre);
    if (!rechazo.isEmpty()) {
        Avisar(rechazo);
        return false;
    }
    // Mandatory fields are appended to the definition before validation and stay there even when
    // the save fails.
    for (const QString& c : Obligatorios())
        if (!vista.campos.contains(c, Qt::CaseInsensitive))
            vista.campos.append(c);
    if (!VistaGrabable())
        return false;
    // The rows, the favourite marker and the SQL view: all or nothing.
    const QString valorAux = CrearValorAux();
    db::TransaccionDB t(db::gDB());
    // The marker row is written for a favourite and deleted otherwise; the chain stops at the
    // first failed step.
    const bool ok =
        t.Iniciada() &&
        t.Paso(GrabaCfgEsp(QStringLiteral("CC_") + nombre, Proceso, valorAux, 0, QStringLiteral("VTP"), true,
                           false)) &&
        t.Paso(GrabaCfgEsp(QStringLiteral("CC_FAV_") + nombre, Proceso, QString(), 0, QStringLiteral("DATOS"), true,
                           !favorita)) &&
        CrearVistaSql(&t);
    // When the commit fails, VistaComoQuedo checks the database on the connection Confirmar
    // provides: Hecha reports the view as saved after all, Desconocida as impossible to confirm.
    if (!t.Terminar(ok)) {
        const Confirmacion c = t.Confirmar(
            [&](ado::Connection& cnn) { return VistaComoQuedo(cnn, nombre, true, valorAux, favorita); });
        if (c == Confirmacion::Hecha) {
            Avisar(QStringLiteral("Se perdió la conexión con la base de datos al terminar de grabar, pero la vista \"") +
                   nombre + QStringLiteral("\" quedó grabada."));
            return true;
        }
        if (c == Confirmacion::Desconocida)
            Avisar(QStringLiteral("Se perdió la conexión con la base de datos al terminar de grabar la vista \"") +
                   nombre + QStringLiteral("\" y no se puede confirmar si quedó grabada: revise la lista de vistas "
                                          "antes de volver a grabarla."));
        else if (!avisado_)
            Avisar(QStringLiteral("No se grabó la vista \"") + nombre + QStringLiteral("\": ") + t.Motivo() +
                   QStringLiteral(". No se guardó ningún cambio."));
        return false;
    }
    // GrabarSinAviso, set by VTP_Sql, suppresses only the success message.
    if (!GrabarSinAviso)
        startup::MostrarMensaje(QStringLiteral("Grabado correctamente"), 0, QStringLiteral("ATENCION"), 1);
    return true;
}

bool FrmFiltros::BorrarVista(const QString& nombre) {
    const QString n = nombre.trimmed();
    avisado_ = false;
    QString nn = n, p = Proceso;
    // v names the SQL view in schema dbo for the drop.
    const QString v = QStringLiteral("[dbo].") + Corchetes(VTP_Nombre(nn, p));
    // Only a saved view is deleted, and its SQL view only when no other view
    // of this process (written elsewhere, differing in blanks) still uses it.
    // A key that cannot be read leaves the delete to fail and say why once;
    // a key read that reaches another view is never deleted.
    const VistaDelNombre propia = BuscarVista(n, Proceso);
    const std::optional<QStringList> nombres = NombresGuardados();
    // An unreadable key counts as saved so the transaction runs and reports its own reason; an
    // unreadable list counts as no other names, so the SQL view is dropped.
    const bool guardada = propia.misma || !propia.leida;
    bool compartida = false;
    for (const QString& otra : nombres.value_or(QStringList()))
        if (otra != propia.guardada && otra != n && MismaVistaSql(otra, n, Proceso))
            compartida = true;
    if (!guardada) {
        Avisar(BorradoDeVistaNoGuardada(n));
        return false;
    }
    // The view row, its marker and its SQL view go together or stay.
    db::TransaccionDB t(db::gDB());
    // A shared SQL view is kept; otherwise the drop runs behind the existence test
    // PruebaVistaExiste prepends.
    const bool ok =
        t.Iniciada() &&
        t.Paso(GrabaCfgEsp(QStringLiteral("CC_") + n, Proceso, QString(), 0, QStringLiteral("DATOS"), true, true)) &&
        t.Paso(GrabaCfgEsp(QStringLiteral("CC_FAV_") + n, Proceso, QString(), 0, QStringLiteral("DATOS"), true,
                           true)) &&
        (compartida || t.Paso(Ejecutar(PruebaVistaExiste(v) + QStringLiteral("drop view ") + v)));
    if (t.Terminar(ok))
        return true;
    const Confirmacion c =
        t.Confirmar([&](ado::Connection& cnn) { return VistaComoQuedo(cnn, n, false, QString(), false); });
    if (c == Confirmacion::Hecha) {
        Avisar(QStringLiteral("Se perdió la conexión con la base de datos al terminar de borrar, pero la vista \"") + n +
               QStringLiteral("\" quedó borrada."));
        return true;
    }
    if (c == Confirmacion::Desconocida)
        Avisar(QStringLiteral("Se perdió la conexión con la base de datos al terminar de borrar la vista \"") + n +
               QStringLiteral("\" y no se puede confirmar si quedó borrada: revise la lista de vistas."));
    else
        Avisar(QStringLiteral("No se borró la vista \"") + n + QStringLiteral("\": ") + t.Motivo() +
               QStringLiteral(". No se cambió nada."));
    return false;
}

std::optional<bool> FrmFiltros::VistaComoQuedo(ado::Connection& cnn, const QString& nombre, bool guardada,
                                               const QString& valorAux, bool favorita) const {
    ado::Recordset rs;
    const QString sql = QStringLiteral("SELECT CLAVE, VALORAUX FROM ") + TablaConfiguracion() +
                        QStringLiteral(" WHERE VALOR = ") + LiteralTexto(Proceso) + QStringLiteral(" AND (CLAVE = ") +
                        LiteralTexto(QStringLiteral("CC_") + nombre) + QStringLiteral(" OR CLAVE = ") +
                        LiteralTexto(QStringLiteral("CC_FAV_") + nombre) + QLatin1Char(')');
    // The rows are read on the connection given, through SS_TSinonimos; any failed read gives
    // nullopt.
    if (!rs.Open(db::gDB().SS_TSinonimos(sql), cnn))
        return std::nullopt;
    bool fila = false, marca = false, mismoTexto = false;
    // Any non-marker row sets fila, and the last such row decides mismoTexto against the saved
    // text.
    for (; !rs.Eof(); rs.MoveNext()) {
        if (ui::IgualRecortado(rs.Valor(0).toString(), QStringLiteral("CC_FAV_") + nombre)) {
            marca = true;
        } else {
            fila = true;
            mismoTexto = rs.Valor(1).toString() == valorAux;
        }
    }
    QString n = nombre, p = Proceso;
    ado::Recordset objetos;
    if (!cnn.OpenSchema(ado::adSchemaTables, {QString(), QString(), VTP_Nombre(n, p), QString()}, objetos))
        return std::nullopt;
    const bool vistaSql = !objetos.Eof();
    // Saved means the row holds the same text, the marker is present exactly for a favourite, and
    // the SQL view exists; deleted means none of the three remain.
    return guardada ? (fila && mismoTexto && marca == favorita && vistaSql) : (!fila && !marca && !vistaSql);
}

QString BorradoDeVistaNoGuardada(const QString& nombre) {
    return QStringLiteral("La vista \"") + nombre.trimmed() + QString::fromUtf8("\" no está guardada. No se borró nada.");
}

namespace {

QString SentenciaListaVistas(const QString& proceso) {
    // "_" escaped: only keys that really begin with "CC_".
    return QStringLiteral("select * from TA_CONFIGURACION where CLAVE like 'CC\\_%' ESCAPE '\\' AND VALOR = ") +
           LiteralTexto(proceso);
}

// Keys beginning with CC_FAV_, ignoring case, name the favourite, the last one read winning; the
// others give names after CC_. A closed recordset gives an empty list.
ListaVistas ListaDe(ado::Recordset& rs) {
    ListaVistas lista;
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
        const QString k = rs.Valor(QStringLiteral("Clave")).toString();
        if (k.left(7).compare(QLatin1String("CC_FAV_"), Qt::CaseInsensitive) != 0)
            lista.nombres << k.mid(3).trimmed();
        else
            lista.favorita = k.mid(7).trimmed();
    }
    return lista;
}

}  // namespace

// A failed read gives an empty list, the same as no views, unlike NombresGuardados, which returns
// nullopt.
ListaVistas LeerListaVistas(const QString& proceso) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(SentenciaListaVistas(proceso), rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly,
                             -1, true);
    return ListaDe(rs);
}

std::optional<QStringList> FrmFiltros::NombresGuardados() const {
    ado::Recordset rs;
    if (!db::gDB().gCnn->Execute(SentenciaListaVistas(Proceso), nullptr, &rs))
        return std::nullopt;
    return ListaDe(rs).nombres;
}

}  // namespace audit
