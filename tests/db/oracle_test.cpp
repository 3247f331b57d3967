/*
 * Tests db::TraducirOracle, which rewrites SQL Server style SQL into Oracle SQL, comparing each
 * result with the expected text after runs of blanks are collapsed. Two tables are checked: one of
 * plain rewriting rules, and one of hostile input where literals, comments and quoted names must
 * pass through untouched. Text that cannot be read, such as an unclosed literal, throws
 * FalloEjecucion. DB_Dll::ORACLE_Dicc applies the rewriting only when gConnString names an Oracle
 * provider.
 */
#include "db/entorno.h"

#include "db/db_dll.h"

#include <gtest/gtest.h>

namespace {

struct CasoOracle {
    const char* entrada;
    const char* esperado;   // compared with runs of blanks collapsed
};

// TOP n wraps the query in a subquery limited by ROWNUM, while TOP 100 PERCENT is simply dropped.
// A date such as '1/3/2024' is padded and wrapped in TO_DATE, adding the HH24:MI:SS format when a
// time is present. Only = '' becomes IS NULL, and <> '' is kept. CHARINDEX swaps its first two
// arguments and keeps a third. LAPTOP is left alone although it contains TOP.
const CasoOracle kCasos[] = {
    {"LEN", "LENGTH"},
    {"RTRIM", "RTRIM"},
    {"SELECT TOP 10 * FROM MA_CUENTAS WHERE ACTIVA = 1 ORDER BY CUENTA",
     "SELECT * FROM (SELECT * FROM MA_CUENTAS WHERE ACTIVA = 1 ORDER BY CUENTA) WHERE ROWNUM <= 10"},
    {"SELECT TOP 5 CUENTA FROM MA_CUENTAS GROUP BY CUENTA ORDER BY CUENTA",
     "SELECT * FROM (SELECT CUENTA FROM MA_CUENTAS GROUP BY CUENTA ORDER BY CUENTA) WHERE ROWNUM <= 5"},
    {"SELECT A FROM T WHERE B IN (SELECT TOP 3 B FROM U ORDER BY B)",
     "SELECT A FROM T WHERE B IN (SELECT * FROM (SELECT B FROM U ORDER BY B) WHERE ROWNUM <= 3)"},
    {"SELECT TOP 1 * FROM T with(nolock) WHERE A = 1", "SELECT * FROM (SELECT * FROM T WHERE A = 1) WHERE ROWNUM <= 1"},
    {"SELECT TOP 100 PERCENT A FROM T ORDER BY A", "SELECT A FROM T ORDER BY A"},
    {"SELECT LEN (NOMBRE) FROM T", "SELECT LENGTH(NOMBRE) FROM T"},
    {"SELECT LEN    (NOMBRE), (LEN(X)) FROM T", "SELECT LENGTH(NOMBRE), (LENGTH(X)) FROM T"},
    {"SELECT [FECHA DESDE] FROM T", "SELECT \"FECHA DESDE\" FROM T"},
    {"SELECT * FROM T WHERE FECHA BETWEEN '01/03/2024' AND '01/03/2024'",
     "SELECT * FROM T WHERE FECHA BETWEEN TO_DATE('01/03/2024','DD/MM/YYYY') AND TO_DATE('01/03/2024','DD/MM/YYYY')"},
    {"SELECT * FROM T WHERE FECHA >= '1/3/2024 08:05:00' AND FECHA <= '01/03/2024 23:59:59'",
     "SELECT * FROM T WHERE FECHA >= TO_DATE('01/03/2024 08:05:00','DD/MM/YYYY HH24:MI:SS') AND "
     "FECHA <= TO_DATE('01/03/2024 23:59:59','DD/MM/YYYY HH24:MI:SS')"},
    {"SELECT * FROM T WHERE CODIGO = ''", "SELECT * FROM T WHERE CODIGO IS NULL"},
    {"SELECT * FROM T WHERE CODIGO='' AND B <> '' AND C = 'x'", "SELECT * FROM T WHERE CODIGO IS NULL AND B <> '' AND C = 'x'"},
    {"SELECT ISNULL(NOMBRE,'') FROM T", "SELECT NVL(NOMBRE,'') FROM T"},
    {"SELECT CONVERT(NVARCHAR, FECHA, 103) FROM T", "SELECT TO_CHAR( FECHA, 'DD/MM/YYYY') FROM T"},
    {"SELECT CONVERT(INT, CODIGO) FROM T", "SELECT TO_NUMBER( CODIGO) FROM T"},
    {"SELECT SUBSTRING(NOMBRE,1,3) FROM T", "SELECT SUBSTR(NOMBRE,1,3) FROM T"},
    {"SELECT CHARINDEX('-', NOMBRE) FROM T", "SELECT InStr(NOMBRE, '-') FROM T"},
    {"SELECT Charindex(A, UPPER(B), 2) FROM T", "SELECT InStr(UPPER(B), A, 2) FROM T"},
    {"SELECT GETDATE() AS F FROM DUAL", "SELECT SYSDATE AS F FROM DUAL"},
    {"SELECT A FROM T WITH (NOLOCK) WHERE A > 103", "SELECT A FROM T WHERE A > 103"},
    // Literals are data: no rule changes them.
    {"SELECT * FROM T WHERE A = 'with(nolock) top 5 [x] LEN( getdate() ISNULL('",
     "SELECT * FROM T WHERE A = 'with(nolock) top 5 [x] LEN( getdate() ISNULL('"},
    {"SELECT * FROM T WHERE A = 'O''Brien'", "SELECT * FROM T WHERE A = 'O''Brien'"},
    {"SELECT * FROM LAPTOP T", "SELECT * FROM LAPTOP T"},
};

// QString::simplified trims both ends and turns each run of whitespace, newlines included, into
// one space. That is why the line-comment cases below are also checked without collapsing.
QString Colapsar(const QString& s) { return s.simplified(); }

TEST(Oracle, TablaDeReglas) {
    for (const CasoOracle& c : kCasos) {
        EXPECT_EQ(Colapsar(db::TraducirOracle(QString::fromUtf8(c.entrada))), Colapsar(QString::fromUtf8(c.esperado)))
            << c.entrada;
    }
}

// Keywords, functions, parentheses, commas and apostrophes inside literals,
// comments and quoted names are data for every rule.
const CasoOracle kHostiles[] = {
    {"SELECT A FROM T WHERE B = 'SELECT TOP 5 x' -- TOP 5 with(nolock) getdate()\n",
     "SELECT A FROM T WHERE B = 'SELECT TOP 5 x' -- TOP 5 with(nolock) getdate()\n"},
    {"SELECT [TOP 5], \"GETDATE()\" FROM T /* with(nolock) LEN( ISNULL( SUBSTRING( Charindex(a,b) = '' */ WHERE A = 1",
     "SELECT \"TOP 5\", \"GETDATE()\" FROM T /* with(nolock) LEN( ISNULL( SUBSTRING( Charindex(a,b) = '' */ WHERE A = 1"},
    {"SELECT TOP 5 A FROM T -- fin", "SELECT * FROM (SELECT A FROM T) WHERE ROWNUM <= 5 -- fin"},
    {"SELECT TOP 5 A FROM T WHERE B = 'x)' /* ) */ ORDER BY [)]",
     "SELECT * FROM (SELECT A FROM T WHERE B = 'x)' /* ) */ ORDER BY \")\") WHERE ROWNUM <= 5"},
    {"SELECT /* TOP 9 */ TOP (5) A FROM T", "SELECT * FROM (SELECT /* TOP 9 */ A FROM T) WHERE ROWNUM <= 5"},
    {"SELECT CHARINDEX(',', B) FROM T", "SELECT InStr(B, ',') FROM T"},
    {"SELECT CHARINDEX(')', [a,b]) FROM T", "SELECT InStr(\"a,b\", ')') FROM T"},
    {"SELECT A FROM T WHERE B = 'x = '''' y' AND C = ''", "SELECT A FROM T WHERE B = 'x = '''' y' AND C IS NULL"},
    {"SELECT A FROM T /* WHERE C = '' */ WHERE B = '-- x' AND C = ''",
     "SELECT A FROM T /* WHERE C = '' */ WHERE B = '-- x' AND C IS NULL"},
    {"SELECT A FROM [O'Brien] WHERE B = 1", "SELECT A FROM \"O'Brien\" WHERE B = 1"},
    {"SELECT A FROM T -- don't\nWHERE B = 1", "SELECT A FROM T -- don't\nWHERE B = 1"},
    {"SELECT '01/03/2024' AS [01/03/2024] FROM T -- '01/03/2024'",
     "SELECT TO_DATE('01/03/2024','DD/MM/YYYY') AS \"01/03/2024\" FROM T -- '01/03/2024'"},
    {"SELECT [a\"b] FROM T", "SELECT \"a\"\"b\" FROM T"},
    {"SELECT CONVERT(NVARCHAR, F, 103), '103', [103] FROM T", "SELECT TO_CHAR( F, 'DD/MM/YYYY'), '103', \"103\" FROM T"},
    {"SELECT * FROM T WITH /* x */ (NOLOCK) WHERE A = 'WITH (NOLOCK)'", "SELECT * FROM T WHERE A = 'WITH (NOLOCK)'"},
    {"SELECT GETDATE ( ), X.LEN(A), 'ISNULL(' FROM T", "SELECT SYSDATE, X.LEN(A), 'ISNULL(' FROM T"},
    {"SELECT `LEN(a)`, \"SUBSTRING(\" FROM T", "SELECT `LEN(a)`, \"SUBSTRING(\" FROM T"},
};

// Every hostile case must match after collapsing; the CHARINDEX case below is compared exactly.
TEST(Oracle, LiteralesComentariosYNombresCitadosNoSonEstructura) {
    for (const CasoOracle& c : kHostiles) {
        EXPECT_EQ(Colapsar(db::TraducirOracle(QString::fromUtf8(c.entrada))), Colapsar(QString::fromUtf8(c.esperado)))
            << c.entrada;
    }
    // A line comment ending an argument keeps its line end.
    EXPECT_EQ(db::TraducirOracle(QStringLiteral("SELECT CHARINDEX('-' -- guion\n, NOMBRE) FROM T")),
              QStringLiteral("SELECT InStr(NOMBRE, '-' -- guion\n) FROM T"));
}

TEST(Oracle, EntradasInvalidasLleganAlLlamador) {
    // An unclosed literal and a TOP with no query after it both throw kErrArgumentoInvalido.
    for (const char* s : {"SELECT * FROM T WHERE NOMBRE = 'O", "SELECT TOP 10"}) {
        try {
            db::TraducirOracle(QString::fromUtf8(s));
            ADD_FAILURE() << s;
        } catch (const db::FalloEjecucion& f) {
            EXPECT_EQ(f.error().Number, db::kErrArgumentoInvalido) << s;
        }
    }
}

// Uses the EntornoDB fixture so that the shared object and its session start fresh.
class OracleMiembro : public pruebas::EntornoDB {};

TEST_F(OracleMiembro, SoloConUnaCadenaDeOracle) {
    db::DB_Dll& d = db::gDB();
    const QString sql = QStringLiteral("SELECT TOP 1 * FROM T WHERE A = 1");
    // With a SQLite connection string, ORACLE_Dicc returns the SQL unchanged, even "LEN", which
    // TraducirOracle would turn into LENGTH.
    d.gConnString = pruebas::CadenaSqlite(QStringLiteral("X"));
    EXPECT_EQ(d.ORACLE_Dicc(sql), sql);
    EXPECT_EQ(d.ORACLE_Dicc(QStringLiteral("LEN")), QStringLiteral("LEN"));
    // With an Oracle provider in the connection string, the same TOP query is wrapped with ROWNUM
    // <= 1.
    d.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;");
    EXPECT_EQ(Colapsar(d.ORACLE_Dicc(sql)), QStringLiteral("SELECT * FROM (SELECT * FROM T WHERE A = 1) WHERE ROWNUM <= 1"));
}

}  // namespace
