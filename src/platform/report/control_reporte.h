#pragma once
// A report control a form owns: settings written one by one, then a run.
// It prints through the same engine as the report-printing object.
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <array>

namespace report {

class ControlReporte {
public:
    QString ArchivoReporte;          // full path of the report file
    QString FormulaSeleccion;
    QString Conexion;                // the whole connect text; never logged
    QString OrigenDatos;             // its parts, as the form cuts them
    QString UsuarioConexion;
    QString ClaveConexion;
    std::array<QString, 5> Formulas; // formula assignments "NOMBRE = 'valor'"
    QStringList CamposOrden;         // index i = sort field i
    bool DescartarDatosGuardados = false;
    qint32 Destino = 0;
    qint16 Copias = 1;
    qint16 PaginaDesde = 0;
    qint16 PaginaHasta = 0;
    qint16 EstadoVentana = 0;        // preview window state, kept as set
    qint32 BordeVentana = 2;
    // The printer dialog's answer for the next run: the printer chosen, or
    // the PDF of "print to file"; empty, the default printer.
    QString Impresora;
    QString ArchivoImpresion;
    QPageLayout Pagina;   // the page chosen there; invalid: the layout's own

    // Selects the sub-report whose settings follow; empty = the main report.
    // A named sub-report is printed with the main report.
    void SeleccionarSubreporte(const QString& nombre);
    const QStringList& Subreportes() const { return subreportes_; }

    // Runs the report; false with the error number and text on failure
    // (kit::DLL_Print::kErrorCancelado: the user cancelled the printer dialog).
    bool Ejecutar();
    qint32 ErrorNumero = 0;
    QString ErrorDescripcion;

    // What a form clears after every run: copies back to 1, the selected
    // sub-reports, the printer and page chosen and the window settings.
    void LimpiarTrasEjecucion();

private:
    QStringList subreportes_;
    QString subreporteActual_;
};

}  // namespace report
