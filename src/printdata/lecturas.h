#pragma once
// Reading through the database object as the builder's sections do.
#include "platform/ado/recordset.h"

#include <QString>
#include <QVariant>

namespace printdata {

// Opens a read-only, forward-only query through the database object (which
// shows its own error dialog); false when it did not open or has no row.
bool AbrirLectura(const QString& sql, ado::Recordset& rs);
// A column of the current row as text, Null as the empty text.
QString TextoCampo(const ado::Recordset& rs, const QString& campo);
// The amount a column's text stands for (0 for Null).
double ImporteCampo(const ado::Recordset& rs, const QString& campo);

}  // namespace printdata
