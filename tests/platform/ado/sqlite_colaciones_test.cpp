// The collations SQLSRV and SQLFECHA of the embedded engine.
#include "motores.h"
#include "platform/ado/fecha_texto.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/colaciones.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

namespace {

// Fixture on the suite's SQLite connection `cnn`, so each collation is exercised as SQL applies it
// and not only as a C function.
class Colaciones : public prueba_ado::PruebaSqlite {
protected:
    // -1, 0 or 1 as the engine compares `a` with `b` under `colacion`.
    int Comparar(const QString& a, const QString& b, const char* colacion) {
        // The COLLATE on the right operand governs the whole comparison, so both = and < use the
        // named collation. A pair that is neither equal nor less falls to ELSE and gives 1.
        QString sql = QStringLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE %3 THEN 0 WHEN ?1 < ?2 COLLATE %3 THEN -1 "
                                     "ELSE 1 END")
                          .arg(QLatin1String(colacion));
        // Quotes a text as an SQL literal by doubling every single quote, so O'Neil becomes
        // 'O''Neil'. The parameter is taken by value, so the caller's string stays untouched.
        const auto lit = [](QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
        // Each marker occurs twice in the CASE, and replace substitutes every occurrence, so both
        // branches see the same operands.
        sql.replace(QStringLiteral("?1"), lit(a)).replace(QStringLiteral("?2"), lit(b));
        return Escalar(sql).toInt();
    }

    // Returns column 0 of every row as text, in the order the query gives. It uses EXPECT_TRUE
    // because gtest's ASSERT macros only work in functions that return void.
    QStringList Columna(const QString& sql) {
        ado::Recordset rs;
        EXPECT_TRUE(rs.Open(sql, cnn)) << cnn.errors().Item(0).Description.toStdString();
        QStringList valores;
        for (; !rs.Eof(); rs.MoveNext()) valores << rs.Valor(0).toString();
        return valores;
    }
};

// `esperado` is the sign of comparing a with b. Every case is also run swapped, where it must give
// -esperado.
struct CasoComparacion {
    const char* a;
    const char* b;
    int esperado;
};

// The cases fix the rules. Trailing blanks are ignored ("abc   " = "abc"), but leading blanks
// count (" abc" < "abc"). Case is ignored in Latin, Greek and Cyrillic. An accent only breaks a
// tie between otherwise equal letters ("jose" < "josé", "ávila" > "avila"), so "Ávila" still sorts
// before "azul".
TEST_F(Colaciones, SqlSrvIgnoraMayusculasYBlancosFinales) {
    const CasoComparacion casos[] = {
        {"abc", "ABC", 0},          {"abc   ", "abc", 0},       {" abc", "abc", -1},
        {"josé", "JOSÉ", 0},        {"ÑANDÚ", "ñandú", 0},      {"jose", "josé", -1},
        {"ávila", "avila", 1},      {"Ávila", "Zapata", -1},    {"Ávila", "azul", -1},
        {"a", "b", -1},             {"ab", "a", 1},             {"", "   ", 0},
        {"ΣΟΦΙΑ", "σοφια", 0},      {"ПРИВЕТ", "привет", 0},    {"a b", "ab", -1},
        {"  FC", "FC", -1},         {"NP", "np  ", 0},          {"Z", "é", 1},
    };
    // Checking both orders catches a comparison that is not antisymmetric for these pairs.
    for (const auto& c : casos) {
        EXPECT_EQ(Comparar(QString::fromUtf8(c.a), QString::fromUtf8(c.b), "SQLSRV"), c.esperado)
            << c.a << " / " << c.b;
        EXPECT_EQ(Comparar(QString::fromUtf8(c.b), QString::fromUtf8(c.a), "SQLSRV"), -c.esperado)
            << c.b << " / " << c.a;
    }
}

// NVARCHAR(20) COLLATE SQLSRV makes the column's own collation apply to ORDER BY, DISTINCT, = and
// IN without naming it in each query.
TEST_F(Colaciones, SqlSrvOrdenaAgrupaYBuscaEnColumnas) {
    Ejecutar({QStringLiteral("CREATE TABLE t (c NVARCHAR(20) COLLATE SQLSRV)"),
              QStringLiteral("INSERT INTO t VALUES ('beta'), ('Álamo'), ('ALFA'), ('alfa  '), ('Zeta'), ('árbol')")});
    // ALFA and 'alfa  ' tie under SQLSRV. The rowid tie-breaker keeps them in insertion order, so
    // the expected list is exact.
    EXPECT_EQ(Columna(QStringLiteral("SELECT c FROM t ORDER BY c, rowid")),
              QStringList({"Álamo", "ALFA", "alfa  ", "árbol", "beta", "Zeta"}));
    // Six rows, but ALFA and 'alfa  ' are one value under the collation, which leaves 5.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(DISTINCT c) FROM t")).toInt(), 5);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE c = 'Alfa'")).toInt(), 2);
    // 'BETA ' matches beta because trailing blanks are dropped, and ZETA matches Zeta, so the
    // count is 2.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE c IN ('ZETA', 'BETA ')")).toInt(), 2);
}

// The cases require day-first reading (01/02/2024 is 1 February) and a two-digit year of 99 to
// mean 1999 while 49 means 2049. Missing seconds or milliseconds count as zero. Empty text equals
// 1900-01-01, blanks sort before dates, and non-dates sort after every date, ignoring case among
// themselves. Impossible dates such as 2023-02-29, 1900-02-29 or year 0000 are not dates, while
// 2000-02-29 is.
TEST_F(Colaciones, FechaComparaTextosIsoYDiaPrimeroPorElMomento) {
    const CasoComparacion casos[] = {
        {"2024-02-01", "01/02/2024", 0},
        {"2024-02-01 10:00:00", "01/02/2024 10:00", 0},
        {"2024-02-01T10:00:00", "1/2/2024 10:00:00", 0},
        {"1999-12-31", "31/12/99", 0},
        {"2049-01-01", "01/01/49", 0},
        {"2024-01-02", "20240102", 0},
        {"2024-01-01 10:00:00.5", "2024-01-01 10:00:00.500", 0},
        {"2024-01-31", "01/02/2024", -1},
        {"31/12/2023 23:59:59", "2024-01-01", -1},
        {"2024-01-01 10:00:00", "2024-01-01 10:00:01", -1},
        {"02/01/2024", "01/02/2024", -1},
        {"", "1900-01-01", 0},
        {"   ", "2024-01-01", -1},
        {"2024-01-01", "abc", -1},
        {"ABC", "abc", 0},
        {"31/02/2024", "2024-03-01", 1},   // not a date: after every date
        // Impossible dates in the stored form are no dates either, also
        // against a stored date of the same length.
        {"2024-02-30", "2025-01-01", 1},
        {"2024-02-30", "01/01/2026", 1},
        {"2024-13-45", "2024-02-30", 1},
        {"2024-01-01 25:00:00", "2024-12-31 23:59:59", 1},
        {"2023-02-29", "2023-03-01", 1},
        {"2024-02-29", "2024-03-01", -1},
        {"2000-02-29 10:00:00", "2000-03-01 00:00:00", -1},
        {"1900-02-29", "1900-03-01", 1},
        {"0000-01-01", "0001-01-01", 1},
        {"2024-0a-01", "2024-01-01", 1},
        {"2024-01-01 10:00:00.5a0", "2024-01-01 10:00:00.500", 1},
    };
    // Both directions again, since a date-aware comparison can easily treat its two sides
    // differently.
    for (const auto& c : casos) {
        EXPECT_EQ(Comparar(QString::fromUtf8(c.a), QString::fromUtf8(c.b), "SQLFECHA"), c.esperado)
            << c.a << " / " << c.b;
        EXPECT_EQ(Comparar(QString::fromUtf8(c.b), QString::fromUtf8(c.a), "SQLFECHA"), -c.esperado)
            << c.b << " / " << c.a;
    }
}

// Expected order by moment: 5 (31 Dec 2023), 2 (4 Mar 09:30), 3 (5 Mar 08:00), 1 (5 Mar 14:00),
// then 4, whose 06/03/24 reads as 6 March 2024.
TEST_F(Colaciones, FechaOrdenaYFiltraUnaColumnaDatetime) {
    Ejecutar({QStringLiteral("CREATE TABLE a (id INTEGER PRIMARY KEY, f DATETIME COLLATE SQLFECHA)"),
              QStringLiteral("INSERT INTO a (id, f) VALUES (1, '2024-03-05 14:00:00'), (2, '04/03/2024 09:30'), "
                             "(3, '2024-03-05 08:00:00'), (4, '06/03/24'), (5, '2023-12-31 23:59:59')")});
    EXPECT_EQ(Columna(QStringLiteral("SELECT id FROM a ORDER BY f")), QStringList({"5", "2", "3", "1", "4"}));
    // Day-first bounds against ISO-stored values still select the whole of 5 March, namely rows 3
    // and 1.
    EXPECT_EQ(Columna(QStringLiteral("SELECT id FROM a WHERE f >= '05/03/2024 00:00:00' AND "
                                     "f <= '05/03/2024 23:59:59' ORDER BY f")),
              QStringList({"3", "1"}));
    // Only row 2 matches, because '04/03/2024 09:30' and '2024-03-04 09:30:00' are the same
    // moment.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM a WHERE f = '2024-03-04 09:30:00'")).toInt(), 1);
}

// Texts a date or text column may hold, written by hand or by another
// program: impossible dates in the stored form, blanks, both date forms with
// and without time and milliseconds, blanks around, non-dates, letters
// beyond ASCII, a combining accent and bytes that are not UTF-8.
const std::vector<std::string> kTextosRaros = {
    "2024-02-30", "2024-13-45", "2024-01-01 25:00:00", "2024-02-29", "2023-02-29", "2024-01-01", "2025-01-01",
    "01/01/2026", "2024-01-01 10:00:00", "2024-01-01 10:00:00.500", "2024-01-01 10:00:00.5", "01/01/2024 10:00",
    "1/1/2024 10:00:00", "2024-01-01T10:00:00", "20240101", " 2024-01-01 ", "2024-01-01   ", "\t2024-01-01",
    "31/12/99", "30/02/2024", "2024-01-01 23:59:60", "2024-0a-01", "0000-01-01", "9999-12-31 23:59:59.999",
    "1900-01-01", "2024-02-30 ", "2024-02-30 10:00:00", "", "   ", "\t", "abc", "ABC", "abc  ", " abc", "zzz",
    "\xC3\x81" "vila", "avila", "\xC3\xB1" "and\xC3\xBA", "\xC3\x91" "AND\xC3\x9A", "\xCF\x83\xCE\xBF\xCF\x86", "e",
    "\xC3\xA9", "E\xCC\x81", "\xC3", "\x03", "\xC3(", "\xE2\x82", "\xFF", "\xF7\xBF\xBF\xBF", "a\xC3",
    "a\xC3 ",
};

using Comparacion = int (*)(const void*, int, const void*, int);

// Reduces any result to -1, 0 or 1 as (c > 0) - (c < 0), so comparisons of different magnitude can
// be compared. For example, -7 gives 0 - 1 = -1.
int Signo(Comparacion comparar, const std::string& a, const std::string& b) {
    const int c = comparar(a.data(), int(a.size()), b.data(), int(b.size()));
    return (c > 0) - (c < 0);
}

// Writes printable ASCII as is and every other byte as \xHH, so a failure message shows tabs,
// control bytes and broken UTF-8. A tab becomes "\x09".
std::string Visible(const std::string& t) {
    std::string r = "\"";
    for (const unsigned char c : t) {
        if (c >= 0x20 && c < 0x7F) {
            r += char(c);
        } else {
            char x[8];
            snprintf(x, sizeof x, "\\x%02X", unsigned(c));
            r += x;
        }
    }
    return r + "\"";
}

// Every pair and triple: antisymmetric, transitive, and two texts that
// compare equal compare alike with every third. An index or a paged read
// over the column relies on it.
void ComprobarOrden(Comparacion comparar, const std::vector<std::string>& textos) {
    // Every fault is counted but only the first ten are reported, because the triple loop over
    // many texts could otherwise flood the output. The final EXPECT_EQ still fails with the full
    // count.
    int fallos = 0;
    auto fallo = [&fallos](const std::string& que) {
        if (++fallos <= 10) ADD_FAILURE() << que;
    };
    for (const std::string& a : textos) {
        // Reflexivity: every text must equal itself, including invalid UTF-8.
        if (Signo(comparar, a, a) != 0) fallo("no igual a sí mismo: " + Visible(a));
        for (const std::string& b : textos) {
            const int ab = Signo(comparar, a, b);
            if (ab != -Signo(comparar, b, a)) fallo("no antisimétrica: " + Visible(a) + " " + Visible(b));
            for (const std::string& c : textos) {
                const int bc = Signo(comparar, b, c), ac = Signo(comparar, a, c);
                // If a ≤ b and b ≤ c, then a against c must be the smaller of the two signs. For
                // example, ab = -1 and bc = 0 require ac = -1, while ab = bc = 0 require ac = 0.
                // The second clause makes texts equal to each other interchangeable against any
                // third.
                const bool roto = (ab <= 0 && bc <= 0 && ac != std::min(ab, bc)) ||
                                  (ab == 0 && ac != bc);
                if (roto)
                    fallo("no transitiva: " + Visible(a) + " " + Visible(b) + " " + Visible(c) + " da " +
                          std::to_string(ab) + " " + std::to_string(bc) + " " + std::to_string(ac));
            }
        }
    }
    EXPECT_EQ(fallos, 0);
}

// Calls the C comparison directly with byte pointers and lengths, as the engine would, over texts
// that SQL literals could not easily carry.
TEST(ColacionesSonOrdenes, SqlSrv) { ComprobarOrden(&ado::sqlite::CompararSqlSrv, kTextosRaros); }

TEST(ColacionesSonOrdenes, SqlFecha) { ComprobarOrden(&ado::sqlite::CompararFechas, kTextosRaros); }

// The comparison's shortcut for two dates in the stored form takes exactly
// the texts of that form that the full reading takes as a date: every field
// at its limits, leap years, and a letter where a digit goes.
TEST(ColacionesSonOrdenes, LaFormaGuardadaEsFechaComoEnLaLecturaCompleta) {
    // The grid gives 8 × 7 × 8 × 13 = 5824 texts that mix valid fields, out-of-range fields,
    // letters and separators the stored form does not use.
    const char* anios[] = {"0000", "0001", "1900", "2000", "2023", "2024", "9999", "20a4"};
    const char* meses[] = {"00", "01", "02", "04", "12", "13", "1a"};
    const char* dias[] = {"00", "01", "28", "29", "30", "31", "32", "3a"};
    const char* horas[] = {"",          " 00:00:00",     " 23:59:59",     " 24:00:00",     " 23:60:00",
                           " 23:59:60", " 2a:00:00",     " 23:59:59.000", " 23:59:59.999", " 12:00:00.0a0",
                           "T12:00:00", " 12:00:00,000", " 12-00-00"};
    int fechas = 0;
    std::vector<std::string> guardadas;
    for (const char* a : anios)
        for (const char* m : meses)
            for (const char* d : dias)
                for (const char* h : horas) {
                    // For example, "2024-02-29 23:59:59" or "0000-13-3a T12:00:00".
                    const std::string t = std::string(a) + "-" + m + "-" + d + h;
                    ado::FechaTexto f;
                    const bool fecha = ado::LeerFechaTexto(t.data(), qsizetype(t.size()), f);
                    // The shortcut accepts a text only when both the stored-form shape check and
                    // FechaPosible agree. Its verdict must match LeerFechaTexto's full reading.
                    const bool guardada = ado::EnFormaGuardada(t.data(), qsizetype(t.size())) &&
                                          ado::FechaPosible(t.data(), qsizetype(t.size()));
                    // "T" is a date the engine does not store; every other
                    // text here is in the stored form or no date.
                    EXPECT_EQ(guardada, fecha && h[0] != 'T') << t;
                    // Counts how many texts the full reading accepts, for the check below.
                    fechas += fecha;
                    const auto entre = [](const char* x, std::initializer_list<const char*> valores) {
                        for (const char* v : valores)
                            if (std::string(x) == v) return true;
                        return false;
                    };
                    // Picks 3 × 2 × 3 × 3 = 54 texts, many of the same length, that mix leap and
                    // non-leap February days, month 13 and the 24:00:00 hour.
                    if (entre(a, {"0000", "2023", "2024"}) && entre(m, {"02", "13"}) && entre(d, {"28", "29", "30"}) &&
                        entre(h, {"", " 23:59:59", " 24:00:00"}))
                        guardadas.push_back(t);
                }
    // Guards against a full reading that rejects almost everything, which would make the equality
    // above pass trivially.
    EXPECT_GT(fechas, 100);
    // And those of one length order among the others as their moments do.
    guardadas.insert(guardadas.end(), {"29/02/2024", "01/03/2023 23:59", "sin fecha", ""});
    // Ordering must hold across stored-form dates, impossible ones, day-first texts, a non-date
    // and the empty text together.
    ComprobarOrden(&ado::sqlite::CompararFechas, guardadas);
}

}  // namespace
