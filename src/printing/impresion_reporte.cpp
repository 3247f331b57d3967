#include "printing/impresion_reporte.h"

#include "platform/kit/dll_print.h"
#include "printing/impresion_comprobante.h"
#include "startup/estado_inicio.h"

namespace printing {

void ImprimirArchivo(kit::DLL_Print& dllPrint, const QString& archivo, const QStringList& camposOrden,
                     const QString& formulaSeleccion, const ExtrasReporte& e) {
    const auto& f = e.formulas;
    const auto& sr = e.subreportes;
    if (!dllPrint.ImprimirReporte(archivo, camposOrden, formulaSeleccion, startup::gCadenaDSN, f[0], f[1], f[2], f[3],
                                  f[4], sr[0], sr[1], sr[2]))
        throw FalloImpresion{dllPrint.ErrorNumero, dllPrint.ErrorDescripcion, QStringLiteral("DLL_Print")};
}

void AsignarImpresora(kit::DLL_Print& dllPrint, const QString& texto) {
    const QString limpio = texto.trimmed();
    const qsizetype barra = limpio.indexOf(QLatin1Char('|'));
    const QString nombre = (barra < 0 ? limpio : limpio.left(barra)).trimmed();
    const QString detalle = barra < 0 ? QString() : limpio.mid(barra + 1).trimmed();
    dllPrint.ImpresoraReporte = nombre;
    dllPrint.Impresora = nombre;
    dllPrint.ImpresoraDetalle = detalle;
}

}  // namespace printing
