#pragma once
// Which layout file prints a report: the rows of TA_REPORTES (this
// workstation's first, then the general one), the delivery-note and
// electronic-voucher rules, and a verified fallback in the program folder.
// Windows paths from the database are mapped to this machine and found
// without regard to letter case; a path outside the report folder and the
// program folder is never returned.
#include <QString>
#include <QStringList>
#include <array>
#include <memory>

namespace printing {

// The files of copy positions 1 to 4.
using ArchivosCopia = std::array<QString, 4>;

// The file of the first copy of the report `Nombre` (a voucher type, "-" and
// its letter, or a fixed name). A blank `TextoPC` looks for this
// workstation's row first; any other text looks the name up as it is. When
// `Variante` is given, its four entries are filled with the file of each copy.
// A right-aligned type ("  FC-A") names its files trimmed ("FC-A.rpt",
// "eFC-A.RPT"); the workstation's row is looked up under the name as given.
// `IdComprobante` (branch 4, number 8, letter 1) is empty for fixed reports.
// A read of the choice whose failure the operator ignores found no row: the
// choice goes on as for a missing one, and the read is not counted as given
// up. When one is given up otherwise (its own dialog told what failed),
// nothing is chosen: empty names, and no warning about files.
QString NombreReporte(const QString& Nombre, const QString& TextoPC, ArchivosCopia* Variante,
                      const QString& IdComprobante);

// Completes and verifies one file text of the report `Base`: an empty text
// searches the default names in the program folder, a bare name is completed
// to the program folder and ".rpt", and a file that does not exist (or lies
// outside the allowed folders) is replaced by the program folder, `Base` and
// ".rpt" after a warning.
QString VerificaArchivoReporte(const QString& Archivo, const QString& Base);

// Whether the layout `archivo` exists in the report folder `carpeta` or the
// program folder (a file elsewhere does not count).
bool ExisteReporte(const QString& archivo, const QString& carpeta);

// The warning shown when a layout is missing.
QString MensajeArchivoFaltante(const QString& archivo, const QString& base);

// The missing-layout messages of one print, so that one print shows one
// message: while a round is open, a layout already told missing is not told
// again, and the warnings gathered go out as one box when a round ends. A
// round opened inside another one joins it (the report choice opens one, so
// its warnings go out at its end, before anything prints).
struct EstadoRonda;
class RondaAvisos {
public:
    RondaAvisos();
    ~RondaAvisos();
    RondaAvisos(const RondaAvisos&) = delete;
    RondaAvisos& operator=(const RondaAvisos&) = delete;

    // The printer's "No se encuentra el Formulario" for `archivo`, unless this
    // round already told it missing.
    static void AvisarFormularioFaltante(const QString& archivo);
    // A warning of the print: gathered into the round's box, told once
    // however many times it comes; shown at once when no round is open.
    static void Avisar(const QString& texto);

private:
    // Shows the warnings gathered so far as one box.
    static void MostrarPendientes();
    std::unique_ptr<EstadoRonda> propio_;
};

}  // namespace printing
