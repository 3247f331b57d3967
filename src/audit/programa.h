#pragma once
// The program's entry: the start-up window, loaded and shown maximised.
namespace audit {
// Needs a QApplication. Returns the event loop's exit code.
int EjecutarPrograma();
}  // namespace audit
