/*
 * Writes a voucher's title rows into the work table: the middle row is type "M" with the title,
 * the others type "3".
 */
#include "printdata/contexto.h"
#include "printdata/secciones.h"

#include <algorithm>

namespace printdata {

void BloqueTitulo(Contexto& c, const QString& titulo) {
    const int lineas = std::max<int>(c.lineasTitulo, 0);
    const int mitad = lineas / 2;
    // At least one row, even when lineasTitulo is 0 or negative, and that row is the title. With 3
    // lines, row 1 (3/2) is the title.
    for (int i = 0; i < lineas || i == 0; ++i) {
        FilaTrabajo fila = c.Fila();
        if (i == mitad)
            fila.Texto(QStringLiteral("Tipo"), QStringLiteral("M")).Texto(QStringLiteral("Seccion"), titulo);
        else
            fila.Texto(QStringLiteral("Tipo"), QStringLiteral("3"));
        c.Insertar(fila);
        // Stops at the first aborted step, leaving the block short.
        if (c.Abortado()) return;
    }
}

}  // namespace printdata
