#pragma once
// What the record layer learns of a source to read its pages fast: where the
// pages of one condition, order and page size start, and how many rows a
// condition holds, each with the moment it was learnt at (momento.h says
// when it holds for a read).
#include "platform/ado/sqlite/inicios.h"
#include "platform/ado/sqlite/momento.h"

#include <optional>

namespace ado::sqlite {

// Where the pages of one source start, under one condition, order and page size.
struct MapaPaginas {
    enum class Estado {
        Nada,        // nothing learnt: pages are slices (a pass may be learning it: RegistroAprendido)
        Aprendido,   // learnt at `momento`
    };
    Estado estado = Estado::Nada;
    qint64 saltadas = 0;             // Nada: rows the slices skipped so far
    bool pasadaFallida = false;      // Nada: a pass could not read its rows; tried again at the next load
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
        pasadaFallida = false;
        inicios = std::move(nuevos);
        alReves = delReves;
        momento = cuando;
    }
    qint64 Bytes() const { return inicios ? BytesDe(*inicios) : 0; }
};

// The rows of a condition, counted at `momento`.
struct CuentaAprendida {
    qint64 filas = 0;
    Momento momento;
};

}  // namespace ado::sqlite
