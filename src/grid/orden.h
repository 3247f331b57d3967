#pragma once
// The ORDER BY the page query ends with: built from the sort direction, the
// sort mode and the current column, and the status text that shows it.
#include <QString>
#include <optional>

namespace grid {

// Sort directions (`OrdenSent`).
constexpr qint16 kOrdenNatural = 0;
constexpr qint16 kOrdenAscendente = 1;
constexpr qint16 kOrdenDescendente = 2;
constexpr qint16 kOrdenSinCambio = 3;

struct EntradaOrden {
    QString sql;         // the host's query: its own ORDER BY is the natural order
    QString orderBy;     // the ORDER BY in force
    qint16 ordenSent = kOrdenNatural;
    qint16 order = 1;    // 1 one column, anything else several
    QString expresion;   // the current column: "[name]" or the expression behind its alias
    // The natural order when it is not the SQL's own ORDER BY (a host read
    // as one derived table: its order over that table's columns).
    std::optional<QString> natural = std::nullopt;
};

// The new ORDER BY.
QString ArmarOrderBy(const EntradaOrden& e);

// " Orden: " followed by the ORDER BY.
QString TextoEstadoOrden(const QString& orderBy);

}  // namespace grid
