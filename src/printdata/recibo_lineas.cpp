/*
 * Classifies the current line of a receipt's journal entry by its account and fills the journal
 * columns of one work-table row. LineaAsiento works out whether the line carries the receipt's own
 * account ("marked"). Clasificar then either adds a retention or discount line to the totals in
 * EstadoRecibo, or names its payment class. FilaEfectivo or FilaInstrumento fills that class's
 * columns and adds the line's amount to importeMP. A line of no class moves the journal list on,
 * so a later line fills the same row. NegarImporte and FormatoImporteLinea decide the sign and
 * text of each amount.
 */
#include "printdata/recibo_lineas.h"

#include "printdata/lecturas.h"

#include "platform/kit/texto.h"
#include "startup/configuracion.h"
#include "startup/formato.h"
#include "platform/ui/textos.h"

namespace printdata {

namespace {

// Instrument lines write this width-4 code into COLUMNA10 instead of reading their own Moneda
// field.
const QString kLocal = QStringLiteral("   1");

// The type is trimmed and compared without case, so the width-4 form "  CB" matches "CB".
bool TipoEs(const QString& tc, std::initializer_list<const char*> tipos) {
    for (const char* t : tipos)
        if (ui::IgualSinMayusculas(tc.trimmed(), QLatin1String(t))) return true;
    return false;
}

// An amount field as a currency amount; Null reads as 0.
double ImporteDe(const QVariant& v) {
    kit::Texto t;
    return t.TextoAMoneda(t.ValorCampo(v));
}

enum class Clase { Ninguna, Contada, Efectivo, Cheque, Tarjeta };

// Counts a retention or discount line into its total; the class of the line.
Clase Clasificar(EstadoRecibo& e, const QString& cuenta, const QVariant& importe, bool marcada,
                 QString& descripcion) {
    // An account left empty is of no kind: no lookup answers for it.
    if (cuenta.trimmed().isEmpty()) return Clase::Ninguna;
    TotalesRecibo& t = e.totales;
    const Importe monto = Importe::De(ImporteDe(importe));
    // Each VerCuenta lookup answers with the account when it is of that kind, so comparing its
    // answer with the account is the test. The checks run in this order and the first match wins:
    // an account that is both an other-retention and the discount account counts only under
    // retOtras.
    if (ui::IgualSinMayusculas(VerCuentaRetOtra(cuenta), cuenta)) {
        // Other retentions whose CTA_RET_OTRA_<account> setting reads "SU" in any case go to
        // retSUSS; all others go to retOtras.
        if (ui::IgualSinMayusculas(startup::Cfg(QStringLiteral("CTA_RET_OTRA_") + cuenta), QStringLiteral("SU")))
            t.retSUSS += monto;
        else
            t.retOtras += monto;
        return Clase::Contada;
    }
    if (ui::IgualSinMayusculas(VerCuentaRetIVA(cuenta), cuenta)) {
        t.retIVA += monto;
        return Clase::Contada;
    }
    if (ui::IgualSinMayusculas(VerCuentaRetIBrutos(cuenta), cuenta)) {
        t.retIBrtos += monto;
        return Clase::Contada;
    }
    if (ui::IgualSinMayusculas(VerCuentaRetGanancias(cuenta), cuenta)) {
        t.retGanancias += monto;
        return Clase::Contada;
    }
    if (ui::IgualSinMayusculas(cuenta, e.cuentas.descuento)) {
        t.descuentos += monto;
        return Clase::Contada;
    }
    // Cash is tried before the instruments and only for unmarked lines. A marked line can still be
    // a cheque or bank line, but never cash, DB, card or DC.
    if (!marcada && EsCuentaEfectivoORetencion(QString(), descripcion, cuenta)) return Clase::Efectivo;
    // codigo is set back to the account before each lookup that receives it, so every lookup
    // starts from the account itself.
    QString codigo = cuenta;
    const bool cheque = EsCuentaCheque(QString(), descripcion, cuenta);
    codigo = cuenta;
    const bool banco = EsCuentaChequeBanco(QString(), codigo, descripcion);
    codigo = cuenta;
    const bool db = EsCuentaMedioDB(QString(), codigo, descripcion);
    // A cheque or bank account gives Cheque whether marked or not; a DB account does so only when
    // the line is unmarked.
    if (cheque || banco || (!marcada && db)) return Clase::Cheque;
    if (!marcada && EsCuentaTarjeta(QString(), descripcion, cuenta)) return Clase::Tarjeta;
    codigo = cuenta;
    // DC accounts print with the cash columns.
    if (!marcada && EsCuentaMedioDC(QString(), codigo, descripcion)) return Clase::Efectivo;
    return Clase::Ninguna;
}

// The signed amount is what is shown and what enters importeMP; the quantity columns depend on the
// currency and on which list leads.
void FilaEfectivo(EstadoRecibo& e, const ado::Recordset& l, const QString& descripcion, bool aplicacionesGuian,
                  FilaTrabajo& fila) {
    kit::Texto t;
    const QVariant importe = l.Valor(QStringLiteral("Importe"));
    const QVariant moneda = l.Valor(QStringLiteral("Moneda"));
    const QVariant cotizacion = l.Valor(QStringLiteral("Cotizacion"));
    double monto = ImporteDe(importe);
    // Worked example: on a PG line with side "D" and Importe 100, COLUMNA8 shows -100.00 (regional
    // separator) and importeMP drops by 100.
    if (NegarImporte(e.tc, l.Valor(QStringLiteral("Debe-Haber")))) monto = -monto;
    fila.Texto(QStringLiteral("COLUMNA4"), descripcion)
        .Texto(QStringLiteral("COLUMNA8"), FormatoImporteLinea(monto))
        .Texto(QStringLiteral("COLUMNA10"), t.ValorCampo(moneda))
        .Texto(QStringLiteral("COLUMNA12"), t.ValorCampo(cotizacion));
    e.totales.importeMP += Importe::De(monto);
    // When the applications list leads the rows, COLUMNA13 and the quotation text stay unset.
    if (aplicacionesGuian) return;
    // A Moneda reading above 1 gives quantity = amount / rate. Worked example: Importe 1000 at
    // Cotizacion 250 gives a quantity of 4, and COLUMNA6 reads "Cotiz: 250 Cant: 4".
    if (t.TextoAMoneda(t.ValorCampo(moneda)) > 1) {
        // A Null amount or a Null or zero rate leaves the quantity empty
        // rather than failing.
        const double tasa = cotizacion.isValid() && !cotizacion.isNull() ? cotizacion.toDouble() : 0.0;
        const bool sinImporte = !importe.isValid() || importe.isNull();
        const QString cantidad =
            tasa == 0 || sinImporte ? QString() : t.ValorCampo(QVariant(importe.toDouble() / tasa));
        fila.Texto(QStringLiteral("COLUMNA13"), cantidad)
            .Texto(QStringLiteral("COLUMNA6"), QStringLiteral("Cotiz: ") + t.ValorCampo(cotizacion) +
                                                   QStringLiteral(" Cant: ") + cantidad);
    } else {
        // Any other Moneda repeats the raw Importe as the quantity, without the sign applied to
        // COLUMNA8.
        fila.Texto(QStringLiteral("COLUMNA13"), t.ValorCampo(importe));
    }
}

// Unlike cash lines, the instrument amount is not passed through NegarImporte: the raw Importe is
// both shown and added to importeMP.
void FilaInstrumento(EstadoRecibo& e, const ado::Recordset& l, const QString& descripcion, bool tarjeta,
                     FilaTrabajo& fila) {
    ColumnasInstrumento(e, l, descripcion, tarjeta, fila);
    const double monto = ImporteDe(l.Valor(QStringLiteral("Importe")));
    fila.Texto(QStringLiteral("COLUMNA8"), FormatoImporteLinea(monto)).Texto(QStringLiteral("COLUMNA10"), kLocal);
    e.totales.importeMP += Importe::De(monto);
}

}  // namespace

// Both families compare the trimmed type without case, so "  CB" and "cb" belong to the collection
// family.
bool EsFamiliaCobranza(const QString& tc) { return TipoEs(tc, {"CB", "CBCT", "CBFP"}); }
bool EsFamiliaPago(const QString& tc) { return TipoEs(tc, {"PG", "PGFP", "OPG"}); }

// Worked example: "  CB" with side "h" gives true, while "CBCT" passes both tests and gives false.
bool NegarImporte(const QString& tc, const QVariant& debeHaber) {
    if (!debeHaber.isValid() || debeHaber.isNull()) return false;
    const QString lado = debeHaber.toString();
    if (EsFamiliaPago(tc)) return ui::IgualSinMayusculas(lado, QStringLiteral("D"));
    if (TipoEs(tc, {"CB", "CBFP"})) return ui::IgualSinMayusculas(lado, QStringLiteral("H"));
    return false;
}

QString FormatoImporteLinea(double importe) {
    kit::Texto t;
    return startup::FmtMoneda(t.ValorCampo(QVariant(importe)), 2, false);
}

// The loop ends when a line is counted or shown, or when the list ends. One call may therefore
// move several lines on and leave the list at Eof.
void LineaAsiento(EstadoRecibo& e, ado::Recordset& asientos, const ado::Recordset* aplicacion, bool aplicacionesGuian,
                  FilaTrabajo& fila) {
    for (;;) {
        const QString cuenta = TextoCampo(asientos, QStringLiteral("Cuenta"));
        QString descripcion;
        bool marcada = false;
        // A line is marked when its account is the receipt's account and, in addition, either the
        // current application's CUENTA is that account too, or the account is cash or a retention.
        if (!e.cuenta.isEmpty() && aplicacion && ui::IgualSinMayusculas(TextoCampo(*aplicacion, QStringLiteral("CUENTA")), e.cuenta) &&
            ui::IgualSinMayusculas(cuenta, e.cuenta))
            marcada = true;
        else
            marcada = EsCuentaEfectivoORetencion(QString(), descripcion, cuenta) && ui::IgualSinMayusculas(cuenta, e.cuenta);
        // An unmarked line, while the discount account equals the receipt's account, clears the
        // discount account for the rest of the build. Later lines on it then no longer count as
        // discounts.
        if (!marcada && ui::IgualSinMayusculas(e.cuentas.descuento, e.cuenta)) e.cuentas.descuento.clear();
        // The first non-blank Detalle met becomes the receipt's concept; later lines leave it as
        // it is.
        if (e.concepto.trimmed().isEmpty()) e.concepto = TextoCampo(asientos, QStringLiteral("Detalle")).trimmed();

        switch (Clasificar(e, cuenta, asientos.Valor(QStringLiteral("Importe")), marcada, descripcion)) {
        case Clase::Contada:
            return;
        case Clase::Efectivo:
            FilaEfectivo(e, asientos, descripcion, aplicacionesGuian, fila);
            return;
        case Clase::Cheque:
            FilaInstrumento(e, asientos, descripcion, false, fila);
            return;
        case Clase::Tarjeta:
            FilaInstrumento(e, asientos, descripcion, true, fila);
            return;
        // A line of no class moves the list on and tries the next line for the same row. At the
        // end of the list the row keeps no journal columns.
        case Clase::Ninguna:
            asientos.MoveNext();
            if (asientos.Eof()) return;
            break;
        }
    }
}

}  // namespace printdata
