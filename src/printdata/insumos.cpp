// Item lines of a voucher: one "IN" row each, with the dispatch row of its
// batch after it and the voucher's batch summary after the last one.
#include "printdata/columnas_articulo.h"
#include "printdata/contexto.h"
#include "printdata/lecturas.h"
#include "printdata/lotes.h"
#include "printdata/precio_linea.h"
#include "printdata/secciones.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"
#include "platform/ui/textos.h"

namespace printdata {

namespace {

// Passed to QuitarCaracter for the batch numbers of an NC line before they join the summary.
constexpr QChar kRelleno{char16_t(0xFF)};

// Amounts are formatted with the configured number of decimals.
QString Formateado(const QString& importe) {
    return startup::FmtMoneda(importe, startup::kDecimalesConfigurados, false);
}

// PR and OT vouchers list materials still to be used; every other type lists materials already
// used.
QString TituloInsumos(const QString& tc) {
    const QString t = tc.trimmed();
    if (ui::IgualSinMayusculas(t, QStringLiteral("PR")) || ui::IgualSinMayusculas(t, QStringLiteral("OT")))
        return QStringLiteral("Insumos - Materiales a Utilizar - Productos");
    return QStringLiteral("Insumos - Materiales Utilizados - Productos");
}

// One item line; adds its summary piece to `resumen`.
void LineaInsumo(Contexto& c, const ado::Recordset& rs, bool robaIva, QString& resumen) {
    kit::Texto t;
    // Single quotes are removed from the description; the same text fills Columna16, cut to 50
    // characters, when gMaderera is off.
    const QString descripcion =
        t.QuitarCaracter(TextoCampo(rs, QStringLiteral("Descripcion")).trimmed(), QLatin1Char('\''));
    FilaTrabajo fila = c.Fila();
    fila.Texto(QStringLiteral("Tipo"), QStringLiteral("IN"))
        .Texto(QStringLiteral("Columna1"), TextoCampo(rs, QStringLiteral("IdArticulo")).trimmed())
        .Texto(QStringLiteral("Columna2"), descripcion)
        .Texto(QStringLiteral("Columna3"), TextoCampo(rs, QStringLiteral("IdUnidad")))
        .Texto(QStringLiteral("Columna4"), TextoCampo(rs, QStringLiteral("Cantidad")));

    // The price line is built from the row, so SumaIva can decide, with RobaIvaProforma and the
    // voucher's CondicionIva, whether prices print with VAT added.
    LineaPrecio linea;
    linea.tc = TextoCampo(rs, QStringLiteral("TC"));
    linea.idComprobante = TextoCampo(rs, QStringLiteral("IdComprobante"));
    linea.importe = ImporteCampo(rs, QStringLiteral("Importe"));
    linea.importeSinIva = ImporteCampo(rs, QStringLiteral("Importe_S_IVA"));
    linea.total = ImporteCampo(rs, QStringLiteral("Total"));
    linea.alicuota = ImporteCampo(rs, QStringLiteral("alicIva"));
    // When SumaIva agrees, Columna5 and Columna6 show amount and total with the rate applied by
    // ConIva; otherwise the row's own text is formatted.
    if (SumaIva(linea, robaIva, t.ValorCampo(c.cpte.Campo(QStringLiteral("CondicionIva"))))) {
        fila.Texto(QStringLiteral("Columna5"), Formateado(t.ValorCampo(ConIva(linea.importe, linea.alicuota))))
            .Texto(QStringLiteral("Columna6"), Formateado(t.ValorCampo(ConIva(linea.total, linea.alicuota))));
    } else {
        fila.Texto(QStringLiteral("Columna5"), Formateado(TextoCampo(rs, QStringLiteral("Importe"))))
            .Texto(QStringLiteral("Columna6"), Formateado(TextoCampo(rs, QStringLiteral("Total"))));
    }
    // Columna7 always shows the amount without VAT, whichever branch was taken above.
    fila.Texto(QStringLiteral("Columna7"), Formateado(TextoCampo(rs, QStringLiteral("Importe_S_IVA"))));

    const QString nroLote = TextoCampo(rs, QStringLiteral("Nro_Lote"));
    const QString nroSerie = TextoCampo(rs, QStringLiteral("Nro_Serie"));
    // Keeps the batches whose matching serial entry is above zero; e.g. batches "A|B|" with "2|0|"
    // give "A ".
    const QString lotes = Cuenta_Series_Lotes(nroLote, nroSerie);
    QString textoLote = lotes;
    // pieza is this line's part of the summary; for an NC voucher it is the batch list itself, and
    // it is cut to 50 characters when longer.
    QString pieza = lotes;
    if (ui::IgualSinMayusculas(c.cpte.tc.trimmed(), QStringLiteral("nc")))
        pieza = t.QuitarCaracter(nroLote, kRelleno, kit::Texto::kSinCaracter, QLatin1Char('|'));
    if (pieza.trimmed().size() > 50) pieza = t.Cortar(pieza.trimmed(), 50);
    // When no batch was kept, the raw batch number prints; otherwise the kept text is extended
    // with its dispatch record.
    textoLote = textoLote.trimmed().isEmpty() ? nroLote : ArmarTextoDespacho(textoLote);
    fila.Texto(QStringLiteral("Columna8"), t.Cortar(textoLote.trimmed(), 50));
    // Each line adds a blank and its piece, so the summary ends up as every line's piece joined by
    // blanks.
    resumen += QLatin1Char(' ') + pieza.trimmed();

    ColumnasArticulo(fila, rs);
    fila.Numero(QStringLiteral("CANTIDAD_ORIGEN"), TextoCampo(rs, QStringLiteral("CANTIDAD_ORIGEN")));
    // gMaderera chooses columns 16 and 17: Ud_Pr and Importe_Ud, or else the VAT rate, the cut
    // description and the supplier article code in PiedePagina.
    if (startup::gMaderera) {
        fila.Texto(QStringLiteral("COLUMNA16"), TextoCampo(rs, QStringLiteral("Ud_Pr")))
            .Numero(QStringLiteral("COLUMNA17"), TextoCampo(rs, QStringLiteral("Importe_Ud")));
    } else {
        const QString articulo = TextoCampo(rs, QStringLiteral("IdArticulo")).trimmed();
        const QString codigoProveedor =
            db::gDB().DatosTabla(QStringLiteral("V_MA_ARTICULOS"), articulo, QStringLiteral("CodigoArtProveedor"),
                                 QStringLiteral("idarticulo"), QVariant(8), QString(), true, false);
        fila.Numero(QStringLiteral("COLUMNA17"), TextoCampo(rs, QStringLiteral("alicIva")))
            .Texto(QStringLiteral("Columna16"), t.Cortar(descripcion, 50))
            .Texto(QStringLiteral("PiedePagina"), codigoProveedor.trimmed());
    }
    ColumnaArticulo(fila, rs);
    c.Insertar(fila);
    // The dispatch row is written only after the item row, and not at all once the build has
    // aborted.
    if (c.Abortado()) return;

    // A text that is only "|" counts as no batch and writes no dispatch row.
    if (textoLote.trimmed() == QLatin1String("|")) textoLote.clear();
    if (!textoLote.trimmed().isEmpty()) GrabaDespacho(c, textoLote);
}

}  // namespace

void SeccionInsumos(Contexto& c) {
    // A print for one task (idTarea set) has no item section.
    if (!c.idTarea.isEmpty()) return;
    ado::Recordset rs;
    if (!AbrirLectura(QStringLiteral("SELECT * FROM V_MV_CPTEINSUMOS ") + c.cpte.filtro + QStringLiteral(" ORDER BY ID"),
                      rs))
        return;
    // The title is written only when the query opened with rows; otherwise neither the title nor
    // the summary is written.
    BloqueTitulo(c, TituloInsumos(c.cpte.tc));
    // The setting holds for the whole voucher: read once, not once per line.
    const bool robaIva = ui::IgualSinMayusculas(startup::Cfg(QStringLiteral("RobaIvaProforma")), QStringLiteral("SI"));
    QString resumen;
    for (; !rs.Eof() && !c.Abortado(); rs.MoveNext()) LineaInsumo(c, rs, robaIva, resumen);
    // An aborted build writes no summary row.
    if (c.Abortado()) return;
    resumen = resumen.trimmed();
    if (!resumen.isEmpty()) GrabaResumenLotes(c, resumen);
}

}  // namespace printdata
