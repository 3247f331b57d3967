#pragma once
// Where each page of an order starts, learnt while counting the rows of the
// condition: the count reads them along the index that holds them in the
// order's ascending order, and an aggregate of ours keeps the values of the
// order's terms at every page's first row as the rows go by. The same walk
// a count makes, and the pages' starts on the way.
#include "platform/ado/sqlite/inicios.h"
#include "platform/ado/sqlite/pagina.h"

#include <optional>

struct sqlite3;

namespace ado::sqlite {

struct IniciosYCuenta {
    bool aprendidos = false;          // the starts were read as the rows were counted
    std::optional<Inicios> inicios;   // nothing when they cannot place the pages (TomaDeInicios)
    qint64 filas = 0;
};

// Registers the aggregate the count reads the starts with, on a connection
// (anyone may call it: outside ContarConInicios it only counts).
void RegistrarCuentaConInicios(sqlite3* db);

// The count of `p.condicion` on `p.tabla` with the starts of its pages of
// `p.filas` rows in the order of `p.orden` and then `desempate` (terms that
// go up), when the engine's count reads the rows along the index it reads
// that order from, once each. Where it reads that index alone, up to
// `sinAprender` rows are counted plainly and no start is read: a slice to any
// of those pages skips fewer rows than the learning costs (`conocidas`, the
// rows when they are known at this moment, then stand for that count).
// Nothing when the count does not read the rows so, the statement fails or
// the condition read the clock or chance.
std::optional<IniciosYCuenta> ContarConInicios(sqlite3* db, const PaginaConSalto& p,
                                               const QVector<TerminoOrden>& desempate, qint64 sinAprender = 0,
                                               qint64 conocidas = -1);

}  // namespace ado::sqlite
