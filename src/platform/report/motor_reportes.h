#pragma once
// The report engine behind the report-printing object and the forms' report
// control: finds the layout, reads its rows on the program's open
// connection and prints to the preview (0), a printer (1) or a PDF (2).
// When the installation names a PDF folder ([Informes] CarpetaPDF), the
// preview and the printer also leave the PDF there.
#include "platform/kit/dll_print.h"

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

// Shows a preview that paints the report on the printer it is given, as
// often as it needs. The default opens Qt's print preview without blocking;
// tests install their own. Returns the previous one.
using VistaPrevia = std::function<void(const QString& titulo, std::function<void(QPrinter*)> pintar)>;
VistaPrevia InstalarVistaPrevia(VistaPrevia vista);

class MotorQt : public kit::MotorReportes {
public:
    bool Imprimir(const kit::SolicitudReporte& solicitud, qint32& numeroError, QString& descripcionError) override;
    // The PDF written by the last print (empty when none).
    QString UltimoPdf() const { return ultimoPdf_; }

private:
    QString ultimoPdf_;
};

// Installs a new engine as the one every print goes through.
void InstalarMotor();

}  // namespace report
