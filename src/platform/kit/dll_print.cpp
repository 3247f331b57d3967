/*
 * Keeps one process-wide report engine and sends each print to it. InstalarMotorReportes swaps the
 * engine and hands back the old one. DLL_Print::ImprimirReporte copies the object's settings,
 * loaded formulas and the call's arguments into a SolicitudReporte. ImprimirConMotor passes that
 * request to the engine and turns any failure into an error number and text.
 */
#include "platform/kit/dll_print.h"

namespace kit {

namespace {
// A function-local static, so the slot exists on first use whatever the static initialisation
// order; it owns at most one engine.
std::unique_ptr<MotorReportes>& motor() {
    static std::unique_ptr<MotorReportes> m;
    return m;
}
}  // namespace

std::unique_ptr<MotorReportes> InstalarMotorReportes(std::unique_ptr<MotorReportes> nuevo) {
    // The caller takes ownership of the previous engine, which is null if none was installed.
    std::unique_ptr<MotorReportes> anterior = std::move(motor());
    motor() = std::move(nuevo);
    return anterior;
}

MotorReportes* motorReportes() { return motor().get(); }

bool ImprimirConMotor(const SolicitudReporte& s, qint32& numeroError, QString& descripcionError) {
    MotorReportes* m = motorReportes();
    if (!m) {
        numeroError = DLL_Print::kErrorImpresion;
        descripcionError =
            QStringLiteral("No hay un motor de reportes disponible para imprimir \"%1\".").arg(s.reporte);
        return false;
    }
    qint32 numero = 0;
    QString descripcion;
    if (m->Imprimir(s, numero, descripcion)) return true;
    // An engine that fails but reports 0 still gives 20500, so a false result never comes with
    // error 0.
    numeroError = numero != 0 ? numero : DLL_Print::kErrorImpresion;
    descripcionError = descripcion;
    return false;
}

void DLL_Print::CargarFormulas(const QStringList& formulas, int) {
    formulas_.clear();
    for (const QString& f : formulas)
        if (!f.trimmed().isEmpty()) formulas_.append(f);
}

bool DLL_Print::ImprimirReporte(const QString& reporte, const QStringList& camposOrden,
                                const QString& formulaSeleccion, const QString& conexion, const QString& f1,
                                const QString& f2, const QString& f3, const QString& f4, const QString& f5,
                                const QString& sr1, const QString& sr2, const QString& sr3) {
    // Reset first so that a success leaves 0 and an empty description.
    ErrorNumero = 0;
    ErrorDescripcion.clear();
    SolicitudReporte s;
    s.reporte = reporte;
    s.carpeta = pPathSistema;
    s.camposOrden = camposOrden;
    s.formulaSeleccion = formulaSeleccion;
    s.conexion = conexion;
    s.formulas = formulas_;
    // Loaded ["A = '1'"] with f1 "B = '2'" and f2 "  " gives ["A = '1'", "B = '2'"]: null or blank
    // texts are skipped.
    for (const QString* f : {&f1, &f2, &f3, &f4, &f5})
        if (!f->isNull() && !f->trimmed().isEmpty()) s.formulas.append(*f);
    for (const QString* sr : {&sr1, &sr2, &sr3})
        if (!sr->trimmed().isEmpty()) s.subreportes.append(sr->trimmed());
    s.destino = Destino;
    s.pedirImpresora = PedirImpresora;
    s.impresora = Impresora;
    s.impresoraReporte = ImpresoraReporte;
    s.impresoraDetalle = ImpresoraDetalle;
    s.titulo = TituloTrabajo;
    s.exigeFilas = ExigeFilas;

    return ImprimirConMotor(s, ErrorNumero, ErrorDescripcion);
}

void DLL_Print::TerminarImpresion(qint16 codigo) {
    if (MotorReportes* m = motorReportes()) m->Terminar(codigo);
}

}  // namespace kit
