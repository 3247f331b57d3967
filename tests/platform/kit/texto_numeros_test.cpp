/*
 * Checks how kit::Texto reads amounts and integers from text under the regional separators. It
 * also checks how it writes field values and dates for report formulas. The fixture resets the
 * regional settings around each test, since one test switches them to a decimal point.
 */
#include "platform/kit/texto.h"

#include "platform/ui/regional.h"

#include <QDateTime>
#include <gtest/gtest.h>

namespace {

class TextoNumeros : public ::testing::Test {
protected:
    void SetUp() override { ui::EstablecerRegional(ui::Regional{}); }
    void TearDown() override { ui::EstablecerRegional(ui::Regional{}); }
    kit::Texto t_;
};

TEST_F(TextoNumeros, TextoAMonedaReadsTheRegionalFormAndPlainDecimalPoint) {
    struct Caso {
        const char* texto;
        double esperado;
    };
    // With the default decimal comma, dots followed by groups of three digits are thousands marks
    // (1.234 is 1234), but 1.5 reads as a decimal point. A fifth decimal rounds to four places, a
    // trailing minus negates, and any malformed text gives 0.
    const Caso casos[] = {
        {"1.234,56", 1234.56},   {"1234.5", 1234.5},      {" $ -12,5 ", -12.5},
        {"abc", 0},              {"", 0},                 {"   ", 0},
        {"1.234", 1234},         {"12.345.678", 12345678}, {"1.5", 1.5},
        {"0,12345", 0.1235},     {"-0,00001", 0},         {"$1.000.000,00", 1000000},
        {",5", 0.5},             {"+7", 7},               {"12-", -12},
        {"1,2,3", 0},            {"12abc", 0},            {"-", 0},
        {"$", 0},                {"1.234,5.6", 0},        {"1234.567.8", 0},
    };
    for (const Caso& c : casos) EXPECT_DOUBLE_EQ(t_.TextoAMoneda(c.texto), c.esperado) << '"' << c.texto << '"';
}

TEST_F(TextoNumeros, TextoAMonedaFollowsOtherRegionalSettings) {
    ui::Regional ingles;
    ingles.separadorDecimal = QLatin1Char('.');
    ingles.separadorMiles = QLatin1Char(',');
    ui::EstablecerRegional(ingles);
    EXPECT_DOUBLE_EQ(t_.TextoAMoneda("1,234.56"), 1234.56);
    EXPECT_DOUBLE_EQ(t_.TextoAMoneda("1.5"), 1.5);
    EXPECT_DOUBLE_EQ(t_.TextoAMoneda("-$ 2,000"), -2000);
}

TEST_F(TextoNumeros, TextoAEnteroTruncates) {
    EXPECT_EQ(t_.TextoAEntero("3"), 3);
    EXPECT_EQ(t_.TextoAEntero("1.234,99"), 1234);
    // Truncation goes toward zero: -7,9 becomes -7, not -8.
    EXPECT_EQ(t_.TextoAEntero("-7,9"), -7);
    EXPECT_EQ(t_.TextoAEntero("x"), 0);
}

TEST_F(TextoNumeros, ValorCampoTurnsNullIntoEmptyAndKeepsValuesReadable) {
    EXPECT_EQ(t_.ValorCampo(QVariant()), "");
    EXPECT_EQ(t_.ValorCampo(QVariant(QMetaType::fromType<QString>())), "");
    EXPECT_EQ(t_.ValorCampo(QString("  FC ")), "  FC ");
    EXPECT_EQ(t_.ValorCampo(42), "42");
    EXPECT_EQ(t_.ValorCampo(qint64(1234567890123)), "1234567890123");
    EXPECT_EQ(t_.ValorCampo(1234.5), "1234,5");
    EXPECT_EQ(t_.ValorCampo(-0.25), "-0,25");
    // Negative zero prints as 0, and 1e15 prints in full digits with no exponent.
    EXPECT_EQ(t_.ValorCampo(-0.0), "0");
    EXPECT_EQ(t_.ValorCampo(1e15), "1000000000000000");
    EXPECT_EQ(t_.ValorCampo(QDate(2024, 3, 5)), "05/03/2024");
    // A midnight time is dropped; any other time is written after the date.
    EXPECT_EQ(t_.ValorCampo(QDateTime(QDate(2024, 3, 5), QTime(0, 0))), "05/03/2024");
    EXPECT_EQ(t_.ValorCampo(QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9))), "05/03/2024 14:07:09");
    // A number written by ValorCampo reads back as the same amount.
    EXPECT_DOUBLE_EQ(t_.TextoAMoneda(t_.ValorCampo(98765.4321)), 98765.4321);
}

TEST_F(TextoNumeros, FechaParaFormula) {
    EXPECT_EQ(t_.FechaParaFormula(QDate(2024, 3, 5)), "Date(2024,03,05)");
    EXPECT_EQ(t_.FechaParaFormula(QDate()), "");
    EXPECT_EQ(t_.FechaParaFormula(QString("05/03/2024")), "Date(2024,03,05)");
    EXPECT_EQ(t_.FechaParaFormula(QString("5/3/2024 10:00")), "Date(2024,03,05)");
    EXPECT_EQ(t_.FechaParaFormula(QString("2024-03-05")), "Date(2024,03,05)");
    // Year, month and day are zero-padded. An impossible date such as 31/02 gives empty text, as
    // does a null QDate.
    EXPECT_EQ(t_.FechaParaFormula(QString("31/02/2024")), "");
}

}  // namespace
