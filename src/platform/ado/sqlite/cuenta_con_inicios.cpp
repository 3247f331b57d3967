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
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, sizeof(Cuenta)));
    if (!cuenta) return sqlite3_result_error_nomem(ctx);
    if (tToma) tToma->Fila(argc, [argv](int i) { return ValorQueVuelve(argv[i]); });
    ++cuenta->n;
}

void Final(sqlite3_context* ctx) {
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, cuenta ? cuenta->n : 0);
}

// The index the statement reads the table along, once, in its order: no
// other table, no subquery, no sort.
std::optional<QString> IndiceUnico(sqlite3* db, const QString& sql, const QString& tabla) {
    const PlanLectura plan = LeerPlan(db, sql, tabla);
    if (!plan.valido || plan.ordena || plan.subconsultas || plan.otrasTablas || plan.lecturas != 1 ||
        plan.indices.size() != 1)
        return std::nullopt;
    return plan.indices.first();
}

}  // namespace

void RegistrarCuentaConInicios(sqlite3* db) {
    sqlite3_create_function(db, kFuncion, -1, SQLITE_UTF8, nullptr, nullptr, &Paso, &Final);
}

std::optional<IniciosYCuenta> ContarConInicios(sqlite3* db, const PaginaConSalto& p,
                                               const QVector<TerminoOrden>& desempate) {
    const QVector<TerminoOrden> orden = p.orden + desempate;
    if (p.filas <= 0 || !UnSentido(orden) || orden.first().descendente) return std::nullopt;
    QStringList terminos;
    for (const TerminoOrden& t : orden) terminos.append(ado::sql::IdentificadorCitado(t.columna));
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(kFuncion) + QLatin1Char('(') +
                        terminos.join(QStringLiteral(", ")) + QStringLiteral(") FROM ") +
                        ado::sql::IdentificadorCitado(p.tabla) +
                        (p.condicion.isEmpty() ? QString() : QStringLiteral(" WHERE (") + p.condicion + QLatin1Char(')'));
    // The count walks the index the order is read along, forward: its rows
    // come in the order's order.
    const auto ordenada = IndiceUnico(db, InicioDePaginas(p, desempate, true), p.tabla);
    if (!ordenada || IndiceUnico(db, sql, p.tabla) != ordenada) return std::nullopt;
    TomaDeInicios toma(p.filas);
    const quint64 volatiles = LecturasVolatiles();
    Preparado c(db, sql);
    tToma = &toma;
    const bool leida = c.Fila();
    tToma = nullptr;
    if (!leida || LecturasVolatiles() != volatiles) return std::nullopt;
    return IniciosYCuenta{toma.Tomar(), c.Entero(0)};
}

}  // namespace ado::sqlite
