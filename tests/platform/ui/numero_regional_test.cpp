// Numbers in the workstation's regional form: grouping, separators, sign,
// rounding and the decimals kept.
#include "platform/ui/numero_regional.h"

#include <gtest/gtest.h>
#include <limits>

namespace {

// Builds a Regional with only its two separators set; every other field keeps the default of a
// value-initialised Regional.
ui::Regional Separadores(char decimal, char miles) {
    ui::Regional r;
    r.separadorDecimal = QLatin1Char(decimal);
    r.separadorMiles = QLatin1Char(miles);
    return r;
}

// Each case rounds to the decimals asked, then groups if miles is set. For example, -999.5 at 0
// decimals rounds to -1000 and groups to "-1.000", and -0.004 at 2 decimals rounds to zero and
// prints without a sign.
TEST(NumeroRegional, DeUnDoble) {
    const ui::Regional espanol = Separadores(',', '.');
    const ui::Regional ingles = Separadores('.', ',');
    const ui::Regional suizo = Separadores('.', '\'');
    const struct {
        double valor;
        int decimales;
        bool miles;
        const ui::Regional& regional;
        const char* esperado;
    } casos[] = {
        {0, 0, true, espanol, "0"},
        {0, 2, true, espanol, "0,00"},
        {999, 2, true, espanol, "999,00"},
        {1000, 2, true, espanol, "1.000,00"},
        {1234567.891, 2, true, espanol, "1.234.567,89"},
        {1234567.891, 2, false, espanol, "1234567,89"},
        {1234567.891, 2, true, ingles, "1,234,567.89"},
        {1234567.891, 0, true, suizo, "1'234'568"},
        {-1234.5, 2, true, espanol, "-1.234,50"},
        {-999.5, 0, true, espanol, "-1.000"},
        {-123456, 1, true, espanol, "-123.456,0"},
        {-0.004, 2, true, espanol, "0,00"},          // no "-0"
        {-0.005001, 2, true, espanol, "-0,01"},
        {2.5, 8, false, espanol, "2,50000000"},
        {2.675, 2, false, espanol, "2,67"},          // the binary value lies below the half
        {1e15, 2, true, espanol, "1.000.000.000.000.000,00"},
        {-9007199254740992.0, 0, true, ingles, "-9,007,199,254,740,992"},
    };
    // Streaming the value and decimals names the failing case in the gtest message.
    for (const auto& c : casos) {
        EXPECT_EQ(ui::NumeroRegional(c.valor, c.decimales, {.miles = c.miles}, c.regional),
                  QString::fromUtf8(c.esperado))
            << c.valor << " " << c.decimales;
    }
}

// The input counts ten-thousandths, so 12345678 is 1234.5678. Digits beyond the decimals asked are
// dropped, giving "1234,56" at 2 decimals. At 0 decimals the separator still prints ("2,").
// sinCerosFinales strips trailing zeros, and the separator too when none remain: 20000 gives "2".
TEST(NumeroRegional, DeDiezmilesimos) {
    const ui::Regional espanol = Separadores(',', '.');
    const struct {
        qint64 diezmilesimos;
        int decimales;
        ui::FormaNumero forma;
        const char* esperado;
    } casos[] = {
        {12345000, 2, {.miles = true}, "1.234,50"},
        {12345678, 4, {.miles = true}, "1.234,5678"},
        {12345678, 2, {}, "1234,56"},                      // cut, not rounded
        {120000, 6, {}, "12,000000"},
        {25000, 0, {}, "2,"},                             // the separator stays alone
        {-12345000, 2, {.miles = true}, "-1.234,50"},
        {-10, 2, {}, "0,00"},
        {12300, 4, {.sinCerosFinales = true}, "1,23"},
        {-12300, 4, {.sinCerosFinales = true}, "-1,23"},
        {20000, 4, {.sinCerosFinales = true}, "2"},
        {std::numeric_limits<qint64>::min(), 4, {.miles = true}, "-922.337.203.685.477,5808"},
    };
    // MonedaRegional gets the Spanish separators explicitly, so the regional setting in force
    // plays no part.
    for (const auto& c : casos) {
        EXPECT_EQ(ui::MonedaRegional(c.diezmilesimos, c.decimales, c.forma, espanol), QString::fromUtf8(c.esperado))
            << c.diezmilesimos << " " << c.decimales;
    }
}

// Without a Regional argument, NumeroRegional uses the one last passed to EstablecerRegional. The
// second call leaves the default Regional{} in force, whose separators give "-1.234,50".
TEST(NumeroRegional, LosSeparadoresEnVigor) {
    ui::EstablecerRegional(Separadores('.', ','));
    EXPECT_EQ(ui::NumeroRegional(-1234.5, 2, {.miles = true}), QStringLiteral("-1,234.50"));
    ui::EstablecerRegional(ui::Regional{});
    EXPECT_EQ(ui::NumeroRegional(-1234.5, 2, {.miles = true}), QStringLiteral("-1.234,50"));
}

}  // namespace
