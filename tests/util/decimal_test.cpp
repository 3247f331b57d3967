/*
 * Pins how the decimal type reads and writes text: exact numbers in many spellings, rounding past
 * the kept precision, rejection of malformed or out-of-range text, and writing with a chosen
 * separator. Each accepted case is read a second time from its expected text and the two values
 * must compare equal, so Leer and Texto must agree both ways. Each rejected case starts from 42
 * and checks the value is still 42 afterwards.
 */
#include "texto_legible.h"
#include "util/decimal.h"

#include <gtest/gtest.h>

using util::Decimal;

TEST(Decimal, LeeNumerosExactos) {
    // Each case pairs an input spelling with its canonical text: no leading zeros, no trailing
    // fractional zeros, no exponent, and negative zero written as 0.
    struct Caso {
        const char* texto;
        const char* valor;  // as Texto('.') writes it
    };
    // The rounding cases show half to even at the 28th decimal: ...85 stays at 8 because 8 is
    // even, ...75 rounds up to 8, and ...851 goes to 9 because it lies above the half. 5e-29 is a
    // tie whose even neighbour is 0, while 6e-29 rounds up to the smallest step.
    const Caso casos[] = {
        {"0", "0"}, {"-0", "0"}, {"+0.000", "0"}, {"1.5", "1.5"}, {"-1.50", "-1.5"},
        {"0.1", "0.1"}, {"007", "7"}, {".5", "0.5"}, {"5.", "5"}, {"1e3", "1000"},
        {"1E+3", "1000"}, {"25e-1", "2.5"}, {"-2.5E-2", "-0.025"}, {"123.456e1", "1234.56"},
        {"79228162514264337593543950335", "79228162514264337593543950335"},
        {"-79228162514264337593543950335", "-79228162514264337593543950335"},
        {"7.9228162514264337593543950335e28", "79228162514264337593543950335"},
        {"0.0000000000000000000000000001", "0.0000000000000000000000000001"},
        {"1e-28", "0.0000000000000000000000000001"},
        {"0.1234567890123456789012345678", "0.1234567890123456789012345678"},
        {"1.2345678901234567890123456789", "1.2345678901234567890123456789"},
        // Beyond 28 decimals or 96 bits: rounded half to even.
        {"0.12345678901234567890123456785", "0.1234567890123456789012345678"},
        {"0.12345678901234567890123456775", "0.1234567890123456789012345678"},
        {"0.123456789012345678901234567851", "0.1234567890123456789012345679"},
        {"1e-29", "0"}, {"5e-29", "0"}, {"6e-29", "0.0000000000000000000000000001"},
        {"1e-999999999999", "0"}, {"0e999999999999", "0"},
        {"9.99999999999999999999999999999", "10"},
        {"12345678901234567890.123456789012345", "12345678901234567890.123456789"},
        {"79228162514264337593543950335.4", "79228162514264337593543950335"},
        {"00000000000000000000000000000000000001.5", "1.5"},
        {"1.50000000000000000000000000000000000000", "1.5"},
    };
    for (const Caso& c : casos) {
        Decimal d;
        ASSERT_EQ(Decimal::Leer(QString::fromLatin1(c.texto), d), Decimal::Lectura::Correcta) << c.texto;
        EXPECT_EQ(d.Texto(), QString::fromLatin1(c.valor)) << c.texto;
        Decimal otra;
        // Equality must not depend on the scale the input was spelt with, so 1.50 read here equals
        // 1.5 read from the canonical text.
        Decimal::Leer(QString::fromLatin1(c.valor), otra);
        EXPECT_TRUE(d == otra) << c.texto;
    }
}

TEST(Decimal, RechazaLoQueNoEsNumero) {
    struct Caso {
        const char* texto;
        Decimal::Lectura lectura;
    };
    // The overflow cases mark the edge of the range: 79228162514264337593543950335 is accepted in
    // the other test, one more is not, and adding .5 rounds it past the edge. A huge exponent
    // counts as overflow, not as a conversion error.
    const Caso casos[] = {
        {"", Decimal::Lectura::Conversion}, {"-", Decimal::Lectura::Conversion},
        {".", Decimal::Lectura::Conversion}, {"1-2", Decimal::Lectura::Conversion},
        {"1.2.3", Decimal::Lectura::Conversion}, {"e5", Decimal::Lectura::Conversion},
        {"1e", Decimal::Lectura::Conversion}, {"1e+", Decimal::Lectura::Conversion},
        {"--1", Decimal::Lectura::Conversion}, {"1e2.5", Decimal::Lectura::Conversion},
        {"1ee2", Decimal::Lectura::Conversion}, {"+-1", Decimal::Lectura::Conversion},
        {"79228162514264337593543950336", Decimal::Lectura::Desbordamiento},
        {"79228162514264337593543950335.5", Decimal::Lectura::Desbordamiento},
        {"-1e29", Decimal::Lectura::Desbordamiento},
        {"1e999999999999", Decimal::Lectura::Desbordamiento},
        {"100000000000000000000000000000", Decimal::Lectura::Desbordamiento},
    };
    for (const Caso& c : casos) {
        // Starting from 42 shows that a failed read leaves the target as it was instead of zeroing
        // it.
        Decimal d = Decimal::DesdeEntero(42);
        EXPECT_EQ(Decimal::Leer(QString::fromLatin1(c.texto), d), c.lectura) << c.texto;
        EXPECT_EQ(d.Texto(), QStringLiteral("42")) << c.texto;
    }
}

TEST(Decimal, TextoConElSeparadorPedido) {
    Decimal d;
    Decimal::Leer(u"-1234567.125", d);
    EXPECT_EQ(d.Texto(QLatin1Char(',')), QStringLiteral("-1234567,125"));
    // The most negative 64-bit value is built as minus the maximum minus one because its magnitude
    // has no 64-bit literal. The expected text shows all its digits.
    EXPECT_EQ(Decimal::DesdeEntero(-9223372036854775807LL - 1).Texto(),
              QStringLiteral("-9223372036854775808"));
    EXPECT_EQ(Decimal::DesdeEntero(0).Texto(QLatin1Char(',')), QStringLiteral("0"));
    // -1234567.125 is exact in binary, so ADouble must return it with no rounding.
    EXPECT_DOUBLE_EQ(d.ADouble(), -1234567.125);
}
