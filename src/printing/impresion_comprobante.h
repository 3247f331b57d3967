#pragma once
// The voucher printer: prints one voucher whose lines a print-data builder
// has just written into the work table (or, for an accounting voucher, only
// its journal entries). It prepares the company data, the header formulas and
// the printer configuration of the type, chooses the selection formula and the
// report files, and hands everything to the output step. Every step runs under
// one error handler: the general error dialog with Retry (the step again),
// Ignore (the next step) or anything else (leave the printer).
#include "printing/formula_tipo.h"

#include <QString>
#include <QStringList>
#include <functional>

namespace kit {
class DLL_Print;
}

namespace printing {

// The routine name its error dialogs carry.
inline const QString kRutinaImprimirComprobante = QStringLiteral("ImprimirComprobante");

// The printer's arguments; the ones a caller reads back are changed in place.
struct ArgumentosImpresion {
    QString tc;                      // "  FC" from the voucher builder, "CB" from the receipts'
    QString idComprobante;           // branch (4), number (8), letter (1)
    QString complemento = QStringLiteral("0");
    QString reporteSolicitado;
    QStringList camposOrden{QString()};
    QString formulaSeleccion;
    QStringList formulas{QString()};  // the caller's report formulas
    qint16 destino = 0;               // -1: the configured destination
    bool variosComprobantes = false;
    QString fecha;
    QString opcion;
    bool soloAsientos = false;        // set when the type prints only its journal entries
    bool unaSolaCopia = false;
};

// What the preparation leaves for the output.
struct ComprobantePreparado {
    bool esStock = false;
    bool esElectronica = false;
    QString uNegocio;
    QString razonSocial, cuit, inicioActividades, ingresosBrutos, condicionIva, domicilio;
    // Formula texts; the list always ends with one empty element.
    QStringList formulasEncabezado{QString()};
    QString formulaDireccion, formulaLocalidad, formulaCodigoPostal, formulaTelefono;
    QString letra;
    QString impresora;                // printer name "|" detail
    qint16 cantCopias = 0;
    qint16 cantLineas = 0;
    QString destinoDefault;
    ReporteElegido reporte;           // formula, sort fields, report files, destination
};

// A failure a step raises; the error dialog shows it.
struct FalloImpresion {
    qint32 numero = 0;
    QString descripcion;
    QString origen;
};

// Runs the printer's steps under its one error handler. Once the operator
// chose to leave, no further step runs. A step in which a read through the
// database object was given up (its own dialog told what failed) ends the
// print: a voucher is not printed from what was not read, and the operator
// hears once that it is not printed.
class EjecutorPasos {
public:
    explicit EjecutorPasos(QString rutina = kRutinaImprimirComprobante) : rutina_(std::move(rutina)) {}
    // Runs `paso`; false when the routine must be left.
    bool operator()(const std::function<void()>& paso);
    bool Abandonado() const { return abandonado_; }

private:
    QString rutina_;
    bool abandonado_ = false;
};

// The services the printer calls; an empty one is the program's own.
struct ServiciosImpresion {
    // The report file choice (NombreReporte).
    PedirReporte nombreReporte;
    // The printer configuration of a type and letter: printer text, copies,
    // lines and default destination (ObtieneImpresoraComprobante).
    std::function<void(const QString& tc, const QString& letra, QString& impresora, qint16& copias,
                       qint16& lineas, QString& destino)>
        impresoraComprobante;
    // The journal entries of an accounting voucher (ImprimirAsientosComprobante;
    // its error reaches the printer's handler).
    std::function<void(const QString& tc, const QString& id, const QString& fecha, bool centroCosto)>
        imprimirAsientos;
    // Where the output begins: the prepared voucher, the arguments and the
    // step runner of the print (default: SalidaComprobante).
    std::function<void(ArgumentosImpresion&, ComprobantePreparado&, EjecutorPasos&)> salida;
    // The report-printing object (default: the program's).
    kit::DLL_Print* dllPrint = nullptr;
};

void ImprimirComprobante(ArgumentosImpresion& args, const ServiciosImpresion& servicios = {});

// The output of a prepared voucher: destinations, copies and hand-offs,
// through `dllPrint` (default: the program's report-printing object).
void SalidaComprobante(ArgumentosImpresion& args, ComprobantePreparado& preparado, EjecutorPasos& pasos,
                       kit::DLL_Print* dllPrint = nullptr);

// The one message of a voucher that is not printed; `motivo` empty when a
// dialog already said why.
void AvisarNoImpreso(const QString& motivo);

// Adds a formula text to a list that ends with one empty element, and keeps
// that closing element.
void AgregarFormula(QStringList& lista, const QString& formula);

}  // namespace printing
