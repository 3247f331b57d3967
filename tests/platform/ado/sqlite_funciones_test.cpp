// The SQL Server built-ins of the embedded engine, each case run as a SELECT.
#include "motores.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"

#include <gtest/gtest.h>

#include <random>

namespace {

// Adds nothing to PruebaSqlite: every test here uses the inherited connection cnn, Escalar and the
// test environment's application clock.
class Funciones : public prueba_ado::PruebaSqlite {};

// One expression and the value it must give; the type held by esperado decides how the loop below
// compares the two.
struct Caso {
    // UTF-8 text placed after "SELECT "; it may carry its own FROM clause, as the group_concat
    // case does.
    const char* expresion;
    QVariant esperado;   // invalid: NULL
};

TEST_F(Funciones, DanLoMismoQueSqlServer) {
    // A default-built QVariant is invalid, which the loop reads as "the engine must give NULL".
    const QVariant nulo;
    // Integer literals become Int variants, decimal literals Double and quoted texts strings. So
    // {"len('abc  ')", 3} demands an integer 3, {"sqlsrv_convert('decimal(14,2)', 2.675)", 2.68} a
    // number close to 2.68, and "Mar  5 2024  2:07PM" that exact text, both double blanks
    // included.
    const Caso casos[] = {
        {"len('abc  ')", 3},
        {"len('  ab')", 4},
        {"len('')", 0},
        {"len('josé')", 4},
        {"len(12345)", 5},
        {"len(NULL)", nulo},
        {"charindex('b', 'abc')", 2},
        {"charindex('B', 'abc')", 2},
        {"charindex('É', 'josé')", 4},
        {"charindex('x', 'abc')", 0},
        {"charindex('a', 'banana', 3)", 4},
        {"charindex('a', 'banana', 0)", 2},
        {"charindex('', 'abc')", 0},
        {"charindex(NULL, 'abc')", nulo},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 103)", "05/03/2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 101)", "03/05/2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 104)", "05.03.2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 105)", "05-03-2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 108)", "14:07:09"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 112)", "20240305"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 120)", "2024-03-05 14:07:09"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 121)", "2024-03-05 14:07:09.000"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 3)", "05/03/24"},
        {"sqlsrv_convert('varchar(20)', '05/03/2024 14:07', 120)", "2024-03-05 14:07:00"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09')", "Mar  5 2024  2:07PM"},
        {"sqlsrv_convert('nvarchar', '2024-12-25 00:30:00')", "Dec 25 2024 12:30AM"},
        {"sqlsrv_convert('nvarchar', '05/03/2024')", "05/03/2024"},
        {"sqlsrv_convert('nvarchar', '20240305')", "20240305"},
        {"sqlsrv_convert('nvarchar', 'abc', 103)", "abc"},
        {"sqlsrv_convert('varchar(5)', 'abcdefgh')", "abcde"},
        {"sqlsrv_convert('char(4)', 'ab')", "ab  "},
        {"sqlsrv_convert('nvarchar', 12)", "12"},
        {"sqlsrv_convert('nvarchar', 2.5)", "2.5"},
        {"sqlsrv_convert('nvarchar', NULL, 103)", nulo},
        {"sqlsrv_convert('decimal(14,2)', 2.675)", 2.68},
        {"sqlsrv_convert('decimal(14,2)', -2.675)", -2.68},
        {"sqlsrv_convert('decimal(14,2)', '3.14159')", 3.14},
        {"sqlsrv_convert('decimal(10,0)', 7.5)", 8.0},
        {"sqlsrv_convert('money', 1.23456)", 1.2346},
        {"sqlsrv_convert('int', 2.7)", 2},
        {"sqlsrv_convert('int', -2.7)", -2},
        {"sqlsrv_convert('int', ' 42 ')", 42},
        {"sqlsrv_convert('datetime', '05/03/2024')", "2024-03-05 00:00:00"},
        {"sqlsrv_convert('datetime', '2024-03-05T10:11:12')", "2024-03-05 10:11:12"},
        {"sqlsrv_convert('datetime', '')", "1900-01-01 00:00:00"},
        // Every date style, with single digits where a style pads them.
        {"sqlsrv_convert('nvarchar', '2024-03-05 09:07:09.045', 100)", "Mar  5 2024  9:07AM"},
        {"sqlsrv_convert('nvarchar', '2024-11-25 21:07:09.045', 109)", "Nov 25 2024  9:07:09:045PM"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 1)", "03/05/24"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 2)", "24.03.05"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 102)", "2024.03.05"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 4)", "05.03.24"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 5)", "05-03-24"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 6)", "05 Mar 24"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 106)", "05 Mar 2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 7)", "Mar 05, 24"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 107)", "Mar 05, 2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 10)", "03-05-24"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 110)", "03-05-2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 11)", "24/03/05"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 111)", "2024/03/05"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 12)", "240305"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09.045', 113)", "05 Mar 2024 14:07:09:045"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09.045', 114)", "14:07:09:045"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 23)", "2024-03-05"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', 126)", "2024-03-05T14:07:09"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09.045', 126)", "2024-03-05T14:07:09.045"},
        // Cut and padded to the length asked, a date's text too.
        {"sqlsrv_convert('varchar(5)', '2024-03-05 14:07:09', 103)", "05/03"},
        {"sqlsrv_convert('char(12)', '2024-03-05 14:07:09', 103)", "05/03/2024  "},
        {"sqlsrv_convert('nvarchar(10)', '2024-03-05 14:07:09', 103)", "05/03/2024"},
        {"sqlsrv_convert('nvarchar(12)', '2024-02-29 23:59:59.999', 103)", "29/02/2024"},
        {"sqlsrv_convert('nchar(10)', '2024-03-05', 103)", "05/03/2024"},
        {"sqlsrv_convert('nvarchar', '2023-02-29 10:00:00', 103)", "2023-02-29 10:00:00"},
        {"sqlsrv_convert('nvarchar', '0000-01-01', 103)", "0000-01-01"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 24:00:00', 103)", "2024-03-05 24:00:00"},
        {"sqlsrv_convert('nvarchar', '2024-03-05T14:07:09', 103)", "05/03/2024"},
        {"sqlsrv_convert('nvarchar', '2024-03-05 14:07:09', '103')", "05/03/2024"},
        {"sqlsrv_convert('nvarchar(3)', 'ñandú')", "ñan"},
        {"sqlsrv_convert('nvarchar(5)', 'ñandú')", "ñandú"},
        {"sqlsrv_convert('nchar(6)', 'ñandú')", "ñandú "},
        {"sqlsrv_convert('varchar(max)', 'ñandú')", "ñandú"},
        // A text column's value converted: as stored, even where it looks
        // like a date; cut and padded all the same.
        {"sqlsrv_texto('nvarchar', '2024-03-05 14:07:09')", "2024-03-05 14:07:09"},
        {"sqlsrv_texto('char(12)', '2024-03-05')", "2024-03-05  "},
        {"sqlsrv_texto('varchar(7)', '2024-03-05')", "2024-03"},
        {"sqlsrv_texto('nvarchar', NULL)", nulo},
        {"sqlsrv_texto('nvarchar', 12)", "12"},
        // A numeric column's value converted: a text stored there (no number)
        // stays as stored, to a number or to a text, and is no date.
        {"sqlsrv_numero('decimal(14,2)', 2.675)", 2.68},
        {"sqlsrv_numero('decimal(14,2)', ' 12.5 ')", 12.5},
        {"sqlsrv_numero('decimal(14,2)', 'abc')", "abc"},
        {"sqlsrv_numero('money', '12,50')", "12,50"},
        {"sqlsrv_numero('int', '2024-03-05')", "2024-03-05"},
        {"sqlsrv_numero('int', 7.9)", 7},
        {"sqlsrv_numero('nvarchar', '2024-03-05 14:07:09')", "2024-03-05 14:07:09"},
        {"sqlsrv_numero('nvarchar', 12.5)", "12.5"},
        {"sqlsrv_numero('nvarchar', NULL)", nulo},
        // What a grid cell shows of a value: its class, an amount's decimals,
        // a BIT's word, with the separator given.
        {"vq_texto_celda(12.5, -1, ',')", "12,5"},
        {"vq_texto_celda(1e20, -1, ',')", "100000000000000000000"},
        {"vq_texto_celda(0.1 + 0.2, -1, ',')", "0,30000000000000004"},
        {"vq_texto_celda(-0.0, -1, ',')", "0"},
        {"vq_texto_celda(9007199254740993, -1, ',')", "9007199254740993"},
        {"vq_texto_celda(12.5, 2, ',')", "12,50"},
        {"vq_texto_celda(-0.001, 2, ',')", "0,00"},
        {"vq_texto_celda(7, 2, '.')", "7.00"},
        {"vq_texto_celda('2024-03-05 14:07:09', -1, ',')", "2024-03-05 14:07:09"},
        {"vq_texto_celda('abc', 2, ',')", "abc"},
        {"vq_texto_celda(X'41C3', -1, ',')", "AÃ"},
        {"vq_texto_celda(5, -2, ',')", "Verdadero"},
        {"vq_texto_celda(0, -2, ',')", "Falso"},
        {"vq_texto_celda(' True ', -2, ',')", "Verdadero"},
        {"vq_texto_celda('false', -2, ',')", "Falso"},
        {"vq_texto_celda('tal vez', -2, ',')", "tal vez"},
        {"vq_texto_celda(NULL, -2, ',')", nulo},
        // A type that is not a constant of the statement is read on each row.
        {"group_concat(sqlsrv_convert(t, '2024-03-05 14:07:09', 103), '|') FROM (SELECT 'nvarchar' AS t UNION ALL "
         "SELECT 'varchar(2)' UNION ALL SELECT 'char(12)')",
         "05/03/2024|05|05/03/2024  "},
        // SQLite's own chance, as SQLite gives it (told as read, lecturas_volatiles.h).
        {"typeof(random())", "integer"},
        {"abs(random()) >= 0", 1},
        {"length(randomblob(5))", 5},
        {"length(randomblob(0))", 1},
        {"length(randomblob(NULL))", 1},
        {"fn_solo_fecha('2024-03-05 14:07:09')", "2024-03-05"},
        {"fn_solo_fecha('05/03/2024 10:00')", "2024-03-05"},
        {"fn_solo_fecha('no es fecha')", nulo},
        {"'JOSÉ PÉREZ' LIKE '%josé%'", 1},
        {"'ÑANDÚ' LIKE 'ñandú'", 1},
        {"'abc' LIKE 'a_c'", 1},
        {"'abc' LIKE 'a_'", 0},
        {"'abcbd' LIKE 'a%b%d'", 1},
        {"'abcbe' LIKE 'a%b%d'", 0},
        {"'abc  ' LIKE 'abc'", 1},
        {"'abc' LIKE 'abc '", 0},
        {"'' LIKE '%'", 1},
        {"'CC_FAV_X' LIKE 'CC\\_FAV\\_%' ESCAPE '\\'", 1},
        {"'CCXFAVX' LIKE 'CC\\_%' ESCAPE '\\'", 0},
        {"'100%' LIKE '%!%' ESCAPE '!'", 1},
        {"NULL LIKE 'a'", nulo},
        {"'abc' NOT LIKE 'x%'", 1},
        {"system_user()", "auditor"},
    };
    // Each case runs as its own statement, so an error in one case does not stop the others from
    // being checked.
    for (const Caso& c : casos) {
        // fromUtf8 keeps letters such as é and ñ whole, so len('josé') counts 4 letters, not 5
        // bytes.
        const QString sql = QStringLiteral("SELECT ") + QString::fromUtf8(c.expresion);
        const QVariant v = Escalar(sql);
        // The engine's value must be invalid too; the message prints what came back instead of
        // NULL.
        if (!c.esperado.isValid()) {
            EXPECT_FALSE(v.isValid()) << c.expresion << " -> " << v.toString().toStdString();
        } else if (c.esperado.typeId() == QMetaType::Double) {
            // Only the numeric value is checked, within a few units in the last place, and not its
            // type. So 2.675 rounded to 2 decimals passes as 2.68 even though 2.68 has no exact
            // binary form.
            EXPECT_DOUBLE_EQ(v.toDouble(), c.esperado.toDouble()) << c.expresion;
        } else if (c.esperado.typeId() == QMetaType::Int) {
            // An Int expectation also demands the engine's integer class. sqlsrv_convert('int',
            // 2.7) must come back as the integer 2, not the real 2.0, and LIKE's 1 must come back
            // as an integer too.
            EXPECT_EQ(v.typeId(), QMetaType::LongLong) << c.expresion;
            EXPECT_EQ(v.toLongLong(), c.esperado.toLongLong()) << c.expresion;
        } else {
            // Every other expectation is compared as text, so padding, case and the decimal
            // separator must match character for character.
            EXPECT_EQ(v.toString(), c.esperado.toString()) << c.expresion;
        }
    }
}

// A date in the stored form, shown in style 103, reads as the same date
// written any other way (a blank in front): possible or not, of any length.
TEST_F(Funciones, EstiloDiaMesAnioComoCualquierFecha) {
    // A fixed seed gives the same 3000 values on every run, so a failure can be repeated.
    std::mt19937 azar(20261216);
    // cifras(n, tope) draws from 0 to tope and writes it in n digits with leading zeros. For
    // example cifras(4, 2100) turns 7 into "0007". Months reach 13, days 32, hours 25 and minutes
    // 61, so impossible dates are drawn along with real ones.
    const auto cifras = [&](int n, int tope) {
        const int v = std::uniform_int_distribution<int>(0, tope)(azar);
        return QString::number(v).rightJustified(n, QLatin1Char('0')).right(n);
    };
    QStringList valores;
    // i % 3 picks the form: date alone, date with time, or date with time and milliseconds.
    for (int i = 0; i < 3000; ++i) {
        QString t = cifras(4, 2100) + QLatin1Char('-') + cifras(2, 13) + QLatin1Char('-') + cifras(2, 32);
        const int forma = i % 3;
        if (forma > 0) t += QLatin1Char(' ') + cifras(2, 25) + QLatin1Char(':') + cifras(2, 61) + QLatin1Char(':') + cifras(2, 61);
        if (forma > 1) t += QLatin1Char('.') + cifras(3, 999);
        // Now and then a separator out of place.
        if (i % 17 == 0) t[std::uniform_int_distribution<int>(0, int(t.size()) - 1)(azar)] = QLatin1Char('/');
        // The values hold only digits, '-', ' ', ':', '.' and '/', so wrapping them in quotes
        // needs no escaping.
        valores << QLatin1Char('\'') + t + QLatin1Char('\'');
    }
    // A derived table with one column x and one row per value: "(SELECT column1 AS x FROM (VALUES
    // ('…'), ('…')))".
    const QString tabla = QStringLiteral("(SELECT column1 AS x FROM (VALUES (") + valores.join(QStringLiteral("), (")) +
                          QStringLiteral(")))");
    // Collects every value whose style-103 text differs from the text of the same value written
    // with a leading blank and then trimmed. IS NOT counts two NULLs as equal, and group_concat
    // over no rows is NULL, so the check passes only when no value differs.
    EXPECT_FALSE(Escalar(QStringLiteral("SELECT group_concat(x, ' ') FROM ") + tabla +
                         QStringLiteral(" WHERE sqlsrv_convert('nvarchar', x, 103) IS NOT "
                                        "ltrim(sqlsrv_convert('nvarchar', ' ' || x, 103))"))
                     .isValid());
    // Enough of them are dates for the comparison to mean something.
    EXPECT_GT(Escalar(QStringLiteral("SELECT count(*) FROM ") + tabla +
                      QStringLiteral(" WHERE sqlsrv_convert('nvarchar', x, 103) GLOB '[0-3][0-9]/[01][0-9]/[0-9]*'"))
                  .toLongLong(),
              1000);
}

// Each expression must make the statement fail, and the first error must name the reason.
TEST_F(Funciones, ConversionesImposiblesFallanConSuMensaje) {
    const struct {
        const char* expresion;
        const char* mensaje;
    } casos[] = {
        {"sqlsrv_convert('nvarchar', '2024-03-05', 999)", "Estilo de conversión no admitido"},
        {"sqlsrv_convert('int', 'abc')", "al tipo de datos int"},
        {"sqlsrv_convert('decimal(14,2)', 'x')", "a numeric"},
        {"sqlsrv_convert('datetime', '31/02/2024')", "fecha"},
        {"sqlsrv_convert('geography', 1)", "no admitido"},
        {"'a' LIKE 'a' ESCAPE 'xy'", "ESCAPE"},
    };
    for (const auto& c : casos) {
        // Execute is used instead of Escalar so that the call's failure and the connection's error
        // list can be read directly.
        EXPECT_FALSE(cnn.Execute(QStringLiteral("SELECT ") + QString::fromUtf8(c.expresion))) << c.expresion;
        const ado::Error& e = cnn.errors().Item(0);
        // All of these failures share one error number; only the description tells them apart.
        EXPECT_EQ(e.Number, ado::kErrTextoRechazado) << c.expresion;
        // Only a fragment of the description is required, so the rest of the wording may change.
        EXPECT_TRUE(e.Description.contains(QString::fromUtf8(c.mensaje))) << e.Description.toStdString();
    }
}

TEST_F(Funciones, GetDateDaLaHoraDelRelojDeLaAplicacion) {
    // getdate must read the application's clock, which the test sets, and not the machine's clock.
    entorno.App().ahora = QDateTime(QDate(2026, 12, 14), QTime(10, 20, 30));
    // The plain query gives the text form to the second, without milliseconds.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT getdate()")).toString(), QStringLiteral("2026-12-14 10:20:30"));
    // With the adapter's hint the column reads back as a date.
    ado::Recordset rs;
    // Opened through a Recordset, the same column passes through the adapter, which marks it as a
    // date.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT getdate() AS fecha"), cnn));
    // Only the first ten characters are compared, and those are the same whether Valor holds the
    // text or a date-time.
    EXPECT_EQ(rs.Valor(0).toString().left(10), QStringLiteral("2026-12-14"));
}

}  // namespace
