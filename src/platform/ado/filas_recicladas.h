#pragma once
// The storage of rows read and no longer wanted (a grid's page replaced by
// the next one), taken again by the rows read next instead of allocated
// anew: each row of a page was one allocation, in a heap the page before
// had just given back, and that was half of reading the rows' values.
#include <QVariant>
#include <QVector>

namespace ado {

// Takes the rows: their values are released now, their storage kept for
// the next rows read (up to a bound; the rest is freed).
void DevolverFilas(QVector<QVector<QVariant>>&& filas);
// A row with no values and room for `columnas`: a returned one when there
// is one.
QVector<QVariant> FilaVacia(qsizetype columnas);

}  // namespace ado
