// The voucher printer's output: the payment footer of invoices, the formulas,
// destination and printer of the run, then nothing, the kitchen tickets, the
// caller's own report or the copies with their sub-reports and per-item
// prints, and the end of the run.
#include "printing/impresion_comprobante.h"

#include "db/db_dll.h"
#include "platform/kit/dll_print.h"
#include "platform/report/envio_cola.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "printing/comandera_impresion.h"
#include "printing/formula_tipo.h"
#include "printing/impresion_reporte.h"
#include "printing/impresiones_item.h"
#include "printing/reporte_archivo.h"
#include "printing/resumen_pagos.h"
#include "printing/titulo_trabajo.h"
#include "startup/configuracion.h"
#include "startup/formato.h"
#include "startup/inicio.h"
#include "platform/ui/textos.h"

#include <QFileInfo>
#include <algorithm>
#include <utility>

namespace printing {

namespace {

// Quotes a value for SQL with the database object's single-quote rule.
QString Literal(const QString& valor) { return db::gDB().SQLValue(valor, QStringLiteral("'")); }

// An amount as the footer writes it: empty for 0, else without grouping, with
// the workstation's decimal separator and no trailing zeros.
QString TextoImporte(const Moneda& m) {
    // A zero amount gives an empty string, so the footer shows only the blanks around it.
    return m.EsCero() ? QString() : m.Texto();
}

// Builds the "PieDePagina" formula from the four classes in this order: cash text and amount,
// card, other, cheque, each part joined by one blank. Cash "EFECTIVO" 100 alone gives "Su pago:
// EFECTIVO 100" followed by six blanks.
QString PieDePagina(const QString& tc, const QString& id) {
    Moneda a1, a2, a3, a4;
    QString t1, t2, t3, t4;
    // Any error from the summary is thrown as a FalloImpresion out of the step that called this.
    if (const auto error = ObtieneMediosDePagoRecibo(tc, id, a1, a2, t1, t2, t3, a3, t4, a4))
        throw FalloImpresion{error->Number, error->Description, error->Source};
    // Texts that are all blank drop the "Su pago: " prefix; the blanks and any amounts are still
    // written.
    const bool sinTextos = t1.trimmed().isEmpty() && t2.trimmed().isEmpty() && t3.trimmed().isEmpty() &&
                           t4.trimmed().isEmpty();
    const QString blanco = QStringLiteral(" ");
    const QString valor = (sinTextos ? QString() : QStringLiteral("Su pago: ")) + t1 + blanco + TextoImporte(a1) +
                          blanco + t2 + blanco + TextoImporte(a2) + blanco + t3 + blanco + TextoImporte(a3) + blanco +
                          t4 + blanco + TextoImporte(a4);
    return QStringLiteral("PieDePagina = ") + LiteralFormula(valor);
}

// Maps the default destination name to the printer object's code. "Ninguno" previews like
// "Pantalla", and any other name gives 0.
qint16 CodigoDeDestino(const QString& destino) {
    if (ui::IgualSinMayusculas(destino, "Pantalla") || ui::IgualSinMayusculas(destino, "Ninguno")) return kit::DLL_Print::DestinoPantalla;
    if (ui::IgualSinMayusculas(destino, "Impresora")) return kit::DLL_Print::DestinoImpresora;
    if (ui::IgualSinMayusculas(destino, "E-M@ail")) return kit::DLL_Print::DestinoCorreo;
    return 0;
}

// The sheet and address formulas of the "T3" and "LQ" layouts.
ExtrasReporte ExtrasEmpresa(const ComprobantePreparado& p) {
    // The company name comes from the "Nombre" setting; the address lines are the formulas already
    // prepared in p.
    ExtrasReporte e;
    e.formulas = {QStringLiteral("Empresa=") + LiteralFormula(startup::Cfg(QStringLiteral("Nombre"))),
                  p.formulaDireccion, p.formulaLocalidad, p.formulaCodigoPostal, p.formulaTelefono};
    return e;
}

// An electronic invoice's layout shows the company's tax data in its address
// fields and the copy label in the postal code field.
ExtrasReporte ExtrasElectronica(const ComprobantePreparado& p, const QString& codigoPostal) {
    // The postal-code formula arrives whole from the caller, so copies can carry their legend
    // there and the caller's report an empty one.
    ExtrasReporte e;
    e.formulas = {QStringLiteral("NombreEmpresa=") + LiteralFormula(p.razonSocial),
                  QStringLiteral("Localidad=") + LiteralFormula(QStringLiteral("Ingresos Brutos: ") + p.ingresosBrutos),
                  QStringLiteral("Direccion=") +
                      LiteralFormula(QStringLiteral("Inicio de Actividades: ") + p.inicioActividades),
                  QStringLiteral("Encabezado=") + LiteralFormula(p.domicilio), codigoPostal};
    return e;
}

ExtrasReporte ExtrasSeriesYObservaciones() {
    ExtrasReporte e;
    // Slot 0 takes the series sub-report and slot 2 the observations one; slot 1 stays empty.
    e.subreportes = {QStringLiteral("RP_CPTESER"), QString(), QStringLiteral("RP_CpteObs")};
    return e;
}

ExtrasReporte ConSubreporte(const char* nombre) {
    ExtrasReporte e;
    // Only the first sub-report slot is set; the rest keep their defaults.
    e.subreportes[0] = QLatin1String(nombre);
    return e;
}

// Copies after the third have no legend of their own here.
const char* LeyendaDeCopia(int copia) {
    switch (copia) {
        case 1: return "ORIGINAL";
        case 2: return "DUPLICADO";
        case 3: return "TRIPLICADO";
        default: return nullptr;
    }
}

// Runs one voucher's output as a chain of steps through EjecutorPasos; a false result from any
// step stops the run there. It holds references to the caller's objects, so changes such as the
// chosen destination or the copy count are visible to the caller afterwards.
class Salida {
public:
    Salida(ArgumentosImpresion& a, ComprobantePreparado& p, EjecutorPasos& pasos, kit::DLL_Print& dll,
           report::RondaImpresion& ronda)
        : a_(a), p_(p), pasos_(pasos), dll_(dll), ronda_(ronda), tipo_(a.tc.trimmed()) {}

    void Ejecutar() {
        // Only FC and FP vouchers get the payment footer. It must be added before the next step
        // loads the header formulas.
        if (EsTipo(tipo_, {"FC", "FP"}) && !Paso([&] {
                AgregarFormula(p_.formulasEncabezado, PieDePagina(a_.tc, a_.idComprobante));
            }))
            return;
        if (!Paso([&] { dll_.CargarFormulas(p_.formulasEncabezado, 0); })) return;
        if (!Paso([&] {
                // A destination of -1 leaves the choice to the voucher's default destination, and
                // the chosen code is written back into the arguments.
                if (a_.destino == -1) a_.destino = CodigoDeDestino(p_.destinoDefault);
                dll_.Destino = a_.destino;
            }))
            return;
        // Assigned only for printer output, after the destination step, since AlaImpresora reads
        // the destination from the printer object.
        if (AlaImpresora() && !Paso([&] { AsignarImpresora(dll_, p_.impresora); })) return;
        // A count of 0 prints one copy.
        if (p_.cantCopias == 0) p_.cantCopias = 1;
        if (!Imprimir()) return;
        // Reached whenever Imprimir returns true, including the Selectivo and fiscal-controller
        // cases that print nothing here.
        Paso([&] { dll_.TerminarImpresion(30); });
    }

private:
    // pasos_ runs the step and answers whether the run may go on.
    bool Paso(const std::function<void()>& paso) { return pasos_(paso); }
    bool AlaImpresora() const { return dll_.Destino == kit::DLL_Print::DestinoImpresora; }

    // False when the operator left the printer.
    bool Imprimir() {
        const QString& destino = p_.destinoDefault;
        // Selectivo, and the fiscal controller outside RV_DEMORADA, print nothing here, yet let
        // the run finish normally.
        if (ui::IgualSinMayusculas(destino, "Selectivo")) return true;
        if (ui::IgualSinMayusculas(destino, "Controlador Fiscal:") && !ui::IgualSinMayusculas(ui::app().NombreEjecutable(), "RV_DEMORADA")) return true;
        // Kitchen destinations send the ticket instead of any report.
        if (EsDestinoComandera(destino))
            return Paso([&] { ImprimirComanda(a_.tc, a_.idComprobante, destino); });
        const QString opcion = a_.opcion.trimmed();
        if (opcion.isEmpty() || ui::IgualSinMayusculas(opcion, "Todos")) return Copias();
        return ReporteDelLlamador();
    }

    // Prints copies 1 to cantCopias, taking each copy's layout from the prepared copy files and
    // the extras its type needs. A false return stops the run.
    bool Copias() {
        const int copias = p_.cantCopias;
        int indice = 0;
        QString ultimo, leyenda;
        // A copy that did not reach the printer's queue was told; a further
        // one would fail alike, and be told again. A voucher with nothing to
        // print is told once, not once per copy.
        for (int k = 1; k <= copias && !noEnviada_ && !sinFilas_; ++k) {
            if (AlaImpresora() && !Paso([&] { AsignarImpresora(dll_, p_.impresora); })) return false;
            // A copy that fails after others printed says how many did.
            ronda_.Copia(k, copias);
            // Copies after the fourth reuse the fourth layout: with 6 copies the index runs 1, 2,
            // 3, 4, 4, 4.
            indice = std::min(indice + 1, 4);
            // value() gives an empty name when the list is shorter, instead of reading out of
            // range.
            const QString archivo = p_.reporte.archivosCopia.value(indice - 1);
            // Keeps the previous copy's layout for the preview check below; it is updated even
            // when this layout turns out missing.
            const QString anterior = std::exchange(ultimo, archivo);
            // A missing layout is reported through the round and skipped, so later copies still
            // try their own files.
            if (!ExisteReporte(archivo, dll_.pPathSistema)) {
                RondaAvisos::AvisarFormularioFaltante(archivo);
                continue;
            }
            // T3 and LQ print every copy, before the preview's repeat check is applied.
            if (EsTipo(tipo_, {"T3", "LQ"})) {
                if (!Imprime(archivo, ExtrasEmpresa(p_))) return false;
                continue;
            }
            // The preview shows one layout once, however many copies it has.
            if (dll_.Destino == kit::DLL_Print::DestinoPantalla && !anterior.isEmpty() &&
                archivo.compare(anterior, Qt::CaseInsensitive) == 0)
                continue;
            // Types printed with the series and observations sub-reports.
            if (EsTipo(tipo_, {"RMC", "OC", "FCC", "NCCP", "NCC", "LNCC", "NDC", "LNDC", "FPC"})) {
                if (!Imprime(archivo, ExtrasSeriesYObservaciones())) return false;
            } else if (EsTipo(a_.reporteSolicitado, {"RETIGAN", "RETIBR", "RETIVA", "RETSUSS", "STK5CLIENTE"})) {
                if (!Imprime(p_.reporte.archivoReporte)) return false;
            } else if (EsTipo(tipo_, {"OPG", "PG"})) {
                // Payment orders add the OPGSR sub-report only when ImpresionPagosConSubReporte is
                // SI.
                const bool conSubreporte =
                    ui::IgualSinMayusculas(startup::Cfg(QStringLiteral("ImpresionPagosConSubReporte")), "SI");
                if (!Imprime(archivo, conSubreporte ? ConSubreporte("OPGSR") : ExtrasReporte{})) return false;
            } else if (EsTipo(tipo_, {"OP"})) {
                if (!Imprime(archivo, ConSubreporte("opSub"))) return false;
            } else {
                // leyenda lives outside the loop, so copies from the fourth on keep the third
                // copy's legend.
                if (const char* l = LeyendaDeCopia(k)) leyenda = QLatin1String(l);
                if (!CopiaConLeyenda(archivo, leyenda)) return false;
            }
        }
        return true;
    }

    bool CopiaConLeyenda(const QString& archivo, const QString& leyenda) {
        // An electronic invoice carries the legend in its postal-code formula and returns before
        // the per-item prints.
        if (p_.esElectronica)
            return Imprime(archivo, ExtrasElectronica(p_, QStringLiteral("CodigoPostal=") + LiteralFormula(leyenda) +
                                                              QLatin1Char(' ')));
        if (!Imprime(archivo, ExtrasLeyenda(leyenda))) return false;
        // Only NP vouchers go on to the per-item prints after the copy.
        if (!EsTipo(tipo_, {"NP"})) return true;
        // The prints per item are prints of their own, not this copy.
        ronda_.Copia(0, 0);
        const CopiaDeNota copia{a_.tc, a_.idComprobante, archivo, p_.reporte.formulaSeleccion,
                                p_.reporte.camposOrden, leyenda};
        // Its result is this copy's result, so a failing item print stops the remaining copies.
        return ImpresionesPorItem(copia, dll_, pasos_);
    }

    bool ReporteDelLlamador() {
        // Here the option itself names the layout file.
        const QString& archivo = a_.opcion;
        if (!ExisteReporte(archivo, dll_.pPathSistema)) {
            RondaAvisos::AvisarFormularioFaltante(archivo);
            // A missing layout is reported but not treated as a failure, so the run still ends
            // normally.
            return true;
        }
        if (EsTipo(tipo_, {"T3", "LQ"})) return Imprime(archivo, ExtrasEmpresa(p_));
        if (EsTipo(tipo_, {"RMC", "OC", "FCC", "NCC", "LNCC", "LNDC", "NDC", "FPC"}))
            return Imprime(archivo, ExtrasSeriesYObservaciones());
        // Checked against the prepared report file's name, not the requested report.
        if (EsTipo(p_.reporte.archivoReporte, {"RETIGAN", "RETIBR", "RETIVA", "STK5CLIENTE"}))
            return Imprime(p_.reporte.archivoReporte);
        // The caller's report carries no legend: the postal code formula is an empty literal.
        if (p_.esElectronica) return Imprime(archivo, ExtrasElectronica(p_, QStringLiteral("CodigoPostal=''")));
        return Imprime(archivo);
    }

    // Prints one layout in a step, but only if its selection finds rows. After each attempt it
    // refreshes the two flags that end the copy loop.
    bool Imprime(const QString& archivo, const ExtrasReporte& extras = {}) {
        const bool seguir = Paso([&] {
            ImprimirSiHayFilas(dll_, sinFilas_, archivo, p_.reporte.camposOrden, p_.reporte.formulaSeleccion, extras);
        });
        // Read even when the step failed, so a copy that never reached the queue stops further
        // copies.
        noEnviada_ = ronda_.NoEnviado();
        // sinFilas_ comes from ImprimirSiHayFilas; while it is set the copy loop tries no further
        // copy.
        if (sinFilas_) AvisarSinNada(archivo);
        return seguir;
    }

    void AvisarSinNada(const QString& archivo) {
        // A path of the shared tables may be written with "\".
        const QString nombre = QFileInfo(QString(archivo).replace(QLatin1Char('\\'), QLatin1Char('/'))).fileName();
        QString texto = dll_.TituloTrabajo + QStringLiteral(": el formulario ") + nombre +
                        QStringLiteral(" no encuentra nada que imprimir");
        // A stock voucher's form finds it by its stock movement too.
        if (p_.esStock && !db::gDB().ExisteEnTabla(QStringLiteral("V_MV_STOCK"), a_.tc, QStringLiteral("TC"), nullptr,
                                                   8,
                                                   QStringLiteral("TC = ") + Literal(a_.tc) +
                                                       QStringLiteral(" AND IDCOMPROBANTE = ") +
                                                       Literal(a_.idComprobante.trimmed()),
                                                   true))
            texto += QStringLiteral(" (el comprobante no tiene su movimiento de stock)");
        // A modal message with a single accept button and an exclamation icon.
        ui::dialogos().Mensaje(texto + QStringLiteral(". No se imprime."), ui::kSoloAceptar + ui::kIconoExclamacion,
                               QStringLiteral("Aviso al operador"));
    }

    ArgumentosImpresion& a_;
    ComprobantePreparado& p_;
    EjecutorPasos& pasos_;
    kit::DLL_Print& dll_;
    report::RondaImpresion& ronda_;
    // Trimmed once at construction; the type checks use it, while the report-name checks compare
    // other fields.
    const QString tipo_;
    // Copied from the round after each print; true ends the copy loop.
    bool noEnviada_ = false;
    // Written by ImprimirSiHayFilas; true ends the copy loop.
    bool sinFilas_ = false;
};

}  // namespace

// Sets up the per-run helpers and runs the output. Their lifetimes span the run, and
// TituloDeTrabajo puts the previous job title back when this returns.
void SalidaComprobante(ArgumentosImpresion& a, ComprobantePreparado& p, EjecutorPasos& pasos,
                       kit::DLL_Print* dllPrint) {
    // A layout missing for several copies is told once, and so is a queue
    // that keeps the copies waiting.
    const RondaAvisos ronda;
    report::RondaImpresion envios;
    // A null dllPrint uses the application's shared printer object.
    kit::DLL_Print& dll = dllPrint ? *dllPrint : startup::gDLLPrint();
    // A named local, so the title holds for every copy and preview of this run.
    const TituloDeTrabajo titulo(dll, TituloComprobante(a.tc, a.idComprobante));
    Salida(a, p, pasos, dll, envios).Ejecutar();
}

}  // namespace printing
