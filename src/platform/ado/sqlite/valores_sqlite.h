#pragma once
// The program's values going into the engine's statements and coming back.
#include <QVariant>

#include <optional>

struct sqlite3_stmt;
struct sqlite3_value;

namespace ado::sqlite {

// `v` bound to parameter `i`: a null for an invalid or null variant, dates in
// the stored form, anything else as its number, bytes or text.
void Enlazar(sqlite3_stmt* st, int i, const QVariant& v);

// A value as it binds back to the same value; invalid for a null, an empty
// blob (it binds as a null) and a text that is not UTF-8.
QVariant ValorQueVuelve(sqlite3_value* v);

// A BIT column's value written as a text, as the record layer reads it: the
// texts "1", "-1" and "true" are true, "0" and "false" false (blanks around,
// words in any case); nothing for any other.
std::optional<bool> LogicoDeTexto(const QString& texto);

}  // namespace ado::sqlite
