#pragma once
// The operator's error box and its log line, shared by the database object's
// error dialog and the general one of the ordinary routines. Each caller
// chooses its own log file and the number its title ends with.
#include <QString>

namespace db {

struct ErrorEjecucion;

// Shows the error with `botones` under a title ending in
// " Aviso al operador!!! - <aviso> " and appends the answered line to
// `archivo`. `parteRutina` is " - name" or empty. 0 without a box when the
// error number is 0; `crearLogAntes` makes the (empty) log exist even then.
int AvisoAlOperador(const ErrorEjecucion& err, int botones, const QString& parteRutina, int aviso,
                    const QString& archivo, bool crearLogAntes);

// The line both error dialogs append: "MM-dd-yyyy hh:mm:ss Rutina: ...
// Mensaje ... Respondió : word", without its line end.
QString LineaLogError(const QString& parteRutina, const QString& mensaje, int respuesta);
// The word the log writes for an answer code.
QString PalabraRespuesta(int respuesta);

// Appends one line (with CR LF) to a log file: created 0600 when missing,
// never through a symbolic link. False when it could not be written.
bool AgregarLineaLog(const QString& archivo, const QString& linea);

}  // namespace db
