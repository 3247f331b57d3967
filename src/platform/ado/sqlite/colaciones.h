#pragma once
// The collations that make the embedded engine compare as SQL Server's
// default collation does.
//   SQLSRV: case-insensitive over all of Unicode, accents count, trailing
//           blanks ignored (leading ones count). Letters order by their base
//           letter first, so "Ávila" sorts among the "a".
//   SQLFECHA: for DATETIME columns: ISO and day-first texts compare by the
//           moment they name; a blank text is 1900-01-01, as on SQL Server;
//           other texts, an impossible date such as "2024-02-30" among them,
//           follow every date, in SQLSRV order.
// Each is a total order (an index or a paged read over it relies on that):
// a text's place depends on that text alone, and equal means the same place.
struct sqlite3;

namespace ado::sqlite {

void RegistrarColaciones(sqlite3* db);

// The comparisons themselves (negative, zero, positive), on UTF-8 bytes.
int CompararSqlSrv(const void* a, int na, const void* b, int nb);
int CompararFechas(const void* a, int na, const void* b, int nb);

}  // namespace ado::sqlite
