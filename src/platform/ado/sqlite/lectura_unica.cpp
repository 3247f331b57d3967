#include "platform/ado/sqlite/lectura_unica.h"

#include <sqlite3.h>

namespace ado::sqlite {

void LecturaUnica::Empezar() {
    if (propia_ || !db_ || !sqlite3_get_autocommit(db_)) return;
    // Deferred: the snapshot is taken by the first statement that reads.
    propia_ = sqlite3_exec(db_, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
}

void LecturaUnica::Terminar() {
    if (!propia_) return;
    propia_ = false;
    // SQLite may have ended it itself after a failure.
    if (sqlite3_get_autocommit(db_)) return;
    // Nothing was written: either way only the snapshot is let go.
    if (sqlite3_exec(db_, "COMMIT", nullptr, nullptr, nullptr) != SQLITE_OK)
        sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
}

}  // namespace ado::sqlite
