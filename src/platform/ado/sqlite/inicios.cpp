#include "platform/ado/sqlite/inicios.h"

#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/preparado.h"

namespace ado::sqlite {

std::optional<std::optional<Inicios>> LeerInicios(sqlite3* db, const QString& sql, qint64 filas, int terminos,
                                                   const std::atomic<bool>* cancelar) {
    const quint64 volatiles = LecturasVolatiles();
    Preparado c(db, sql);
    if (!c.Valida() || filas <= 0) return std::nullopt;
    TomaDeInicios toma(filas);
    while (c.Fila()) {
        if (cancelar && cancelar->load(std::memory_order_relaxed)) return std::nullopt;
        if (!toma.Fila(terminos, [&](int i) { return c.Valor(i); })) break;
    }
    // Rows chosen by the clock or by chance place no page of another moment.
    if ((!toma.Fallida() && !c.Terminado()) || LecturasVolatiles() != volatiles) return std::nullopt;
    return toma.Aprendidos();
}

}  // namespace ado::sqlite
