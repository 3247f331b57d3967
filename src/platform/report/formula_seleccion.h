#pragma once
// The report language's record selection formula, read into an SQL condition
// whose values are all bound parameters: nothing the formula holds is ever
// spliced into the statement's text.
#include <QString>
#include <QStringList>
#include <QVariant>
#include <QVector>
#include <functional>
#include <optional>

namespace report {

// An SQL condition with its "?" marks, bound in order to `parametros`.
struct CondicionSql {
    QString sql;                    // empty for an empty formula: every record
    QVector<QVariant> parametros;
};

// Maps "{Tabla.Columna}" to the SQL expression that reads it (identifiers
// already quoted, no "?" in it), or nullopt when the report has no such
// field. Table and column come as the formula writes them (any case; blanks
// inside kept, blanks next to the braces and the point dropped).
using ResolverCampo = std::function<std::optional<QString>(const QString& tabla, const QString& columna)>;

// Reads the formula; on a formula it cannot read returns nullopt with a
// Spanish message in `error` (never a condition that selects every row).
// The condition stands on its own beside AND or OR (every OR group is in
// parentheses).
std::optional<CondicionSql> TraducirFormula(const QString& formula, const ResolverCampo& resolver,
                                            QString& error);

// What the reader needs to know of the database it writes for.
struct OpcionesFormula {
    // SQLite gives the result of UPPER, LTRIM and the like no collation, so
    // "UPPER(c) >= ?" would compare byte by byte there; a collation named
    // here ("SQLSRV" for the embedded engine) is put after every text
    // function compared with a value. Empty: none (SQL Server and Oracle
    // keep the column's own).
    QString colacionTextos;
    // Nesting of parentheses, NOT and functions beyond this is refused.
    int profundidadMaxima = 200;
};

std::optional<CondicionSql> TraducirFormula(const QString& formula, const ResolverCampo& resolver,
                                            QString& error, const OpcionesFormula& opciones);

// One sort field of a report: "+{Tabla.Campo}" ascending, "-{Tabla.Campo}"
// descending ("{Tabla.Campo}" alone is ascending).
struct CampoOrden {
    QString tabla;
    QString columna;
    bool descendente = false;
};

// Reads the sort-field list; empty entries are skipped. nullopt with `error`
// on an entry it cannot read.
std::optional<QVector<CampoOrden>> LeerCamposOrden(const QStringList& campos, QString& error);

}  // namespace report
