#pragma once
// The program's entry: the start-up window, loaded and shown maximised. Both
// entries first hand the lower libraries the lookup object and the report
// engine they cannot name, so a program cannot start without them, and
// remove what a killed run left half written.
namespace audit {
// Needs a QApplication. Returns the event loop's exit code.
int EjecutarPrograma();
// Headless check (run.sh on machines without a display): loads the window,
// runs the chosen view once, prints what was shown and returns 0.
int CargarYSalir();
// Removes the temporaries killed runs of the program left, wherever they
// were made (each run records what it makes).
void LimpiarArchivosInterrumpidos();
}  // namespace audit
