// Supplies of a delivery note's origin order still pending delivery: one "IN"
// row each, quantity "0" and the ordered quantity beside it.
#include "printdata/columnas_articulo.h"
#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/secciones.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "startup/formato.h"
#include "platform/ui/textos.h"

namespace printdata {

namespace {

// Amounts are formatted straight from the row, with no VAT step, unlike the voucher's own item
// lines.
QString Formateado(const ado::Recordset& rs, const QString& campo) {
    return startup::FmtMoneda(TextoCampo(rs, campo), startup::kDecimalesConfigurados, false);
}

// True when the pending view still holds the line's order and article.
bool Pendiente(const ado::Recordset& linea) {
    // Checks the pending view for a row with TC NP, limited by the line's IdComprobante and
    // IdArticulo given as SQL literals.
    ado::Recordset rs;
    const QString condicion = QStringLiteral(" LTRIM(RTRIM(TC)) = 'NP' AND IDCOMPROBANTE = ") +
                              db::gDB().SQLValue(linea.Valor(QStringLiteral("IdComprobante")), QStringLiteral("'")) +
                              QStringLiteral(" AND IDARTICULO = ") +
                              db::gDB().SQLValue(linea.Valor(QStringLiteral("IdArticulo")), QStringLiteral("'"));
    return db::gDB().ExisteEnTabla(QStringLiteral("VT_V_MV_Insumos_NPPendiente"), QStringLiteral("NP"),
                                   QStringLiteral("TC"), &rs, QVariant(8), condicion, true);
}

void LineaOrigen(Contexto& c, const ado::Recordset& rs) {
    kit::Texto t;
    // The batch text loses its "|" separators and is cleaned; no dispatch record is looked up for
    // it.
    const QString lote = t.TextoLimpio(t.QuitarCaracter(TextoCampo(rs, QStringLiteral("Nro_Lote")), QLatin1Char('|')));
    FilaTrabajo fila = c.Fila();
    fila.Texto(QStringLiteral("Tipo"), QStringLiteral("IN"))
        .Texto(QStringLiteral("Columna1"), TextoCampo(rs, QStringLiteral("IdArticulo")).trimmed())
        .Texto(QStringLiteral("Columna2"),
               t.QuitarCaracter(TextoCampo(rs, QStringLiteral("Descripcion")).trimmed(), QLatin1Char('\'')))
        .Texto(QStringLiteral("Columna3"), TextoCampo(rs, QStringLiteral("IdUnidad")))
        .Texto(QStringLiteral("Columna4"), QStringLiteral("0"))
        .Texto(QStringLiteral("Columna5"), Formateado(rs, QStringLiteral("Importe")))
        .Texto(QStringLiteral("Columna6"), Formateado(rs, QStringLiteral("Total")))
        .Texto(QStringLiteral("Columna7"), Formateado(rs, QStringLiteral("Importe_S_IVA")))
        .Texto(QStringLiteral("Columna8"), lote.trimmed());
    ColumnasArticulo(fila, rs);
    // CANTIDAD_ORIGEN takes the order line's Cantidad, while the voucher's own items take the
    // view's CANTIDAD_ORIGEN column.
    fila.Numero(QStringLiteral("CANTIDAD_ORIGEN"), TextoCampo(rs, QStringLiteral("Cantidad")));
    ColumnaArticulo(fila, rs);
    c.Insertar(fila);
}

}  // namespace

// Writes only for a voucher whose ComprobanteOrigen is set and whose TcOrigen is NP; Secciones
// calls it only for RM with RETAIL on.
void SeccionInsumosOrigen(Contexto& c) {
    const QVariant origen = c.cpte.Campo(QStringLiteral("ComprobanteOrigen"));
    // An origin column that is missing or Null ends the section with nothing written.
    if (!origen.isValid() || origen.isNull()) return;
    // Stored types are width-4 ("  NP"): compared trimmed.
    if (!ui::IgualSinMayusculas(kit::Texto().ValorCampo(c.cpte.Campo(QStringLiteral("TcOrigen"))).trimmed(), QStringLiteral("NP")))
        return;
    ado::Recordset rs;
    // The origin's lines are read by its id alone, in ID order; the pending view then filters them
    // one at a time.
    if (!AbrirLectura(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS WHERE LTRIM(RTRIM(TC)) = 'NP' AND IDCOMPROBANTE =") +
                          db::gDB().SQLValue(origen, QStringLiteral("'")) + QStringLiteral("  ORDER BY ID"),
                      rs))
        return;
    // The title is written as soon as the order has lines, even if none of them is still pending.
    BloqueTitulo(c, QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparación)"));
    for (; !rs.Eof() && !c.Abortado(); rs.MoveNext())
        if (Pendiente(rs)) LineaOrigen(c, rs);
}

}  // namespace printdata
