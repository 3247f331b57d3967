#pragma once
// What the schema says of the grid's sources, read once per schema (main and
// temporary) and handed out as values: whether a table can be read as a
// slice of the sort's order, its indexes, the definition of a simple view,
// and whether a table keeps its mark.
#include "platform/ado/sqlite/pagina.h"
#include "platform/ado/sqlite/plan_lectura.h"
#include "platform/ado/sqlite/recuerdo_textos.h"

#include <QHash>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

struct sqlite3;

namespace ado::sqlite {

struct TablaFuente {
    bool apta = false;             // row ids of its own, and the key unique and never null
    QString clave;                 // the key column it was checked for
    // The key columns of each index that holds them in ascending order
    // under their own collations (lower case), and the name of each.
    QList<QStringList> indices;
    QStringList nombresIndices;
};

struct VistaFuente {
    bool existe = false;   // the one view of that name in the main schema
    // Its definition when it is a simple view of one table (pagina.h) whose
    // columns the engine names as its list does.
    std::optional<VistaSimple> simple;
};

class EsquemaFuentes {
public:
    // Forgets everything when the schema or what the engine plans by
    // (AjustesConexion::Planes) changed since it was read, and keeps nothing
    // read inside a write transaction of the connection (`provisional`): a
    // rollback takes its schema back, and another connection may then write
    // another schema under the same version. An attached database's
    // versions (Momento::adjuntas) count as the schema: another connection
    // may change its tables and indexes.
    void Al(qint64 esquema, qint64 esquemaTemp, const QVector<qint64>& adjuntas, quint64 planes, bool provisional);
    TablaFuente Tabla(sqlite3* db, const QString& tabla, const QString& clave);
    VistaFuente Vista(sqlite3* db, const QString& nombre);
    bool Seguida(sqlite3* db, const QString& tabla);
    // The engine's plan of `sql` for the rows of `tabla` (LeerPlan).
    PlanLectura Plan(sqlite3* db, const QString& sql, const QString& tabla);
    // Whether `columna` of `tabla` may hold a null.
    static bool Nulable(sqlite3* db, const QString& tabla, const QString& columna);

private:
    qint64 esquema_ = -1, esquemaTemp_ = -1;
    QVector<qint64> adjuntas_;
    quint64 planes_ = 0;
    bool provisional_ = true;
    QHash<QString, TablaFuente> tablas_;   // by table and key column
    QHash<QString, VistaFuente> vistas_;
    QHash<QString, bool> seguidas_;
    // By table and statement: every page of a grid asks for its statement's.
    RecuerdoDeTextos<PlanLectura> planesLeidos_{8};
};

}  // namespace ado::sqlite
