#pragma once
// The general error dialog of the ordinary routines: shows a trapped error,
// appends the answered line to VQERR.LOG in the temporary folder and returns
// the pressed button (4 retry, 5 ignore, anything else: leave the routine).
#include <QString>
#include <optional>

namespace startup {

// What travels with a trapped error.
struct ErrorRutina {
    qint32 Number = 0;
    QString Description;
    QString Source;
};

// Abort, Retry and Ignore with the critical icon, Abort the default.
constexpr int kBotonesAviso = 18;

// 0 without a box when the error number is 0. `rutina` absent and `rutina`
// empty differ: only a given name adds " - " to the title and the line.
int AvisoError(const ErrorRutina& err, int botones = kBotonesAviso,
               const std::optional<QString>& rutina = std::nullopt);

// The log file AvisoError appends to (TMP when TEMP is set and TMP is not
// blank, else the workstation's temporary folder).
QString ArchivoLogAviso();

// The line both error dialogs append: "MM-dd-yyyy hh:mm:ss Rutina: ...
// Mensaje ... Respondió : word", without its line end.
QString LineaLogError(const QString& parteRutina, const QString& mensaje, int respuesta);
// The word the log writes for an answer code.
QString PalabraRespuesta(int respuesta);

// Appends one line (with CR LF) to a log file: created 0600 when missing,
// never through a symbolic link. False when it could not be written.
bool AgregarLineaLog(const QString& archivo, const QString& linea);

}  // namespace startup
