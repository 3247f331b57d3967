#include "platform/ado/sqlite/cuenta_con_inicios.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/plan_lectura.h"
#include "platform/ado/sqlite/preparado.h"
#include "platform/ado/sqlite/valores_sqlite.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

const char* const kFuncion = "vq_inicios_de_pagina";

struct Cuenta {
    qint64 n = 0;
};

// The starts of the statement running on this thread; none outside
// ContarConInicios (the function, which anyone may call, then only counts).
thread_local TomaDeInicios* tToma = nullptr;

// vq_inicios_de_pagina(c1, c2, ...): the rows' count; every page's first
// row's values go to the statement's TomaDeInicios.
void Paso(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    // The starts' taker counts the rows it is shown.
    if (tToma) {
        tToma->Fila(argc, [argv](int i) { return ValorQueVuelve(argv[i]); });
        return;
    }
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, sizeof(Cuenta)));
    if (!cuenta) return sqlite3_result_error_nomem(ctx);
    ++cuenta->n;
}

void Final(sqlite3_context* ctx) {
    if (tToma) return sqlite3_result_int64(ctx, tToma->Vistas());
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, cuenta ? cuenta->n : 0);
}

// Whether the statement reads the table along one index, once, in its
// order: no other table, no subquery, no sort.
bool LecturaUnica(const PlanLectura& plan) {
    return plan.valido && !plan.ordena && !plan.subconsultas && !plan.otrasTablas && plan.lecturas == 1 &&
           plan.indices.size() == 1;
}

}  // namespace

void RegistrarCuentaConInicios(sqlite3* db) {
    sqlite3_create_function(db, kFuncion, -1, SQLITE_UTF8, nullptr, nullptr, &Paso, &Final);
}

std::optional<IniciosYCuenta> ContarConInicios(sqlite3* db, const PaginaConSalto& p,
                                               const QVector<TerminoOrden>& desempate, qint64 sinAprender,
                                               qint64 conocidas) {
    const QVector<TerminoOrden> orden = p.orden + desempate;
    if (p.filas <= 0 || !UnSentido(orden) || orden.first().descendente) return std::nullopt;
    QStringList terminos;
    for (const TerminoOrden& t : orden) terminos.append(ado::sql::IdentificadorCitado(t.columna));
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(kFuncion) + QLatin1Char('(') +
                        terminos.join(QStringLiteral(", ")) + QStringLiteral(") FROM ") +
                        ado::sql::IdentificadorCitado(p.tabla) + Donde(p);
    // The count walks the index the order is read along, forward: its rows
    // come in the order's order.
    const PlanLectura ordenada = LeerPlan(db, InicioDePaginas(p, desempate, true), p.tabla);
    const PlanLectura cuenta = LeerPlan(db, sql, p.tabla);
    if (!LecturaUnica(ordenada) || !LecturaUnica(cuenta) || cuenta.indices != ordenada.indices) return std::nullopt;
    const quint64 volatiles = LecturasVolatiles();
    // Where the count reads the index alone, the aggregate's call for every
    // row is most of its cost: a few pages are counted plainly. Where it
    // fetches every row, that call is little beside it.
    if (sinAprender > 0 && cuenta.cubierta) {
        if (conocidas >= 0 && conocidas <= sinAprender) return IniciosYCuenta{false, std::nullopt, conocidas};
        Preparado pocas(db, QStringLiteral("SELECT count(*) FROM (SELECT 1 FROM ") +
                                ado::sql::IdentificadorCitado(p.tabla) + Donde(p) + QStringLiteral(" LIMIT ") +
                                QString::number(sinAprender + 1) + QLatin1Char(')'));
        if (!pocas.Fila() || LecturasVolatiles() != volatiles) return std::nullopt;
        if (pocas.Entero(0) <= sinAprender) return IniciosYCuenta{false, std::nullopt, pocas.Entero(0)};
    }
    TomaDeInicios toma(p.filas);
    Preparado c(db, sql);
    tToma = &toma;
    const bool leida = c.Fila();
    tToma = nullptr;
    if (!leida || LecturasVolatiles() != volatiles) return std::nullopt;
    return IniciosYCuenta{true, toma.Tomar(), c.Entero(0)};
}

}  // namespace ado::sqlite
