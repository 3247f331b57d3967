#pragma once
// A column of a cursor's current row as the engine holds it, read without
// making a QVariant (no text is decoded, no date object built): for passes
// over many rows that write the values straight on.
#include "platform/ado/fecha_texto.h"

namespace ado {

struct ValorCrudo {
    enum Clase : quint8 {
        Nulo,
        Entero,   // `entero`
        Real,     // `real`
        Texto,    // `texto`, `largo`
        Fecha,    // `fecha`
        Otro,     // anything else (binary, logical): read the column's QVariant
    };
    Clase clase = Nulo;
    qint64 entero = 0;
    double real = 0;
    const char* texto = nullptr;   // UTF-8 followed by a NUL byte; valid until the cursor moves
    qsizetype largo = 0;           // bytes, the NUL left out
    FechaTexto fecha;
};

}  // namespace ado
