#pragma once
// Runs the grid's page statement as a slice of the sort's order when the
// table allows it (see pagina.h): a table with row ids, a key column that is
// never null and unique under its own collation. What it learns of a table and
// the row count of a condition are kept until the schema or the data change.
#include "platform/ado/sqlite/pagina.h"

#include <QHash>
#include <QString>

#include <optional>

struct sqlite3;

namespace ado::sqlite {

class Paginador {
public:
    // The statement to run instead of `adaptada`; empty to run it as it is.
    QString Reescribir(sqlite3* db, const QString& adaptada);
    void Olvidar();
    // After a statement ran: when it counted the rows of a table under a
    // condition (as the grid counts its rows), the count is kept for the
    // pages that follow.
    void AnotarCuenta(sqlite3* db, const QString& adaptada, qint64 filas);

private:
    struct Tabla {
        bool apta = false;             // row ids, and the key checked
        QString clave;                 // the key column it was checked for
        // The key columns of each index that holds them in ascending order
        // under their own collations (lower case).
        QList<QStringList> indices;
        QStringList nombresIndices;    // the name of each, in the same order
    };
    const Tabla& Describir(sqlite3* db, const QString& tabla, const QString& clave);
    // The definition of the one view of that name in the main schema, when it
    // is a simple view of one table (see pagina.h).
    const std::optional<VistaSimple>& Vista(sqlite3* db, const QString& nombre);
    // Rows of the table that meet the condition; -1 when it cannot be counted.
    qint64 Contar(sqlite3* db, const PaginaConSalto& p);
    bool Vigente(sqlite3* db);

    QHash<QString, Tabla> tablas_;
    QHash<QString, std::optional<VistaSimple>> vistas_;
    QHash<QString, qint64> cuentas_;
    qint64 versionEsquema_ = -1, versionDatos_ = -1, cambios_ = -1;
};

}  // namespace ado::sqlite
