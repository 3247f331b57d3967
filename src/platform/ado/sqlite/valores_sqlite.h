#pragma once
// The program's values going into the engine's statements and coming back.
#include <QVariant>

struct sqlite3_stmt;
struct sqlite3_value;

namespace ado::sqlite {

// `v` bound to parameter `i`: a null for an invalid or null variant, dates in
// the stored form, anything else as its number, bytes or text.
void Enlazar(sqlite3_stmt* st, int i, const QVariant& v);

// A value as it binds back to the same value; invalid for a null, an empty
// blob (it binds as a null) and a text that is not UTF-8.
QVariant ValorQueVuelve(sqlite3_value* v);

}  // namespace ado::sqlite
