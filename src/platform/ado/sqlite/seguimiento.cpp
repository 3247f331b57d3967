/*
 * Builds, installs and reads the triggers that keep a table's row of the mark table, which counts
 * every change that is not a pure append. DisparadoresSeguimiento writes the trigger texts from
 * the table's unique indexes. InstalarSeguimiento runs those texts and seeds the row, all in one
 * immediate transaction. TieneSeguimiento writes the texts again and compares them with what the
 * schema stores. LeerMarcaDe reads the row and rejects it once the table holds a row id above the
 * stored maximum. Nombres gives every step the same four trigger names in the same order, and the
 * index-based matching depends on that order.
 */
#include "platform/ado/sqlite/seguimiento.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/preparado.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

using ado::sql::IdentificadorCitado;

// One row per tracked table, keyed by the table's name as NombreTabla spells it.
const char* const kTabla = "vq_seguimiento";

// Quotes text as an SQL literal by doubling each single quote, so it's becomes 'it''s'.
QString Literal(const QString& texto) {
    QString t = texto;
    return QLatin1Char('\'') + t.replace(QLatin1Char('\''), QLatin1String("''")) + QLatin1Char('\'');
}

// sqlite3_exec may run several statements. On failure *error takes the engine's message, or the
// connection's when there is none, and the message is freed either way.
bool Correr(sqlite3* db, const QString& sql, QString* error) {
    char* mensaje = nullptr;
    if (sqlite3_exec(db, sql.toUtf8().constData(), nullptr, nullptr, &mensaje) == SQLITE_OK) return true;
    if (error) *error = QString::fromUtf8(mensaje ? mensaje : sqlite3_errmsg(db));
    sqlite3_free(mensaje);
    return false;
}

// The names of the triggers, in the order DisparadoresSeguimiento writes them.
QStringList Nombres(const QString& tabla) {
    QStringList r;
    // For table t the names are vq_seguimiento_t_previa, _alta, _cambio and _baja.
    for (const char* sufijo : {"previa", "alta", "cambio", "baja"})
        r.append(QStringLiteral("vq_seguimiento_") + tabla + QLatin1Char('_') + QLatin1String(sufijo));
    return r;
}

}  // namespace

QString NombreTabla(sqlite3* db, const QString& nombre) {
    const ObjetoPrincipal o = LeerObjetoPrincipal(db, nombre);
    return o.TablaConRowid() ? o.nombre : QString();
}

std::optional<QStringList> DisparadoresSeguimiento(sqlite3* db, const QString& nombre) {
    const QString tabla = NombreTabla(db, nombre);
    // An empty name means no table of the main schema with row ids, and then no trigger can be
    // written.
    if (tabla.isEmpty()) return std::nullopt;
    // An insert that meets a key already there, under each unique index's
    // collations (REPLACE deletes that row; a plain insert fails, and its
    // count goes back with it).
    QStringList choques;
    {
        // Unique indexes are read in name order so the same schema always gives the same text,
        // since TieneSeguimiento compares that text exactly.
        Preparado indices(db, QStringLiteral("SELECT name FROM pragma_index_list(?1) WHERE \"unique\" = 1 ORDER BY name"));
        indices.Enlazar(1, tabla);
        while (indices.Fila()) {
            // key = 1 leaves out the row id column that index_xinfo adds, and seqno keeps the
            // index's own column order.
            Preparado c(db, QStringLiteral("SELECT name, coll FROM pragma_index_xinfo(?1) WHERE key = 1 ORDER BY seqno"));
            c.Enlazar(1, indices.Texto(0));
            QStringList iguales;
            while (c.Fila()) {
                // A key column without a name is an expression, which the trigger cannot compare
                // with NEW.
                if (c.Nulo(0)) return std::nullopt;
                const QString columna = IdentificadorCitado(c.Texto(0));
                // A unique index on (a, b) gives a = NEW.a COLLATE <a's collation in the index>
                // AND b = NEW.b COLLATE ..., so a match follows the index's collation, not the
                // column's.
                iguales.append(columna + QStringLiteral(" = NEW.") + columna + QStringLiteral(" COLLATE ") +
                               IdentificadorCitado(c.Texto(1)));
            }
            // An index with no key column would give an empty condition, so the table is refused.
            if (iguales.isEmpty()) return std::nullopt;
            choques.append(QStringLiteral("EXISTS (SELECT 1 FROM ") + IdentificadorCitado(tabla) +
                           QStringLiteral(" WHERE ") + iguales.join(QStringLiteral(" AND ")) + QLatin1Char(')'));
        }
    }
    const QStringList nombres = Nombres(tabla);
    const QString sobre = QStringLiteral(" ON ") + IdentificadorCitado(tabla);
    const QString donde = QStringLiteral(" WHERE tabla = ") + Literal(tabla) + QStringLiteral("; END");
    // The body shared by the update, delete and clash triggers adds one to the count. donde
    // already closes the body with END.
    const QString otra = QStringLiteral(" BEGIN UPDATE ") + QLatin1String(kTabla) +
                         QStringLiteral(" SET reescrituras = reescrituras + 1") + donde;
    QStringList r;
    // previa is written first, so when it exists it lines up with nombres[0]. Without unique
    // indexes it is left out, and TieneSeguimiento shifts the names to match.
    if (!choques.isEmpty())
        r.append(QStringLiteral("CREATE TRIGGER ") + IdentificadorCitado(nombres[0]) + QStringLiteral(" BEFORE INSERT") +
                 sobre + QStringLiteral(" WHEN ") + choques.join(QStringLiteral(" OR ")) + otra);
    // With maximo 10, an insert of row id 11 leaves the count alone and sets maximo to 11. An
    // insert of row id 7 adds one to the count and maximo stays 10.
    r.append(QStringLiteral("CREATE TRIGGER ") + IdentificadorCitado(nombres[1]) + QStringLiteral(" AFTER INSERT") +
             sobre + QStringLiteral(" BEGIN UPDATE ") + QLatin1String(kTabla) +
             QStringLiteral(" SET reescrituras = reescrituras + (NEW.rowid <= maximo), maximo = max(maximo, "
                            "NEW.rowid)") +
             donde);
    r.append(QStringLiteral("CREATE TRIGGER ") + IdentificadorCitado(nombres[2]) + QStringLiteral(" AFTER UPDATE") +
             sobre + otra);
    r.append(QStringLiteral("CREATE TRIGGER ") + IdentificadorCitado(nombres[3]) + QStringLiteral(" AFTER DELETE") +
             sobre + otra);
    return r;
}

bool InstalarSeguimiento(sqlite3* db, const QString& nombre, QString* error) {
    const QString tabla = NombreTabla(db, nombre);
    const auto disparadores = DisparadoresSeguimiento(db, tabla);
    if (!disparadores) {
        if (error) *error = QStringLiteral("La tabla %1 no admite seguimiento de altas").arg(nombre);
        return false;
    }
    // The write lock is taken before anything is read, so no other connection can add a row
    // between the triggers' creation and the reading of max(rowid) for the seed.
    if (!Correr(db, QStringLiteral("BEGIN IMMEDIATE"), error)) return false;
    bool ok = Correr(db,
                     QStringLiteral("CREATE TABLE IF NOT EXISTS ") + QLatin1String(kTabla) +
                         QStringLiteral(" (tabla TEXT NOT NULL PRIMARY KEY, reescrituras INTEGER NOT NULL, "
                                        "maximo INTEGER NOT NULL)"),
                     error);
    // Every name is dropped, previa included, so a clash trigger left from a time when the table
    // had a unique index goes too.
    for (const QString& viejo : Nombres(tabla))
        ok = ok && Correr(db, QStringLiteral("DROP TRIGGER IF EXISTS ") + IdentificadorCitado(viejo), error);
    for (const QString& d : *disparadores) ok = ok && Correr(db, d, error);
    // Seeds or resets the row with a count of 0 and maximo equal to the table's largest row id
    // now, or 0 for an empty table.
    ok = ok && Correr(db,
                      QStringLiteral("INSERT OR REPLACE INTO ") + QLatin1String(kTabla) + QStringLiteral(" VALUES (") +
                          Literal(tabla) + QStringLiteral(", 0, coalesce((SELECT max(rowid) FROM ") +
                          IdentificadorCitado(tabla) + QStringLiteral("), 0))"),
                      error);
    if (!ok) {
        // The rollback's own result is ignored so *error keeps the first failure.
        sqlite3_exec(db, "ROLLBACK", nullptr, nullptr, nullptr);
        return false;
    }
    return Correr(db, QStringLiteral("COMMIT"), error);
}

bool TieneSeguimiento(sqlite3* db, const QString& nombre) {
    const QString tabla = NombreTabla(db, nombre);
    const auto disparadores = DisparadoresSeguimiento(db, tabla);
    if (!disparadores) return false;
    // The triggers as written: one that does anything else leaves the mark
    // untrustworthy. Another trigger of the table may do what it likes: what
    // it changes in the table fires these too.
    QStringList nombres = Nombres(tabla);
    // Three texts mean there is no previa, so its name is dropped to line the rest up with the
    // texts.
    if (disparadores->size() < nombres.size()) nombres.removeFirst();
    for (qsizetype i = 0; i < nombres.size(); ++i) {
        Preparado c(db, QStringLiteral("SELECT sql, tbl_name FROM main.sqlite_master WHERE type = 'trigger' AND name = ?1"));
        c.Enlazar(1, nombres[i]);
        // sqlite_master keeps each trigger's CREATE text as it was written, so any other body, or
        // the same name on another table, fails the check.
        if (!c.Fila() || c.Texto(0) != disparadores->at(i) || c.Texto(1) != tabla) return false;
    }
    // The triggers alone are not enough: the row must be there and must not be stale.
    return LeerMarca(db, tabla).has_value();
}

std::optional<Marca> LeerMarca(sqlite3* db, const QString& nombre) { return LeerMarcaDe(db, NombreTabla(db, nombre)); }

std::optional<Marca> LeerMarcaDe(sqlite3* db, const QString& tabla) {
    if (tabla.isEmpty()) return std::nullopt;
    // A row above the largest row id the triggers saw was written by a
    // connection that turned them off: the mark no longer tells what changed.
    Preparado c(db, QStringLiteral("SELECT reescrituras, maximo, (SELECT max(rowid) FROM ") + IdentificadorCitado(tabla) +
                        QStringLiteral(") FROM main.") + QLatin1String(kTabla) + QStringLiteral(" WHERE tabla = ?1"));
    c.Enlazar(1, tabla);
    // With maximo 10 and a table whose largest row id is 12, there is nothing to return. An empty
    // table gives a null max(rowid) and passes.
    if (!c.Fila() || c.Nulo(0) || c.Nulo(1) || (!c.Nulo(2) && c.Entero(2) > c.Entero(1))) return std::nullopt;
    return Marca{c.Entero(0), c.Entero(1)};
}

}  // namespace ado::sqlite
