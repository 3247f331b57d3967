/*
 * Loads the start-up settings from the configuration table into gAjustesInicio and several
 * globals. It also reads the logged user's business unit and options, and fills the company's
 * fiscal data for that unit. Small readers give each key its own rule for what counts as on, and
 * the numeric readers leave their target unchanged when a value does not fit. CargarConfiguracion
 * needs the logged user set first, since LeerUsuario looks it up. It calls ObtieneDatosEmpresa
 * once the business unit is known.
 */
#include "startup/ajustes_inicio.h"

#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/kit/moneda.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/instalacion_inicio.h"
#include "startup/numeros.h"
#include "platform/ui/textos.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <cmath>

namespace startup {

namespace {


// Every reader goes through Cfg with the key as a QString.
QString Leer(const char* clave) { return Cfg(QString::fromLatin1(clave)); }

// The reading rules of the start-up settings.
bool Si(const char* clave) { return ui::IgualSinMayusculas(Leer(clave), "SI"); }
// Like Si, but surrounding blanks are ignored, so " SI " counts.
bool SiRecortado(const char* clave) { return ui::IgualSinMayusculas(Leer(clave).trimmed(), "SI"); }
// On when set to anything but NO; an empty or blank value is off. The NO comparison is made on the
// untrimmed value.
bool PuestoYNoNo(const char* clave) {
    if (Leer(clave).trimmed().isEmpty()) return false;
    return !ui::IgualSinMayusculas(Leer(clave), "NO");
}
// On unless the trimmed value is NO, so a missing key counts as on.
bool NoNo(const char* clave) { return !ui::IgualSinMayusculas(Leer(clave).trimmed(), "NO"); }
QString Recortado(const char* clave) { return Leer(clave).trimmed(); }
// An amount read as the currency type; beyond its range the step fails and
// leaves `destino` as it was.
void Monto(const char* clave, double& destino) {
    try {
        // Valor() hands the currency amount back as a double.
        destino = kit::Moneda::DeTexto(Leer(clave).trimmed()).Valor();
    } catch (const kit::Desbordamiento&) {
    }
}

// A whole number read into `destino`; an overflow is the step's failure and
// leaves `destino` as it was.
void Entero(const char* clave, qint16& destino) {
    // An empty result from Entero16 leaves destino unchanged.
    if (const auto v = Entero16(Leer(clave))) destino = *v;
}

void Color(const char* clave, qint32& destino) {
    // The text is read as a currency amount, rounded with RedondeoBancario, and stored only when
    // it fits a 32-bit integer.
    const double v = RedondeoBancario(kit::Texto().TextoAMoneda(Leer(clave)));
    if (v >= -2147483648.0 && v <= 2147483647.0) destino = qint32(v);
}

bool EsProgramaVentas() {
    // The executable's name without its last extension, compared to the sales program list
    // ignoring case.
    const QString nombre = QFileInfo(ui::app().NombreEjecutable()).completeBaseName();
    for (const QString& p : ProgramasVentas())
        if (nombre.compare(p, Qt::CaseInsensitive) == 0) return true;
    return false;
}

// Reads the logged user's row: business unit, proforma permission, and class list with commas
// removed. Nothing changes when no row matches.
void LeerUsuario() {
    db::DB_Dll& base = db::gDB();
    const kit::Texto texto;
    ado::Recordset rs;
    base.AbrirRecordset(QStringLiteral("SELECT * FROM ta_usuarios with(nolock) WHERE Nombre = ") +
                            base.SQLValue(db::sesion().gUsuarioLogeado, QStringLiteral("'")),
                        rs);
    if (rs.State() != ado::adStateOpen) return;
    if (!rs.Eof()) {
        gUNegocio = texto.ValorCampo(rs.Valor(QStringLiteral("UNegocio")));
        // verproforma is read only when the setting already enabled proforma, so it can keep it on
        // or turn it off but never turn it on.
        if (gUsaFacturaProforma) {
            const QVariant ver = rs.Valor(QStringLiteral("verproforma"));
            // A Null column leaves the configured setting in place.
            if (ver.isValid() && !ver.isNull()) gUsaFacturaProforma = ver.toBool();
        }
        gClasesPUsa = texto.QuitarCaracter(texto.ValorCampo(rs.Valor(QStringLiteral("clasepusa"))).trimmed(),
                                           QLatin1Char(','));
    }
    base.CierraRecordset(rs);
}

}  // namespace

// Accepts only plain decimal text: an optional sign, digits and an optional fraction, with no
// exponent or grouping. The value is rounded, and 0 is returned for anything else or anything
// outside -32768..32767. E.g. "7.0" gives 7, while "1e3", "40000" and "abc" give 0.
qint16 EnteroOCero(const QString& texto) {
    static const QRegularExpression numero(QStringLiteral("^[+-]?(\\d+(\\.\\d*)?|\\.\\d+)$"));
    const QString t = texto.trimmed();
    if (!numero.match(t).hasMatch()) return 0;
    const double v = RedondeoBancario(t.toDouble());
    return (v < -32768.0 || v > 32767.0) ? 0 : qint16(v);
}

void CargarConfiguracion(const QString& carpetaPrograma) {
    AjustesInicio& a = gAjustesInicio;
    gTablaConfiguracion = QStringLiteral("ta_configuracion");

    a.MostrarStockenConsultas = Si("MostrarStockenConsultas");
    a.TituloClientes = Recortado("TituloClientes");
    a.TituloProveedores = Recortado("TituloProveedores");
    gArchivoTareas = carpetaPrograma + QStringLiteral("VQDOCTareas.qxv");
    a.EXIGECLAVECONSULTALIKEARTICULOS = Si("EXIGECLAVECONSULTALIKEARTICULOS");
    a.UsaConsultaLike = Si("UsaConsultaLike");
    // Kept as text. A sales program replaces it below when its own setting begins with a positive
    // number.
    gCantidadDecimales = Leer("CantidadDecimales");
    db::sesion().gConfidencialidad = Si("SS_CONFIDENCIALIDAD");

    if (EsProgramaVentas() && NumeroInicial(Leer("CantidadDecimalesVentas")) > 0)
        gCantidadDecimales = Leer("CantidadDecimalesVentas");

    a.UsaMultilesMonedas = Si("UsaMultilesMonedas");
    // Must be set before LeerUsuario, which can only narrow it.
    gUsaFacturaProforma = Si("UsaFacturaProforma");
    a.USACCOSTO = Si("USACCOSTO");
    a.USA_STK_STOCK_UDKG = Si("USA_STK_STOCK_UDKG");

    // Relies on db::sesion().gUsuarioLogeado being set before this call.
    LeerUsuario();
    // Without a unit from the user, unit 1 written right-aligned in 4 characters.
    if (gUNegocio.isEmpty()) gUNegocio = QStringLiteral("   1");

    a.UNIDADDEMEDIDA_M3 = Recortado("UNIDADDEMEDIDA_M3");
    a.UNIDADDEMEDIDA_BL = Recortado("UNIDADDEMEDIDA_BL");
    a.UNIDADDEMEDIDA_KG = Recortado("UNIDADDEMEDIDA_KG");
    Entero("PERIODO", a.PERIODO);
    a.RazonSocialPorUneg = SiRecortado("RazonSocialPorUneg");
    a.VALIDACODIGOBARRA = Recortado("VALIDACODIGOBARRA").isEmpty() ? false : SiRecortado("VALIDACODIGOBARRA");

    Color("CFondo", gCFondo);
    Color("CLetra", gCLetra);
    // A zero background becomes kColorCian.
    if (gCFondo == 0) gCFondo = kColorCian;

    a.ModuloOrdenDeTrabajo = NoNo("ModuloOrdenDeTrabajo");
    a.V_ModificaCPrecio = PuestoYNoNo("V_ModificaCPrecio");
    a.C_ModificaCPrecio = PuestoYNoNo("C_ModificaCPrecio");
    gMaderera = PuestoYNoNo("MADERERA");
    a.MAD_TIRAS = Recortado("MAD_TIRAS");
    a.MAD_P2 = Recortado("MAD_P2");
    a.MAD_ML = Recortado("MAD_ML");
    a.MAD_M2 = Recortado("MAD_M2");
    a.MAD_HOJAS = Recortado("MAD_HOJAS");
    a.MAD_ML_P2 = Recortado("MAD_ML_P2");
    a.MAD_M2_P2 = Recortado("MAD_M2_P2");
    a.MAD_ML_M2 = Recortado("MAD_ML_M2");
    a.CuentaCtroDist = Recortado("CuentaCtroDist");
    Monto("MaxDto", a.MaxDto);
    Monto("MaxDtoProforma", a.MaxDtoProforma);
    a.PideClave_StockNeg = PuestoYNoNo("PideClave_StockNeg");
    a.PideClave_MarkUpBase = PuestoYNoNo("PideClave_MarkUpBase");
    a.PideClave_LimiteCredito = PuestoYNoNo("PideClave_LimiteCredito");
    a.SS_BloqueoActivo = Si("SS_BloqueoActivo");
    gUtilizarFechaDia = Si("UTILIZARFECHADIA");
    a.AsignacionAutomaticaDeLoteING = Si("AsignacionAutomaticaDeLoteING");
    a.AsignacionAutomaticaDeLoteINGOP = Si("AsignacionAutomaticaDeLoteINGOP");
    Entero("CONDIVAEMPRESA", gCondIvaEmpresa);

    QString razon, cuit, inicio, brutos, condicion, pdv, domicilio;
    // The out-values are dropped; only the globals it sets matter here.
    ObtieneDatosEmpresa(gUNegocio, razon, cuit, inicio, brutos, condicion, pdv, domicilio);
    // Recomputed from gCondicionIva, just set by ObtieneDatosEmpresa; an unreadable or zero
    // condition becomes 1.
    gCondIvaEmpresa = EnteroOCero(gCondicionIva);
    if (gCondIvaEmpresa == 0) gCondIvaEmpresa = 1;

    gTopDefault = Leer("Top_Default");
    // A blank Top_Default becomes 1000.
    if (gTopDefault.trimmed().isEmpty()) gTopDefault = QStringLiteral("1000");
}

// Fills the company data for a business unit. When the unit has a CUIT, values come from
// v_ta_unidadNegocio and the unit's own settings; otherwise from the general settings. The IVA
// condition is then published to the globals.
void ObtieneDatosEmpresa(const QString& uNegocio, QString& razonSocial, QString& cuit, QString& inicioActividades,
                         QString& ingresosBrutos, QString& condicionIva, QString& pdv, QString& domicilio) {
    const kit::Texto texto;
    // An empty unit skips the table and uses only the general settings. Strings the caller passed
    // non-empty are never cleared here and keep their values.
    if (!uNegocio.isEmpty()) {
        db::DB_Dll& base = db::gDB();
        ado::Recordset rs;
        if (base.ExisteEnTabla(QStringLiteral("v_ta_unidadNegocio"), texto.FormatoCodigo(uNegocio, 4),
                               QStringLiteral("codigo"), &rs, 8, QString(), true)) {
            razonSocial = texto.ValorCampo(rs.Valor(QStringLiteral("razon_social")));
            cuit = texto.ValorCampo(rs.Valor(QStringLiteral("Cuit")));
            const QString sufijo = uNegocio.trimmed();
            // A unit without a CUIT gives up its name and per-unit settings, so the general
            // company data fill them below; PDV is still taken from the unit.
            if (!cuit.isEmpty()) {
                // Per-unit keys carry the trimmed unit as suffix, e.g. unit "   1" reads
                // INICIO_ACTIVIDADES_UN_1.
                inicioActividades = Cfg(QStringLiteral("INICIO_ACTIVIDADES_UN_") + sufijo).trimmed();
                ingresosBrutos = Cfg(QStringLiteral("INGRESOS_BRUTOS_UN_") + sufijo).trimmed();
                condicionIva = Cfg(QStringLiteral("CONDICIONIVA_UN_") + sufijo).trimmed();
                domicilio = Cfg(QStringLiteral("DOMICILIO_UN_") + sufijo).trimmed();
            } else {
                razonSocial.clear();
                inicioActividades.clear();
                ingresosBrutos.clear();
                condicionIva.clear();
                domicilio.clear();
            }
            pdv = texto.ValorCampo(rs.Valor(QStringLiteral("PDV"))).trimmed();
        }
        // Closed only if ExisteEnTabla left it open.
        if (rs.State() == ado::adStateOpen) base.CierraRecordset(rs);
    }
    if (razonSocial.isEmpty()) razonSocial = Cfg(QStringLiteral("NOMBRE"));
    if (cuit.isEmpty()) cuit = Cfg(QStringLiteral("cuit"));
    if (condicionIva.isEmpty()) condicionIva = Cfg(QStringLiteral("CONDIVAEMPRESA"));
    if (inicioActividades.isEmpty()) inicioActividades = Cfg(QStringLiteral("INICIOACTIVIDADES")).trimmed();
    if (ingresosBrutos.isEmpty()) ingresosBrutos = Cfg(QStringLiteral("NROINGRESOSBRUTOS")).trimmed();
    // Street, number, floor and apartment, with two blanks before the floor.
    if (domicilio.isEmpty())
        domicilio = Cfg(QStringLiteral("CALLE")) + QLatin1Char(' ') + Cfg(QStringLiteral("NUMERO")) +
                    QStringLiteral("  ") + Cfg(QStringLiteral("PISO")) + QLatin1Char(' ') +
                    Cfg(QStringLiteral("Departamento"));
    gCondicionIva = condicionIva;
    // Same conversion as at start-up: text that is not a plain number in range gives 0.
    gCondIvaEmpresa = EnteroOCero(condicionIva);
}

// The unit's CUIT from the table, else the general cuit setting; a blank unit goes straight to the
// setting.
QString CuitEmpresa(const QString& uNegocio) {
    QString cuit;
    if (!uNegocio.trimmed().isEmpty())
        cuit = db::gDB().DatosTabla(QStringLiteral("v_ta_unidadNegocio"), kit::Texto().FormatoCodigo(uNegocio, 4),
                                    QStringLiteral("Cuit"), QStringLiteral("codigo"), QVariant(8), QString(), true,
                                    false);
    return cuit.isEmpty() ? Cfg(QStringLiteral("cuit")) : cuit;
}

}  // namespace startup
