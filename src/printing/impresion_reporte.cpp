/*
 * Holds the report-printing calls every voucher print shares. ImprimirArchivo hands the file, sort
 * fields, selection formula, the login's connect text, five formulas and three sub-reports to the
 * report-printing object, and turns a false result into FalloImpresion with that object's error.
 * ImprimirSiHayFilas turns row checking on for one print and swallows only the no-rows error.
 * AsignarImpresora splits a configured printer text into the object's printer fields.
 */
#include "printing/impresion_reporte.h"

#include "platform/kit/dll_print.h"
#include "printing/config_impresora.h"
#include "printing/formula_tipo.h"
#include "printing/impresion_comprobante.h"
#include "startup/estado_inicio.h"

#include <utility>

namespace printing {

void ImprimirArchivo(kit::DLL_Print& dllPrint, const QString& archivo, const QStringList& camposOrden,
                     const QString& formulaSeleccion, const ExtrasReporte& e) {
    const auto& f = e.formulas;
    const auto& sr = e.subreportes;
    if (!dllPrint.ImprimirReporte(archivo, camposOrden, formulaSeleccion, startup::gCadenaDSN, f[0], f[1], f[2], f[3],
                                  f[4], sr[0], sr[1], sr[2]))
        throw FalloImpresion{dllPrint.ErrorNumero, dllPrint.ErrorDescripcion, QStringLiteral("DLL_Print")};
}

void ImprimirSiHayFilas(kit::DLL_Print& dllPrint, bool& sinFilas, const QString& archivo,
                        const QStringList& camposOrden, const QString& formulaSeleccion, const ExtrasReporte& extras) {
    struct Exigir {
        kit::DLL_Print& dll;
        // The previous ExigeFilas value is saved here and put back by the destructor, also when an
        // error is rethrown.
        const bool antes = std::exchange(dll.ExigeFilas, true);
        ~Exigir() { dll.ExigeFilas = antes; }
    } exigir{dllPrint};
    try {
        ImprimirArchivo(dllPrint, archivo, camposOrden, formulaSeleccion, extras);
    } catch (const FalloImpresion& f) {
        // Any other engine error still reaches the caller's step runner.
        if (f.numero != kit::DLL_Print::kErrorSinFilas) throw;
        sinFilas = true;
    }
}

ExtrasReporte ExtrasLeyenda(const QString& leyenda) {
    ExtrasReporte e;
    // Index 3 is the fourth formula slot, F4.
    e.formulas[3] = QStringLiteral("Encabezado = ") + LiteralFormula(leyenda);
    return e;
}

void AsignarImpresora(kit::DLL_Print& dllPrint, const QString& texto) {
    const ImpresoraConfigurada impresora = PartirImpresora(texto);
    // The printer name goes to both the report printer and the general printer field.
    dllPrint.ImpresoraReporte = impresora.nombre;
    dllPrint.Impresora = impresora.nombre;
    dllPrint.ImpresoraDetalle = impresora.detalle;
}

}  // namespace printing
