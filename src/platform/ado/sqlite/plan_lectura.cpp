/*
 * Reads the engine's EXPLAIN QUERY PLAN rows for a statement and folds them into one PlanLectura.
 * Co-routine and materialised steps are remembered first, so a later read of those names counts as
 * the statement's own. Each SCAN or SEARCH of the named table is then sorted into a plain scan, an
 * index read (covering or not) or another way; a step on any other object sets otrasTablas unless
 * it is constant rows or one of those derived tables.
 */
#include "platform/ado/sqlite/plan_lectura.h"

#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/preparado.h"

#include <QSet>
#include <QStringList>

namespace ado::sqlite {

PlanLectura LeerPlan(sqlite3* db, const QString& sql, const QString& tabla) {
    PlanLectura plan;
    Preparado c(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    // A statement that does not prepare leaves valido false and every other field at its default.
    if (!c.Valida()) return plan;
    plan.parametros = c.Parametros();
    // A derived table is declared before the steps that read it.
    QSet<QString> propias;
    bool cubierta = true;
    while (c.Fila()) {
        // Column 3 of a plan row is its detail text: the step kind is its first word and the
        // object its second.
        const QString detalle = c.Texto(3);
        const QStringList partes = detalle.split(QLatin1Char(' '));
        const QString& paso = partes.first();
        if (paso == QLatin1String("CO-ROUTINE") || paso == QLatin1String("MATERIALIZE")) {
            propias.insert(ClaveDeNombre(partes.value(1)));
            continue;
        }
        if (detalle.startsWith(QLatin1String("USE TEMP B-TREE"))) plan.ordena = true;
        if (detalle.contains(QLatin1String("SUBQUERY"))) plan.subconsultas = true;
        if (paso != QLatin1String("SCAN") && paso != QLatin1String("SEARCH")) continue;
        const QString objeto = partes.value(1);
        if (!MismoNombre(objeto, tabla)) {
            if (objeto != QLatin1String("CONSTANT") && !propias.contains(ClaveDeNombre(objeto))) plan.otrasTablas = true;
            continue;
        }
        ++plan.lecturas;
        // "SCAN t", "SCAN t USING [COVERING] INDEX i", "SEARCH t USING [COVERING] INDEX i (...)".
        if (partes.size() == 2 && paso == QLatin1String("SCAN")) {
            plan.escanea = true;
            cubierta = false;
            continue;
        }
        // From word 2 on: USING, an optional COVERING, INDEX, then the index name; i marks where
        // INDEX must be and moves one on past COVERING. E.g. "SEARCH t USING COVERING INDEX i
        // (a=?)" gives cubre true, INDEX at 4 and the name "i" at 5.
        int i = 3;
        const bool cubre = partes.value(2) == QLatin1String("USING") && partes.value(i) == QLatin1String("COVERING");
        if (cubre) ++i;
        if (partes.value(2) != QLatin1String("USING") || partes.value(i) != QLatin1String("INDEX") ||
            i + 1 >= partes.size()) {
            plan.otraVia = true;
            cubierta = false;
            continue;
        }
        const QString indice = ClaveDeNombre(partes.value(i + 1));
        if (!plan.indices.contains(indice)) plan.indices.append(indice);
        cubierta = cubierta && cubre;
    }
    plan.valido = c.Terminado();
    // cubierta starts true, so without the check a plan that never read the table would count as
    // covered.
    plan.cubierta = plan.lecturas > 0 && cubierta;
    return plan;
}

}  // namespace ado::sqlite
