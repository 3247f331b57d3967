// Payment-method summary of an invoice: every receipt that settles it, summed
// by means of payment, on the demo database.
#include "printing/resumen_pagos.h"
#include "printing/apoyo_impresion.h"

namespace {

using printing::Moneda;

// Checks printing::ObtieneMediosDePagoRecibo, which fills a MediosDePago with cash, card, cheque
// and other totals for one invoice. Each test first inserts its own rows into the demo database.
// Aplicar ties a receipt to invoice 0009-00000001-A in MV_APLICACION, and Linea adds that
// receipt's journal lines to MV_ASIENTOS. Both must run before Resumen, which calls the routine
// and expects no error. Amounts are compared as Moneda in ten-thousandths, so 150.25 is 1502500.
// The cases cover duplicates, the debit/credit sign, the invoice family, descriptions, a null
// amount, overflow, and a cross-check in SQL over the demo's own receipts.
class ResumenPagos : public prueba::ImpresionConDemo {
protected:
    // Applies receipt `numero` of type `tc` to the invoice 0009-00000001-A.
    void Aplicar(const QString& tc, const QString& numero) {
        // IdComprobante is '0009' + numero + 'X', the same branch, number and letter that Linea
        // writes, so the receipt's lines can be found from it; the origin columns always name the
        // invoice. The application's IMPORTE of 1 takes no part in the totals, which come from the
        // journal lines alone.
        Ejecutar(QStringLiteral("INSERT INTO MV_APLICACION (TC, IdComprobante, Sucursal, Numero, Letra, TCO_ORIGEN, "
                                "IDCOMPROBANTE_ORIGEN, SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN, IMPORTE) VALUES "
                                "('%1', '0009%2X', '0009', '%2', 'X', '  FC', '000900000001A', '0009', '00000001', 'A', 1)")
                     .arg(tc, numero));
    }
    // A journal line of receipt `numero`; `importe` is SQL ("NULL" allowed).
    void Linea(const QString& tc, const QString& numero, const QString& cuenta, const QString& dh,
               const QString& importe) {
        // dh and importe go into the SQL verbatim, so callers pass the side already quoted, such
        // as 'D', or a bare NULL.
        Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, CUENTA, [DEBE-HABER], IMPORTE) "
                                "VALUES ('%1', '0009', '%2', 'X', '%3', %4, %5)")
                     .arg(tc, numero, cuenta, dh, importe));
    }
    // Defaults to the invoice type padded to four characters. Any error returned fails the test
    // right here, and the filled summary is handed back.
    printing::MediosDePago Resumen(const QString& tc = QStringLiteral("  FC")) {
        printing::MediosDePago m;
        EXPECT_FALSE(printing::ObtieneMediosDePagoRecibo(tc, QStringLiteral("000900000001A"), m).has_value());
        return m;
    }
};

// Demo accounts: 1.1.01.01 "Caja" and 1.1.01.03 "Caja mostrador" are cash,
// 1.1.01.05 card, 1.1.01.02 cheque, 1.1.01.06 "Mercado Pago" another means,
// 1.1.03.01 has no means of payment.
TEST_F(ResumenPagos, SeveralReceiptsSettlingOneInvoiceAreSummedByMeansOfPayment) {
    Aplicar(QStringLiteral("CBCT"), QStringLiteral("00000101"));
    Aplicar(QStringLiteral("CBCT"), QStringLiteral("00000101"));   // two applications of one receipt count once
    Aplicar(QStringLiteral("CBCT"), QStringLiteral("00000102"));
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.01.01"), QStringLiteral("'D'"), QStringLiteral("100"));
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.01.01"), QStringLiteral("'D'"), QStringLiteral("50.25"));
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.01.02"), QStringLiteral("'D'"), QStringLiteral("300"));
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.03.01"), QStringLiteral("'H'"), QStringLiteral("450.25"));
    // Receipt 102 credits cheque by 100, so the cheque total is 300 - 100 = 200, or 2000000.
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000102"), QStringLiteral("1.1.01.02"), QStringLiteral("'H'"), QStringLiteral("100"));
    // A lowercase 'd' still counts as debit, so 80.1234 adds 801234 to the card total.
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000102"), QStringLiteral("1.1.01.05"), QStringLiteral("'d'"), QStringLiteral("80.1234"));
    // An account outside cash, card and cheque lands in otros: 20 gives 200000.
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000102"), QStringLiteral("1.1.01.06"), QStringLiteral("'D'"), QStringLiteral("20"));
    // A receipt of the other family applied to the same invoice is not this invoice's.
    Aplicar(QStringLiteral("CBFP"), QStringLiteral("00000103"));
    // Only the proforma summary below sees this 999, as 9990000 in cash.
    Linea(QStringLiteral("CBFP"), QStringLiteral("00000103"), QStringLiteral("1.1.01.01"), QStringLiteral("'D'"), QStringLiteral("999"));

    const printing::MediosDePago m = Resumen();
    EXPECT_EQ(m.efectivo.texto, QStringLiteral("Caja"));
    EXPECT_EQ(m.efectivo.importe, Moneda::DeDiezmilesimos(1502500));
    EXPECT_EQ(m.cheque.texto, QStringLiteral("Valores a depositar"));
    EXPECT_EQ(m.cheque.importe, Moneda::DeDiezmilesimos(2000000));
    EXPECT_EQ(m.tarjeta.texto, QStringLiteral("Tarjetas a cobrar"));
    EXPECT_EQ(m.tarjeta.importe, Moneda::DeDiezmilesimos(801234));
    EXPECT_EQ(m.otros.texto, QStringLiteral("Mercado Pago"));
    EXPECT_EQ(m.otros.importe, Moneda::DeDiezmilesimos(200000));

    // The proforma invoice (type right-aligned) reads the other family only.
    const printing::MediosDePago p = Resumen(QStringLiteral("  fp"));
    EXPECT_EQ(p.efectivo.importe, Moneda::DeDiezmilesimos(9990000));
    // The proforma family has no cheque line, so that total stays a default Moneda.
    EXPECT_EQ(p.cheque.importe, Moneda{});
}

TEST_F(ResumenPagos, AClassShowsItsDescriptionOnlyWhileItsLastLineKeepsTheFirstOne) {
    const struct {
        QStringList cuentas;   // cash accounts in line order
        const char* texto;
    } casos[] = {
        {{"1.1.01.01", "1.1.01.01"}, "Caja"},
        {{"1.1.01.01", "1.1.01.03"}, "EFECTIVO"},
        {{"1.1.01.01", "1.1.01.03", "1.1.01.01"}, "Caja"},
        {{"1.1.01.03", "1.1.01.01", "1.1.01.01"}, "EFECTIVO"},
    };
    for (const auto& c : casos) {
        // Rows from the previous case would add to this one's totals, so both tables are emptied
        // for branch 0009 first.
        Ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE SUCURSAL = '0009'"));
        Ejecutar(QStringLiteral("DELETE FROM MV_APLICACION WHERE SUCURSAL = '0009'"));
        Aplicar(QStringLiteral("CBCT"), QStringLiteral("00000101"));
        for (const QString& cuenta : c.cuentas)
            Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), cuenta, QStringLiteral("'D'"), QStringLiteral("10"));
        const printing::MediosDePago m = Resumen();
        EXPECT_EQ(m.efectivo.texto, QString::fromLatin1(c.texto)) << qPrintable(c.cuentas.join(','));
        // Each line adds 10, or 100000 ten-thousandths, so three lines expect 300000.
        EXPECT_EQ(m.efectivo.importe.Diezmilesimos(), 100000LL * c.cuentas.size());
        // With no card line, the card text stays empty.
        EXPECT_EQ(m.tarjeta.texto, QString());
    }
}

TEST_F(ResumenPagos, LinesNotOnTheDebitSideAreSubtracted) {
    Aplicar(QStringLiteral("CBCT"), QStringLiteral("00000101"));
    // Only 'D' adds. 'H', an empty side and a NULL side each subtract, so 10 - 30 = -20, which is
    // -200000.
    for (const char* dh : {"'D'", "'H'", "''", "NULL"})
        Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.01.05"), QString::fromLatin1(dh),
              QStringLiteral("10"));
    EXPECT_EQ(Resumen().tarjeta.importe, Moneda::DeDiezmilesimos(-200000));
}

// With no receipt applied to the invoice, every text is empty and every amount is a default
// Moneda.
TEST_F(ResumenPagos, NoReceiptGivesEmptyTextsAndZeroAmounts) {
    const printing::MediosDePago m = Resumen();
    for (const printing::MedioDePago* p : {&m.efectivo, &m.tarjeta, &m.cheque, &m.otros}) {
        EXPECT_EQ(p->texto, QString());
        EXPECT_EQ(p->importe, Moneda{});
    }
}

// The card line's NULL amount makes the routine return error 94, yet the cash total of 5 (50000)
// is still in m. The type here is the bare 'FC', and it still reads the CBCT receipts.
TEST_F(ResumenPagos, ANullAmountEndsTheSumWithAnErrorForTheCaller) {
    Aplicar(QStringLiteral("CBCT"), QStringLiteral("00000101"));
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.01.01"), QStringLiteral("'D'"), QStringLiteral("5"));
    Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.01.05"), QStringLiteral("'D'"), QStringLiteral("NULL"));
    printing::MediosDePago m;
    const auto error = printing::ObtieneMediosDePagoRecibo(QStringLiteral("FC"), QStringLiteral("000900000001A"), m);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number, 94);
    EXPECT_EQ(m.efectivo.importe, Moneda::DeDiezmilesimos(50000));
    EXPECT_TRUE(Mensajes().isEmpty());   // the caller's handler asks, not this routine
}

// An amount, or a sum of amounts, beyond the currency's range ends the sum
// with the overflow for the caller; one at the edge of the range sums.
TEST_F(ResumenPagos, AnAmountOrASumBeyondTheCurrencyRangeEndsWithTheOverflow) {
    // Worked in ten-thousandths against the qint64 top of 9223372036854775807. In range:
    // 922337203685477 + 0.5 gives 9223372036854775000. One amount beyond: 1000000000000000 is
    // 10^19. The sum beyond: 9223372036854770000 + 10000 passes the top. The negative amount
    // passes the bottom.
    const struct {
        const char* que;
        QStringList importes;   // debit lines of one cash account
        std::optional<qint64> suma;
    } casos[] = {
        {"in range", {"922337203685477", "0.5"}, 9223372036854775000LL},
        {"one amount beyond", {"5", "1000000000000000"}, std::nullopt},
        {"the sum beyond", {"922337203685477", "1"}, std::nullopt},
        {"negative amount beyond", {"-1000000000000000"}, std::nullopt},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.que);
        Ejecutar(QStringLiteral("DELETE FROM MV_ASIENTOS WHERE SUCURSAL = '0009'"));
        Ejecutar(QStringLiteral("DELETE FROM MV_APLICACION WHERE SUCURSAL = '0009'"));
        Aplicar(QStringLiteral("CBCT"), QStringLiteral("00000101"));
        for (const QString& importe : c.importes)
            Linea(QStringLiteral("CBCT"), QStringLiteral("00000101"), QStringLiteral("1.1.01.01"), QStringLiteral("'D'"),
                  importe);
        printing::MediosDePago m;
        const auto error = printing::ObtieneMediosDePagoRecibo(QStringLiteral("FC"), QStringLiteral("000900000001A"), m);
        if (c.suma) {
            EXPECT_FALSE(error.has_value());
            EXPECT_EQ(m.efectivo.importe.Diezmilesimos(), *c.suma);
        } else {
            ASSERT_TRUE(error.has_value());
            // Overflow comes back as error 6 with the description 'Desbordamiento', and the
            // routine itself shows no message.
            EXPECT_EQ(error->Number, 6);
            EXPECT_EQ(error->Description, QStringLiteral("Desbordamiento"));
        }
        EXPECT_TRUE(Mensajes().isEmpty());
    }
}

// The demo's receipts: the summary of each settled invoice equals the sum of
// its receipts' lines by means of payment, written independently in SQL.
TEST_F(ResumenPagos, DemoInvoicesSumEveryReceiptThatSettlesThem) {
    // Picks up to five invoices settled by CBCT receipts. Those with the most distinct receipts
    // come first, and ties are broken by the invoice key.
    const QStringList facturas = Columna(QStringLiteral(
        "SELECT SUCURSAL_ORIGEN || NUMERO_ORIGEN || LETRA_ORIGEN FROM MV_APLICACION WHERE TC = 'CBCT' "
        "GROUP BY SUCURSAL_ORIGEN, NUMERO_ORIGEN, LETRA_ORIGEN ORDER BY COUNT(DISTINCT IdComprobante) DESC, 1 LIMIT 5"));
    ASSERT_FALSE(facturas.isEmpty());
    // The top invoice must have at least two receipts, so the cross-check covers summing across
    // receipts.
    EXPECT_GE(Columna(QStringLiteral("SELECT COUNT(DISTINCT IdComprobante) FROM MV_APLICACION WHERE TC = 'CBCT' AND "
                                     "SUCURSAL_ORIGEN || NUMERO_ORIGEN || LETRA_ORIGEN = '%1'")
                          .arg(facturas[0]))
                  .value(0)
                  .toInt(),
              2);
    for (const QString& f : facturas) {
        printing::MediosDePago m;
        ASSERT_FALSE(printing::ObtieneMediosDePagoRecibo(QStringLiteral("  FC"), f, m).has_value());
        // Sums in SQL what the routine should give for one means. 'D' lines add and every other
        // side subtracts. IFNULL turns no lines into 0. Scaling by 10000 with ROUND matches
        // Diezmilesimos. The DISTINCT subquery counts a receipt applied twice only once.
        const auto suma = [&](const QString& condicion) {
            return Columna(QStringLiteral(
                               "SELECT CAST(ROUND(IFNULL(SUM(CASE WHEN s.[DEBE-HABER] = 'D' THEN s.IMPORTE ELSE -s.IMPORTE END), 0) "
                               "* 10000) AS INTEGER) FROM MV_ASIENTOS s JOIN MA_CUENTAS c ON s.CUENTA = c.CODIGO "
                               "WHERE s.TC = 'CBCT' AND %1 AND s.SUCURSAL || s.NUMERO || s.LETRA IN (SELECT DISTINCT "
                               "Sucursal || Numero || Letra FROM MV_APLICACION WHERE TC = 'CBCT' AND SUCURSAL_ORIGEN "
                               "|| NUMERO_ORIGEN || LETRA_ORIGEN = '%2')")
                               .arg(condicion, f))
                .value(0)
                .toLongLong();
        };
        EXPECT_EQ(m.efectivo.importe.Diezmilesimos(), suma(QStringLiteral("c.MedioDePago = 'EF'"))) << qPrintable(f);
        EXPECT_EQ(m.tarjeta.importe.Diezmilesimos(), suma(QStringLiteral("c.MedioDePago = 'TJ'"))) << qPrintable(f);
        EXPECT_EQ(m.cheque.importe.Diezmilesimos(), suma(QStringLiteral("c.MedioDePago = 'CH'"))) << qPrintable(f);
        // Any code other than EF, TJ and CH is summed as otros.
        EXPECT_EQ(m.otros.importe.Diezmilesimos(),
                  suma(QStringLiteral("c.MedioDePago NOT IN ('EF', 'TJ', 'CH')"))) << qPrintable(f);
    }
}

}  // namespace
