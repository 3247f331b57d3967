#pragma once
// Whether a table was only appended to between two moments. Triggers of the
// table keep one row of "vq_seguimiento": `maximo`, the largest row id it
// ever held, and `reescrituras`, a count that grows with every change that is
// not a new row after all the others: an update, a delete, a row given a row
// id at or below `maximo`, an insert that meets a unique key already there
// (INSERT OR REPLACE would delete the old row without a delete trigger).
// Two moments with the same `reescrituras` differ only by the rows whose
// row ids lie above the first moment's `maximo`; every other row is as it was.
// What it cannot see: a connection that turned triggers off (but for a row it
// appended above `maximo`, which LeerMarca tells), blobs written in place
// (sqlite3_blob_write). A change of schema (VACUUM among them) is seen by the
// schema's version, not here.
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

namespace ado::sqlite {

struct Marca {
    qint64 reescrituras = 0;
    qint64 maximo = 0;
    friend bool operator==(const Marca&, const Marca&) = default;
};

// The triggers that keep the mark of `tabla`, as they are written; nothing
// for a table without row ids of its own or with a unique index on an
// expression (whose keys a trigger cannot compare).
std::optional<QStringList> DisparadoresSeguimiento(sqlite3* db, const QString& tabla);

// Makes `tabla` keep its mark, in one transaction; with its `maximo` the
// table's largest row id now. false, with *error, when it cannot.
bool InstalarSeguimiento(sqlite3* db, const QString& tabla, QString* error = nullptr);

// Whether the table keeps its mark: its triggers are there as
// DisparadoresSeguimiento writes them. Read once per schema (the caller keeps it).
bool TieneSeguimiento(sqlite3* db, const QString& tabla);

// The table's mark as the connection's read sees it; nothing without one,
// or when the table holds a row above its `maximo` (appended unseen).
std::optional<Marca> LeerMarca(sqlite3* db, const QString& tabla);

// The same in two steps. The table's name as the main schema spells it;
// empty when it is no table of the main schema with row ids of its own
// (it follows from the main schema alone).
QString NombreTabla(sqlite3* db, const QString& nombre);
// The mark of the table NombreTabla named.
std::optional<Marca> LeerMarcaDe(sqlite3* db, const QString& tabla);

}  // namespace ado::sqlite
