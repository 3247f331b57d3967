#pragma once
// A forward-only pass over the rows of one statement, read as they are
// stepped instead of kept. Internal to the layer.
#include "platform/ado/backend.h"
#include "platform/ado/valor_crudo.h"

#include <memory>

namespace ado {

class LectorFilas {
public:
    virtual ~LectorFilas() = default;
    // The row set's columns. A column whose type only its values tell (an
    // expression on the embedded engine) takes it from its first non-NULL value.
    virtual const QVector<Columna>& Columnas() const = 0;
    // The next row into `fila`: false at the end with `errores` untouched,
    // or on a failure with `errores` filled.
    virtual bool Siguiente(QVector<QVariant>& fila, Errors& errores) = 0;

    // Direct reading, where the engine keeps its current row: Pasar steps as
    // Siguiente does without making the row's values, and Crudo and Valor
    // then read one column of it until the next step. An engine without it
    // answers false to Directo.
    virtual bool Directo() const { return false; }
    virtual bool Pasar(Errors&) { return false; }
    virtual ValorCrudo Crudo(int) const { return {}; }
    virtual QVariant Valor(int) const { return {}; }
};

// Over rows already read: the pass of an engine that cannot step.
std::unique_ptr<LectorFilas> LectorMaterializado(Resultado&& r);

}  // namespace ado
