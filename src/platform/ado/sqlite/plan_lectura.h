#pragma once
// How the engine plans to run a statement (EXPLAIN QUERY PLAN), read once
// for every use: which objects it reads, along what, and whether it sorts.
// The order in which the rows of a table reach a statement, and so where its
// pages start and how its equal rows come, follows from it.
#include <QString>
#include <QStringList>

struct sqlite3;

namespace ado::sqlite {

struct PlanLectura {
    bool valido = false;       // the statement prepared
    int parametros = 0;        // of the statement
    bool ordena = false;       // it keeps rows in a temporary tree: a sort, DISTINCT, a grouping
    bool subconsultas = false; // a subquery of any kind
    // It reads an object of the database other than the table (its own
    // derived tables and constant rows are the statement's own).
    bool otrasTablas = false;
    int lecturas = 0;          // the steps that read the table
    QStringList indices;       // the indexes those steps read it along (lower case), each once
    bool escanea = false;      // a step reads it in row id order, on no index
    bool otraVia = false;      // a step reads it another way: by row id, an automatic index
    bool cubierta = false;     // every one of those steps reads an index alone
};

// The plan of `sql` for the rows of `tabla` (as the plan names it).
PlanLectura LeerPlan(sqlite3* db, const QString& sql, const QString& tabla);

}  // namespace ado::sqlite
