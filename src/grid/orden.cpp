/*
 * Builds the page query's ORDER BY. The sort direction decides whether it keeps the one in force,
 * returns the natural order (given or taken from the SQL), or sorts by the current column: Asc for
 * kOrdenAscendente and Desc for any other value.
 */
#include "grid/orden.h"

#include "grid/texto_paginado.h"

namespace grid {

QString ArmarOrderBy(const EntradaOrden& e) {
    if (e.ordenSent == kOrdenSinCambio) return e.orderBy;
    if (e.ordenSent == kOrdenNatural) return e.natural ? *e.natural : OrdenNatural(e.sql, e.orderBy);

    const QString& E = e.expresion;
    const QString D = e.ordenSent == kOrdenAscendente ? QStringLiteral(" Asc ") : QStringLiteral(" Desc ");
    // Sorting by one column, or with no ORDER BY in force, gives just the column, e.g. " Order by
    // [a] Asc ".
    if (e.order == 1 || e.orderBy.trimmed().isEmpty()) return QStringLiteral(" Order by ") + E + D;

    // Several columns: the column's earlier term goes, the new one ends the list.
    QString r = e.orderBy;
    for (const QString& sentido : {QStringLiteral("Asc"), QStringLiteral("Desc")}) {
        const QString quitar[] = {
            E + QLatin1Char(' ') + sentido + QStringLiteral(" ,"),
            QStringLiteral(", ") + E + QLatin1Char(' ') + sentido + QLatin1Char(' '),
            QStringLiteral(", ") + E + QLatin1Char(' ') + sentido,
            QLatin1Char(' ') + E + QLatin1Char(' ') + sentido + QLatin1Char(' '),
            QLatin1Char(' ') + E + QLatin1Char(' ') + sentido,
        };
        // With E "[a]" and new direction Desc, " Order by [b] Desc, [a] Asc" loses ", [a] Asc" and
        // becomes " Order by [b] Desc, [a] Desc ". When only " Order by" is left, the term follows
        // a space rather than a comma.
        for (const QString& q : quitar) r = ReemplazarTodo(r, q, QString());
    }
    const bool soloEncabezado = r.trimmed().compare(QStringLiteral("Order by"), Qt::CaseInsensitive) == 0;
    return r + (soloEncabezado ? QStringLiteral(" ") : QStringLiteral(", ")) + E + D;
}

QString TextoEstadoOrden(const QString& orderBy) { return QStringLiteral(" Orden: ") + orderBy; }

}  // namespace grid
