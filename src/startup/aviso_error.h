#pragma once
// The general error dialog of the ordinary routines: shows a trapped error,
// appends the answered line to VQERR.LOG in the temporary folder and returns
// the pressed button (4 retry, 5 ignore, anything else: leave the routine).
#include "db/aviso_operador.h"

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
// The same for an error of the database layer.
int AvisoError(const db::ErrorEjecucion& err, int botones = kBotonesAviso,
               const std::optional<QString>& rutina = std::nullopt);

// The log file AvisoError appends to (TMP when TEMP is set and TMP is not
// blank, else the workstation's temporary folder).
QString ArchivoLogAviso();

// The log line, its answer word and the log writer are the database layer's.
using db::AgregarLineaLog;
using db::LineaLogError;
using db::PalabraRespuesta;

}  // namespace startup
