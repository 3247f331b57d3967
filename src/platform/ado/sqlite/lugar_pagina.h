#pragma once
// Where the rows of a grid page are read, and in which order the engine,
// running the page's statement as written, hands over rows equal in the sort
// columns: what the engine's plan for the statement says, so that a slice of
// the sort's order, or a seek from where a page starts, holds the same rows
// in the same order as the statement as written.
#include "platform/ado/sqlite/esquema_fuentes.h"
#include "platform/ado/sqlite/pagina.h"

#include <QString>
#include <QVector>

#include <optional>

struct sqlite3;

namespace ado::sqlite {

struct LugarPagina {
    // The table, or the table under a simple view, whose page is the table's
    // page under both conditions.
    PaginaConSalto fuente;
    // The terms that order the rows equal in the sort columns, the row id last.
    QVector<TerminoOrden> desempate;
    int parametros = 0;       // of the statement as written
    QVector<bool> nulables;   // each term of the whole order may be null
};

// The place of the page `p` (its statement as written: `escrita`). Nothing
// when the page runs as written; then, for a view read as a slice of its own
// rows, that slice in *propia.
std::optional<LugarPagina> Ubicar(sqlite3* db, EsquemaFuentes& esquema, const QString& escrita,
                                  const PaginaConSalto& p, QString* propia);

// The condition of a simple view's rows under `condicion`, on its table.
QString CondicionEnLaTabla(const VistaSimple& v, const QString& condicion);

// The statement that reads where pages start (InicioDePaginas): along an
// index when the engine reads the rows from one that holds every column the
// condition and the order name, in the order's order (no row fetched, nothing
// sorted; `porIndice` tells so); else on the table, sorted.
struct LecturaInicios {
    QString sql;
    bool porIndice = false;
};
LecturaInicios LecturaDeInicios(sqlite3* db, const PaginaConSalto& fuente, const QVector<TerminoOrden>& desempate);

// A sorted value at most this long, about, on average: about one page of the
// database file.
inline constexpr qint64 kMaxBytesOrdenados = 4096;

// Whether reading where the pages start (`lectura`, LecturaDeInicios of the
// same source and terms) would sort values longer than that: it is not read
// along an index, and the order's values of a few of the table's rows
// average more. The engine merges a big
// sort from the parts it spilled holding a value of each part, so a sort of
// long texts holds all the sorted texts at once, whatever the page shown.
bool OrdenDeTextosLargos(sqlite3* db, const PaginaConSalto& fuente, const QVector<TerminoOrden>& desempate,
                         const LecturaInicios& lectura);

}  // namespace ado::sqlite
