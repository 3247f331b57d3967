/*
 * Prints one voucher as a chain of steps, each a lambda run by one EjecutorPasos. The steps decide
 * whether only the journal entries print, read the business unit and company data, and build the
 * header formulas into a ComprobantePreparado. They then read the type's printer configuration and
 * its electronic copy count, and choose the formula and report files through
 * ElegirFormulaYReporte. That choice is copied back into the caller's arguments before the output
 * step takes over. Each service in ServiciosImpresion that is set replaces the program's own
 * default. A step that fails raises FalloImpresion or a std::exception, and the runner turns
 * either into the error dialog.
 */
#include "printing/impresion_comprobante.h"

#include "printing/asientos_impresion.h"
#include "printing/config_impresora.h"
#include "printing/reporte_archivo.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/kit/dll_print.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "startup/ajustes_inicio.h"
#include "startup/aviso_error.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/inicio.h"

#include <cmath>
#include <exception>
#include <optional>

namespace printing {

namespace {

// Quotes a value as an SQL literal through the database object.
QString Literal(const QString& valor) { return db::gDB().SQLValue(valor, QStringLiteral("'")); }

// Stored types are right-aligned and receipts arrive trimmed: compare the
// trimmed forms so both roads find their rows.
QString CondicionTipo(const QString& columna, const QString& tc) {
    // Builds the column, trimmed on both sides in SQL, compared with the trimmed code as a
    // literal. "  FC" and "FC" therefore match the same stored rows.
    return QStringLiteral("LTRIM(RTRIM(") + columna + QStringLiteral(")) = ") + Literal(tc.trimmed());
}

// True when V_TA_CPTE holds the type with the given SISTEMA value.
bool TipoDelSistema(const QString& tc, const char* sistema) {
    return db::gDB().ExisteEnTabla(QStringLiteral("V_TA_CPTE"), tc, QStringLiteral("CODIGO"), nullptr, 8,
                                   CondicionTipo(QStringLiteral("CODIGO"), tc) + QStringLiteral(" AND SISTEMA = ") +
                                       Literal(QLatin1String(sistema)),
                                   true);
}

// Returns an empty text when the query did not open or found no row for the voucher.
QString UnidadDeNegocio(const ArgumentosImpresion& a) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT UNegocio FROM v_mv_cpte WHERE ") +
                                 CondicionTipo(QStringLiteral("TC"), a.tc) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                                 Literal(a.idComprobante),
                             rs);
    if (rs.State() != ado::adStateOpen || rs.Eof()) return QString();
    return kit::Texto().ValorCampo(rs.Valor(QStringLiteral("UNegocio")));
}

// Joins the formula name to its value as a formula text literal.
QString Formula(const char* nombre, const QString& valor) {
    return QLatin1String(nombre) + LiteralFormula(valor);
}

// The formulas are appended in a fixed order: company name, address, locality, postal code, phone.
// Whatever AgregarFormula adds later follows them.
void Encabezado(ComprobantePreparado& p) {
    AgregarFormula(p.formulasEncabezado, Formula("NombreEmpresa = ", p.razonSocial));
    AgregarFormula(p.formulasEncabezado, Formula("Direccion = ", p.domicilio));
    AgregarFormula(p.formulasEncabezado, Formula("Localidad= ", startup::Cfg(QStringLiteral("LOCALIDAD"))));
    AgregarFormula(p.formulasEncabezado, Formula("CodigoPostal= ", startup::Cfg(QStringLiteral("CPOSTAL"))));
    AgregarFormula(p.formulasEncabezado,
                   Formula("Telefono= ", QStringLiteral("Telefono:") + startup::Cfg(QStringLiteral("TELEFONO")).trimmed()));
}

// The same texts as separate fields. This is filled even for types whose header list skips them,
// except for stock types.
void FormulasSueltas(ComprobantePreparado& p) {
    p.formulaDireccion = Formula("Direccion = ", p.domicilio);
    p.formulaLocalidad = Formula(" Localidad= ", startup::Cfg(QStringLiteral("LOCALIDAD")));
    p.formulaCodigoPostal = Formula("CodigoPostal= ", startup::Cfg(QStringLiteral("CPOSTAL")));
    p.formulaTelefono =
        Formula("Telefono= ", QStringLiteral("Telefono:") + startup::Cfg(QStringLiteral("TELEFONO")).trimmed());
}

// Looks up the description of the VAT condition code and adds the VAT and CUIT lines after the
// header formulas.
void FormulasImpuestos(ComprobantePreparado& p) {
    const QString iva = db::gDB().DatosTabla(QStringLiteral("TA_CONDIVA"), p.condicionIva,
                                             QStringLiteral("DESCRIPCION"), QStringLiteral("Codigo"), 8, QString(),
                                             true, false);
    AgregarFormula(p.formulasEncabezado, Formula("Condicion IVA= ", QStringLiteral("IVA:") + iva));
    AgregarFormula(p.formulasEncabezado, Formula("CUIT= ", QStringLiteral("CUIT:") + p.cuit));
}

bool EsElectronico(const ArgumentosImpresion& a) {
    return db::gDB().ExisteEnTabla(QStringLiteral("V_MV_CPTE_ELECTRONICOS"), a.tc, QStringLiteral("TC"), nullptr, 8,
                                   CondicionTipo(QStringLiteral("TC"), a.tc) + QStringLiteral(" AND IDCOMPROBANTE = ") +
                                       Literal(a.idComprobante),
                                   true);
}

// A configured value of zero becomes one copy. Anything outside the qint16 range raises error 6
// under this routine's name.
qint16 CopiasElectronicas() {
    // A half goes to the even neighbour.
    const double copias = std::nearbyint(kit::Texto().TextoAMoneda(startup::Cfg(QStringLiteral("copias_efactura"))));
    if (copias < -32768 || copias > 32767)
        throw FalloImpresion{6, QStringLiteral("Desbordamiento"), kRutinaImprimirComprobante};
    return copias == 0 ? 1 : static_cast<qint16>(copias);
}

// Adapts NombreReporte's copy array to the list form of PedirReporte. At most four entries go in,
// and the whole list is then replaced by the array's contents.
QString ReporteDelPrograma(const QString& nombre, const QString& textoPC, QStringList& copias, const QString& id) {
    ArchivosCopia archivos;
    for (int k = 0; k < 4 && k < copias.size(); ++k) archivos[k] = copias[k];
    const QString archivo = NombreReporte(nombre, textoPC, &archivos, id);
    copias = QStringList(archivos.begin(), archivos.end());
    return archivo;
}

// The user name the configuration call also returns is discarded.
void ConfiguracionDelPrograma(const QString& tc, const QString& letra, QString& impresora, qint16& copias,
                              qint16& lineas, QString& destino) {
    QString usuario;
    ObtieneImpresoraComprobante(tc, letra, impresora, copias, lineas, destino, usuario);
}

// The returned error is rethrown as FalloImpresion so the step runner's dialog shows it.
void AsientosDelPrograma(const QString& tc, const QString& id, const QString& fecha, bool centroCosto) {
    if (const auto error = ImprimirAsientosComprobante(tc, id, fecha, centroCosto))
        throw FalloImpresion{error->Number, error->Description, error->Source};
}

}  // namespace

// Each round snapshots the database object's count of given-up reads. A changed count ends the
// print even when the step raised nothing. Exceptions of other kinds than the two caught here pass
// through the runner.
bool EjecutorPasos::operator()(const std::function<void()>& paso) {
    if (abandonado_) return false;
    for (;;) {
        const qint64 abandonadas = db::gDB().LecturasAbandonadas;
        std::optional<startup::ErrorRutina> error;
        try {
            paso();
        } catch (const FalloImpresion& f) {
            error = startup::ErrorRutina{f.numero, f.descripcion, f.origen};
        } catch (const std::exception& e) {
            // A std::exception carries the general print error number and this runner's routine
            // name as its origin.
            error = startup::ErrorRutina{kit::DLL_Print::kErrorImpresion, QString::fromLocal8Bit(e.what()), rutina_};
        }
        // What the step read is missing: neither going on nor asking again helps.
        if (db::gDB().LecturasAbandonadas != abandonadas) {
            abandonado_ = true;
            AvisarNoImpreso(QString());
            return false;
        }
        if (!error) return true;
        // An error numbered 0 still reaches the dialog, under the general print error number.
        if (error->Number == 0) error->Number = kit::DLL_Print::kErrorImpresion;
        const int respuesta = startup::AvisoError(*error, startup::kBotonesAviso, rutina_);
        // Retry runs the same step again, so a step must tolerate being rerun.
        if (respuesta == ui::kReintentar) continue;
        if (respuesta == ui::kIgnorar) return true;
        abandonado_ = true;
        return false;
    }
}

void AvisarNoImpreso(const QString& motivo) {
    QString texto = QStringLiteral("No se pudo preparar el comprobante para imprimir");
    if (!motivo.isEmpty()) texto += QStringLiteral(": ") + motivo;
    ui::dialogos().Mensaje(texto + QStringLiteral(". No se imprime."), ui::kSoloAceptar + ui::kIconoExclamacion,
                           QStringLiteral("Aviso al operador"));
}

// Overwrites the closing empty element with the formula and appends a new empty one: {""} becomes
// {"A", ""}. An empty list first gets its closing element.
void AgregarFormula(QStringList& lista, const QString& formula) {
    if (lista.isEmpty()) lista.append(QString());
    lista.last() = formula;
    lista.append(QString());
}

void ImprimirComprobante(ArgumentosImpresion& a, const ServiciosImpresion& servicios) {
    // One print, one message about a missing layout.
    const RondaAvisos ronda;
    EjecutorPasos pasos;
    ComprobantePreparado p;
    const QString tipo = a.tc.trimmed();

    // The report file starts as the one the caller asked for; ElegirFormulaYReporte may replace
    // it.
    p.reporte.archivoReporte = a.reporteSolicitado;
    if (!pasos([&] {
            // NCPE, RN and any type of the CONTABLE system print only their journal entries.
            if (EsTipo(tipo, {"NCPE", "RN"}) || TipoDelSistema(a.tc, "CONTABLE")) a.soloAsientos = true;
        }))
        return;
    if (!pasos([&] { p.esStock = TipoDelSistema(a.tc, "STOCK"); })) return;

    // In this branch the routine always returns after the journal step, whatever that step's
    // outcome.
    if (a.soloAsientos) {
        pasos([&] {
            const bool centroCosto =
                a.opcion.compare(QLatin1String("Asientos con Centro de Costo"), Qt::CaseInsensitive) == 0;
            if (servicios.imprimirAsientos)
                servicios.imprimirAsientos(a.tc, a.idComprobante, a.fecha, centroCosto);
            else
                AsientosDelPrograma(a.tc, a.idComprobante, a.fecha, centroCosto);
        });
        return;
    }

    if (!pasos([&] {
            // Only these types read a business unit. The others pass an empty unit to the company
            // data lookup.
            if (EsTipo(tipo, {"OT", "PR", "RM", "FC", "FCE", "NC", "NCFP", "ND", "FP", "NP", "GF", "TK", "TKFC", "CB",
                          "CBFP", "CBCT", "OPG", "PG", "REC"}))
                p.uNegocio = UnidadDeNegocio(a);
        }))
        return;
    if (!pasos([&] {
            QString pdv;
            // The point-of-sale value the lookup returns is not used.
            startup::ObtieneDatosEmpresa(p.uNegocio, p.razonSocial, p.cuit, p.inicioActividades, p.ingresosBrutos,
                                         p.condicionIva, pdv, p.domicilio);
        }))
        return;
    // The order of these steps fixes the order of the header list: company formulas, tax formulas,
    // then the caller's formulas.
    if (!EsTipo(tipo, {"IR"}) && !p.esStock && !pasos([&] { Encabezado(p); })) return;
    if (!p.esStock && !pasos([&] { FormulasSueltas(p); })) return;
    if (!EsTipo(a.reporteSolicitado.trimmed(), {"STK5", "STK7", "RMC", "STK5CLIENTE"}) && !EsTipo(tipo, {"T3", "IR"}) &&
        !p.esStock && !pasos([&] { FormulasImpuestos(p); }))
        return;
    if (!p.esStock)
        for (const QString& f : a.formulas) AgregarFormula(p.formulasEncabezado, f);
    // Position 12 of the voucher id is its letter, after 4 branch and 8 number characters.
    p.letra = a.idComprobante.mid(12, 1);

    if (!pasos([&] {
            // The kitchen order type "PEC" reads the printer configuration of "PE".
            const QString tipoConfig = EsTipo(tipo, {"PEC"}) ? QStringLiteral("PE") : a.tc;
            using Configuracion = decltype(servicios.impresoraComprobante);
            const Configuracion configuracion = servicios.impresoraComprobante
                                                    ? servicios.impresoraComprobante
                                                    : Configuracion(ConfiguracionDelPrograma);
            configuracion(tipoConfig, p.letra, p.impresora, p.cantCopias, p.cantLineas, p.destinoDefault);
        }))
        return;
    if (!pasos([&] {
            if (!EsElectronico(a)) return;
            p.cantCopias = CopiasElectronicas();
            p.esElectronica = true;
        }))
        return;
    // This runs after the electronic count, so one requested copy overrides it.
    if (a.unaSolaCopia) p.cantCopias = 1;

    kit::DLL_Print& dllPrint = servicios.dllPrint ? *servicios.dllPrint : startup::gDLLPrint();
    VoucherAImprimir v;
    v.tc = a.tc;
    v.idComprobante = a.idComprobante;
    v.complemento = a.complemento;
    v.letra = p.letra;
    v.variosComprobantes = a.variosComprobantes;
    v.esStock = p.esStock;
    v.destinoDefault = p.destinoDefault;
    // Both builders key their rows by the workstation key of the login.
    v.claveEquipo = startup::gSeccionPC;
    v.seccionPC = startup::gSeccionPC;
    p.reporte.formulaSeleccion = a.formulaSeleccion;
    p.reporte.camposOrden = a.camposOrden;
    p.reporte.destino = a.destino;
    const PedirReporte pedir = servicios.nombreReporte ? servicios.nombreReporte : PedirReporte(ReporteDelPrograma);
    // The snapshot lets the failure branch tell a given-up read inside the choice apart from an
    // operator who chose to leave.
    const qint64 abandonadas = db::gDB().LecturasAbandonadas;
    if (!pasos([&] { ElegirFormulaYReporte(v, p.reporte, pedir, dllPrint); })) {
        // A layout choice left unread still ends the print run.
        if (db::gDB().LecturasAbandonadas != abandonadas) dllPrint.TerminarImpresion(30);
        return;
    }
    // The caller reads these back, so the choice reaches it only when that step succeeded.
    a.formulaSeleccion = p.reporte.formulaSeleccion;
    a.camposOrden = p.reporte.camposOrden;
    a.destino = p.reporte.destino;

    if (servicios.salida)
        servicios.salida(a, p, pasos);
    else
        SalidaComprobante(a, p, pasos, &dllPrint);
}

}  // namespace printing
