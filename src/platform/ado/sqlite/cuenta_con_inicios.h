#pragma once
// Where each page of an order starts, learnt while counting the rows of the
// condition: the count reads them along the index that holds them in the
// order's ascending order, and functions of ours keep the values of the
// order's terms at every page's first row as the rows go by. The same walk
// a count makes, and the pages' starts on the way.
//
// The functions reach what they keep through a pointer bound to the count's
// own statement, which no SQL text can write: a user's statement (a saved
// view's body, a condition) that calls them fails, and changes no count.
#include "platform/ado/sqlite/inicios.h"
#include "platform/ado/sqlite/pagina.h"

#include <optional>

struct sqlite3;

namespace ado::sqlite {

struct IniciosYCuenta {
    std::optional<Inicios> inicios;   // nothing when they cannot place the pages (TomaDeInicios)
    qint64 filas = 0;
};

// The aggregate the count is read with: the name of a function of ours that
// reads several rows.
inline constexpr const char* kCuentaConInicios = "vq_inicios_de_pagina";

// Registers the functions the count reads the starts with, on a connection.
void RegistrarCuentaConInicios(sqlite3* db);

// The count of `p.condicion` on `p.tabla` with the starts of its pages of
// `p.filas` rows in the order of `p.orden` and then `desempate` (terms that
// go up), when the engine's count reads the rows along the index it reads
// that order from, once each. Nothing otherwise, and when the statement fails
// or the condition read the clock, chance or the connection's last actions.
std::optional<IniciosYCuenta> ContarConInicios(sqlite3* db, const PaginaConSalto& p,
                                               const QVector<TerminoOrden>& desempate);

}  // namespace ado::sqlite
