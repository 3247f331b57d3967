#pragma once
// The program's entry: the start-up window, loaded and shown maximised. Both
// entries put the real windows and engines behind the seams of the lower
// libraries first, so a program cannot start without them.
namespace audit {
// Needs a QApplication. Returns the event loop's exit code.
int EjecutarPrograma();
// Headless check (run.sh on machines without a display): loads the window,
// runs the chosen view once, prints what was shown and returns 0.
int CargarYSalir();
}  // namespace audit
