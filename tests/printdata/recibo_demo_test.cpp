// The demo's receipts and payment orders, printed as the dispatcher asks:
// every row and every formula, one table row per voucher. The CB receipt is
// the worked example of the journal-line rows: a customer line of no kind,
// cash, an IVA retention and a cheque beside two invoices.
#include "printdata/recibo_apoyo.h"

namespace {

// One demo voucher with its expected rows as read back and its formulas after the caller's first
// entry.
struct Caso {
    const char* tc;
    const char* id;
    QStringList filas;      // TC|Tipo|COLUMNA1..COLUMNA13, Null as "~"
    QStringList formulas;   // positions 1 to 12
};

// Builds the twelve formulas in the builder's order. Eleven are built as name = 'value'; the last
// is passed in whole because it differs by type: TOTAL for receipts, Anticipo for payment orders.
QStringList Formulas(const char* cpte, const char* aplicado, const char* saldo, const char* letras, const char* mp,
                     const char* gan, const char* iva, const char* ib, const char* suss, const char* desc,
                     const char* concepto, const char* ultima) {
    auto f = [](const char* n, const char* v) { return QString::fromUtf8(n) + QStringLiteral(" = '") + QString::fromUtf8(v) + QLatin1Char('\''); };
    return {f("Prm_ImporteCpte", cpte),  f("Prm_ImporteAplicado", aplicado), f("Prm_ImporteSaldo", saldo),
            f("Prm_ImporteEnLetras", letras), f("Prm_ImporteMP", mp),   f("Prm_RetGanancias", gan),
            f("Prm_RetIVA", iva),          f("Prm_RetIBrtos", ib),         f("Prm_RetSUSS", suss),
            f("Prm_DescuentosOtorgados", desc), f("Prm_Concepto", concepto), QString::fromUtf8(ultima)};
}

// In CB, Prm_ImporteSaldo 79,00 is 900,00 minus the applied 821,00. Prm_ImporteMP 800,00 is the
// 500,00 cash plus the 300,00 cheque, and 821,00 is 800,00 plus the 21,00 IVA retention. In every
// case Prm_ImporteEnLetras spells Prm_ImporteMP, not the voucher's amount. Row amounts carry no
// thousands separator, while the formulas use dots.
const Caso kCasos[] = {
    {"CB", "000700000001X",
     {"  CB|1|01/03/2025|  FC-000700000001A|500,00|Caja|~|~|~|500,00|500,00|1|0,00|1|500",
      "  CB|1|02/03/2025|  FC-000700000002A|321,00|~|~|~|~|~|400,00|~|79,00|~|~",
      "  CB|1|~|~|~|Valores a depositar|A-0012 (123456)|   7-Banco de Galicia y Buenos Aires|02/04/2025|300,00|~|   "
      "1|~|~|~"},
     Formulas("900,00", "821,00", "79,00", "Ochocientos Pesos Con 00/100", "800,00", "0,00", "21,00", "0,00", "0,00",
              "0,00", "Cobranza X 0007-00000001", "TOTAL =  '0,00'")},
    {"CBCT", "000700000002X",
     {"CBCT|1|03/03/2025|  FC-000700000003A|1000,00|Tarjetas a cobrar(Propio)|C-778|Socio: 4509********1234| Nº "
      "Cuotas 3|1800,00|1000,00|   1|0,00|~|~",
      "CBCT|1|04/03/2025|  FC-000700000004A|1500,00|Mercado Pago||-||700,00|2000,00|   1|500,00|~|~",
      "CBCT|1|05/03/2025|  FC-000700000005A|500,00|Banco Nación cuenta corriente|~|~|~|500,00|500,00|2|0,00|1000|~",
      "CBCT|1|06/03/2025|  ND-000700000001A|200,00|~|~|~|~|~|200,00|~|0,00|~|~",
      "CBCT|1|~|~|~|  NC|~|  NC 000700000001A|~|200,00|~|   1|~|~|~"},
     Formulas("3.700,00", "3.200,00", "500,00", "Tres Mil Doscientos Pesos Con 00/100", "3.200,00", "0,00", "0,00",
              "0,00", "0,00", "0,00", "Recibo de Cobranza X 0007-00000002", "TOTAL =  '0,00'")},
    {"CBFP", "000700000003X",
     {"CBFP|1|07/03/2025|  FP-000700000001X|5030,00|Caja dólares|~|Cotiz: 350 Cant: 10|~|3500,00|5030,00|2|0,00|350|10",
      "CBFP|1|~|~|~|Caja|~|~|~|1080,00|~|1|~|1|1080", "CBFP|1|~|~|~|Caja|~|~|~|-100,00|~|1|~|1|100",
      "CBFP|1|~|~|~|~|~|~|~|~|~|~|~|~|~", "CBFP|1|~|~|~|~|~|~|~|~|~|~|~|~|~", "CBFP|1|~|~|~|~|~|~|~|~|~|~|~|~|~",
      "CBFP|1|~|~|~|~|~|~|~|~|~|~|~|~|~", "CBFP|1|~|~|~|~|~|~|~|~|~|~|~|~|~"},
     Formulas("5.030,00", "5.030,00", "0,00", "Cuatro Mil Cuatrocientos Ochenta Pesos Con 00/100", "4.480,00", "150,00",
              "30,00", "200,00", "50,00", "120,00", "Pago factura", "TOTAL =  '0,00'")},
    {"PG", "000700000001X",
     {"  PG|1|20/02/2025|  FK-000700000001A|1000,00|Cheques diferidos Banco Nación(Propio)|00123456|  11-Banco "
      "Santander Argentina|10/04/2025|1500,00|1000,00|   1|0|~|~",
      "  PG|1|20/02/2025|  FK-000700000002A|600,00|Caja|~|~|~|500,00|600,00|1|0|1|~",
      "  PG|1|20/02/2025|  FK-000700000003A|400,00|~|~|~|~|~|400,00|~|0|~|~"},
     Formulas("2.000,00", "2.000,00", "0,00", "Dos Mil Pesos Con 00/100", "2.000,00", "0,00", "0,00", "0,00", "0,00",
              "0,00", "Pago a Molinos Santa Fe S.A.", "Anticipo =  '0'")},
    {"PGFP", "000700000001X",
     {"PGFP|1|20/02/2025|  FK-000700000004A|800,00|~|~|~|~|~|800,00|~|0|~|~",
      "PGFP|1|~|~|~| CJA|~| CJA 000700000001X|~|650,00|~|   1|~|~|~"},
     Formulas("800,00", "800,00", "0,00", "Seiscientos Cincuenta Pesos Con 00/100", "650,00", "150,00", "0,00", "0,00",
              "25,00", "0,00", "", "Anticipo =  '25,00'")},
    {"OPG", "000700000001X",
     {" OPG|1|21/02/2025|  FK-000700000005A|1000,00|Mercado Pago||-||979,00|1000,00|   1|0|~|~",
      " OPG|1|~|~|~|~|~|~|~|~|~|~|~|~|~"},
     Formulas("1.000,00", "1.000,00", "0,00", "Novecientos Setenta Y Nueve Pesos Con 00/100", "979,00", "0,00",
              "21,00", "0,00", "0,00", "0,00", "Pago a Molinos Santa Fe S.A.", "Anticipo =  '0'")},
};

// The fixture adds nothing to the demo builder.
class RecibosDemo : public prueba::RecibosConDemo {};

// Each call starts from a list holding "previa", which must stay in front. Each call also replaces
// the earlier voucher's rows for this workstation, so only c.filas is read back.
TEST_F(RecibosDemo, CadaReciboYOrdenDePagoImprimeSusFilasYFormulas) {
    for (const Caso& c : kCasos) {
        // Tags each failure with the voucher type being checked.
        SCOPED_TRACE(c.tc);
        const QStringList formulas =
            Recibo(QString::fromLatin1(c.tc), QString::fromLatin1(c.id), QString(), 1, -1, {QStringLiteral("previa")});
        EXPECT_EQ(FilasRecibo(), c.filas);
        EXPECT_EQ(formulas, QStringList{QStringLiteral("previa")} + c.formulas);
    }
    EXPECT_TRUE(entorno().Dialogos().preguntas.empty());
}

// The rows carry the type in the form the voucher lookups and the report's
// selection use, so selecting by it finds them all.
TEST_F(RecibosDemo, LasFilasSeEncuentranPorElTipoDeAnchoCuatro) {
    // The types are given in lower case. The rows are stored in upper case and right-justified to
    // four characters, so "cbct" becomes CBCT and "cb" becomes "  CB", which a search for bare
    // 'CB' does not find.
    Recibo(QStringLiteral("cbct"), QStringLiteral("000700000002X"));
    const QStringList por = Filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = 'CBCT' AND "
                                                 "IdComprobante = '000700000002X' AND IdComplemento = 0"));
    // All five CBCT rows carry IdComplemento 0.
    EXPECT_EQ(por, QStringList{QStringLiteral("5")});
    Recibo(QStringLiteral("cb"), QStringLiteral("000700000001X"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = '  CB'")), QStringList{QStringLiteral("3")});
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE TC = 'CB'")), QStringList{QStringLiteral("0")});
}

}  // namespace
