#include "platform/ado/sqlite/lugar_pagina.h"

#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/plan_lectura.h"
#include "platform/ado/sqlite/preparado.h"
#include "platform/ado/sql/tokenizador.h"

#include <QHash>

namespace ado::sqlite {

namespace {

// An index the engine may read the table along, and the order it gives the
// rows equal in the sort columns: the index's columns after the first sort
// column, in its direction; or none, when every column before the row id is
// held to one value (its rows come in row id order, as a scan's do).
struct Guia {
    QStringList cola;
    bool sigueOrden = false;
};

// The order of equal rows in which the engine, running `sql` as written,
// reaches the rows of the table: along one of `guias` (named as the plan
// names them, in lower case), the same at every step that reads it along an
// index; as `escaneo` when it only scans the table. Nothing when steps read
// it along two indexes, or another way, or the statement reads another table
// (its rows could lead the way to this one's). `parametros`: how many the
// statement has.
std::optional<QVector<TerminoOrden>> LecturaReproducible(sqlite3* db, EsquemaFuentes& esquema, const QString& sql,
                                                         const QString& tabla, const QHash<QString, Guia>& guias,
                                                         const Guia& escaneo, const TerminoOrden& primero,
                                                         int& parametros) {
    const PlanLectura plan = esquema.Plan(db, sql, tabla);
    parametros = plan.parametros;
    if (!plan.valido || plan.otrasTablas || plan.otraVia || plan.lecturas == 0 || plan.indices.size() > 1)
        return std::nullopt;
    const Guia* guia = &escaneo;
    if (!plan.indices.isEmpty()) {
        const auto g = guias.constFind(plan.indices.first());
        if (g == guias.constEnd()) return std::nullopt;
        guia = &*g;
    }
    const bool desc = guia->sigueOrden && primero.descendente;
    QVector<TerminoOrden> orden;
    for (const QString& columna : guia->cola) orden.append({columna, desc});
    orden.append({QStringLiteral("rowid"), desc});
    return orden;
}

}  // namespace

QString CondicionEnLaTabla(const VistaSimple& v, const QString& condicion) {
    if (v.condicion.isEmpty() || condicion.isEmpty()) return v.condicion.isEmpty() ? condicion : v.condicion;
    return QLatin1Char('(') + v.condicion + QStringLiteral(") AND (") + condicion + QLatin1Char(')');
}

std::optional<LugarPagina> Ubicar(sqlite3* db, EsquemaFuentes& esquema, const QString& escrita,
                                  const PaginaConSalto& p, QString* propia) {
    PaginaConSalto fuente = p;
    TablaFuente t = esquema.Tabla(db, p.tabla, p.clave);
    if (!t.apta) {
        const VistaFuente vista = esquema.Vista(db, p.tabla);
        // Any other view is read as a slice of its own rows: compared with
        // its skipped rows inside IN, the engine may lose a column's collation
        // (a view with DISTINCT, a compound or a grouping) and exclude none.
        if (vista.existe && !vista.simple) {
            if (propia) *propia = PaginaPropia(fuente);
            return std::nullopt;
        }
        if (!vista.simple) return std::nullopt;
        const VistaSimple& v = *vista.simple;
        t = esquema.Tabla(db, v.tabla, p.clave);
        // A view of another view: the same holds.
        if (!t.apta) {
            if (propia && esquema.Vista(db, v.tabla).existe) *propia = PaginaPropia(fuente);
            return std::nullopt;
        }
        fuente.tabla = v.tabla;
        fuente.columnas = v.columnas;
        fuente.condicion = CondicionEnLaTabla(v, p.condicion);
    }
    // The order of rows equal in the sort columns. An index led by the first
    // sort column, or by columns the condition holds to one value and then
    // it, is the engine's way to the rows: it reads them in the index's
    // order, in the first column's direction, and sorts only what the index
    // does not give, keeping that order among equals. Without one it reads
    // the table in row id order and sorts, keeping that order. The engine's
    // plan for the statement as written must be one of those.
    const TerminoOrden& primero = p.orden.first();
    // A plan that only scans the table is given the order of the first index
    // led by the sort column, as the slice reads it.
    const QStringList fijas = ColumnasFijas(fuente.condicion);
    QHash<QString, Guia> guias;
    std::optional<Guia> escaneo;
    for (qsizetype i = 0; i < t.indices.size(); ++i) {
        const QStringList& columnas = t.indices[i];
        if (!escaneo && columnas.first() == ClaveDeNombre(primero.columna)) escaneo = Guia{columnas.mid(1), true};
        qsizetype k = 0;
        while (k < columnas.size() && fijas.contains(columnas[k])) ++k;
        if (k == columnas.size())
            guias.insert(ClaveDeNombre(t.nombresIndices[i]), Guia{});
        else if (columnas[k] == ClaveDeNombre(primero.columna))
            guias.insert(ClaveDeNombre(t.nombresIndices[i]), Guia{columnas.mid(k + 1), true});
    }
    int parametros = 0;
    const auto reproducible =
        LecturaReproducible(db, esquema, escrita, fuente.tabla, guias, escaneo.value_or(Guia{}), primero, parametros);
    if (!reproducible) return std::nullopt;
    // Which terms may hold a null: the rows' place in the order counts them.
    QVector<bool> nulables;
    for (const TerminoOrden& o : p.orden + *reproducible) nulables.append(EsquemaFuentes::Nulable(db, fuente.tabla, o.columna));
    return LugarPagina{std::move(fuente), *reproducible, parametros, std::move(nulables)};
}

namespace {

// Along an index that holds it all: nothing sorted.
bool PorIndiceCubierto(sqlite3* db, const QString& indexada, const QString& tabla) {
    const PlanLectura plan = LeerPlan(db, indexada, tabla);
    return plan.valido && !plan.ordena && !plan.otrasTablas && plan.lecturas == 1 && plan.cubierta;
}

}  // namespace

LecturaInicios LecturaDeInicios(sqlite3* db, const PaginaConSalto& fuente, const QVector<TerminoOrden>& desempate) {
    const QString indexada = InicioDePaginas(fuente, desempate, true);
    if (PorIndiceCubierto(db, indexada, fuente.tabla)) return LecturaInicios{indexada, true};
    return LecturaInicios{InicioDePaginas(fuente, desempate), false};
}

bool OrdenDeTextosLargos(sqlite3* db, const PaginaConSalto& fuente, const QVector<TerminoOrden>& desempate,
                         const LecturaInicios& lectura) {
    if (lectura.porIndice) return false;
    QStringList largos, columnas;
    for (const TerminoOrden& t : fuente.orden + desempate) {
        if (MismoNombre(t.columna, QStringLiteral("rowid"))) continue;
        const QString c = ado::sql::IdentificadorCitado(t.columna);
        columnas << c;
        largos << QStringLiteral("coalesce(length(CAST(") + c + QStringLiteral(" AS BLOB)), 0)");
    }
    if (columnas.isEmpty()) return false;
    // A few rows of the table, whichever come first: what its values weigh.
    Preparado muestra(db, QStringLiteral("SELECT avg(") + largos.join(QStringLiteral(" + ")) + QStringLiteral(") FROM (SELECT ") +
                              columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                              ado::sql::IdentificadorCitado(fuente.tabla) + QStringLiteral(" LIMIT 16)"));
    return muestra.Fila() && !muestra.Nulo(0) && muestra.Valor(0).toDouble() > double(kMaxBytesOrdenados);
}

}  // namespace ado::sqlite
