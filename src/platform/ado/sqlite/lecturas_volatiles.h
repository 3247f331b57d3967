#pragma once
// What a statement reads besides the database. The clock (GETDATE, SQLite's
// own 'now' in every form, CURRENT_TIMESTAMP), chance (random) and this
// connection's own last actions (the last id inserted, the rows the last
// statement changed) make it another statement at every moment: nothing
// learnt from its rows holds for its next run. The user of the connection
// (system_user()) makes it another statement on another connection only.
// The readings are told while the statement runs, by the functions
// themselves and by the layer SQLite asks the time of, not found in its text:
// a view's body, a default or any spelling of 'now' counts too. They are
// counted per thread (a connection runs on one thread at a time): a caller
// takes a LecturasDeSentencia before what it runs and asks it after.
#include <QtGlobal>

namespace ado::sqlite {

// A reading of the clock, chance or the connection's last actions on this thread.
void AnotarLecturaVolatil();
// A reading of what only this connection answers so (its user) on this thread.
void AnotarLecturaDeConexion();

// What the statements run on this thread while it lives read.
class LecturasDeSentencia {
public:
    LecturasDeSentencia();
    // The clock, chance or the connection's last actions: of this moment only.
    bool DelMomento() const;
    // Those, or anything else another connection would answer otherwise.
    bool DeLaConexion() const;

private:
    quint64 volatiles_, deConexion_;
};

// The file system layer to open the engine's connections on: the system's
// own, whose clock readings are counted. Null when it cannot be set up (the
// system's own is used then, its readings not counted).
const char* SistemaConReloj();

}  // namespace ado::sqlite
