#include "platform/ado/sqlite/esquema_fuentes.h"

#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/preparado.h"
#include "platform/ado/sqlite/seguimiento.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

struct Columna {
    bool existe = false;
    QString tipo, cotejo;
    bool noNula = false, clave = false;
};

// If the call fails, for instance because there is no such table or column, the result has existe
// false and empty fields. A missing collation is stored as BINARY so that it can be compared with
// an index's coll.
Columna Metadatos(sqlite3* db, const QString& tabla, const QString& columna) {
    const char *tipo = nullptr, *cotejo = nullptr;
    int noNula = 0, clave = 0, auto_ = 0;
    const QByteArray t = tabla.toUtf8(), c = columna.toUtf8();
    Columna r;
    if (sqlite3_table_column_metadata(db, "main", t.constData(), c.constData(), &tipo, &cotejo, &noNula, &clave,
                                      &auto_) != SQLITE_OK)
        return r;
    r.existe = true;
    r.tipo = QString::fromUtf8(tipo ? tipo : "");
    r.cotejo = QString::fromUtf8(cotejo ? cotejo : "BINARY");
    r.noNula = noNula != 0;
    r.clave = clave != 0;
    return r;
}

// When a check fails early, the result keeps apta false and an empty clave.
TablaFuente DescribirTabla(sqlite3* db, const QString& tabla, const QString& clave) {
    TablaFuente t;
    // One ordinary table of that name (no view, no temporary table over it),
    // with row ids of its own.
    if (const ObjetoPrincipal o = LeerObjetoPrincipal(db, tabla); !o.unico || !o.TablaConRowid()) return t;
    // "rowid" must be the row id, not a column of that name.
    {
        Preparado c(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?1) WHERE lower(name) IN "
                                      "('rowid', 'oid', '_rowid_')"));
        c.Enlazar(1, tabla);
        // If some column is named rowid, oid or _rowid_, or the count cannot be read, the table is
        // refused.
        if (!c.Fila() || c.Entero(0) != 0) return t;
    }
    const Columna k = Metadatos(db, tabla, clave);
    if (!k.existe) return t;
    qint64 columnasClave = 0;
    {
        Preparado c(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0"));
        c.Enlazar(1, tabla);
        if (c.Fila()) columnasClave = c.Entero(0);
    }
    // This holds only for an INTEGER PRIMARY KEY that is the table's only key column. For example,
    // "id INTEGER PRIMARY KEY" passes. "id INT PRIMARY KEY" does not, because "INT" differs from
    // "INTEGER", and it then needs the unique index checked below.
    bool unica = k.clave && columnasClave <= 1 && k.tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;

    // Every full index: unique on the key under its collation; and the column
    // lists an index keeps in ascending order under their own collations.
    QStringList nombres, unicos;
    {
        // Partial indexes are left out because they do not hold every row.
        Preparado c(db, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE partial = 0"));
        c.Enlazar(1, tabla);
        while (c.Fila()) {
            nombres.append(c.Texto(0));
            if (c.Entero(1) != 0) unicos.append(c.Texto(0));
        }
    }
    for (const QString& indice : nombres) {
        Preparado c(db, QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key = 1 "
                                      "ORDER BY seqno"));
        c.Enlazar(1, indice);
        QStringList columnas;
        bool util = true;
        while (c.Fila()) {
            // A null name (an expression) or a descending column makes the whole index useless.
            if (c.Nulo(0) || c.Entero(1) != 0) {
                util = false;
                break;
            }
            const QString nombre = c.Texto(0);
            // The index must use the column's own collation. For example, a NOCASE index on a
            // BINARY column is skipped.
            if (c.Texto(2).compare(Metadatos(db, tabla, nombre).cotejo, Qt::CaseInsensitive) != 0) {
                util = false;
                break;
            }
            columnas.append(ClaveDeNombre(nombre));
        }
        if (!util || columnas.isEmpty()) continue;
        t.indices.append(columnas);
        t.nombresIndices.append(indice);
        // A unique index makes the key unique only when it holds that key column alone and the
        // column is NOT NULL, because a unique index still accepts several nulls.
        if (unicos.contains(indice) && columnas.size() == 1 && columnas.first() == ClaveDeNombre(clave) && k.noNula)
            unica = true;
    }
    t.clave = clave;
    t.apta = unica;
    return t;
}

VistaFuente DescribirVista(sqlite3* db, const QString& nombre) {
    VistaFuente v;
    // Only the one view of that name in the main schema is looked at. Anything else leaves existe
    // false.
    if (const ObjetoPrincipal o = LeerObjetoPrincipal(db, nombre); !o.unico || o.tipo != QLatin1String("view"))
        return v;
    v.existe = true;
    Preparado c(db, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE"));
    c.Enlazar(1, nombre);
    if (c.Fila() && !c.Nulo(0)) v.simple = LeerVistaSimple(c.Texto(0));
    // The view's column list is compared name by name with the names the engine reports. Any
    // difference in count or in a name drops simple, but existe stays true.
    if (!v.simple || v.simple->nombres.isEmpty()) return v;
    // A row id beside the column that stands for it is named after that
    // column ("k:1"): the page names the view's columns, the table has none
    // of that name.
    Preparado n(db, QStringLiteral("SELECT name FROM pragma_table_info(?1, 'main')"));
    n.Enlazar(1, nombre);
    QStringList nombres;
    while (n.Fila()) nombres.append(n.Texto(0));
    bool iguales = nombres.size() == v.simple->nombres.size();
    for (qsizetype i = 0; iguales && i < nombres.size(); ++i) iguales = MismoNombre(nombres[i], v.simple->nombres[i]);
    if (!iguales) v.simple.reset();
    return v;
}

}  // namespace

void EsquemaFuentes::Al(qint64 esquema, qint64 esquemaTemp, const QVector<qint64>& adjuntas, quint64 planes,
                        bool provisional) {
    // provisional_ starts true, so the first call always resets. After that, an unchanged state
    // keeps the caches only when neither the stored state nor the new one is provisional.
    if (!provisional && !provisional_ && esquema == esquema_ && esquemaTemp == esquemaTemp_ &&
        adjuntas == adjuntas_ && planes == planes_)
        return;
    *this = EsquemaFuentes{};
    // The reset above also clears these fields, so they are written back after it.
    esquema_ = esquema;
    esquemaTemp_ = esquemaTemp;
    adjuntas_ = adjuntas;
    planes_ = planes;
    provisional_ = provisional;
}

PlanLectura EsquemaFuentes::Plan(sqlite3* db, const QString& sql, const QString& tabla) {
    // The newline between the table's key and the statement keeps the two apart.
    return planesLeidos_.De(ClaveDeNombre(tabla) + QLatin1Char('\n') + sql, [&] { return LeerPlan(db, sql, tabla); });
}

TablaFuente EsquemaFuentes::Tabla(sqlite3* db, const QString& tabla, const QString& clave) {
    const QString llave = ClaveDeNombre(tabla) + QLatin1Char('\n') + ClaveDeNombre(clave);
    if (const auto it = tablas_.constFind(llave); it != tablas_.constEnd()) return *it;
    // A failed description (apta false) is kept too, until Al clears it.
    return tablas_.insert(llave, DescribirTabla(db, tabla, clave)).value();
}

VistaFuente EsquemaFuentes::Vista(sqlite3* db, const QString& nombre) {
    const QString llave = ClaveDeNombre(nombre);
    if (const auto it = vistas_.constFind(llave); it != vistas_.constEnd()) return *it;
    return vistas_.insert(llave, DescribirVista(db, nombre)).value();
}

bool EsquemaFuentes::Seguida(sqlite3* db, const QString& tabla) {
    const QString llave = ClaveDeNombre(tabla);
    if (const auto it = seguidas_.constFind(llave); it != seguidas_.constEnd()) return *it;
    return seguidas_.insert(llave, TieneSeguimiento(db, tabla)).value();
}

bool EsquemaFuentes::Nulable(sqlite3* db, const QString& tabla, const QString& columna) {
    // The rowid is never nullable. Any other column counts as nullable unless the engine reports
    // it NOT NULL, and that includes a column that does not exist, since Metadatos then leaves
    // noNula false.
    return columna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0 && !Metadatos(db, tabla, columna).noNula;
}

}  // namespace ado::sqlite
