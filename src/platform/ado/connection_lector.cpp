// The connection's side of the forward-only cursor.
#include "platform/ado/backend.h"
#include "platform/ado/connection.h"
#include "platform/ado/lector_filas.h"

#include <functional>

namespace ado {

namespace {

// Every row read goes through the connection's checks, as an operation does.
class LectorConexion : public LectorFilas {
public:
    // preparar and fallo come from Envolver and capture the Connection, so the Connection must
    // outlive this reader.
    LectorConexion(std::unique_ptr<LectorFilas> motor, std::function<bool()> preparar,
                   std::function<void()> fallo)
        : motor_(std::move(motor)), preparar_(std::move(preparar)), fallo_(std::move(fallo)) {}
    const QVector<Columna>& Columnas() const override { return motor_->Columnas(); }
    bool Siguiente(QVector<QVariant>& fila, Errors& errores) override {
        return Paso(errores, [&] { return motor_->Siguiente(fila, errores); });
    }
    bool Directo() const override { return motor_->Directo(); }
    bool Pasar(Errors& errores) override {
        return Paso(errores, [&] { return motor_->Pasar(errores); });
    }
    ValorCrudo Crudo(int columna) const override { return motor_->Crudo(columna); }
    QVariant Valor(int columna) const override { return motor_->Valor(columna); }

private:
    template <class Mover>
    bool Paso(Errors& errores, Mover mover) {
        // Once the pass has ended or failed, later calls return false without touching the
        // connection or its errors.
        if (terminado_) return false;
        // A refused step (lost link, injected fault, undone transaction) ends the pass; Preparar
        // has already filled the errors.
        if (!preparar_()) {
            terminado_ = true;
            return false;
        }
        if (mover()) return true;
        terminado_ = true;
        // Running out of rows leaves no errors and is not a failure. Only an error from the engine
        // goes through the connection's Fallo.
        if (!errores.Empty()) fallo_();
        return false;
    }

    std::unique_ptr<LectorFilas> motor_;
    std::function<bool()> preparar_;
    std::function<void()> fallo_;
    bool terminado_ = false;
};

}  // namespace

// A read whose answer is lost fails before it runs: nothing of it changes.
std::unique_ptr<LectorFilas> Connection::AbrirLector(const QString& sql) {
    if (!Preparar() || !Hecho()) return nullptr;
    return Envolver(backend_->AbrirLector(sql, errores_));
}

std::unique_ptr<LectorFilas> Connection::AbrirLector(const QString& sql, const QVector<QVariant>& valores) {
    // Hecho runs before the backend opens anything, so an injected loss after execution fails here
    // with nothing started.
    if (!Preparar() || !Hecho()) return nullptr;
    return Envolver(backend_->AbrirLectorParametros(sql, valores, errores_));
}

std::unique_ptr<LectorFilas> Connection::Envolver(std::unique_ptr<LectorFilas> motor) {
    if (!motor) {
        // A null reader with no errors is a statement without a row set. It is returned as null
        // without calling Fallo.
        if (!errores_.Empty()) Fallo();
        return nullptr;
    }
    return std::make_unique<LectorConexion>(
        std::move(motor), [this] { return Preparar() && Hecho(); }, [this] { Fallo(); });
}

}  // namespace ado
