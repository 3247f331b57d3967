#include "audit/frm_filtros.h"

#include "audit/ejecutor_script.h"
#include "audit/sql_vista.h"
#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/ado/recordset.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "startup/aviso_error.h"
#include "startup/bases_txt.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"
#include "startup/mostrar_mensaje.h"

namespace audit {

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");

void Avisar(const QString& texto) {
    ui::dialogos().Mensaje(texto, ui::kSoloAceptar + ui::kIconoExclamacion, kAviso);
}

bool Igual(const QString& a, const QString& b) { return a.trimmed().compare(b.trimmed(), Qt::CaseInsensitive) == 0; }

}  // namespace

std::function<void(FrmFiltros&, int)>& FrmFiltros::MostrarDisenador() {
    static std::function<void(FrmFiltros&, int)> mostrar = [](FrmFiltros&, int) {
        startup::MostrarMensaje(QStringLiteral("El diseñador de vistas no está disponible en esta versión."), 64,
                                QStringLiteral("Aviso al operador"), 0);
    };
    return mostrar;
}

FrmFiltros::FrmFiltros() : Proceso(ui::app().NombreEjecutable()) {}

QString FrmFiltros::TablaConfiguracion() const {
    if (startup::gTablaConfiguracion.trimmed().isEmpty())
        startup::gTablaConfiguracion = QStringLiteral("TA_CONFIGURACION");
    return startup::gTablaConfiguracion;
}

bool FrmFiltros::Ejecutar(const QString& sentencia, bool mostrarError) const {
    auto& db = db::gDB();
    db.gCnn->errors().Clear();
    db.EjecutaConsultaSQL(sentencia, nullptr, nullptr);
    if (db.gCnn->errors().Count() == 0)
        return true;
    if (mostrarError)
        ui::dialogos().Mensaje(db.gCnn->errors().Item(0).Description, ui::kSoloAceptar, QString());
    return false;
}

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

bool FrmFiltros::VistaGrabable() const {
    QString motivo = ValidarTextosVista(vista);
    if (motivo.isEmpty() && vista.avanzada)
        motivo = ValidarConsultaAvanzada(vista.consulta);
    if (!motivo.isEmpty())
        Avisar(motivo);
    return motivo.isEmpty();
}

QString FrmFiltros::CrearValorAux() const {
    return audit::CrearValorAux(vista, startup::TextoFechaRegional(startup::FechaServidor()),
                                db::sesion().gUsuarioLogeado);
}

bool FrmFiltros::GrabaCfgEsp(const QString& Campo, const QString&, const QString& ValorAux, int, const QString&,
                             bool, bool Delete) {
    const QString t = TablaConfiguracion();
    const QString clave = LiteralTexto(Campo);
    const QString proceso = LiteralTexto(Proceso);
    ado::Recordset rs;
    for (;;) {
        db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM ") + t +
                                     QStringLiteral(" with(nolock)  WHERE CLAVE = ") + clave,
                                 rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic, -1, true);
        if (rs.State() == ado::adStateOpen)
            break;
        const int r = startup::AvisoError(
            startup::ErrorRutina{3021, QStringLiteral("No se pudo leer la configuración de la vista."), QString()},
            startup::kBotonesAviso, QStringLiteral("GrabaDfg"));
        if (r != ui::kReintentar)
            return false;
    }
    const bool existe = !rs.Eof();
    if (existe && !Igual(rs.Valor(QStringLiteral("VALOR")).toString(), Proceso)) {
        // Another program's row: never touched from here.
        if (!Delete)
            Avisar(QStringLiteral("La clave \"") + Campo + QStringLiteral("\" ya pertenece a otro programa (") +
                   rs.Valor(QStringLiteral("VALOR")).toString().trimmed() + QStringLiteral("). No se grabó."));
        return Delete;
    }
    rs.Close();
    const QString donde = QStringLiteral(" WHERE CLAVE = ") + clave + QStringLiteral(" AND VALOR = ") + proceso;
    bool ok = true;
    if (existe && Delete)
        ok = Ejecutar(QStringLiteral("delete ") + t + donde);
    else if (existe)
        ok = Ejecutar(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET VALOR = ") + proceso + donde);
    else if (!Delete)
        ok = Ejecutar(QStringLiteral("INSERT INTO ") + t + QStringLiteral(" (CLAVE,VALOR,POLITICANEGOCIO,GRUPO) VALUES(") +
                      clave + QLatin1Char(',') + proceso + QStringLiteral(",0,'TPV') "));
    if (!ValorAux.isEmpty() && !Delete)
        ok = Ejecutar(QStringLiteral("UPDATE ") + t + QStringLiteral(" SET VALORaux = ") + LiteralTexto(ValorAux) +
                      donde) && ok;
    return ok;
}

QString FrmFiltros::CfgEspecial(const QString& Campo, QString& ValorAux) {
    auto& db = db::gDB();
    if (!db.gOpenFlag)
        return {};
    const QString t = TablaConfiguracion();
    QString sql = QStringLiteral("SELECT VALOR, valoraux FROM ") + t + QStringLiteral(" with(nolock)  WHERE CLAVE = ") +
                  LiteralTexto(Campo.trimmed()) + QStringLiteral(" and valor = ") + LiteralTexto(Proceso);
    if (Igual(Campo, QStringLiteral("[FECHA DESDE]")) || Igual(Campo, QStringLiteral("[FECHA HASTA]")))
        sql = sql.toUpper();
    ado::Recordset rs;
    db.AbrirRecordset(sql, rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    QString resultado = QStringLiteral(" ");
    ValorAux.clear();
    if (rs.State() == ado::adStateOpen && !rs.Eof()) {
        const kit::Texto texto;
        resultado = texto.ValorCampo(rs.Valor(0));
        ValorAux = texto.ValorCampo(rs.Valor(1));
    }
    db.CierraRecordset(rs);
    if (Igual(Campo, QStringLiteral("THEME")) && resultado.trimmed().isEmpty())
        resultado = QStringLiteral("1");
    return resultado;
}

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

void FrmFiltros::RepCtrl_VerUltimo() {
    if (!vista.criterios.isEmpty())
        vista.criterios.last().conector.clear();
}

QString FrmFiltros::ObtieneWhere(bool IncluyeWhere) const {
    if (!IncluyeWhere || vista.criterios.isEmpty())
        return QStringLiteral("  ");
    ColumnasFuente columnas;
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("select top 1 * from ") + Corchetes(Tabla), rs, nullptr,
                             ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    if (rs.State() == ado::adStateOpen) {
        columnas.conFila = !rs.Eof();
        for (int i = 0; i < rs.FieldCount(); ++i) {
            const QString nombre = rs.Fields(i)->Name();
            columnas.nombres.insert(nombre.toLower(), nombre);
            columnas.tipos.insert(nombre.toLower(), rs.Fields(i)->Type());
        }
    }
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
    const QString v = VTP_Nombre();
    QString consulta;
    if (vista.avanzada) {
        const QString motivo = ValidarConsultaAvanzada(vista.consulta);
        if (!motivo.isEmpty()) {
            Avisar(motivo);
            return false;
        }
        consulta = vista.consulta;
    } else {
        consulta = CreaSQL(!vista.pideFiltros);
    }
    startup::ArchivoTemporal archivo;
    for (;;) {
        if (archivo.Crear() &&
            archivo.EscribirYCerrar(startup::AWindows1252(ScriptCrearVista(v, consulta))))
            break;
        const int r = kit::Texto().MostrarError(75, QStringLiteral("No se pudo escribir el script de la vista."),
                                                ui::kAbortarReintentarIgnorar, QStringLiteral("VTP_CrearVista"));
        if (r != ui::kReintentar)
            return false;
    }
    // The old SQL view stays unless the new one is created.
    auto& cnn = *db::gDB().gCnn;
    const bool transaccion = cnn.BeginTrans();
    bool autorizado = false;
    const ResultadoScript r = audit::Ejecutar(archivo.Ruta(), nullptr, QString(), autorizado, false);
    bool ok = !r.abortado && r.registrados == 0 && r.fallidosUltimoCiclo == 0;
    if (ok) {
        // Some engines accept a view whose body they cannot run: try it.
        ado::Recordset prueba;
        if (!cnn.Execute(QStringLiteral("select top 1 * from ") + Corchetes(v), nullptr, &prueba)) {
            Avisar(QStringLiteral("No se pudo crear la vista ") + v + QStringLiteral(": ") +
                   cnn.errors().Item(0).Description);
            ok = false;
        }
    }
    if (transaccion) {
        if (ok)
            cnn.CommitTrans();
        else
            cnn.RollbackTrans();
    }
    return ok;
}

void FrmFiltros::AsignarDatos() {
    QString valorAux;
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
    GrabarSinAviso = true;
    retSql.clear();
    cboFiltros = NombreConsulta;
    const QString proceso = ProcesoVista.isEmpty() ? Proceso : ProcesoVista;
    // A name that is not a saved view of this process runs nothing.
    if (!NombreVistaValido(NombreConsulta))
        return {};
    const QString procesoPropio = Proceso;
    Proceso = proceso;
    QString valorAux;
    const QString existe = CfgEspecial(QStringLiteral("CC_") + NombreConsulta.trimmed(), valorAux);
    Proceso = procesoPropio;
    if (existe.trimmed().isEmpty())
        return {};
    const DefinicionVista guardada = LeerDefinicionVista(valorAux);
    if (guardada.pideFiltros) {
        cboFiltros = NombreConsulta;
        AsignarDatos();
        GrabarSinAviso = true;
        if (MostrarDisenador())
            MostrarDisenador()(*this, 2);
    } else {
        // The SQL view filters; the window still applies the stored order.
        vista.campoOrden = guardada.campoOrden;
        vista.ascendente = guardada.ascendente;
    }
    QString n = NombreConsulta, p = proceso;
    retSql = QStringLiteral("SELECT * FROM ") + Corchetes(VTP_Nombre(n, p)) + ObtieneWhere(true) + ObtieneOrderBy();
    QString nc = cboFiltros.trimmed(), pc = proceso;
    retNombreVista = VTP_Nombre(nc, pc);
    retWhere = ObtieneWhere(true);
    retOrderBy = ObtieneOrderBy();
    return retSql;
}

QString FrmFiltros::VTP_SqlDesdeVista(QString NombreConsulta, QString ProcesoVista) const {
    return QStringLiteral("SELECT * FROM ") + Corchetes(VTP_Nombre(NombreConsulta, ProcesoVista));
}

QString FrmFiltros::VTP_Campos(const QString& NombreConsulta, const QString& ProcesoVista) const {
    return CamposVista(startup::CfgAux(QStringLiteral("CC_") + NombreConsulta,
                                       ProcesoVista.isEmpty() ? Proceso : ProcesoVista));
}

bool FrmFiltros::VTP_PideFiltros(const QString& NombreConsulta, const QString& ElProceso) const {
    return PideFiltrosVista(
        startup::CfgAux(QStringLiteral("CC_") + NombreConsulta, ElProceso.isEmpty() ? Proceso : ElProceso));
}

bool FrmFiltros::GrabarVista(bool favorita) {
    const QString nombre = cboFiltros.trimmed();
    if (!NombreVistaValido(nombre)) {
        Avisar(NombreChocaConFavorita(nombre)
                   ? QStringLiteral("El nombre de la vista no puede comenzar con \"FAV_\".")
                   : QStringLiteral("El nombre de la vista sólo puede tener letras, números, espacios y \"_\"."));
        return false;
    }
    for (const QString& c : Obligatorios())
        if (!vista.campos.contains(c, Qt::CaseInsensitive))
            vista.campos.append(c);
    if (!VistaGrabable())
        return false;
    auto& cnn = *db::gDB().gCnn;
    const bool transaccion = cnn.BeginTrans();
    bool ok = GrabaCfgEsp(QStringLiteral("CC_") + nombre, Proceso, CrearValorAux(), 0, QStringLiteral("VTP"), true,
                          false);
    if (ok)
        ok = GrabaCfgEsp(QStringLiteral("CC_FAV_") + nombre, Proceso, QString(), 0, QStringLiteral("DATOS"), true,
                         !favorita);
    if (transaccion) {
        if (ok)
            ok = cnn.CommitTrans();
        else
            cnn.RollbackTrans();
    }
    if (ok)
        ok = VTP_CrearVista();
    if (ok && !GrabarSinAviso)
        ui::dialogos().Mensaje(QStringLiteral("Grabado correctamente"), ui::kSoloAceptar + ui::kIconoInformacion,
                               kAviso);
    return ok;
}

bool FrmFiltros::BorrarVista(const QString& nombre) {
    const QString n = nombre.trimmed();
    bool ok = GrabaCfgEsp(QStringLiteral("CC_") + n, Proceso, QString(), 0, QStringLiteral("DATOS"), true, true);
    ok = GrabaCfgEsp(QStringLiteral("CC_FAV_") + n, Proceso, QString(), 0, QStringLiteral("DATOS"), true, true) && ok;
    QString nn = n, p = Proceso;
    const QString v = QStringLiteral("[dbo].") + Corchetes(VTP_Nombre(nn, p));
    ok = Ejecutar(PruebaVistaExiste(v) + QStringLiteral("drop view ") + v) && ok;
    return ok;
}

ListaVistas LeerListaVistas(const QString& proceso) {
    ListaVistas lista;
    ado::Recordset rs;
    // "_" escaped: only keys that really begin with "CC_".
    db::gDB().AbrirRecordset(QStringLiteral("select * from TA_CONFIGURACION where CLAVE like 'CC\\_%' ESCAPE '\\' "
                                            "AND VALOR = ") + LiteralTexto(proceso),
                             rs, nullptr, ado::adOpenForwardOnly, ado::adLockReadOnly, -1, true);
    for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
        const QString k = rs.Valor(QStringLiteral("Clave")).toString();
        if (k.left(7).compare(QLatin1String("CC_FAV_"), Qt::CaseInsensitive) != 0)
            lista.nombres << k.mid(3).trimmed();
        else
            lista.favorita = k.mid(7).trimmed();
    }
    return lista;
}

}  // namespace audit
