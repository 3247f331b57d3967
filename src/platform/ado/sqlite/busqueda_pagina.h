#pragma once
// A page read as a seek from where it starts, once the starts of its order
// are learnt: from the page's first row, or from the latest learnt start
// that the rows appended since have not moved past, that many rows on.
#include "platform/ado/sqlite/lugar_pagina.h"
#include "platform/ado/sqlite/mapa_paginas.h"

#include <QVariant>
#include <QVector>

#include <functional>
#include <optional>

struct sqlite3;

namespace ado::sqlite {

// The rows appended to `tabla` above row id `maximo` that meet `condicion`;
// with `orden` and `antes`, only those placed before those values in that
// order. -1 on failure, and for a condition that read the clock, chance or
// the connection's last actions.
qint64 Agregadas(sqlite3* db, const QString& tabla, const QString& condicion, qint64 maximo,
                 const QVector<TerminoOrden>* orden = nullptr, const QVector<bool>* nulables = nullptr,
                 const QVector<QVariant>* antes = nullptr);

struct PaginaBuscada {
    QString sql;                 // empty: the starts cannot place the page
    QVector<QVariant> valores;   // bound to it
    bool vuelta = false;         // left last row first for its reader to turn
    bool olvidar = false;        // the map no longer serves: learnt again from the next page on
};

// The page of `p` (at `lugar`, its rows in `fuente`, maybe without the
// filter the page repeats) from the starts of `m`. `maximoAhora`: the table's
// largest row id now, when rows were appended since `m` was learnt (its mark
// then is m.momento.marca). `total`: the rows of the condition now.
// `conVuelta`: a page read the other way round may be left for its reader to
// turn. `contadas`: called when the rows appended are counted.
PaginaBuscada BuscarPagina(sqlite3* db, const PaginaConSalto& p, const PaginaConSalto& fuente, const LugarPagina& lugar,
                           const MapaPaginas& m, std::optional<qint64> maximoAhora, qint64 total, bool conVuelta,
                           const std::function<void()>& contadas);

}  // namespace ado::sqlite
