#pragma once
// One all-or-nothing write on the shared connection of a database object.
//
//   db::TransaccionDB t(db::gDB());
//   bool ok = t.Iniciada() && t.Paso(primero()) && t.Paso(segundo());
//   if (!t.Terminar(ok)) Avisar("No se grabó: " + t.Motivo());
//
// Terminar commits when every step went well and rolls back otherwise (a
// failed commit too). When the link was lost meanwhile the connection is
// reopened for what follows, but nothing of the transaction is repeated; a
// link lost at the commit itself leaves the outcome unknown (Incierta), and
// Confirmar reads back what the database holds.
#include "platform/ado/errors.h"

#include <QString>
#include <functional>
#include <optional>

namespace ado {
class Connection;
}

namespace db {

class DB_Dll;

// What reading a failed write back finds: it is there after all, it is not,
// or it cannot be told.
enum class Confirmacion { Hecha, NoHecha, Desconocida };

// The operator's words for a failed write: a lost link, a value too long for
// its column, a locked database, a wait for it cancelled, or the engine's own
// description.
QString MotivoFallo(const ado::Error& error);

class TransaccionDB {
public:
    explicit TransaccionDB(DB_Dll& base);
    ~TransaccionDB();
    TransaccionDB(const TransaccionDB&) = delete;
    TransaccionDB& operator=(const TransaccionDB&) = delete;

    bool Iniciada() const { return iniciada_; }
    // Passes `ok` through; on false keeps the connection's first error as the
    // cause, unless a cause is already known.
    bool Paso(bool ok);
    // Keeps `motivo` as the cause when none is known yet; false.
    bool Falla(const QString& motivo);
    // True only when committed.
    bool Terminar(bool bien);
    // Why it failed, in Spanish; empty while nothing failed.
    QString Motivo() const { return motivo_.value_or(QString()); }
    // The link was lost at the commit: the engine may have committed it all
    // or nothing, and only reading it back on the reopened connection tells.
    bool Incierta() const { return incierta_; }
    // After Terminar failed: whether the write is in the database after all.
    // Only an unknown commit is read back, on the reopened connection and
    // without dialogs (the answer is the caller's message): `leer` tells
    // whether the data is as the write left it, nothing when it cannot read
    // it. Any other failure wrote nothing.
    Confirmacion Confirmar(const std::function<std::optional<bool>(ado::Connection&)>& leer) const;

private:
    DB_Dll& base_;
    bool iniciada_ = false;
    bool terminada_ = false;
    bool incierta_ = false;
    std::optional<QString> motivo_;
};

}  // namespace db
