// The twelve report formulas to the character: amounts in the regional
// separators (a comma as decimal sign, or an apostrophe as group sign, which
// the formula language must read back inside its quotes), the applied amount
// formatted like the others, the amount in words, the concept and
// the balance formula of each family.
#include "printdata/recibo_apoyo.h"
#include "printdata/recibo_formulas.h"

namespace {

using printdata::Importe;
using printdata::TotalesRecibo;

// Each test starts and ends on the default regional settings, so a case that changes the
// separators does not carry them into the next test.
class FormulasRecibo : public ::testing::Test {
protected:
    void SetUp() override { ui::EstablecerRegional(ui::Regional()); }
    void TearDown() override { ui::EstablecerRegional(ui::Regional()); }
};

// Only MP and applied vary between callers. With both at 1234.5 they cancel, so the expected total
// 1.000.193,67 is 150 + 21.1 + 0.9 + 1000000 + 25 - 3.333 rounded to cents. The expected RetIVA of
// 22,00 is retIVA plus retOtras, 21.1 + 0.9.
TotalesRecibo Totales(double mp, double aplicado) {
    TotalesRecibo t;
    t.importeCpte = Importe::De(1234.5);
    t.importeAplicado = Importe::De(aplicado);
    t.importeSaldo = Importe::De(0.006);
    t.importeMP = Importe::De(mp);
    t.retGanancias = Importe::De(150);
    t.retIVA = Importe::De(21.1);
    t.retOtras = Importe::De(0.9);
    t.retIBrtos = Importe::De(1000000);
    t.retSUSS = Importe::De(25);
    t.descuentos = Importe::De(-3.333);
    return t;
}

TEST_F(FormulasRecibo, DoceTextosConValoresEscapados) {
    // Formula order is fixed: 0 ImporteCpte, 1 Aplicado, 2 Saldo, 3 EnLetras, 4 MP, 5 to 8
    // withholdings, 9 discounts, 10 concept, 11 balance. The concept comes out trimmed, with each
    // apostrophe doubled. A balance of 0.006 shows as 0,01.
    const QStringList esperadas = {
        "Prm_ImporteCpte = '1.234,50'",
        "Prm_ImporteAplicado = '1.234,50'",
        "Prm_ImporteSaldo = '0,01'",
        "Prm_ImporteEnLetras = 'Un Mil Doscientos Treinta Y Cuatro Pesos Con 50/100'",
        "Prm_ImporteMP = '1.234,50'",
        "Prm_RetGanancias = '150,00'",
        "Prm_RetIVA = '22,00'",
        "Prm_RetIBrtos = '1.000.000,00'",
        "Prm_RetSUSS = '25,00'",
        "Prm_DescuentosOtorgados = '-3,33'",
        "Prm_Concepto = 'D''Alessandro ''hoy'' -- y'",
        "TOTAL =  '1.000.193,67'",
    };
    EXPECT_EQ(printdata::FormulasRecibo(QStringLiteral("CB"), Totales(1234.5, 1234.5),
                                        QStringLiteral("  D'Alessandro 'hoy' -- y \n")),
              esperadas);

    // An apostrophe as group separator stays inside its quotes.
    ui::Regional suiza;
    // A dot as decimal sign and an apostrophe as group sign; each group apostrophe is doubled so
    // the quoted value still reads back whole.
    suiza.separadorDecimal = QLatin1Char('.');
    suiza.separadorMiles = QLatin1Char('\'');
    ui::EstablecerRegional(suiza);
    // An OPG type names its balance formula Anticipo instead of TOTAL. An empty concept gives an
    // empty quoted value.
    const QStringList f = printdata::FormulasRecibo(QStringLiteral("OPG"), Totales(1234.5, 1234.5), QString());
    EXPECT_EQ(f[0], QStringLiteral("Prm_ImporteCpte = '1''234.50'"));
    EXPECT_EQ(f[1], QStringLiteral("Prm_ImporteAplicado = '1''234.50'"));
    EXPECT_EQ(f[3], QStringLiteral("Prm_ImporteEnLetras = 'Un Mil Doscientos Treinta Y Cuatro Pesos Con 50/100'"));
    EXPECT_EQ(f[7], QStringLiteral("Prm_RetIBrtos = '1''000''000.00'"));
    EXPECT_EQ(f[10], QStringLiteral("Prm_Concepto = ''"));
    EXPECT_EQ(f[11], QStringLiteral("Anticipo =  '1''000''193.67'"));
}

struct Saldo {
    const char* tc;
    double mp, aplicado;
    const char* formula;
};

// The type is matched in any case. CB-family TOTAL is MP minus applied and may go negative (1000 -
// 1200 gives -200,00). PG-family Anticipo is the plain '0' when applied reaches or exceeds MP, and
// the formatted difference otherwise (0.3 - 0.1 gives 0,20).
const Saldo kSaldos[] = {
    {"CB", 1000, 800, "TOTAL =  '200,00'"},        {"CB", 1000, 1200, "TOTAL =  '-200,00'"},
    {"cbct", 1000, 1000, "TOTAL =  '0,00'"},       {"CBFP", 0, 0, "TOTAL =  '0,00'"},
    {"PG", 1000, 1200, "Anticipo =  '0'"},         {"PG", 1000, 1000, "Anticipo =  '0'"},
    {"pgfp", 1000, 800, "Anticipo =  '200,00'"},   {"OPG", 0.3, 0.1, "Anticipo =  '0,20'"},
};

TEST_F(FormulasRecibo, SaldoTotalDeCobranzasYAnticipoDePagos) {
    for (const Saldo& s : kSaldos) {
        TotalesRecibo t;
        t.importeMP = Importe::De(s.mp);
        t.importeAplicado = Importe::De(s.aplicado);
        // Only the balance formula, at index 11, is checked; value() gives an empty string if the
        // list were shorter.
        EXPECT_EQ(printdata::FormulasRecibo(QString::fromLatin1(s.tc), t, QString()).value(11),
                  QLatin1String(s.formula))
            << s.tc << ' ' << s.mp << ' ' << s.aplicado;
    }
}

// The words say the cents the receipt's figures print (a half to the even
// neighbour), and a debt above -1 keeps its sign.
TEST_F(FormulasRecibo, LetrasDeLasCifrasDelRecibo) {
    struct Caso {
        const char* importe;
        const char* cifras;
        const char* letras;
    } const casos[] = {
        {"0,005", "0,00", "Cero Pesos Con 00/100"},
        {"0,015", "0,02", "Cero Pesos Con 02/100"},
        {"1234,565", "1.234,56", "Un Mil Doscientos Treinta Y Cuatro Pesos Con 56/100"},
        {"99,995", "100,00", "Cien Pesos Con 00/100"},
        {"-0,5", "-0,50", "Menos Cero Pesos Con 50/100"},
    };
    // DeTexto reads the comma as decimal sign. Half cents go to the even neighbour: 0,005 gives
    // 0,00 and 0,015 gives 0,02. At 99,995 the cents carry into a whole hundred. -0,5 keeps its
    // sign in the words as Menos.
    for (const Caso& c : casos) {
        const Importe importe = Importe::DeTexto(QString::fromLatin1(c.importe));
        EXPECT_EQ(printdata::MonedaFormula(importe), QLatin1String(c.cifras)) << c.importe;
        EXPECT_EQ(printdata::ImporteEnLetrasRecibo(importe), QLatin1String(c.letras)) << c.importe;
    }
    // An amount with thirteen integer digits gives no words at all.
    EXPECT_TRUE(printdata::ImporteEnLetrasRecibo(Importe::DeTexto(QStringLiteral("1234567890123,45"))).isEmpty());
}

// PonerFormulas makes the list exactly entry 0 plus the twelve formulas. Entry 0 is kept when it
// exists and is added empty when the list is empty; anything past position twelve is dropped.
TEST_F(FormulasRecibo, LaListaQuedaConPosicionesCeroADoce) {
    const QStringList doce = printdata::FormulasRecibo(QStringLiteral("CB"), TotalesRecibo(), QString());
    QStringList veinte;
    for (int i = 0; i < 20; ++i) veinte << QStringLiteral("f%1").arg(i);
    printdata::PonerFormulas(veinte, doce);
    EXPECT_EQ(veinte, QStringList{QStringLiteral("f0")} + doce);
    QStringList vacia;
    printdata::PonerFormulas(vacia, doce);
    EXPECT_EQ(vacia, QStringList{QString()} + doce);
}

}  // namespace
