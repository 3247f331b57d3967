#pragma once
// Turns the SQL Server text the program writes into SQLite statements. Works
// on tokens (quotes, [ ] identifiers, parenthesis depth) and never touches a
// quoted literal.
#include <QHash>
#include <QMap>
#include <QSet>
#include <QString>
#include <QVariant>
#include <QVector>

namespace ado::sqlite {

struct Sentencia {
    QString sql;              // one SQLite statement, ready to prepare
    // When not empty: a SELECT; the statement runs only when it returns a row
    // (`negada`: only when it returns none). From "IF [NOT] EXISTS (...) stmt".
    QString condicion;
    bool negada = false;
    bool alReves = false;     // its rows come last first: the reader turns them round
};

struct Adaptacion {
    QVector<Sentencia> sentencias;   // in order; SET options and empty batches give none
    // Result column type hints by alias (lower case): CONVERT(decimal..) AS [x]
    // -> 131, CONVERT(NVARCHAR..) AS [x] -> 202, GETDATE() AS x -> 135.
    QMap<QString, int> tiposPorAlias;
    // Bound to the parameters ?1, ?2 ... of its one statement: a page the
    // engine reads as a seek.
    QVector<QVariant> valores;
    QString error;                   // not empty: the text cannot run here
};

// A column's declared type, as far as a conversion cares.
enum class ClaseColumna : quint8 { Otra, Texto, Fecha, Numero };

// A table or view of one schema: its columns' kinds by name (ClaveDeNombre).
struct ObjetoDeclarado {
    QString esquema;   // "main", "temp" or an attached database's name (ClaveDeNombre)
    QHash<QString, ClaseColumna> columnas;
};

// What the engine knows of the database, for rules that depend on it.
struct ContextoAdaptacion {
    // Lower-case names of the text columns of every table and view: "a + b"
    // is a concatenation when an operand is a text literal or one of these.
    QSet<QString> columnasTexto;
    // Every table and view by name (ClaveDeNombre), once per schema that
    // holds one, in the order the engine looks an unqualified name up
    // (temp, main, then the attached databases): a conversion to text keeps
    // the value of a text column as stored.
    QHash<QString, QVector<ObjetoDeclarado>> objetos;
};

Adaptacion AdaptarSqlServer(const QString& sql, const ContextoAdaptacion& contexto = {});

}  // namespace ado::sqlite
