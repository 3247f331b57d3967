/*
 * Finds how an invoice was paid and sums it by means of payment. One query lists the receipts
 * applied to the invoice. For each receipt, a second query reads its journal lines whose account
 * has a means of payment, and each line is added to one of four running totals (cash, card,
 * cheque, other) held in the caller's MediosDePago. Errors come back as a startup::ErrorRutina
 * value rather than a throw. The second overload copies the struct into ten separate
 * out-parameters.
 */
#include "printing/resumen_pagos.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"

#include <QList>

namespace printing {

namespace {

// Accumulator for one means of payment. It points into the caller's MediosDePago, so sums land
// there directly, and it carries the word used when descriptions disagree.
struct Clase {
    MedioDePago* medio;
    QString palabra;
    QString recordada;   // the first description the class met
};

// The error returned whenever a statement leaves the recordset not open, in the form of ADO's
// closed-object error (3704).
startup::ErrorRutina ErrorCerrado() {
    return {3704, QStringLiteral("La operación no está permitida si el objeto está cerrado."),
            QStringLiteral("ADODB.Recordset")};
}

// Key of one applied receipt: the three text columns read from mv_aplicacion, later used to select
// that receipt's journal lines.
struct Recibo {
    QString sucursal, numero, letra;
};

}  // namespace

std::optional<startup::ErrorRutina> ObtieneMediosDePagoRecibo(const QString& TC, const QString& IdComprobante,
                                                              MediosDePago& medios) {
    // Reset first, so every class starts with empty text and a zero amount; an early error return
    // then leaves only what was summed before it.
    medios = MediosDePago{};
    // An "FP" invoice (type trimmed, any case) is settled by "CBFP" receipts, and any other type
    // by "CBCT".
    const QString recibo = TC.trimmed().compare(QLatin1String("FP"), Qt::CaseInsensitive) == 0
                               ? QStringLiteral("CBFP")
                               : QStringLiteral("CBCT");
    db::DB_Dll& base = db::gDB();
    const kit::Texto texto;
    const QString comilla = QStringLiteral("'");
    // Every value enters the SQL through SQLValue with a single-quote delimiter.
    auto lit = [&](const QString& v) { return base.SQLValue(v, comilla); };

    // Every receipt applied to the invoice, each once, in the order applied.
    ado::Recordset rs;
    // IdComprobante is split by position, e.g. "000100000037A" gives branch "0001", number
    // "00000037", letter "A". GROUP BY with ORDER BY MIN(ID) yields each receipt once, ordered by
    // its first application row.
    base.AbrirRecordset(QStringLiteral("SELECT Sucursal, Numero, Letra FROM mv_aplicacion WHERE LTRIM(RTRIM(tc)) = ") +
                            lit(recibo) + QStringLiteral(" AND sucursal_origen = ") + lit(IdComprobante.left(4)) +
                            QStringLiteral(" AND numero_origen = ") + lit(IdComprobante.mid(4, 8)) +
                            QStringLiteral(" AND letra_origen = ") + lit(IdComprobante.mid(12, 1)) +
                            QStringLiteral(" GROUP BY Sucursal, Numero, Letra ORDER BY MIN(ID)"),
                        rs);
    // Returned before any sum, so medios keeps the empty state set above.
    if (rs.State() != ado::adStateOpen) return ErrorCerrado();
    // Receipts are collected and the recordset closed first, because rs is reused for each
    // receipt's lines.
    QList<Recibo> recibos;
    for (; !rs.Eof(); rs.MoveNext())
        recibos.append({texto.ValorCampo(rs.Valor(0)), texto.ValorCampo(rs.Valor(1)), texto.ValorCampo(rs.Valor(2))});
    base.CierraRecordset(rs);

    // The Clase values are local; only the MedioDePago members they point to outlive the call.
    Clase efectivo{&medios.efectivo, QStringLiteral("EFECTIVO"), {}};
    Clase tarjeta{&medios.tarjeta, QStringLiteral("TARJETA"), {}};
    Clase cheque{&medios.cheque, QStringLiteral("CHEQUE"), {}};
    Clase otros{&medios.otros, QStringLiteral("OTROS"), {}};
    for (const Recibo& r : recibos) {
        // Only lines whose account has a MedioDePago are read; lines of other accounts are not
        // counted at all.
        base.AbrirRecordset(
            QStringLiteral("SELECT cuenta, importe, mediodepago, [DEBE-HABER], DESCRIPCION FROM mv_asientos INNER "
                           "JOIN ma_cuentas ON mv_asientos.cuenta = ma_cuentas.codigo WHERE LTRIM(RTRIM(mv_asientos.tc)) = ") +
                lit(recibo) + QStringLiteral(" AND mv_asientos.sucursal = ") + lit(r.sucursal) +
                QStringLiteral(" AND mv_asientos.numero = ") + lit(r.numero) + QStringLiteral(" AND mv_asientos.letra = ") +
                lit(r.letra) + QStringLiteral(" AND ma_cuentas.MedioDePago IS NOT NULL"),
            rs);
        if (rs.State() != ado::adStateOpen) return ErrorCerrado();
        for (; !rs.Eof(); rs.MoveNext()) {
            const QString medio = texto.ValorCampo(rs.Valor(2));
            // The code is compared case-insensitively as ValorCampo returns it; anything but EF,
            // TJ or CH, including an empty code, falls into otros.
            Clase& c = medio.compare(QLatin1String("EF"), Qt::CaseInsensitive) == 0   ? efectivo
                       : medio.compare(QLatin1String("TJ"), Qt::CaseInsensitive) == 0 ? tarjeta
                       : medio.compare(QLatin1String("CH"), Qt::CaseInsensitive) == 0 ? cheque
                                                                                       : otros;
            const QString descripcion = texto.ValorCampo(rs.Valor(4));
            // An empty description does not fix the remembered one; the next line's description is
            // then taken instead.
            if (c.recordada.isEmpty()) c.recordada = descripcion;
            // Set again on every line, so the text follows the last line read. With descriptions
            // "Caja", "Banco", "Caja" the text ends as "Caja"; with "Caja", "Banco" it ends as the
            // class word.
            c.medio->texto = descripcion.compare(c.recordada, Qt::CaseInsensitive) == 0 ? descripcion : c.palabra;
            const QVariant importe = rs.Valor(1);
            // A missing or Null amount stops the whole sum after closing the open recordset;
            // totals already added stay in medios.
            if (!importe.isValid() || importe.isNull()) {
                base.CierraRecordset(rs);
                return startup::ErrorRutina{94, QStringLiteral("Uso no válido de Null"), ui::app().NombreEjecutable()};
            }
            // Only a value of "D" (any case) adds; any other value subtracts. E.g. cash lines D
            // 100 and H 30 leave 70.
            const bool debe = texto.ValorCampo(rs.Valor(3)).compare(QLatin1String("D"), Qt::CaseInsensitive) == 0;
            try {
                // An amount, or a running sum, beyond the currency's range throws
                // kit::Desbordamiento, which is turned into the returned overflow error.
                const Moneda m = Moneda::De(importe.toDouble());
                c.medio->importe += debe ? m : -m;
            } catch (const kit::Desbordamiento&) {
                base.CierraRecordset(rs);
                return startup::ErrorRutina{kit::Desbordamiento::kNumero, kit::Desbordamiento::Descripcion(),
                                            ui::app().NombreEjecutable()};
            }
        }
        // Closed per receipt before rs is reopened for the next one.
        base.CierraRecordset(rs);
    }
    return std::nullopt;
}

std::optional<startup::ErrorRutina> ObtieneMediosDePagoRecibo(const QString& TC, const QString& IdComprobante,
                                                              Moneda& ImporteEfectivo, Moneda& ImporteTarjeta,
                                                              QString& TextoEfectivo, QString& TextoTarjeta,
                                                              QString& TextoOtros, Moneda& ImporteOtros,
                                                              QString& TextoCheque, Moneda& ImporteCheque) {
    // Delegates to the struct form and copies every field even on error, so partial sums reach the
    // caller too.
    MediosDePago m;
    std::optional<startup::ErrorRutina> error = ObtieneMediosDePagoRecibo(TC, IdComprobante, m);
    ImporteEfectivo = m.efectivo.importe;
    ImporteTarjeta = m.tarjeta.importe;
    TextoEfectivo = m.efectivo.texto;
    TextoTarjeta = m.tarjeta.texto;
    TextoOtros = m.otros.texto;
    ImporteOtros = m.otros.importe;
    TextoCheque = m.cheque.texto;
    ImporteCheque = m.cheque.importe;
    return error;
}

}  // namespace printing
