#pragma once
// The suite's report-printing object. It keeps the print settings the callers
// write and hands each print to the report engine, which the report library
// installs (the engine lives above this library).
#include <QPageLayout>
#include <QString>
#include <QStringList>
#include <memory>

namespace kit {

// What one ImprimirReporte call asks of the engine.
struct SolicitudReporte {
    QString reporte;           // file path or bare report name
    QString carpeta;           // pPathSistema, for a bare name
    QStringList camposOrden;   // "+{Tabla.Campo}" / "-{Tabla.Campo}"; empty entries mean none
    QString formulaSeleccion;
    QString conexion;          // the report connect text; never logged
    QStringList formulas;      // the loaded ones, then those given to the call
    QStringList subreportes;   // the names given (empty ones left out)
    qint16 destino = 0;
    bool pedirImpresora = false;
    QString impresora;
    QString impresoraReporte;
    QString impresoraDetalle;
    QString archivo;           // "print to file": this PDF instead of a printer
    // Printer answers; 0 to 0 prints every page.
    int copias = 1;
    int paginaDesde = 0;
    int paginaHasta = 0;
    QPageLayout pagina;        // the page chosen; invalid: the layout's own
    QString titulo;            // the preview's and the job's title; empty: the layout's
    // A print whose report selects no row is not made: it fails with
    // DLL_Print::kErrorSinFilas before anything is drawn or asked.
    bool exigeFilas = false;
};

class MotorReportes {
public:
    virtual ~MotorReportes() = default;
    // Prints the report; on failure fills the error and returns false.
    virtual bool Imprimir(const SolicitudReporte& solicitud, qint32& numeroError, QString& descripcionError) = 0;
    // The end of a print run (30 voucher, 10 journal entry, 20 access report).
    virtual void Terminar(qint16 codigo) { (void)codigo; }
};

// Installs the engine and returns the previous one.
std::unique_ptr<MotorReportes> InstalarMotorReportes(std::unique_ptr<MotorReportes> motor);
MotorReportes* motorReportes();

// Prints through the installed engine; on failure fills the error (the
// engine's own number, else DLL_Print::kErrorImpresion) and returns false.
bool ImprimirConMotor(const SolicitudReporte& solicitud, qint32& numeroError, QString& descripcionError);

class DLL_Print {
public:
    static constexpr qint16 DestinoPantalla = 0;
    static constexpr qint16 DestinoImpresora = 1;
    static constexpr qint16 DestinoCorreo = 2;
    // Error number of a failed print that brought none of its own.
    static constexpr qint32 kErrorImpresion = 20500;
    // The user cancelled the printer dialog.
    static constexpr qint32 kErrorCancelado = 20000;
    // The printer's queue did not take the job (it refuses jobs, it is gone,
    // the spooler does not answer): nothing printed.
    static constexpr qint32 kErrorColaNoAcepta = 20530;
    // The report selects no row and the print asked for some (ExigeFilas).
    static constexpr qint32 kErrorSinFilas = 20531;
    // The spooler stopped answering once it had the whole job: it may print.
    static constexpr qint32 kErrorResultadoIncierto = 20532;

    QString pPathSistema;
    qint16 Destino = DestinoPantalla;
    bool PedirImpresora = false;
    QString Impresora;
    QString ImpresoraReporte;
    QString ImpresoraDetalle;
    // The title the preview and the spooler's job give the next prints (a
    // voucher's type and number); empty: the layout's title.
    QString TituloTrabajo;
    // The next prints are made only when their report selects some row.
    bool ExigeFilas = false;

    // The error of the last failed ImprimirReporte (0 and empty after a success).
    qint32 ErrorNumero = 0;
    QString ErrorDescripcion;

    // Formulas ("Nombre = 'valor'") for every report printed after; empty
    // elements are left out. `modo` is kept for the callers' signature.
    void CargarFormulas(const QStringList& formulas, int modo = 0);
    const QStringList& Formulas() const { return formulas_; }

    // Prints to the current destination; a formula text not given is a null
    // QString. Returns false (with ErrorNumero/ErrorDescripcion) on failure.
    bool ImprimirReporte(const QString& reporte, const QStringList& camposOrden, const QString& formulaSeleccion,
                         const QString& conexion, const QString& f1 = QString(), const QString& f2 = QString(),
                         const QString& f3 = QString(), const QString& f4 = QString(),
                         const QString& f5 = QString(), const QString& sr1 = QString(),
                         const QString& sr2 = QString(), const QString& sr3 = QString());
    void TerminarImpresion(qint16 codigo);

private:
    QStringList formulas_;
};

}  // namespace kit
