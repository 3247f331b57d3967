/*
 * Copies the form's settings into one print request and hands it to the shared print engine.
 * Sub-reports named through SeleccionarSubreporte go with it, and LimpiarTrasEjecucion resets the
 * per-run choices afterwards.
 */
#include "platform/report/control_reporte.h"

#include "platform/kit/dll_print.h"

namespace report {

void ControlReporte::SeleccionarSubreporte(const QString& nombre) {
    subreporteActual_ = nombre.trimmed();
    // An empty name selects the main report and adds nothing; a name already listed in any letter
    // case is not added again.
    if (!subreporteActual_.isEmpty() && !subreportes_.contains(subreporteActual_, Qt::CaseInsensitive))
        subreportes_.append(subreporteActual_);
}

bool ControlReporte::Ejecutar() {
    // Clears the previous run's error, so a success never reports it.
    ErrorNumero = 0;
    ErrorDescripcion.clear();
    kit::SolicitudReporte s;
    s.reporte = ArchivoReporte;
    s.camposOrden = CamposOrden;
    s.formulaSeleccion = FormulaSeleccion;
    s.conexion = Conexion;
    for (const QString& f : Formulas)
        if (!f.trimmed().isEmpty()) s.formulas.append(f);
    s.subreportes = subreportes_;
    s.destino = qint16(Destino);
    // Zero or negative copies print once.
    s.copias = Copias < 1 ? 1 : Copias;
    s.paginaDesde = PaginaDesde;
    s.paginaHasta = PaginaHasta;
    s.impresora = Impresora;
    s.archivo = ArchivoImpresion;
    s.pagina = Pagina;

    return kit::ImprimirConMotor(s, ErrorNumero, ErrorDescripcion);
}

void ControlReporte::LimpiarTrasEjecucion() {
    Copias = 1;
    Destino = 0;
    Impresora.clear();
    ArchivoImpresion.clear();
    Pagina = QPageLayout();
    subreportes_.clear();
    subreporteActual_.clear();
}

}  // namespace report
