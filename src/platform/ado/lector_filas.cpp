/*
 * Gives engines that cannot step a LectorFilas all the same: AbrirLector runs the statement and
 * reads every row at once, then Materializado hands the rows out one at a time, in order.
 */
#include "platform/ado/lector_filas.h"

namespace ado {

namespace {

class Materializado : public LectorFilas {
public:
    explicit Materializado(Resultado&& r) : r_(std::move(r)) {}
    const QVector<Columna>& Columnas() const override { return r_.columnas; }
    bool Siguiente(QVector<QVariant>& fila, Errors&) override {
        if (siguiente_ >= r_.filas.size()) return false;
        // Each row is handed over once, so the rows behind are given back.
        fila = std::exchange(r_.filas[siguiente_++], {});
        return true;
    }

private:
    Resultado r_;
    qsizetype siguiente_ = 0;
};

}  // namespace

std::unique_ptr<LectorFilas> LectorMaterializado(Resultado&& r) {
    return std::make_unique<Materializado>(std::move(r));
}

std::unique_ptr<LectorFilas> Backend::AbrirLector(const QString& sql, Errors& errores) {
    Resultado r;
    if (!EjecutarLectura(sql, r, errores)) return nullptr;
    // A statement that gave no row set yields no reader and leaves `errores` untouched; only a
    // failed run fills it.
    if (!r.conFilas) return nullptr;
    return LectorMaterializado(std::move(r));
}

}  // namespace ado
