#include "db/entorno.h"

#include "db/db_dll.h"

#include <gtest/gtest.h>

namespace {

struct CasoOracle {
    const char* entrada;
    const char* esperado;   // compared with runs of blanks collapsed
};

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

QString Colapsar(const QString& s) { return s.simplified(); }

TEST(Oracle, TablaDeReglas) {
    for (const CasoOracle& c : kCasos) {
        EXPECT_EQ(Colapsar(db::TraducirOracle(QString::fromUtf8(c.entrada))), Colapsar(QString::fromUtf8(c.esperado)))
            << c.entrada;
    }
}

TEST(Oracle, EntradasInvalidasLleganAlLlamador) {
    for (const char* s : {"SELECT * FROM T WHERE NOMBRE = 'O", "SELECT TOP 10"}) {
        try {
            db::TraducirOracle(QString::fromUtf8(s));
            ADD_FAILURE() << s;
        } catch (const db::FalloEjecucion& f) {
            EXPECT_EQ(f.error().Number, db::kErrArgumentoInvalido) << s;
        }
    }
}

class OracleMiembro : public pruebas::EntornoDB {};

TEST_F(OracleMiembro, SoloConUnaCadenaDeOracle) {
    db::DB_Dll& d = db::gDB();
    const QString sql = QStringLiteral("SELECT TOP 1 * FROM T WHERE A = 1");
    d.gConnString = pruebas::CadenaSqlite(QStringLiteral("X"));
    EXPECT_EQ(d.ORACLE_Dicc(sql), sql);
    EXPECT_EQ(d.ORACLE_Dicc(QStringLiteral("LEN")), QStringLiteral("LEN"));
    d.gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=u;Password=p;");
    EXPECT_EQ(Colapsar(d.ORACLE_Dicc(sql)), QStringLiteral("SELECT * FROM (SELECT * FROM T WHERE A = 1) WHERE ROWNUM <= 1"));
}

}  // namespace
