// The mark a table keeps of what was done to it: every write that is not a
// row appended after all others is told apart from one that is, whatever
// form the engine gives it (a replace on any unique key, a reused row id, an
// upsert), and a mark whose triggers were changed is not trusted.
#include "platform/ado/sqlite/seguimiento.h"

#include <gtest/gtest.h>
#include <sqlite3.h>

namespace {

using ado::sqlite::Marca;

// Each test starts from an in-memory database whose table t holds five rows with rowids 1 to 5,
// unique keys on menu and on cod (case-blind through the NOCASE index) and a plain index on f.
// Tracking is installed on t after the rows exist. The install passes "T" while the tests read
// "t", so these calls are expected to accept the name in either case.
class Seguimiento : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_EQ(sqlite3_open(":memory:", &db), SQLITE_OK);
        Correr("CREATE TABLE t (f TEXT, cod TEXT, menu INT NOT NULL UNIQUE);"
               "CREATE UNIQUE INDEX ux_t_cod ON t (cod COLLATE NOCASE);"
               "CREATE INDEX ix_t_f ON t (f);"
               "INSERT INTO t VALUES ('a', 'a1', 1), ('b', 'b1', 2), ('c', 'c1', 3), ('d', 'd1', 4), ('e', 'e1', 5)");
        QString error;
        ASSERT_TRUE(ado::sqlite::InstalarSeguimiento(db, QStringLiteral("T"), &error)) << error.toStdString();
    }
    void TearDown() override { sqlite3_close(db); }
    // Returns sqlite3_exec's code, which the first test ignores. A multi-statement string stops at
    // its first error, so the refused rowid-3 insert leaves the mark untouched.
    int Correr(const char* sql) { return sqlite3_exec(db, sql, nullptr, nullptr, nullptr); }

    // The fixture owns this handle. The loops call TearDown then SetUp so that every case starts
    // from the same five rows and the same mark.
    sqlite3* db = nullptr;
};

TEST_F(Seguimiento, CadaEscrituraSeDistingueDeUnaAlta) {
    // Igual means the mark did not move. Agregada means only rows above the old maximum were
    // added. Reescrita means anything else, including an UPDATE that sets f = f or a conflict
    // found through the NOCASE index ('C1' matches 'c1' and replaces row 3).
    enum Efecto { Igual, Agregada, Reescrita };
    const struct {
        const char* sql;
        Efecto efecto;
    } casos[] = {
        {"INSERT INTO t VALUES ('x', 'z1', 100)", Agregada},
        {"WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < 50) "
         "INSERT INTO t SELECT 'x', 'z' || i, 100 + i FROM n",
         Agregada},
        {"INSERT INTO t (rowid, f, cod, menu) VALUES (50, 'x', 'z1', 100)", Agregada},
        {"INSERT INTO t (rowid, f, cod, menu) VALUES (3, 'x', 'z1', 100)", Igual},   // refused: the id is taken
        {"INSERT OR IGNORE INTO t VALUES ('x', 'z1', 100)", Agregada},
        {"INSERT OR REPLACE INTO t (rowid, f, cod, menu) VALUES (5, 'x', 'z1', 100)", Reescrita},
        {"INSERT OR REPLACE INTO t (rowid, f, cod, menu) VALUES (2, 'x', 'z1', 100)", Reescrita},
        {"INSERT OR REPLACE INTO t VALUES ('x', 'z1', 3)", Reescrita},
        {"INSERT OR REPLACE INTO t VALUES ('x', 'C1', 100)", Reescrita},
        {"REPLACE INTO t VALUES ('x', 'e1', 100)", Reescrita},
        {"INSERT INTO t VALUES ('x', 'z1', 1) ON CONFLICT (menu) DO UPDATE SET f = 'y'", Reescrita},
        {"INSERT INTO t VALUES ('x', 'z1', 100) ON CONFLICT DO NOTHING", Agregada},
        {"DELETE FROM t WHERE menu = 5; INSERT INTO t VALUES ('x', 'z1', 100)", Reescrita},
        {"DELETE FROM t WHERE menu = 1", Reescrita},
        {"UPDATE t SET f = f WHERE menu = 1", Reescrita},
        {"UPDATE OR REPLACE t SET menu = 2 WHERE menu = 1", Reescrita},
        {"BEGIN; UPDATE t SET f = 'q'; ROLLBACK", Igual},
        {"UPDATE t SET f = 'q' WHERE menu = 99", Igual},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        TearDown();
        SetUp();
        const std::optional<Marca> antes = ado::sqlite::LeerMarca(db, QStringLiteral("t"));
        ASSERT_TRUE(antes);
        // The baseline maximum is the highest rowid of the five rows the fixture inserted.
        EXPECT_EQ(antes->maximo, 5);
        Correr(c.sql);
        const std::optional<Marca> despues = ado::sqlite::LeerMarca(db, QStringLiteral("t"));
        ASSERT_TRUE(despues);
        // A change in the rewrite count wins over a rise in the maximum. After DELETE of rowid 5,
        // the next INSERT reuses rowid 5 (max + 1), so the maximum alone would stay at 5 and miss
        // the rewrite.
        const Efecto visto = despues->reescrituras != antes->reescrituras ? Reescrita
                             : despues->maximo > antes->maximo            ? Agregada
                                                                          : Igual;
        EXPECT_EQ(visto, c.efecto);
        if (visto == Agregada) {
            // The rows above the old mark are the ones added.
            sqlite3_stmt* st = nullptr;
            // New rows use menu 100 or above and never land at rowid 5 or below. The count
            // therefore checks that all five original rows survived an append.
            ASSERT_EQ(sqlite3_prepare_v2(db, "SELECT count(*) FROM t WHERE rowid <= 5 AND menu <= 5", -1, &st, nullptr),
                      SQLITE_OK);
            ASSERT_EQ(sqlite3_step(st), SQLITE_ROW);
            EXPECT_EQ(sqlite3_column_int(st, 0), 5);
            sqlite3_finalize(st);
        }
    }
}

// Dropping a trigger, replacing one with the same name but a different body, emptying
// vq_seguimiento or adding a unique key must each make the mark untrusted. Reinstalling must
// restore it.
TEST_F(Seguimiento, SoloSeConfiaEnDisparadoresComoSeEscribieron) {
    EXPECT_TRUE(ado::sqlite::TieneSeguimiento(db, QStringLiteral("t")));
    const char* cambios[] = {
        "DROP TRIGGER vq_seguimiento_t_cambio",
        "DROP TRIGGER vq_seguimiento_t_previa",
        "DROP TRIGGER vq_seguimiento_t_baja; CREATE TRIGGER vq_seguimiento_t_baja AFTER DELETE ON t BEGIN SELECT 1; END",
        "DELETE FROM vq_seguimiento",
        // A new unique key the triggers do not look at.
        "CREATE UNIQUE INDEX ux_t_f ON t (f)",
    };
    for (const char* c : cambios) {
        SCOPED_TRACE(c);
        TearDown();
        SetUp();
        // The change must succeed, so a false TieneSeguimiento comes from the change itself and
        // not from a failed statement.
        ASSERT_EQ(Correr(c), SQLITE_OK) << sqlite3_errmsg(db);
        EXPECT_FALSE(ado::sqlite::TieneSeguimiento(db, QStringLiteral("t")));
        QString error;
        EXPECT_TRUE(ado::sqlite::InstalarSeguimiento(db, QStringLiteral("t"), &error)) << error.toStdString();
        EXPECT_TRUE(ado::sqlite::TieneSeguimiento(db, QStringLiteral("t")));
    }
}

// Each case creates a table or view under its own name in the shared database, so no reset is
// needed between cases. The install must fail with a message and leave no tracking behind.
TEST_F(Seguimiento, UnaTablaCuyasClavesNoSePuedenCompararNoSeSigue) {
    const struct {
        const char* tabla;
        const char* crear;
    } casos[] = {
        {"expresion", "CREATE TABLE expresion (cod TEXT); CREATE UNIQUE INDEX ux_expresion ON expresion (lower(cod))"},
        {"sin_rowid", "CREATE TABLE sin_rowid (cod TEXT PRIMARY KEY) WITHOUT ROWID"},
        {"v", "CREATE VIEW v AS SELECT * FROM t"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.tabla);
        ASSERT_EQ(Correr(c.crear), SQLITE_OK) << sqlite3_errmsg(db);
        QString error;
        EXPECT_FALSE(ado::sqlite::InstalarSeguimiento(db, QString::fromUtf8(c.tabla), &error));
        EXPECT_FALSE(error.isEmpty());
        EXPECT_FALSE(ado::sqlite::TieneSeguimiento(db, QString::fromUtf8(c.tabla)));
    }
}

}  // namespace
