/*
 * Finds where every page of an order starts by seeking from start to start rather than reading
 * every row. One statement reads the first page's key; a second, bound to the last key found,
 * reads the next start until it yields no row; a third counts the rows from the last start. The
 * total is full pages plus that remainder. A failed statement, a key value that is not valid,
 * kMaxSaltos starts, or a change in LecturasVolatiles during the walk gives no result.
 */
#include "platform/ado/sqlite/saltos_inicios.h"

#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/preparado.h"

namespace ado::sqlite {

namespace {
// As many as LeerInicios keeps.
constexpr qsizetype kMaxSaltos = 100000;
}  // namespace

std::optional<IniciosYCuenta> SaltarInicios(sqlite3* db, const PaginaConSalto& p,
                                            const QVector<TerminoOrden>& desempate) {
    // A page size of zero or less has no starts to seek.
    if (p.filas <= 0) return std::nullopt;
    const int terminos = int(p.orden.size() + desempate.size());
    const quint64 volatiles = LecturasVolatiles();
    IniciosYCuenta r;
    const auto leer = [&](Preparado& c) {
        // No row ends the walk, true only when the statement finished cleanly; nothing is then
        // appended, which the loop below takes as the end.
        if (!c.Fila()) return c.Terminado();
        QVector<QVariant> clave;
        for (int i = 0; i < terminos; ++i) {
            clave.append(c.Valor(i));
            if (!clave.last().isValid()) return false;
        }
        r.inicios.append(std::move(clave));
        return true;
    };
    {
        Preparado primero(db, SaltoDeInicios(p, desempate, false));
        if (!primero.Valida() || !leer(primero)) return std::nullopt;
    }
    // With no first start, the seeks and the count are skipped and r goes back as it is.
    if (!r.inicios.isEmpty()) {
        Preparado salto(db, SaltoDeInicios(p, desempate, true));
        if (!salto.Valida()) return std::nullopt;
        for (;;) {
            // Reaching kMaxSaltos starts gives no result rather than a partial list.
            if (r.inicios.size() == kMaxSaltos) return std::nullopt;
            salto.Reiniciar();
            for (int i = 0; i < terminos; ++i) salto.EnlazarValor(i + 1, r.inicios.last().at(i));
            const qsizetype antes = r.inicios.size();
            if (!leer(salto)) return std::nullopt;
            if (r.inicios.size() == antes) break;
        }
        // The last page's rows.
        Preparado resto(db, CuentaDesde(p, desempate));
        if (!resto.Valida()) return std::nullopt;
        for (int i = 0; i < terminos; ++i) resto.EnlazarValor(i + 1, r.inicios.last().at(i));
        if (!resto.Fila()) return std::nullopt;
        // E.g. 3 starts with pages of 50 rows and 20 rows counted from the last start gives
        // 2*50+20 = 120 rows.
        r.filas = (r.inicios.size() - 1) * p.filas + resto.Entero(0);
    }
    // When LecturasVolatiles changed during the walk, the starts and count are not returned.
    if (LecturasVolatiles() != volatiles) return std::nullopt;
    return r;
}

}  // namespace ado::sqlite
