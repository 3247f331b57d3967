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
const char* const kEmpieza = "vq_empieza_pagina";
const char* const kInicio = "vq_inicio_de_pagina";

struct Cuenta {
    qint64 n = 0;
};

// The starts of the statement running on this thread; none outside
// ContarConInicios (the functions, which anyone may call, then only count).
thread_local TomaDeInicios* tToma = nullptr;

// vq_inicios_de_pagina(x): the rows' count. Its argument is
// `CASE WHEN vq_empieza_pagina() THEN vq_inicio_de_pagina(c1, c2, ...) END`:
// the engine reads a row's terms only where a page starts, so the count costs
// little more than count(*) does (reading them at every row cost half again).
void Paso(sqlite3_context* ctx, int, sqlite3_value**) {
    // Inside ContarConInicios each row is counted where it is asked whether
    // it starts a page.
    if (tToma) return;
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, sizeof(Cuenta)));
    if (!cuenta) return sqlite3_result_error_nomem(ctx);
    ++cuenta->n;
}

void Final(sqlite3_context* ctx) {
    if (tToma) return sqlite3_result_int64(ctx, tToma->Vistas());
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, cuenta ? cuenta->n : 0);
}

// Evaluated once for each row counted, as the aggregate's argument is.
void Empieza(sqlite3_context* ctx, int, sqlite3_value**) {
    sqlite3_result_int(ctx, tToma && tToma->Contar() ? 1 : 0);
}

void Inicio(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    if (tToma) tToma->Tomar(argc, [argv](int i) { return ValorQueVuelve(argv[i]); });
    sqlite3_result_null(ctx);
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
    // Not deterministic: the engine calls them for every row, never once for all.
    sqlite3_create_function(db, kEmpieza, 0, SQLITE_UTF8, nullptr, &Empieza, nullptr, nullptr);
    sqlite3_create_function(db, kInicio, -1, SQLITE_UTF8, nullptr, &Inicio, nullptr, nullptr);
}

std::optional<IniciosYCuenta> ContarConInicios(sqlite3* db, const PaginaConSalto& p,
                                               const QVector<TerminoOrden>& desempate) {
    const QVector<TerminoOrden> orden = p.orden + desempate;
    if (p.filas <= 0 || !UnSentido(orden) || orden.first().descendente) return std::nullopt;
    QStringList terminos;
    for (const TerminoOrden& t : orden) terminos.append(ado::sql::IdentificadorCitado(t.columna));
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(kFuncion) + QStringLiteral("(CASE WHEN ") +
                        QLatin1String(kEmpieza) + QStringLiteral("() THEN ") + QLatin1String(kInicio) +
                        QLatin1Char('(') + terminos.join(QStringLiteral(", ")) + QStringLiteral(") END) FROM ") +
                        ado::sql::IdentificadorCitado(p.tabla) + Donde(p);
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
    return IniciosYCuenta{toma.Aprendidos(), c.Entero(0)};
}

}  // namespace ado::sqlite
