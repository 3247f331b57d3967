#include "platform/report/control_reporte.h"

#include "platform/kit/dll_print.h"

namespace report {

void ControlReporte::SeleccionarSubreporte(const QString& nombre) {
    subreporteActual_ = nombre.trimmed();
    if (!subreporteActual_.isEmpty() && !subreportes_.contains(subreporteActual_, Qt::CaseInsensitive))
        subreportes_.append(subreporteActual_);
}

bool ControlReporte::Ejecutar() {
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
    s.copias = Copias < 1 ? 1 : Copias;
    s.paginaDesde = PaginaDesde;
    s.paginaHasta = PaginaHasta;

    kit::MotorReportes* m = kit::motorReportes();
    if (!m) {
        ErrorNumero = kit::DLL_Print::kErrorImpresion;
        ErrorDescripcion = QStringLiteral("No hay un motor de reportes disponible para imprimir \"%1\".").arg(ArchivoReporte);
        return false;
    }
    qint32 numero = 0;
    QString descripcion;
    if (m->Imprimir(s, numero, descripcion)) return true;
    ErrorNumero = numero != 0 ? numero : kit::DLL_Print::kErrorImpresion;
    ErrorDescripcion = descripcion;
    return false;
}

void ControlReporte::LimpiarTrasEjecucion() {
    Copias = 1;
    Destino = 0;
    subreportes_.clear();
    subreporteActual_.clear();
}

}  // namespace report
