#pragma once
// An object of the main schema as the engine finds it by name.
#include <QString>

struct sqlite3;

namespace ado::sqlite {

struct ObjetoPrincipal {
    QString nombre;          // as the schema spells it; empty when the main schema has none
    QString tipo;            // "table", "view"
    bool conRowid = false;   // a table with row ids of its own
    // No object of that name in another schema (a temporary one would stand
    // in its place for a statement that names it).
    bool unico = false;

    bool TablaConRowid() const { return tipo == QLatin1String("table") && conRowid; }
};

ObjetoPrincipal LeerObjetoPrincipal(sqlite3* db, const QString& nombre);

// A name (of a table, view, index or column) as the engine tells names
// apart: only the ASCII letters' case is one ("Ñandú" and "ñandú" are two
// objects).
QString ClaveDeNombre(const QString& nombre);
inline bool MismoNombre(const QString& a, const QString& b) { return ClaveDeNombre(a) == ClaveDeNombre(b); }

}  // namespace ado::sqlite
