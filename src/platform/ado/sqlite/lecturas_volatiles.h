#pragma once
// What a statement reads besides the database: the clock (GETDATE, SQLite's
// own 'now' in every form, CURRENT_TIMESTAMP) and chance (random). A
// statement that reads either is another statement at every moment, so
// nothing learnt from its rows holds for its next run. The readings are told
// while the statement runs, by the functions themselves and by the layer
// SQLite asks the time of, not found in its text: a view's body, a default
// or any spelling of 'now' counts too. They are counted per thread (a
// connection runs on one thread at a time): a caller compares the count
// before and after what it ran.
#include <QtGlobal>

namespace ado::sqlite {

// Readings of the clock or of chance on this thread so far.
quint64 LecturasVolatiles();
// One more on this thread.
void AnotarLecturaVolatil();

// The file system layer to open the engine's connections on: the system's
// own, whose clock readings are counted. Null when it cannot be set up (the
// system's own is used then, its readings not counted).
const char* SistemaConReloj();

}  // namespace ado::sqlite
