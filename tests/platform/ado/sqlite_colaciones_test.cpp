// The collations SQLSRV and SQLFECHA of the embedded engine.
#include "motores.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

namespace {

class Colaciones : public prueba_ado::PruebaSqlite {
protected:
    // -1, 0 or 1 as the engine compares `a` with `b` under `colacion`.
    int Comparar(const QString& a, const QString& b, const char* colacion) {
        QString sql = QStringLiteral("SELECT CASE WHEN ?1 = ?2 COLLATE %3 THEN 0 WHEN ?1 < ?2 COLLATE %3 THEN -1 "
                                     "ELSE 1 END")
                          .arg(QLatin1String(colacion));
        const auto lit = [](QString s) { return QLatin1Char('\'') + s.replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); };
        sql.replace(QStringLiteral("?1"), lit(a)).replace(QStringLiteral("?2"), lit(b));
        return Escalar(sql).toInt();
    }

    QStringList Columna(const QString& sql) {
        ado::Recordset rs;
        EXPECT_TRUE(rs.Open(sql, cnn)) << cnn.errors().Item(0).Description.toStdString();
        QStringList valores;
        for (; !rs.Eof(); rs.MoveNext()) valores << rs.Valor(0).toString();
        return valores;
    }
};

struct CasoComparacion {
    const char* a;
    const char* b;
    int esperado;
};

TEST_F(Colaciones, SqlSrvIgnoraMayusculasYBlancosFinales) {
    const CasoComparacion casos[] = {
        {"abc", "ABC", 0},          {"abc   ", "abc", 0},       {" abc", "abc", -1},
        {"josé", "JOSÉ", 0},        {"ÑANDÚ", "ñandú", 0},      {"jose", "josé", -1},
        {"ávila", "avila", 1},      {"Ávila", "Zapata", -1},    {"Ávila", "azul", -1},
        {"a", "b", -1},             {"ab", "a", 1},             {"", "   ", 0},
        {"ΣΟΦΙΑ", "σοφια", 0},      {"ПРИВЕТ", "привет", 0},    {"a b", "ab", -1},
        {"  FC", "FC", -1},         {"NP", "np  ", 0},          {"Z", "é", 1},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Comparar(QString::fromUtf8(c.a), QString::fromUtf8(c.b), "SQLSRV"), c.esperado)
            << c.a << " / " << c.b;
        EXPECT_EQ(Comparar(QString::fromUtf8(c.b), QString::fromUtf8(c.a), "SQLSRV"), -c.esperado)
            << c.b << " / " << c.a;
    }
}

TEST_F(Colaciones, SqlSrvOrdenaAgrupaYBuscaEnColumnas) {
    Ejecutar({QStringLiteral("CREATE TABLE t (c NVARCHAR(20) COLLATE SQLSRV)"),
              QStringLiteral("INSERT INTO t VALUES ('beta'), ('Álamo'), ('ALFA'), ('alfa  '), ('Zeta'), ('árbol')")});
    EXPECT_EQ(Columna(QStringLiteral("SELECT c FROM t ORDER BY c, rowid")),
              QStringList({"Álamo", "ALFA", "alfa  ", "árbol", "beta", "Zeta"}));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(DISTINCT c) FROM t")).toInt(), 5);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE c = 'Alfa'")).toInt(), 2);
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t WHERE c IN ('ZETA', 'BETA ')")).toInt(), 2);
}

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
    };
    for (const auto& c : casos) {
        EXPECT_EQ(Comparar(QString::fromUtf8(c.a), QString::fromUtf8(c.b), "SQLFECHA"), c.esperado)
            << c.a << " / " << c.b;
        EXPECT_EQ(Comparar(QString::fromUtf8(c.b), QString::fromUtf8(c.a), "SQLFECHA"), -c.esperado)
            << c.b << " / " << c.a;
    }
}

TEST_F(Colaciones, FechaOrdenaYFiltraUnaColumnaDatetime) {
    Ejecutar({QStringLiteral("CREATE TABLE a (id INTEGER PRIMARY KEY, f DATETIME COLLATE SQLFECHA)"),
              QStringLiteral("INSERT INTO a (id, f) VALUES (1, '2024-03-05 14:00:00'), (2, '04/03/2024 09:30'), "
                             "(3, '2024-03-05 08:00:00'), (4, '06/03/24'), (5, '2023-12-31 23:59:59')")});
    EXPECT_EQ(Columna(QStringLiteral("SELECT id FROM a ORDER BY f")), QStringList({"5", "2", "3", "1", "4"}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT id FROM a WHERE f >= '05/03/2024 00:00:00' AND "
                                     "f <= '05/03/2024 23:59:59' ORDER BY f")),
              QStringList({"3", "1"}));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM a WHERE f = '2024-03-04 09:30:00'")).toInt(), 1);
}

}  // namespace
