#include "platform/ado/sqlite/cuenta_con_inicios.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/preparado.h"
#include "platform/ado/sqlite/valores_sqlite.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// As many as LeerInicios keeps.
constexpr qsizetype kMaxInicios = 100000;
const char* const kFuncion = "vq_inicios_de_pagina";

struct Recolector {
    qint64 filas = 0;        // the page size
    Inicios inicios;
    bool fallida = false;
};

struct Cuenta {
    qint64 n = 0;
};

// The collector of the statement running on this thread; none outside
// ContarConInicios (the function, which anyone may call, then only counts).
thread_local Recolector* tRecolector = nullptr;

// vq_inicios_de_pagina(c1, c2, ...): the rows' count; every page's first
// row's values go to the statement's collector.
void Paso(sqlite3_context* ctx, int argc, sqlite3_value** argv) {
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, sizeof(Cuenta)));
    Recolector* r = tRecolector;
    if (!cuenta) return sqlite3_result_error_nomem(ctx);
    if (r && !r->fallida && r->filas > 0 && cuenta->n % r->filas == 0) {
        if (r->inicios.size() == kMaxInicios) {
            r->fallida = true;
        } else {
            QVector<QVariant> clave;
            for (int i = 0; i < argc && !r->fallida; ++i) {
                clave.append(ValorQueVuelve(argv[i]));
                r->fallida = !clave.last().isValid();
            }
            r->inicios.append(std::move(clave));
        }
    }
    ++cuenta->n;
}

void Final(sqlite3_context* ctx) {
    auto* cuenta = static_cast<Cuenta*>(sqlite3_aggregate_context(ctx, 0));
    sqlite3_result_int64(ctx, cuenta ? cuenta->n : 0);
}

// The one table the statement reads, and the index it reads it along;
// nothing when it reads it more than once, sorts, or reads another.
std::optional<QString> IndiceUnico(sqlite3* db, const QString& sql, const QString& tabla) {
    Preparado c(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    std::optional<QString> indice;
    while (c.Fila()) {
        const QString detalle = c.Texto(3);
        const QStringList partes = detalle.split(QLatin1Char(' '));
        if (partes.value(0) != QLatin1String("SCAN") && partes.value(0) != QLatin1String("SEARCH")) return std::nullopt;
        if (partes.value(1).compare(tabla, Qt::CaseInsensitive) != 0 || indice) return std::nullopt;
        const qsizetype i = partes.indexOf(QLatin1String("INDEX"));
        if (i < 0 || i + 1 >= partes.size()) return std::nullopt;
        indice = partes.value(i + 1).toLower();
    }
    return c.Terminado() ? indice : std::nullopt;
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
    Recolector r;
    r.filas = p.filas;
    const quint64 volatiles = LecturasVolatiles();
    Preparado c(db, sql);
    tRecolector = &r;
    const bool leida = c.Fila();
    tRecolector = nullptr;
    if (!leida || r.fallida || LecturasVolatiles() != volatiles) return std::nullopt;
    return IniciosYCuenta{std::move(r.inicios), c.Entero(0)};
}

}  // namespace ado::sqlite
