#pragma once
// What the record layer learns of a source to read its pages fast (where
// each page starts, how many rows a condition holds), and the one rule that
// says whether it holds for a read.
//
// Each thing learnt keeps the moment it was learnt at. It holds for a later
// read when the read sees the same database (no schema change, no change of
// this connection's own, no other connection's commit), or, of a table that
// keeps its mark (seguimiento.h) under a condition that reads only its row,
// when the mark shows the table was only appended to since: the rows added
// (row ids above the mark's `maximo` then) are counted under the condition,
// and under the order where a page's place is needed. A thing learnt on
// another connection is taken only when that connection's read was over
// before the read that takes it began: its moment is never newer than the
// read's. Anything else is forgotten, and the page is read as the
// statement's own slice.
#include "platform/ado/sqlite/inicios.h"
#include "platform/ado/sqlite/seguimiento.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace ado::sqlite {

struct Momento {
    qint64 esquema = -1;   // PRAGMA schema_version
    qint64 datos = -1;     // PRAGMA data_version: moves with other connections' commits
    qint64 cambios = -1;   // the rows this connection changed (sqlite3_total_changes64)
    // The source table's mark, when what was learnt follows the rows appended to it.
    std::optional<Marca> marca;
};

enum class Vigencia {
    Igual,      // the same rows as when learnt
    ConAltas,   // the same rows and some appended since (above antes.marca->maximo)
    Vencida,    // anything else: forgotten
};

// How what was learnt at `antes` holds for a read at `ahora` (whose `marca`
// is the same table's mark in that read).
Vigencia VigenciaDe(const Momento& antes, const Momento& ahora);

// Where the pages of one source start, under one condition, order and page size.
struct MapaPaginas {
    enum class Estado {
        Nada,         // nothing learnt: pages are slices
        Aprendiendo,  // a pass on another thread learns it
        Aprendido,    // learnt at `momento`
    };
    Estado estado = Estado::Nada;
    qint64 saltadas = 0;             // Nada: rows the slices skipped so far
    std::optional<Inicios> inicios;  // Aprendido: nothing when they cannot place the pages
    // The starts are of the order the other way round (a descending order
    // learnt as its count read the rows going up): a page is read as the
    // slice of that order that holds it, turned round.
    bool alReves = false;
    Momento momento;

    // The one door through which every learner hands over what it learnt.
    void Aprender(std::optional<Inicios> nuevos, bool delReves, const Momento& cuando) {
        estado = Estado::Aprendido;
        saltadas = 0;
        inicios = std::move(nuevos);
        alReves = delReves;
        momento = cuando;
    }
    void Olvidar() { *this = MapaPaginas{}; }
};

// The rows of a condition, counted at `momento`.
struct CuentaAprendida {
    qint64 filas = 0;
    Momento momento;
};

// What was learnt of one source (a table or view as the grid's statements
// name it) since the grid loaded it last: a load counts the rows again and
// starts afresh (Paginador::Recargar).
struct LoAprendido {
    quint64 recarga = 0;                       // which load of the source it is of
    QHash<QString, CuentaAprendida> cuentas;   // by condition (FormaCondicion)
    QSet<QString> volatiles;                   // conditions that read the clock or chance
    QHash<QString, MapaPaginas> mapas;         // by condition, page size and order (LlaveMapa)
};

}  // namespace ado::sqlite
