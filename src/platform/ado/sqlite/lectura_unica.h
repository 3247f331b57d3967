#pragma once
// One read made of several statements of a connection (a grid page: the
// check of what changed, the count, where the pages start and the page
// itself) on one snapshot of the database: one read transaction, begun by
// the first statement that reads. Another connection's commit in between is
// either seen by all of them or by none. A connection inside a transaction
// of its own reads one snapshot already, and is left alone. In rollback
// journal mode the shared lock is held for this read only.
struct sqlite3;

namespace ado::sqlite {

class LecturaUnica {
public:
    explicit LecturaUnica(sqlite3* db) : db_(db) {}
    ~LecturaUnica() { Terminar(); }
    LecturaUnica(const LecturaUnica&) = delete;
    LecturaUnica& operator=(const LecturaUnica&) = delete;

    // From here on, unless it was begun already or the connection is in a
    // transaction.
    void Empezar();
    bool Empezada() const { return propia_; }
    // The read is over. A statement still stepping keeps reading its
    // snapshot until it ends.
    void Terminar();

private:
    sqlite3* db_;
    bool propia_ = false;
};

}  // namespace ado::sqlite
