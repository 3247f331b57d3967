#pragma once
// The moment of a read on the embedded engine, read in one place, and the
// one rule that says whether something learnt at an earlier moment (a count,
// where pages start) holds for a read at this one.
//
// Something learnt holds for a later read when the read sees the same
// database: the same schema (main and temporary: a temporary object may take
// a source's name), no change of rows by this connection, no other
// connection's commit, the same settings that change what a read returns or
// the order a walk visits rows in (ajustes_conexion.h, which counts ATTACH
// and DETACH among them). A database attached to the connection is part of
// it as main is: its schema and its data (a condition or a temporary view
// may read it), only no mark vouches for its rows. Of a table that keeps
// its mark (seguimiento.h), under a condition that reads only its row, it also
// holds when the mark proves the table was only appended to since: the rows
// added (row ids above the mark's `maximo` then) are counted by whoever takes
// it. A moment inside a write transaction of this connection is provisional:
// what it shows may yet be rolled back, so nothing learnt at it, and nothing
// learnt before it, is taken there.
#include "platform/ado/sqlite/seguimiento.h"

#include <QHash>
#include <QString>
#include <QVector>

#include <optional>

struct sqlite3;

namespace ado::sqlite {

struct Momento {
    qint64 esquema = -1;       // main's schema_version
    qint64 esquemaTemp = -1;   // temp's schema_version
    qint64 datos = -1;         // data_version: moves with other connections' commits
    qint64 cambios = -1;       // rows this connection changed (sqlite3_total_changes64)
    quint64 ajustes = 0;       // AjustesConexion::Version
    bool provisional = false;  // a write transaction of this connection is open
    // Of every attached database, in the order the connection numbers them:
    // its schema_version and its data_version. None in the common case.
    QVector<qint64> adjuntas;
    // The source table's mark, when what was learnt follows the rows appended to it.
    std::optional<Marca> marca;

    bool Valido() const {
        return esquema >= 0 && esquemaTemp >= 0 && datos >= 0 && cambios >= 0 && !adjuntas.contains(-1);
    }
};

enum class Vigencia {
    Igual,      // nothing committed since: the same rows
    SoloAltas,  // committed since, and the marks prove only rows appended above antes.marca->maximo (maybe none)
    Vencida,    // anything else: forgotten
};

// How what was learnt at `antes` holds for a read at `ahora` (whose `marca`
// is the same table's mark in that read, when `antes` has one).
Vigencia VigenciaDe(const Momento& antes, const Momento& ahora);

// The moment of `db` now, outside any mark; invalid when it cannot be told.
Momento LeerMomento(sqlite3* db, quint64 ajustes);

// The read under way: its moment, read once when it begins, and the marks of
// the tables read in it.
class Instante {
public:
    // false when the moment cannot be told (nothing is taken or learnt then).
    bool Empezar(sqlite3* db, quint64 ajustes);
    const Momento& Ahora() const { return momento_; }
    // The moment of this read with the mark of `tabla` (seguida: it keeps one)
    // read in it: for what is learnt of the table's rows under a condition that
    // reads only its row.
    Momento ConMarca(sqlite3* db, const QString& tabla);
    std::optional<Marca> MarcaDe(sqlite3* db, const QString& tabla);
    // VigenciaDe(antes, this read), the mark of `tabla` read only where it counts.
    Vigencia VigenciaPara(sqlite3* db, const Momento& antes, const QString& tabla);

private:
    Momento momento_;
    QHash<QString, std::optional<Marca>> marcas_;   // by table (ClaveDeNombre)
    // The tables' names (NombreTabla) under the main schema of `esquemaNombres_`,
    // never one seen inside a write transaction (a rollback takes its schema back).
    QHash<QString, QString> nombres_;
    qint64 esquemaNombres_ = -1;
};

}  // namespace ado::sqlite
