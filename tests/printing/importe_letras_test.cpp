// Amounts in words: both tables of expected texts, with "," and with "." as the
// workstation's decimal separator, and the refusal of amounts too large to spell.
#include "printing/importe_letras.h"

#include "platform/ui/regional.h"

#include <gtest/gtest.h>
#include <optional>

namespace {

using printing::ImporteALetras;
using printing::NumeroEnLetras;

// Sets the decimal separator for one test and puts the defaults back.
class ConSeparador {
public:
    explicit ConSeparador(QChar decimal) {
        ui::Regional r;
        r.separadorDecimal = decimal;
        r.separadorMiles = decimal == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
        ui::EstablecerRegional(r);
    }
    ~ConSeparador() { ui::EstablecerRegional(ui::Regional()); }
};

// Amount texts are written with "," here and get the separator under test.
QString ConDecimal(const char* texto, QChar decimal) {
    QString t = QString::fromUtf8(texto);
    t.replace(QLatin1Char(','), decimal);
    return t;
}

class Separadores : public ::testing::TestWithParam<QChar> {};

struct CasoNumero {
    const char* entrada;
    const char* esperado;
};

TEST_P(Separadores, NumeroEnLetrasDeLaTabla) {
    ConSeparador s(GetParam());
    const CasoNumero casos[] = {
        {"0", "cero"},
        {"1", "un"},
        {"15", "quince"},
        {"16", "dieciseis"},
        {"21", "veintiun"},
        {"31", "treinta y un"},
        {"100", "cien"},
        {"101", "ciento un"},
        {"110", "ciento diez"},
        {"1000", "un mil"},
        {"1001", "un mil un"},
        {"21000", "veintiun mil"},
        {"100000", "cien mil"},
        {"1000000", "un millón"},
        {"1500000", "un millón quinientos mil"},
        {"2000000", "dos millones"},
        {"1000000000", "un mil millones"},
        {"-1234", "menos un mil doscientos treinta y cuatro"},
        {"0,99", "cero"},
        {"-0,5", "cero"},
        {"abc", "cero"},
        // Beyond the table: the joins of every table and the largest amount.
        {"10", "diez"},
        {"20", "veinte"},
        {"45", "cuarenta y cinco"},
        {"200", "doscientos"},
        {"999", "novecientos noventa y nueve"},
        {"1999999", "un millón novecientos noventa y nueve mil novecientos noventa y nueve"},
        {"999999999999",
         "novecientos noventa y nueve mil novecientos noventa y nueve millones novecientos noventa y nueve mil "
         "novecientos noventa y nueve"},
    };
    for (const CasoNumero& c : casos) {
        bool ok = false;
        EXPECT_EQ(NumeroEnLetras(ConDecimal(c.entrada, GetParam()), &ok), QString::fromUtf8(c.esperado))
            << c.entrada;
        EXPECT_TRUE(ok) << c.entrada;
    }
}

struct CasoImporte {
    const char* importe;
    int ancho;
    std::optional<const char*> moneda;
    const char* esperado;
};

TEST_P(Separadores, ImporteALetrasDeLaTabla) {
    ConSeparador s(GetParam());
    const CasoImporte casos[] = {
        {"1234567,89", 0, std::nullopt,
         "un millón doscientos treinta y cuatro mil quinientos sesenta y siete con 89/100"},
        {"1234,5", 0, std::nullopt, "un mil doscientos treinta y cuatro con 50/100"},
        {"1234,5", 0, "Pesos", "un mil doscientos treinta y cuatro Pesos con 50/100"},
        {"1234", 0, " Pesos ", "un mil doscientos treinta y cuatro Pesos con 00/100"},
        {"1234", 0, std::nullopt, "un mil doscientos treinta y cuatro con 00/100"},
        {"1234,004", 0, std::nullopt, "un mil doscientos treinta y cuatro"},
        {"0", 0, std::nullopt, "cero con 00/100"},
        {"-1234,5", 0, std::nullopt, "menos un mil doscientos treinta y cuatro con 50/100"},
        {"1 234,50", 0, std::nullopt, "un mil doscientos treinta y cuatro con 50/100"},
        {"15,25", 20, std::nullopt, "quince con 25/100   "},
        {"15", 20, std::nullopt, "quince               con 00/100"},
        // A width shorter than the words cuts them; an empty currency word
        // still stands between its blanks.
        {"15,25", 8, std::nullopt, "quince c"},
        {"2,5", 0, "", "dos  con 50/100"},
        {"7,567", 0, std::nullopt, "siete con 56/100"},
        // A debt above -1 keeps its sign; one that rounds to no cents is zero.
        {"-0,5", 0, "Pesos", "menos cero Pesos con 50/100"},
        {"-0,01", 0, std::nullopt, "menos cero con 01/100"},
        {"-0,004", 0, std::nullopt, "cero"},
        {"-21,5", 0, "Pesos", "menos veintiun Pesos con 50/100"},
    };
    for (const CasoImporte& c : casos) {
        const QString importe = ConDecimal(c.importe, GetParam());
        const std::optional<QString> moneda =
            c.moneda ? std::optional<QString>(QString::fromUtf8(*c.moneda)) : std::nullopt;
        bool ok = false;
        const QString r = ImporteALetras(importe, c.ancho, moneda, std::nullopt, &ok);
        EXPECT_EQ(r, QString::fromUtf8(c.esperado)) << c.importe;
        EXPECT_TRUE(ok) << c.importe;
        // The cents word never changes the text.
        EXPECT_EQ(ImporteALetras(importe, c.ancho, moneda, QStringLiteral("Centavos")), r) << c.importe;
    }
}

TEST_P(Separadores, MasDeDoceCifrasEnteras) {
    ConSeparador s(GetParam());
    for (const char* texto : {"1000000000000", "-1000000000000", "1234567890123,45", "99999999999999"}) {
        bool ok = true;
        EXPECT_EQ(NumeroEnLetras(ConDecimal(texto, GetParam()), &ok), QString()) << texto;
        EXPECT_FALSE(ok) << texto;
        ok = true;
        EXPECT_EQ(ImporteALetras(ConDecimal(texto, GetParam()), 0, QStringLiteral("Pesos"), std::nullopt, &ok),
                  QString())
            << texto;
        EXPECT_FALSE(ok) << texto;
    }
}

// By the length of the whole part: twelve digits are spelled; 13, 309 (as
// large as a double holds), 310 and 5 000 digits are refused, never read as
// a text without a number ("cero").
TEST_P(Separadores, CifrasEnterasPorLargo) {
    ConSeparador s(GetParam());
    const struct {
        int cifras;
        bool admitido;
    } casos[] = {{12, true}, {13, false}, {309, false}, {310, false}, {5000, false}};
    for (const auto& c : casos)
        for (const QChar primera : {QLatin1Char('1'), QLatin1Char('9')}) {
            const QString entero = primera + QString(c.cifras - 1, primera == QLatin1Char('1') ? QLatin1Char('0') : primera);
            for (const QString& importe : {entero, QStringLiteral("-") + entero, entero + GetParam() + QStringLiteral("50")}) {
                SCOPED_TRACE(importe.left(20).toStdString() + " (" + std::to_string(c.cifras) + " cifras)");
                bool ok = !c.admitido;
                const QString palabras = NumeroEnLetras(importe, &ok);
                EXPECT_EQ(ok, c.admitido);
                ok = !c.admitido;
                const QString r = ImporteALetras(importe, 0, QStringLiteral("Pesos"), std::nullopt, &ok);
                EXPECT_EQ(ok, c.admitido);
                if (!c.admitido) {
                    EXPECT_EQ(palabras, QString());
                    EXPECT_EQ(r, QString());
                    continue;
                }
                EXPECT_TRUE(palabras.contains(QStringLiteral("millones"))) << palabras.toStdString();
                EXPECT_TRUE(r.startsWith(palabras + QStringLiteral(" Pesos con "))) << r.toStdString();
            }
        }
}

INSTANTIATE_TEST_SUITE_P(ImporteEnLetras, Separadores, ::testing::Values(QChar(u','), QChar(u'.')),
                         [](const auto& info) {
                             return info.param == QLatin1Char(',') ? std::string("Coma") : std::string("Punto");
                         });

TEST(ImporteEnLetras, AnchoNegativoRechazado) {
    bool ok = true;
    EXPECT_EQ(ImporteALetras(QStringLiteral("15"), -1, std::nullopt, std::nullopt, &ok), QString());
    EXPECT_FALSE(ok);
}

}  // namespace

// The amount the words are written from: rounded to cents as the report
// prints a number's two decimals, written without trailing zeros.
TEST(ImporteEnLetras, ImporteEnCentavosComoLasCifras) {
    ui::EstablecerRegional(ui::Regional{});
    struct Caso {
        double importe;
        const char* texto;
    } const casos[] = {
        {0.005, "0,01"}, {1234.565, "1234,57"}, {99.995, "100"}, {-0.5, "-0,5"}, {-0.004, "0"},
        {1234.5, "1234,5"}, {1500, "1500"}, {1234567890123.45, "1234567890123,45"},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(printing::ImporteEnCentavos(c.importe).toStdString(), std::string(c.texto)) << c.importe;
}

