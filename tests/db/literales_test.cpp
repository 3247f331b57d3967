/*
 * Tests the helpers of a DB_Dll that is never opened. They cover SQL literal formatting by
 * SQLValue and SQLValue2, the classification of column type numbers, object-name and path helpers,
 * and provider names. SetUp installs default regional settings before each test, and the expected
 * literals below assume them.
 */
#include "db/db_dll.h"

#include "platform/ui/regional.h"

#include <QDate>
#include <gtest/gtest.h>

namespace {

class Literales : public ::testing::Test {
protected:
    void SetUp() override { ui::EstablecerRegional(ui::Regional{}); }
    db::DB_Dll d;
};

TEST_F(Literales, TablaDeSQLValue) {
    struct Caso {
        QVariant valor;
        const char* tipo;
        const char* esperado;
    };
    // The "'" marker quotes a value and doubles its apostrophes, and "@" marks a number. A null
    // gives "0" under "@" and NULL otherwise. Decimal commas become dots, and "12,34567" is
    // shortened to 12.3457. Dates are written day first, with HH:mm:ss when there is a time.
    const Caso casos[] = {
        {QStringLiteral("O'Brien"), "'", "'O''Brien'"},
        {QVariant(), "'", "NULL"},
        {QVariant(), "@", "0"},
        {QStringLiteral("1234,5"), "@", "1234.5"},
        {1234.5, "@", "1234.5"},
        {7, "", "7"},
        {QVariant(), "", "NULL"},
        {QString(), "'", "''"},
        {QStringLiteral("12,34567"), "@", "12.3457"},
        {-3, "@", "-3"},
        // Numbers always go with "." whatever the marker.
        {2.5, "", "2.5"},
        {2.5, "'", "'2.5'"},
        {QDate(2024, 3, 1), "'", "'01/03/2024'"},
        {QDateTime(QDate(2024, 3, 1), QTime(8, 5, 0)), "'", "'01/03/2024 08:05:00'"},
    };
    for (const Caso& c : casos) {
        // Both functions must produce the same literal for every case.
        EXPECT_EQ(d.SQLValue(c.valor, QString::fromUtf8(c.tipo)), QString::fromUtf8(c.esperado)) << c.esperado;
        EXPECT_EQ(d.SQLValue2(c.valor, QString::fromUtf8(c.tipo)), QString::fromUtf8(c.esperado)) << c.esperado;
    }
}

TEST_F(Literales, TiposDeColumna) {
    const int fechas[] = {7, 64, 133, 134, 135, 137};
    const int textos[] = {8, 129, 130, 200, 201, 202, 203};
    const int numeros[] = {2, 3, 4, 5, 14, 16, 17, 18, 19, 20, 21, 131};
    // Every number from 0 to 300 is checked against the sets above. Only 6 is currency, only 11 is
    // boolean, and ADOComilla gives an apostrophe just for date and text types.
    for (int t = 0; t <= 300; ++t) {
        const bool esFecha = std::find(std::begin(fechas), std::end(fechas), t) != std::end(fechas);
        const bool esTexto = std::find(std::begin(textos), std::end(textos), t) != std::end(textos);
        const bool esNumero = std::find(std::begin(numeros), std::end(numeros), t) != std::end(numeros);
        EXPECT_EQ(d.adodate(t), esFecha) << t;
        EXPECT_EQ(d.ADOText(t), esTexto) << t;
        EXPECT_EQ(d.ADONumeric(t), esNumero) << t;
        EXPECT_EQ(d.ADOCurrency(t), t == 6) << t;
        EXPECT_EQ(d.ADOBoolean(t), t == 11) << t;
        EXPECT_EQ(d.ADOComilla(t), (esFecha || esTexto) ? QStringLiteral("'") : QString()) << t;
    }
    // A null variant is no date and takes no quote mark.
    EXPECT_FALSE(d.adodate(QVariant()));
    EXPECT_EQ(d.ADOComilla(QVariant()), QString());

    // Compared by value: a type number written as text counts, a value that
    // is no whole number matches no type.
    struct PorValor {
        QVariant qtype;
        bool texto;
        bool fecha;
    };
    const PorValor porValor[] = {
        {QStringLiteral("202"), true, false},
        {QStringLiteral(" 7"), false, true},
        {QStringLiteral("7.0"), false, true},
        {7.0, false, true},
        {7.4, false, false},
        {QStringLiteral("202.5"), false, false},
        {QStringLiteral("abc"), false, false},
    };
    for (const PorValor& c : porValor) {
        EXPECT_EQ(d.ADOText(c.qtype), c.texto) << c.qtype.toString().toStdString();
        EXPECT_EQ(d.adodate(c.qtype), c.fecha) << c.qtype.toString().toStdString();
    }
    // Fractional values match no type, even 6.5 for currency and 11.2 for boolean.
    EXPECT_FALSE(d.ADOCurrency(6.5));
    EXPECT_FALSE(d.ADOBoolean(11.2));
    EXPECT_FALSE(d.ADONumeric(3.3));
}

TEST_F(Literales, NombresDeObjetos) {
    QString nombre = QStringLiteral("dbo.TABLA");
    // For a two-part name, true gives the part after the dot and false the owner, and the argument
    // stays unchanged.
    EXPECT_EQ(d.stSTF(nombre, true), QStringLiteral("TABLA"));
    EXPECT_EQ(d.stSTF(nombre, false), QStringLiteral("dbo"));
    EXPECT_EQ(nombre, QStringLiteral("dbo.TABLA"));
    nombre = QStringLiteral("base.dbo.TABLA");
    // A three-part name loses its first part in the argument itself; the call then returns the
    // same text as that argument.
    EXPECT_EQ(d.stSTF(nombre, true), QStringLiteral("dbo.TABLA"));
    EXPECT_EQ(nombre, QStringLiteral("dbo.TABLA"));
    nombre = QStringLiteral("TABLA");
    EXPECT_EQ(d.stSTF(nombre, true), QStringLiteral("TABLA"));

    // Brackets are added only when the name has a blank and is not already bracketed.
    EXPECT_EQ(d.AddBrackets(QStringLiteral("MA CLIENTES")), QStringLiteral("[MA CLIENTES]"));
    EXPECT_EQ(d.AddBrackets(QStringLiteral("[MA CLIENTES]")), QStringLiteral("[MA CLIENTES]"));
    EXPECT_EQ(d.AddBrackets(QStringLiteral("CLIENTES")), QStringLiteral("CLIENTES"));
    // StripConnect cuts at "->" and drops the blank before it, which gives an empty string when
    // the text starts with "->".
    EXPECT_EQ(d.StripConnect(QStringLiteral("Tabla ->origen")), QStringLiteral("Tabla"));
    EXPECT_EQ(d.StripConnect(QStringLiteral("Tabla")), QStringLiteral("Tabla"));
    EXPECT_EQ(d.StripConnect(QStringLiteral("->x")), QString());
    EXPECT_EQ(d.StripBrackets(QStringLiteral("[MA X]")), QStringLiteral("MA X"));
    // A lone "[" gives an empty string.
    EXPECT_EQ(d.StripBrackets(QStringLiteral("[")), QString());
    EXPECT_EQ(d.StripBrackets(QStringLiteral("MA")), QStringLiteral("MA"));
    nombre = QStringLiteral("dbo.MA_X");
    // StripOwner changes its argument as well as returning the bare name.
    EXPECT_EQ(d.StripOwner(nombre), QStringLiteral("MA_X"));
    EXPECT_EQ(nombre, QStringLiteral("MA_X"));
    // StripFileName gives the folder without its final backslash, and an empty string when there
    // is no backslash.
    EXPECT_EQ(d.StripFileName(QStringLiteral("C:\\Datos\\informe.rpt")), QStringLiteral("C:\\Datos"));
    EXPECT_EQ(d.StripFileName(QStringLiteral("informe.rpt")), QString());
}

TEST_F(Literales, ProveedoresYConsultasVacias) {
    EXPECT_EQ(d.pSQLOLEDB(), QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(d.pJETOLEDB40(), QStringLiteral("Microsoft.Jet.OLEDB.4.0"));
    EXPECT_EQ(d.pJETOLEDB35(), QStringLiteral("Microsoft.Jet.OLEDB.3.51"));
    // On an object that is never opened, both queries run and the object stays closed.
    d.QConsulta(QStringLiteral("T"), QVariant(), QString(), QString(), QString(), QString());
    d.QGridConsulta(QStringLiteral("SELECT 1"), QString(), QString(), QString(), QString());
    EXPECT_FALSE(d.gOpenFlag);
    EXPECT_EQ(d.gCnn->State(), ado::adStateClosed);
}

}  // namespace
