/*
 * Copies an item line's article fields from the recordset into its work-table row.
 * ColumnasArticulo fills Columna9 to Columna15 from fixed fields. ColumnaArticulo writes
 * IDARTICULO only when the row reports it has that column.
 */
#include "printdata/columnas_articulo.h"

#include "printdata/lecturas.h"

#include "platform/kit/texto.h"

namespace printdata {

// Every "|" leaves the serial numbers before they are cleaned. ControladoPor is read as an amount,
// not as text, before ValorCampo formats it.
void ColumnasArticulo(FilaTrabajo& fila, const ado::Recordset& rs) {
    kit::Texto t;
    fila.Texto(QStringLiteral("Columna9"),
               t.TextoLimpio(t.QuitarCaracter(TextoCampo(rs, QStringLiteral("Nro_Serie")), QLatin1Char('|'))))
        .Texto(QStringLiteral("Columna10"), TextoCampo(rs, QStringLiteral("PorcDto")))
        .Texto(QStringLiteral("Columna11"), TextoCampo(rs, QStringLiteral("Impuestos")))
        .Texto(QStringLiteral("Columna12"), t.ValorCampo(ImporteCampo(rs, QStringLiteral("ControladoPor"))))
        .Texto(QStringLiteral("Columna13"), TextoCampo(rs, QStringLiteral("CantidadUD")))
        .Texto(QStringLiteral("Columna14"), TextoCampo(rs, QStringLiteral("IdUnidadBase")))
        .Texto(QStringLiteral("Columna15"), TextoCampo(rs, QStringLiteral("Equiv_UDBase")));
}

void ColumnaArticulo(FilaTrabajo& fila, const ado::Recordset& rs) {
    // Trimmed, so the per-area prints compare the code without its padding.
    if (fila.Tiene(QStringLiteral("IDARTICULO")))
        fila.Texto(QStringLiteral("IDARTICULO"), TextoCampo(rs, QStringLiteral("IdArticulo")).trimmed());
}

}  // namespace printdata
