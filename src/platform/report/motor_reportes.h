#pragma once
// The report engine behind the report-printing object and the forms' report
// control: finds the layout, reads its rows on the program's open
// connection and prints to the preview (0), a printer (1) or a PDF (2).
// When the installation names a PDF folder ([Informes] CarpetaPDF), the
// preview and the printer also leave the PDF there.
#include "platform/kit/dll_print.h"
#include "platform/report/vista_previa_impresion.h"

#include <QPageLayout>
#include <QString>
#include <functional>
#include <memory>

class QPrinter;

namespace ado {
class Connection;
}

namespace report {

// Error numbers of the engine's own failures.
constexpr qint32 kErrorArchivoReporte = 20504;   // name refused or file missing
constexpr qint32 kErrorDisenoReporte = 20505;    // the layout cannot be read
constexpr qint32 kErrorSubreporte = 20506;       // a sub-report the layout lacks
constexpr qint32 kErrorFormula = 20515;          // selection formula or sort field
constexpr qint32 kErrorSinConexion = 20520;      // no open connection

// The installation's PDF folder, empty when none is set.
QString CarpetaPdf();

// The connection the reports read; installed at start-up.
using ProveedorConexion = std::function<ado::Connection*()>;
void InstalarProveedorConexion(ProveedorConexion proveedor);

// Shows a preview of a report, laid out for the page of the printer it is
// drawn on (vista_previa_impresion.h). The default opens Qt's print preview,
// its controls acting, without blocking; tests install their own. Returns the
// previous one.
using VistaPrevia = std::function<void(const Impreso& impreso)>;
VistaPrevia InstalarVistaPrevia(VistaPrevia vista);
class MotorQt : public kit::MotorReportes {
public:
    bool Imprimir(const kit::SolicitudReporte& solicitud, qint32& numeroError, QString& descripcionError) override;
    // The PDF written by the last print (empty when none).
    QString UltimoPdf() const { return ultimoPdf_; }

private:
    QString ultimoPdf_;
};

// The page the report `reporte` (a path or a bare name, found as a print finds
// it) prints on unless another is chosen; invalid when it cannot be read.
QPageLayout PaginaDeReporte(const QString& reporte, const QString& carpeta = QString());

// Installs a new engine as the one every print goes through.
void InstalarMotor();

}  // namespace report
