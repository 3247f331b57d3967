#pragma once
// The start-up routine: banner, start-up parameter string, connection,
// statistics connection, settings, login check (with up to three more tries
// through the connection dialog), log-in row. A start-up that cannot go on
// ends the program through the application seam.
#include "platform/kit/dll_print.h"

#include <QString>

namespace startup {

// `usaIni`: build the string from Kr517tx.INI when none is given;
// `parametros` empty: the command line; `cadenaConexion` empty: the database
// object builds its own (receives the Oracle string when one is built);
// `cursor`: handed to the connection.
void IniciarAplicacion(bool& usaIni, QString& parametros, QString& cadenaConexion, int& cursor);

// What the start-up window runs first: false, empty, empty, client cursors.
// Returns normally when the program goes on.
void IniciarAplicacion();

// Opens the statistics database and takes the command time-out from there.
void ConectarEstadisticas();

// The report-printing object of the suite's library.
kit::DLL_Print& gDLLPrint();

}  // namespace startup
