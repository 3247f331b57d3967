// Failures of the embedded engine as the errors the program branches on,
// and the command time-out.
#include "motores.h"
#include "platform/ado/recordset.h"
#include "platform/ado/tipos.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

class ErroresSqlite : public prueba_ado::PruebaSqlite {
protected:
    void SetUp() override {
        PruebaSqlite::SetUp();
        Ejecutar({QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, c VARCHAR(3) CHECK(length(c) <= 3), "
                                 "n INT NOT NULL, p INT REFERENCES t(id))"),
                  QStringLiteral("CREATE UNIQUE INDEX ix_t_n ON t (n)"),
                  QStringLiteral("CREATE VIEW v AS SELECT id FROM t"),
                  QStringLiteral("INSERT INTO t (id, c, n) VALUES (1, 'abc', 1)")});
    }
};

TEST_F(ErroresSqlite, CadaFallaDaSuNumeroNativo) {
    const struct {
        const char* sql;
        qint32 numero;
        qint32 nativo;
        const char* estado;
    } casos[] = {
        {"SELECT nada FROM t", kErrTextoRechazado, kNativoColumnaDesconocida, "42S22"},
        {"SELECT * FROM nada", kErrTextoRechazado, kNativoObjetoDesconocido, "42S02"},
        {"DROP VIEW nada", kErrTextoRechazado, kNativoObjetoDesconocido, "42S02"},
        {"INSERT INTO t (id, c, n) VALUES (1, 'a', 2)", kErrIntegridad, kNativoClaveDuplicada, "23000"},
        {"INSERT INTO t (id, c, n) VALUES (2, 'a', 1)", kErrIntegridad, kNativoClaveDuplicada, "23000"},
        {"INSERT INTO t (id, c, n) VALUES (2, 'abcd', 2)", kErrTruncado, kNativoTruncado, "22001"},
        {"INSERT INTO t (id, c, n) VALUES (2, 'a', NULL)", kErrIntegridad, 515, "23000"},
        {"CREATE TABLE t (x INT)", kErrTextoRechazado, kNativoObjetoExiste, "42S01"},
        {"CREATE VIEW v AS SELECT 1", kErrTextoRechazado, kNativoObjetoExiste, "42S01"},
        {"CREATE INDEX ix_t_n ON t (c)", kErrTextoRechazado, kNativoIndiceExiste, "42S11"},
        {"SELEC 1", kErrTextoRechazado, 1, "42000"},
        {"INSERT INTO t VALUES (5)", kErrTextoRechazado, 1, "42000"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        EXPECT_FALSE(cnn.Execute(QString::fromLatin1(c.sql)));
        ASSERT_EQ(cnn.errors().Count(), 1);
        const Error& e = cnn.errors().Item(0);
        EXPECT_EQ(e.Number, c.numero);
        EXPECT_EQ(e.NativeError, c.nativo);
        EXPECT_EQ(e.SQLState, QLatin1String(c.estado));
        EXPECT_EQ(e.Source, QStringLiteral("SQLite"));
        EXPECT_TRUE(e.Description.startsWith(QStringLiteral("[SQLite]"))) << e.Description.toStdString();
    }
}

TEST_F(ErroresSqlite, UnaClaveAjenaRotaEsUnConflictoDeRestriccion) {
    // Foreign keys are off by default, as the demo schema expects; a
    // database that turns them on gets SQL Server's number.
    EXPECT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n, p) VALUES (7, 'a', 7, 99)")));
    Ejecutar({QStringLiteral("PRAGMA foreign_keys=ON")});
    EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n, p) VALUES (8, 'a', 8, 99)")));
    EXPECT_EQ(cnn.errors().Item(0).Number, kErrIntegridad);
    EXPECT_EQ(cnn.errors().Item(0).NativeError, kNativoRestriccion);
}

TEST_F(ErroresSqlite, UnaSentenciaQueExcedeElTiempoSeInterrumpe) {
    cnn.SetCommandTimeout(1);
    const QString infinita = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) FROM c");
    EXPECT_FALSE(cnn.Execute(infinita));
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(cnn.errors().Item(0).Number, qint32(0x80040E31));
    EXPECT_TRUE(cnn.errors().Item(0).Description.contains(QStringLiteral("Tiempo de espera agotado")));
    // The connection goes on working.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    cnn.SetCommandTimeout(0);
    EXPECT_EQ(cnn.CommandTimeout(), 0);
    EXPECT_EQ(Escalar(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 1000) "
                                     "SELECT max(x) FROM c"))
                  .toInt(),
              1000);
}

TEST_F(ErroresSqlite, ElVigilanteDetieneLaSentenciaYLaConexionSigue) {
    // With no command time-out too: the watcher alone stops a statement.
    cnn.SetCommandTimeout(0);
    int llamadas = 0;
    cnn.SetVigilante([&llamadas] { return ++llamadas == 3; });
    const QString infinita = QStringLiteral(
        "WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c) SELECT max(x) FROM c");
    EXPECT_FALSE(cnn.Execute(infinita));
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_EQ(cnn.errors().Item(0).Number, kErrOperacionCancelada);
    EXPECT_EQ(llamadas, 3);
    // The next statements run (the watcher asked nothing more), and without a
    // watcher nothing is called.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
    cnn.SetVigilante({});
    const int antes = llamadas;
    EXPECT_EQ(Escalar(QStringLiteral("WITH RECURSIVE c(x) AS (SELECT 1 UNION ALL SELECT x + 1 FROM c WHERE x < 100000) "
                                     "SELECT max(x) FROM c"))
                  .toInt(),
              100000);
    EXPECT_EQ(llamadas, antes);
}

TEST_F(ErroresSqlite, UnaBaseBloqueadaPorOtraConexionEsperaYFalla) {
    Connection otra;
    ASSERT_TRUE(otra.Open(cnn.ConnectionString()));
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_TRUE(otra.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (2, 'b', 2)")));
    cnn.SetCommandTimeout(1);
    EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (3, 'c', 3)")));
    EXPECT_EQ(cnn.errors().Item(0).NativeError, 1205);
    ASSERT_TRUE(otra.CommitTrans());
    EXPECT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (3, 'c', 3)")));
}

TEST_F(ErroresSqlite, UnaBaseDeSoloLecturaLoDiceEnCastellano) {
    // A database file the user may not write (a read-only file or folder).
    ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA query_only = ON")));
    EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (2, 'b', 2)")));
    ASSERT_EQ(cnn.errors().Count(), 1);
    EXPECT_TRUE(cnn.errors().Item(0).Description.contains(QStringLiteral("la base de datos es de sólo lectura")))
        << cnn.errors().Item(0).Description.toStdString();
    ASSERT_TRUE(cnn.Execute(QStringLiteral("PRAGMA query_only = OFF")));
}

TEST_F(ErroresSqlite, UnaTransaccionQueElMotorDeshizoSeCierraConRollbackTrans) {
    ASSERT_TRUE(cnn.BeginTrans());
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (2, 'b', 2)")));
    ASSERT_TRUE(cnn.Execute(QStringLiteral("ROLLBACK")));   // undone behind the connection's back
    // The failed commit ends the transaction itself: no "only one transaction".
    EXPECT_FALSE(cnn.CommitTrans());
    EXPECT_FALSE(cnn.errors().Empty());
    EXPECT_EQ(cnn.NivelTransaccion(), 0);
    ASSERT_TRUE(cnn.BeginTrans());
    ASSERT_TRUE(cnn.CommitTrans());
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

// A write the engine refuses is never a rejected text: it has a number of its
// own, which no caller passes over.
TEST_F(ErroresSqlite, LasEscriturasQueElMotorRechazaTienenSuNumero) {
    Ejecutar({QStringLiteral("CREATE TABLE g (b BLOB)")});
    const struct {
        const char* poner;
        const char* quitar;
        qint32 numero, nativo;
        const char* texto;
    } casos[] = {
        {"PRAGMA query_only = ON", "PRAGMA query_only = OFF", kErrSoloLectura, kNativoSoloLectura, "sólo lectura"},
        // No page more than the file has.
        {"PRAGMA max_page_count = 1", "PRAGMA max_page_count = 1073741823", kErrDiscoLleno, kNativoDiscoLleno,
         "no queda espacio en el disco"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.poner);
        ASSERT_TRUE(cnn.Execute(QString::fromLatin1(c.poner)));
        EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO g (b) VALUES (zeroblob(200000))")));
        ASSERT_EQ(cnn.errors().Count(), 1);
        EXPECT_EQ(cnn.errors().Item(0).Number, c.numero);
        EXPECT_NE(cnn.errors().Item(0).Number, kErrTextoRechazado);
        EXPECT_EQ(cnn.errors().Item(0).NativeError, c.nativo);
        EXPECT_TRUE(cnn.errors().Item(0).Description.contains(QString::fromUtf8(c.texto)))
            << cnn.errors().Item(0).Description.toStdString();
        ASSERT_TRUE(cnn.Execute(QString::fromLatin1(c.quitar)));
    }
    EXPECT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO g (b) VALUES (zeroblob(200000))")));
}

// Once the engine has undone the transaction nothing runs outside it, each
// statement on its own, until the program rolls it back.
TEST_F(ErroresSqlite, NadaCorreFueraDeUnaTransaccionQueElMotorDeshizo) {
    ASSERT_TRUE(cnn.BeginTrans());
    ASSERT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (2, 'b', 2)")));
    ASSERT_TRUE(cnn.Execute(QStringLiteral("ROLLBACK")));
    EXPECT_TRUE(cnn.TransaccionDeshecha());
    EXPECT_FALSE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (3, 'c', 3)")));
    EXPECT_EQ(cnn.errors().Item(0).Number, kErrTransaccionDeshecha);
    EXPECT_TRUE(cnn.RollbackTrans());
    EXPECT_FALSE(cnn.TransaccionDeshecha());
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 1);
}

// A transaction takes the write lock at its start and waits for it as any
// statement does, telling the program it waits; a database another
// connection changed meanwhile never refuses its writes at once.
TEST_F(ErroresSqlite, UnaTransaccionEsperaElBloqueoDesdeSuComienzo) {
    ui::AplicacionPrueba& prueba = entorno.App();
    Connection otra;
    ASSERT_TRUE(otra.Open(cnn.ConnectionString()));
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_TRUE(otra.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (2, 'b', 2)")));
    prueba.alEsperarBloqueo = [&otra](bool esperando) {
        if (esperando) {
            EXPECT_TRUE(otra.CommitTrans());
        }
    };
    ASSERT_TRUE(cnn.BeginTrans()) << cnn.errors().Item(0).Description.toStdString();
    EXPECT_EQ(prueba.esperasBloqueo, 1);
    EXPECT_FALSE(prueba.esperando);
    // It reads the other connection's row and writes after it.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 2);
    EXPECT_TRUE(cnn.Execute(QStringLiteral("INSERT INTO t (id, c, n) VALUES (3, 'c', 3)")));
    ASSERT_TRUE(cnn.CommitTrans());
    prueba.alEsperarBloqueo = nullptr;
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM t")).toInt(), 3);
}

}  // namespace
