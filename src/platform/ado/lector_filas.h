#pragma once
// A forward-only pass over the rows of one statement, read as they are
// stepped instead of kept. Internal to the layer.
#include "platform/ado/backend.h"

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
};

// Over rows already read: the pass of an engine that cannot step.
std::unique_ptr<LectorFilas> LectorMaterializado(Resultado&& r);

}  // namespace ado
