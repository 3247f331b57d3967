#include "platform/ado/sqlite/objeto_principal.h"

#include "platform/ado/sqlite/preparado.h"

namespace ado::sqlite {

ObjetoPrincipal LeerObjetoPrincipal(sqlite3* db, const QString& nombre) {
    Preparado c(db, QStringLiteral("SELECT schema, name, type, wr FROM pragma_table_list WHERE name = ?1 COLLATE NOCASE"));
    c.Enlazar(1, nombre);
    ObjetoPrincipal o;
    int filas = 0;
    while (c.Fila()) {
        ++filas;
        if (c.Texto(0) != QLatin1String("main")) continue;
        o.nombre = c.Texto(1);
        o.tipo = c.Texto(2);
        // wr is 1 for a WITHOUT ROWID table.
        o.conRowid = o.tipo == QLatin1String("table") && c.Entero(3) == 0;
    }
    // unico requires exactly one row across all schemas, and that row must be main's.
    o.unico = filas == 1 && !o.nombre.isEmpty();
    return o;
}

QString ClaveDeNombre(const QString& nombre) {
    QString r = nombre;
    for (QChar& c : r)
        if (c >= QLatin1Char('A') && c <= QLatin1Char('Z')) c = QChar(c.unicode() + ('a' - 'A'));
    return r;
}

}  // namespace ado::sqlite
