#include "platform/ado/sqlite/cuenta_con_inicios.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/plan_lectura.h"
#include "platform/ado/sqlite/preparado.h"
#include "platform/ado/sqlite/valores_sqlite.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

const char* const kFuncion = kCuentaConInicios;
const char* const kEmpieza = "vq_empieza_pagina";
const char* const kInicio = "vq_inicio_de_pagina";
// The type of the pointer the count binds: only sqlite3_bind_pointer gives one.
const char* const kTipoToma = "vq_toma_de_inicios";

void Reservada(sqlite3_context* ctx, const char* nombre) {
    const QByteArray texto = QStringLiteral("La función %1 es interna del programa: ninguna consulta puede usarla.")
                                 .arg(QString::fromLatin1(nombre))
                                 .toUtf8();
    sqlite3_result_error(ctx, texto.constData(), int(texto.size()));
}

// The count's own starts, from the pointer bound as the function's first
// argument; null for any other argument. Looked up once per statement run
// at each place that calls it: a bound parameter keeps its aux data.
TomaDeInicios* Toma(sqlite3_context* ctx, sqlite3_value* arg) {
    if (auto* t = static_cast<TomaDeInicios*>(sqlite3_get_auxdata(ctx, 0))) return t;
    auto* t = static_cast<TomaDeInicios*>(sqlite3_value_pointer(arg, kTipoToma));
    if (t) sqlite3_set_auxdata(ctx, 0, t, nullptr);
    return t;
}

// vq_inicios_de_pagina(toma, x): the rows' count, kept in the aggregate's
// context. Its second argument is
// `CASE WHEN vq_empieza_pagina(toma) THEN vq_inicio_de_pagina(toma, c1, c2, ...) END`:
// the engine reads a row's terms only where a page starts, so the count costs
// little more than count(*) does (reading them at every row cost half again).
void Paso(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto** toma = static_cast<TomaDeInicios**>(sqlite3_aggregate_context(ctx, sizeof(TomaDeInicios*)));
    if (!toma) return sqlite3_result_error_nomem(ctx);
    if (*toma) return;
    *toma = argc > 0 ? static_cast<TomaDeInicios*>(sqlite3_value_pointer(argv[0], kTipoToma)) : nullptr;
    if (!*toma) Reservada(ctx, kFuncion);
}

void Final(sqlite3_context* ctx) {
    auto** toma = static_cast<TomaDeInicios**>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, toma && *toma ? (*toma)->Vistas() : 0);
}

// Evaluated once for each row counted, as the aggregate's argument is.
void Empieza(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    TomaDeInicios* toma = argc == 1 ? Toma(ctx, argv[0]) : nullptr;
    if (!toma) return Reservada(ctx, kEmpieza);
    sqlite3_result_int(ctx, toma->Contar() ? 1 : 0);
}

void Inicio(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    TomaDeInicios* toma = argc > 1 ? Toma(ctx, argv[0]) : nullptr;
    if (!toma) return Reservada(ctx, kInicio);
    sqlite3_value** terminos = argv + 1;
    toma->Tomar(
        argc - 1,
        [terminos](int i) -> qint64 {
            const int tipo = sqlite3_value_type(terminos[i]);
            return tipo == SQLITE_TEXT || tipo == SQLITE_BLOB ? sqlite3_value_bytes(terminos[i]) : 8;
        },
        [terminos](int i) { return ValorQueVuelve(terminos[i]); });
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
    sqlite3_create_function(db, kEmpieza, -1, SQLITE_UTF8, nullptr, &Empieza, nullptr, nullptr);
    sqlite3_create_function(db, kInicio, -1, SQLITE_UTF8, nullptr, &Inicio, nullptr, nullptr);
}

std::optional<IniciosYCuenta> ContarConInicios(sqlite3* db, const PaginaConSalto& p,
                                               const QVector<TerminoOrden>& desempate) {
    const QVector<TerminoOrden> orden = p.orden + desempate;
    if (p.filas <= 0 || !UnSentido(orden) || orden.first().descendente) return std::nullopt;
    QStringList terminos;
    for (const TerminoOrden& t : orden) terminos.append(ado::sql::IdentificadorCitado(t.columna));
    const QString sql = QStringLiteral("SELECT ") + QLatin1String(kFuncion) + QStringLiteral("(?1, CASE WHEN ") +
                        QLatin1String(kEmpieza) + QStringLiteral("(?1) THEN ") + QLatin1String(kInicio) +
                        QStringLiteral("(?1, ") + terminos.join(QStringLiteral(", ")) + QStringLiteral(") END) FROM ") +
                        ado::sql::IdentificadorCitado(p.tabla) + Donde(p);
    // The count walks the index the order is read along, forward: its rows
    // come in the order's order.
    const auto ordenada = IndiceUnico(db, InicioDePaginas(p, desempate, true), p.tabla);
    if (!ordenada || IndiceUnico(db, sql, p.tabla) != ordenada) return std::nullopt;
    TomaDeInicios toma(p.filas);
    const LecturasDeSentencia lecturas;
    Preparado c(db, sql);
    // The pointer is the statement's one parameter: a condition with one of
    // its own would be handed it.
    if (c.Parametros() != 1) return std::nullopt;
    c.EnlazarPuntero(1, &toma, kTipoToma);
    if (!c.Fila() || lecturas.DelMomento()) return std::nullopt;
    return IniciosYCuenta{toma.Aprendidos(), c.Entero(0)};
}

}  // namespace ado::sqlite
