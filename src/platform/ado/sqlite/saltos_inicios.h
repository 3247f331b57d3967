#pragma once
// Where each page of an order starts, and how many rows the condition holds,
// read by jumping a page at a time along the index the engine reads the
// order from: each jump a seek from the last start and a walk of one page's
// index entries that hands no row over. As much work as counting the rows
// along that index, so a count can learn the starts on the way.
#include "platform/ado/sqlite/inicios_aparte.h"
#include "platform/ado/sqlite/pagina.h"

#include <optional>

struct sqlite3;

namespace ado::sqlite {

struct IniciosYCuenta {
    Inicios inicios;
    qint64 filas = 0;
};

// Of `p.condicion` on `p.tabla`, pages of `p.filas`, in the order of
// `p.orden` and then `desempate` (terms that go one way and are never null).
// Nothing when a start would not bind back to itself, there are too many
// pages, a statement fails, or the condition read the clock or chance.
std::optional<IniciosYCuenta> SaltarInicios(sqlite3* db, const PaginaConSalto& p,
                                            const QVector<TerminoOrden>& desempate);

}  // namespace ado::sqlite
