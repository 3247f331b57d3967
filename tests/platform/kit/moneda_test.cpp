/*
 * Checks kit::Moneda, an amount held as a count of ten-thousandths in a qint64, at the edges of
 * that range. Texts, doubles and arithmetic are driven up to the largest qint64 and one step past
 * it, where kit::Desbordamiento must be thrown. Reading rounds a fifth decimal half away from
 * zero, while Redondeada rounds a half to the even digit. The fixture resets the regional settings
 * before and after each test, so the separators DeTexto reads stay the same between tests.
 */
#include "platform/kit/moneda.h"

#include "platform/ui/regional.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using kit::Moneda;

class MonedaKit : public ::testing::Test {
protected:
    void SetUp() override { ui::EstablecerRegional(ui::Regional{}); }
    void TearDown() override { ui::EstablecerRegional(ui::Regional{}); }
};

// The largest qint64; as ten-thousandths it is the amount 922337203685477,5807.
constexpr qint64 kMaximo = 9223372036854775807LL;

// Texts are read digit by digit: both ends of the range are exact, one
// ten-thousandth past either is the overflow, never another number.
TEST_F(MonedaKit, DeTextoHastaLosExtremosDelRango) {
    struct Caso {
        const char* texto;
        std::optional<qint64> diezmilesimos;   // nothing: overflow
    } const casos[] = {
        {"922337203685477,5807", kMaximo},
        {"922.337.203.685.477,5807", kMaximo},
        {"$ 922337203685477.5807", kMaximo},
        {"-922.337.203.685.477,5807", -kMaximo},
        {"922337203685477,58074", kMaximo},       // the fifth decimal rounds down
        {"922337203685477,58075", std::nullopt},  // and up, past the top
        {"922337203685477,5808", std::nullopt},
        {"-922337203685477,5808", std::nullopt},
        {"1000000000000000", std::nullopt},
        {"1.000.000.000.000.000", std::nullopt},
        {"-1000000000000000", std::nullopt},
        {"000000000000000000000012,5", 125000},
        {"12,34565", 123457},
        {"-12,34565", -123457},
        {"0,00004", 0},
        {"abc", 0},
        {"", 0},
    };
    for (const Caso& c : casos) {
        if (c.diezmilesimos) {
            EXPECT_EQ(Moneda::DeTexto(QString::fromUtf8(c.texto)).Diezmilesimos(), *c.diezmilesimos) << c.texto;
        } else {
            EXPECT_THROW(Moneda::DeTexto(QString::fromUtf8(c.texto)), kit::Desbordamiento) << c.texto;
        }
    }
}

TEST_F(MonedaKit, DeUnDobleYSumasFueraDeRango) {
    // 1234,56785 has five decimals, and the half in the fifth rounds up to 12345679; -0,00005
    // rounds away from zero to -1 rather than to 0.
    EXPECT_EQ(Moneda::De(1234.56785).Diezmilesimos(), 12345679);
    EXPECT_EQ(Moneda::De(-0.00005).Diezmilesimos(), -1);
    // At this size a double is exact only to an eighth, so the half converts exactly to ...775000.
    // The 922337203685477,6 below becomes ,625 as a double, past the top, and throws.
    EXPECT_EQ(Moneda::De(922337203685477.5).Diezmilesimos(), 9223372036854775000LL);
    for (const double v : {1e15, -1e15, 922337203685477.6, std::numeric_limits<double>::infinity(),
                           std::numeric_limits<double>::quiet_NaN()})
        EXPECT_THROW(Moneda::De(v), kit::Desbordamiento) << v;

    // Subtracting and then adding one ten-thousandth comes back to the top, and its negation stays
    // in range. One step below that negation, the qint64 minimum, is refused, so the range is
    // symmetric.
    const Moneda tope = Moneda::DeDiezmilesimos(kMaximo);
    const Moneda diezmilesimo = Moneda::DeDiezmilesimos(1);
    EXPECT_EQ((tope - diezmilesimo + diezmilesimo).Diezmilesimos(), kMaximo);
    EXPECT_EQ((-tope).Diezmilesimos(), -kMaximo);
    EXPECT_THROW(tope + diezmilesimo, kit::Desbordamiento);
    EXPECT_THROW(-tope - diezmilesimo, kit::Desbordamiento);
    EXPECT_THROW(Moneda::DeDiezmilesimos(-kMaximo - 1), kit::Desbordamiento);
    EXPECT_THROW(tope * Moneda::De(2), kit::Desbordamiento);
    EXPECT_EQ((Moneda::De(1.5) * Moneda::De(-0.0001)).Diezmilesimos(), -2);   // a half away from zero
    Moneda suma;
    EXPECT_THROW(suma += tope + tope, kit::Desbordamiento);
    EXPECT_TRUE(suma.EsCero());   // a failed sum leaves the total as it was
}

TEST_F(MonedaKit, RedondeoAlParYTextoLlano) {
    struct Caso {
        qint64 diezmilesimos;
        int decimales;
        qint64 esperado;
    } const casos[] = {
        {21250, 2, 21200}, {21350, 2, 21400}, {-21250, 2, -21200}, {25000, 0, 20000},
        {35000, 0, 40000}, {12345, 4, 12345}, {kMaximo, 2, 9223372036854775800LL},
    };
    // 21250 is 2,1250, so at two decimals the dropped half goes to the even 2,12, while 21350 goes
    // up to 2,14. At no decimals 25000 gives 2 but 35000 gives 4.
    for (const Caso& c : casos)
        EXPECT_EQ(Moneda::DeDiezmilesimos(c.diezmilesimos).Redondeada(c.decimales).Diezmilesimos(), c.esperado)
            << c.diezmilesimos << " " << c.decimales;
    // Rounding the top of the range to whole units leaves it.
    EXPECT_THROW(Moneda::DeDiezmilesimos(kMaximo).Redondeada(0), kit::Desbordamiento);

    // Texto writes a decimal comma and drops trailing zeros (-1234,5000 becomes -1234,5); the
    // default amount gives 0.
    EXPECT_EQ(Moneda::DeDiezmilesimos(kMaximo).Texto(), QStringLiteral("922337203685477,5807"));
    EXPECT_EQ(Moneda::DeDiezmilesimos(-12345000).Texto(), QStringLiteral("-1234,5"));
    EXPECT_EQ(Moneda().Texto(), QStringLiteral("0"));
}

}  // namespace
