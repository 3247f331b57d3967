// The instrument columns of cheque, bank, DB and card lines of a receipt.
#include "printdata/lecturas.h"
#include "printdata/recibo_lineas.h"

#include "db/db_dll.h"
#include "platform/kit/texto.h"

namespace printdata {

void ColumnasInstrumento(const EstadoRecibo& e, const ado::Recordset& l, const QString& descripcion, bool tarjeta,
                         FilaTrabajo& fila) {
    kit::Texto t;
    const QString propio = QStringLiteral("(Propio)");
    if (tarjeta) {
        // A Null or missing member number makes COLUMNA6 a Null value, which FilaTrabajo::Texto
        // writes as SQL NULL rather than as a text.
        const QVariant socio = l.Valor(QStringLiteral("TJ_NroSocio"));
        fila.Texto(QStringLiteral("COLUMNA4"), descripcion + propio)
            .Texto(QStringLiteral("COLUMNA5"), TextoCampo(l, QStringLiteral("TJ_NroCupon")).toUpper())
            .Texto(QStringLiteral("COLUMNA6"), socio.isValid() && !socio.isNull()
                                                   ? QVariant(QStringLiteral("Socio: ") + t.ValorCampo(socio))
                                                   : QVariant())
            .Texto(QStringLiteral("COLUMNA7"),
                   QStringLiteral(" N\u00BA Cuotas ") + TextoCampo(l, QStringLiteral("TJ_cuotas")));
        return;
    }
    const QVariant chPropio = l.Valor(QStringLiteral("ChPropio"));
    // Only a ChPropio that is present, not Null and true adds the "(Propio)" mark; a Null reads as
    // not own.
    const bool esPropio = chPropio.isValid() && !chPropio.isNull() && chPropio.toBool();
    QString numero = TextoCampo(l, QStringLiteral("NROCOMPROBANTEBANCARIO")).toUpper();
    const QString observacion = TextoCampo(l, QStringLiteral("tj_observaciones")).trimmed();
    // With incluirCuitLibrador set, a non-blank observation follows the number in parentheses,
    // after passing through QuitarCaracter with '-' and '/'.
    if (e.incluirCuitLibrador && !observacion.isEmpty())
        numero += QStringLiteral(" (") + t.QuitarCaracter(observacion, QLatin1Char('-'), QLatin1Char('/')) +
                  QLatin1Char(')');
    const QString banco = TextoCampo(l, QStringLiteral("IdBanco"));
    // The bank name comes from V_TA_BANCOS, matched on IDBANCO. COLUMNA6 then shows the code and
    // the name joined by a hyphen.
    const QString nombreBanco =
        db::gDB().DatosTabla(QStringLiteral("V_TA_BANCOS"), banco, QStringLiteral("DESCRIPCION"),
                             QStringLiteral("IDBANCO"), QVariant(8), QString(), true, false);
    fila.Texto(QStringLiteral("COLUMNA4"), esPropio ? descripcion + propio : descripcion)
        .Texto(QStringLiteral("COLUMNA5"), numero)
        .Texto(QStringLiteral("COLUMNA6"), banco + QLatin1Char('-') + nombreBanco)
        .Texto(QStringLiteral("COLUMNA7"), TextoCampo(l, QStringLiteral("vencimiento")));
}

}  // namespace printdata
