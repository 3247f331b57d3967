#pragma once
// The program's entry: the start-up window, loaded and shown maximised. Both
// entries first hand the lower libraries the lookup object and the report
// engine they cannot name, so a program cannot start without them.
namespace audit {
// Needs a QApplication. Returns the event loop's exit code.
int EjecutarPrograma();
// Headless check (run.sh on machines without a display): loads the window,
// runs the chosen view once, prints what was shown and returns 0.
int CargarYSalir();
}  // namespace audit
