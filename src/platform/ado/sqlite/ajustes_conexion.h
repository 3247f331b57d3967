#pragma once
// The settings of a connection that change what a read returns or the order
// in which the engine's walk visits rows: PRAGMA reverse_unordered_selects
// (a scan, and the rows equal in a sort, come the other way round) and
// case_sensitive_like (the engine's own LIKE takes the place of the
// program's), and the databases attached to it (ATTACH, DETACH). Any statement of the connection may set them, a user's script
// among them; they are seen as such a statement is prepared (the engine asks
// an authorizer of ours about every statement), so each read knows whether
// what was learnt before them holds.
#include <QtGlobal>

struct sqlite3;

namespace ado::sqlite {

class AjustesConexion {
public:
    // Watches the statements of `db` from now on (one connection at a time).
    void Vigilar(sqlite3* db);
    // Moves with every statement prepared that sets one of them, attaches or detaches.
    quint64 Version() const { return version_; }
    // Moves with every statement prepared that may change how the engine
    // plans a read without changing the schema: ANALYZE, any statement that
    // reads or writes the statistics' tables (the engine loads them again with
    // one), PRAGMA optimize, any setting, ATTACH and DETACH.
    quint64 Planes() const { return planes_; }
    // Rows equal in a sort come in another order than the layer's own
    // statements would give them: the statements run as written.
    bool Reves(sqlite3* db);
    // LIKE on this connection is no longer the program's, which every other
    // connection has: nothing is learnt on another one.
    bool LikeAjeno() const { return likeAjeno_; }

private:
    static int Autorizar(void* propio, int accion, const char* a, const char* b, const char*, const char*);
    quint64 version_ = 0;
    quint64 planes_ = 0;
    quint64 leidaEn_ = ~quint64(0);   // the version `reves_` was read at
    bool reves_ = false;
    bool likeAjeno_ = false;
};

}  // namespace ado::sqlite
