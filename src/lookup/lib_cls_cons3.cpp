/*
 * Builds the lookup object from the lookup settings, then ConsultaSearch turns a caller's table
 * name or statement into a query through ComponerConsulta, either refuses it with a notice or
 * shows it in the tree or list dialog, and copies the user's choice back into ValorDevuelto,
 * Valores and Cantidades. Every path through ConsultaSearch ends in Terminar, which empties
 * CampoDevuelto and the caller's column list, so each lookup has to set CampoDevuelto again.
 * gConsultas puts this object in place of the start-up's record the first time it is asked for,
 * carrying over what was already set on that record.
 */
#include "lookup/lib_cls_cons3.h"

#include "db/db_dll.h"
#include "lookup/lib_cls_cons3_sql.h"
#include "lookup/lib_frm_cons3.h"
#include "lookup/lib_frm_cons3_tree.h"
#include "platform/ui/dialogos.h"
#include "startup/configuracion.h"

namespace lookup {

namespace {

// A stock-level colour: a blank setting is no colour (0).
QVariant Nivel(const QString& clave) {
    const QString v = startup::Cfg(clave);
    // A non-blank setting stays as its text; the list dialog turns it into a number only when it
    // colours a row.
    return v.isEmpty() ? QVariant(0) : QVariant(v);
}

}  // namespace

// Keeps "no values" apart from "no rows ticked": nullopt stays nullopt, and an empty list gives an
// empty list. Each text becomes a string QVariant, in the same order.
std::optional<QVariantList> ComoValores(const std::optional<QStringList>& textos) {
    if (!textos) return std::nullopt;
    QVariantList r;
    r.reserve(textos->size());
    for (const QString& t : *textos) r << t;
    return r;
}

Lib_ClsCons3::Lib_ClsCons3() {
    MuestraStock = startup::Cfg(QStringLiteral("MostrarStockenConsultas"));
    StkNivel1 = Nivel(QStringLiteral("Stk_Nivel1"));
    StkNivel2 = Nivel(QStringLiteral("Stk_Nivel2"));
    StkNivel3 = Nivel(QStringLiteral("Stk_Nivel3"));
    StkNivel4 = Nivel(QStringLiteral("Stk_Nivel4"));
    // Case-insensitive, so "si" or "Si" also turn it on; blank or any other text leaves it off.
    usaConsultaLike_ = startup::Cfg(QStringLiteral("UsaConsultaLike")).compare(QLatin1String("SI"),
                                                                              Qt::CaseInsensitive) == 0;
}

// CampoDevuelto is emptied here, so a caller that forgets to set it again gets no returned column
// on its next lookup.
void Lib_ClsCons3::Terminar(QStringList* cmps) {
    CampoDevuelto.clear();
    if (cmps) cmps->clear();
}

void Lib_ClsCons3::ConsultaSearch(const QString& SQL, QStringList* cmps, QString& Clave, QString& CampoBusqueda,
                                  QString& Where, QString& SentenciaOpcional, bool& TreeView,
                                  QString& ValoresDefault) {
    // The caller's Where is rewritten in place and comes back wrapped; the request below carries
    // this wrapped form, as PedidoConsulta expects.
    Where = EnvolverWhere(Where);
    PedidoConsulta p;
    p.SQL = SQL;
    p.CampoBusqueda = CampoBusqueda;
    p.Where = Where;
    p.SentenciaOpcional = SentenciaOpcional;
    p.usarMascaras = gUsarMascarasConsultas;
    p.rutaMascaras = gRutaMascaraConsultas;
    // A missing, zero, negative or oversized TopConsArt gives a limit of 1000.
    p.limite = LimiteFilas(startup::Cfg(QStringLiteral("TopConsArt")));
    const ConsultaCompuesta c = ComponerConsulta(p, db::gDB());
    if (c.ruta == RutaConsulta::Rechazada) {
        ui::dialogos().Mensaje(c.mensaje, ui::kSoloAceptar + ui::kIconoInformacion,
                               QStringLiteral("Aviso al operador"));
        // Ends as a cancel: no earlier choice may pass for this one.
        ValorDevuelto = QString();
        Valores.reset();
        Cantidades.reset();
        Checks = false;
        Terminar(cmps);
        return;
    }
    // Written back on every shown route, even when the route left the search column as the caller
    // gave it.
    CampoBusqueda = c.campoBusqueda;

    if (TreeView) {
        Lib_FrmCons3Tree arbol;
        arbol.SQL = c.sql;
        arbol.CampoDevuelto = CampoDevuelto;
        arbol.CheckBoxes = Checks;
        Valores.reset();
        arbol.Mostrar();
        // "No choice" becomes an empty string, so after any lookup ValorDevuelto holds a string
        // and is never invalid.
        ValorDevuelto = arbol.ValorDevuelto.isValid() ? arbol.ValorDevuelto : QVariant(QString());
        Valores = ComoValores(arbol.Valores);
        // Tick boxes apply only to the lookup they were asked for.
        Checks = false;
        Terminar(cmps);
        arbol.Descargar();
        return;
    }

    Lib_FrmCons3 lista;
    lista.StkNivel1 = StkNivel1;
    lista.StkNivel2 = StkNivel2;
    lista.StkNivel3 = StkNivel3;
    lista.StkNivel4 = StkNivel4;
    lista.MuestraStock = MuestraStock;
    lista.CfgUsaConsultaLIKE = usaConsultaLike_;
    // The list sorts the rows itself only when the statement has no ORDER BY of its own, so a
    // statement's order is kept.
    lista.OrdenarPorLwv = !TieneOrderBy(c.sql);
    lista.FiltroInicial = Clave;
    lista.CampoBusqueda = c.campoBusqueda;
    lista.SQL = c.sql;
    // The main connection's string is copied the first time it is needed and is then reused.
    if (gConnString.isEmpty()) gConnString = db::gDB().gConnString;
    lista.gConnString = gConnString;
    lista.CampoDevuelto = CampoDevuelto;
    lista.CheckBoxes = Checks;
    lista.UsaCantidades = UsaCantidades;
    lista.ValoresDefault = ValoresDefault;
    // A null column list reaches the dialog as nullopt rather than as an empty list.
    lista.CmpsDevueltos = cmps ? std::optional<QStringList>(*cmps) : std::nullopt;
    Valores.reset();
    Cantidades.reset();
    lista.Valores.reset();
    lista.Cantidades.reset();
    if (Checks) {
        // Reaching the rows loads the dialog: ticks set from ValoresDefault go too.
        lista.Asegurar();
        lista.DesmarcarTodas();
    }
    lista.Mostrar();
    Checks = false;
    Valores = ComoValores(lista.Valores);
    Cantidades = lista.Cantidades;
    ValorDevuelto = lista.ValorDevuelto.isValid() ? lista.ValorDevuelto : QVariant(QString());
    lista.CampoDevuelto.clear();
    Terminar(cmps);
    // The dialog's copies are dropped before Descargar, which saves the column widths and empties
    // the rows.
    lista.Valores.reset();
    lista.Cantidades.reset();
    lista.Descargar();
}

void InstalarConsultas() {
    // Registered again on every call, because gConsultas calls this each time.
    startup::InstalarFabricaConsultas([] { return std::make_unique<Lib_ClsCons3>(); });
}

Lib_ClsCons3& gConsultas() {
    InstalarConsultas();
    startup::ConfiguracionConsultas& actual = startup::gConsultas();
    if (auto* propio = dynamic_cast<Lib_ClsCons3*>(&actual)) return *propio;
    // A record made before the object was installed: keep what was set on it.
    auto nuevo = std::make_unique<Lib_ClsCons3>();
    // Copies only the record part of the object the start-up already holds, so settings made
    // before installation survive.
    static_cast<startup::ConfiguracionConsultas&>(*nuevo) = actual;
    // The reference is taken before ownership moves, and it stays valid while the start-up keeps
    // the object.
    Lib_ClsCons3& r = *nuevo;
    startup::ReemplazarConsultas(std::move(nuevo));
    return r;
}

}  // namespace lookup
