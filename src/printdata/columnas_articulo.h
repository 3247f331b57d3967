#pragma once
// The article columns an item line and an origin order's supply line share.
#include "printdata/tabla_trabajo.h"

namespace ado {
class Recordset;
}

namespace printdata {

// Columna9 (serial numbers without "|", cleaned) to Columna15 (discount,
// taxes, control kind as a number, UD quantity, base unit, equivalence) of the
// line's row.
void ColumnasArticulo(FilaTrabajo& fila, const ado::Recordset& rs);

// IDARTICULO, where the table has it: the line's article code, trimmed, the
// field by which the order note's per-area prints select their items.
void ColumnaArticulo(FilaTrabajo& fila, const ado::Recordset& rs);

}  // namespace printdata
