// How the embedded engine runs adapted texts, and how a recordset writes
// back on it when the table has no key.
#include "motores.h"
#include "platform/ado/lector_filas.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/sqlite_backend.h"
#include "platform/ado/tipos.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

// Drives SqliteBackend directly, without a Connection. SetUp gives every test a fresh table t with
// id and nombre.
class EjecucionSqlite : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(entorno.Valido());
        ASSERT_TRUE(motor.Abrir(LeerCadenaConexion(prueba_ado::CadenaSqlite(QStringLiteral("EJEC"))), errores))
            << errores.Item(0).Description.toStdString();
        // Correr resets `errores` and expects success, so a failing CREATE reports its own
        // message.
        Correr({Sentencia(QStringLiteral("CREATE TABLE t (id INTEGER PRIMARY KEY, nombre NVARCHAR(20))"))});
    }

    // A statement with an optional condition query. Per the test below, the statement runs when
    // the condition returns a row, or when it returns none if `negada` is set.
    static sqlite::Sentencia Sentencia(const QString& sql, const QString& condicion = QString(), bool negada = false) {
        return {sql, condicion, negada};
    }

    // Clears `errores` first so Item(0) refers to this run. The Resultado is returned even when
    // the run fails, and it is checked against `debeFuncionar` rather than asserted.
    Resultado Correr(const QVector<sqlite::Sentencia>& sentencias, bool debeFuncionar = true) {
        sqlite::Adaptacion a;
        a.sentencias = sentencias;
        Resultado r;
        errores.Clear();
        const bool ok = motor.EjecutarAdaptacion(a, r, errores);
        EXPECT_EQ(ok, debeFuncionar) << errores.Item(0).Description.toStdString();
        return r;
    }

    // Members are built in declaration order, so the environment exists before the backend opens
    // and outlives it on destruction.
    prueba_ado::Entorno entorno;
    SqliteBackend motor;
    Errors errores;
};

TEST_F(EjecucionSqlite, LasSentenciasCorrenEnOrdenYDevuelvenLaUltimaConFilas) {
    const Resultado r = Correr({Sentencia(QStringLiteral("INSERT INTO t (nombre) VALUES ('a'), ('b'), ('c')")),
                                Sentencia(QStringLiteral("SELECT nombre FROM t ORDER BY id")),
                                Sentencia(QStringLiteral("SELECT COUNT(*) AS n FROM t")),
                                Sentencia(QStringLiteral("UPDATE t SET nombre = 'x' WHERE id < 3"))});
    // The result is that of the last statement that returned rows (the COUNT, not the earlier
    // SELECT). The affected-row count comes from the UPDATE, which touches ids 1 and 2.
    EXPECT_TRUE(r.conFilas);
    ASSERT_EQ(r.columnas.size(), 1);
    EXPECT_EQ(r.columnas.at(0).nombre, QStringLiteral("n"));
    EXPECT_EQ(r.filas.at(0).at(0).toInt(), 3);
    EXPECT_EQ(r.filasAfectadas, 2);

    // Several statements in one text run too.
    const Resultado dos = Correr({Sentencia(QStringLiteral("DELETE FROM t WHERE id = 1; SELECT nombre FROM t "
                                                           "ORDER BY id; -- fin"))});
    // After deleting id 1, two rows remain. The one deleted row is the affected count, and the
    // trailing comment is tolerated.
    EXPECT_EQ(dos.filas.size(), 2);
    EXPECT_EQ(dos.filasAfectadas, 1);

    const Resultado ddl = Correr({Sentencia(QStringLiteral("CREATE TABLE u (a INT)"))});
    // DDL returns no rows and reports -1 affected rows, not 0.
    EXPECT_FALSE(ddl.conFilas);
    EXPECT_EQ(ddl.filasAfectadas, -1);
}

TEST_F(EjecucionSqlite, UnaSentenciaCondicionadaCorreSoloSiSeCumple) {
    const QString existe = QStringLiteral("SELECT 1 FROM sqlite_master WHERE name = 'nueva'");
    // First CREATE runs (no table yet), second is skipped (table now exists), INSERT 1 runs (table
    // exists), INSERT 2 is skipped (its condition yields no row). This leaves COUNT = 1 and MAX =
    // 1.
    Correr({Sentencia(QStringLiteral("CREATE TABLE nueva (a INT)"), existe, true),
            Sentencia(QStringLiteral("CREATE TABLE nueva (a INT)"), existe, true),
            Sentencia(QStringLiteral("INSERT INTO nueva VALUES (1)"), existe, false),
            Sentencia(QStringLiteral("INSERT INTO nueva VALUES (2)"), QStringLiteral("SELECT 1 WHERE 0"), false)});
    const Resultado r = Correr({Sentencia(QStringLiteral("SELECT COUNT(*), MAX(a) FROM nueva"))});
    EXPECT_EQ(r.filas.at(0).at(0).toInt(), 1);
    EXPECT_EQ(r.filas.at(0).at(1).toInt(), 1);

    // A failing statement stops the rest; what ran stays done.
    Correr({Sentencia(QStringLiteral("INSERT INTO nueva VALUES (3)")), Sentencia(QStringLiteral("SELECT * FROM nada")),
            Sentencia(QStringLiteral("INSERT INTO nueva VALUES (4)"))},
           false);
    // INSERT 3 stayed and INSERT 4 never ran, so the table holds 1 and 3.
    EXPECT_EQ(errores.Item(0).NativeError, kNativoObjetoDesconocido);
    EXPECT_EQ(Correr({Sentencia(QStringLiteral("SELECT COUNT(*) FROM nueva"))}).filas.at(0).at(0).toInt(), 2);
    // A condition that is not valid SQL fails the whole run as rejected text, not as a false
    // condition.
    Correr({Sentencia(QStringLiteral("INSERT INTO nueva VALUES (5)"), QStringLiteral("SELEC"), false)}, false);
    EXPECT_EQ(errores.Item(0).Number, kErrTextoRechazado);
}

// A read runs one statement: a text holding a second one, however hidden, is
// refused before anything runs, and so is a parameter nothing binds; scripts
// still run every statement.
TEST_F(EjecucionSqlite, UnaLecturaCorreUnaSolaSentencia) {
    Correr({Sentencia(QStringLiteral("INSERT INTO t (nombre) VALUES ('a'), ('b')"))});
    // `motivo` is a fragment the single error description must contain.
    const struct {
        const char* sql;
        const char* motivo;   // nullptr: opens
    } casos[] = {
        {"SELECT nombre FROM t WHERE (@a(') ) ; DELETE FROM t --')", "una sola sentencia"},
        {"SELECT nombre FROM t; DELETE FROM t", "una sola sentencia"},
        {"SELECT nombre FROM t DELETE FROM t", "una sola sentencia"},
        {"SELECT nombre FROM t WHERE nombre = @a(x)", "(@a(x)) que nada enlaza"},
        {"SELECT nombre FROM t WHERE nombre = ?", "(?) que nada enlaza"},
        {"SELECT nombre FROM t ORDER BY id; -- fin\n /* y nada */", nullptr},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql);
        errores.Clear();
        const auto lector = motor.AbrirLector(QString::fromUtf8(c.sql), errores);
        // AbrirLector returns null when it refuses a text.
        EXPECT_EQ(lector != nullptr, c.motivo == nullptr);
        if (c.motivo) {
            ASSERT_EQ(errores.Count(), 1);
            EXPECT_TRUE(errores.Item(0).Description.contains(QString::fromUtf8(c.motivo)))
                << errores.Item(0).Description.toStdString();
        }
        // The row count stays 2 after each case, which shows that no hidden DELETE ran, even in
        // the refused cases.
        const Resultado n = Correr({Sentencia(QStringLiteral("SELECT COUNT(*) FROM t"))});
        EXPECT_EQ(n.filas.at(0).at(0).toInt(), 2);
    }
}

TEST_F(EjecucionSqlite, ElContextoConoceLasColumnasDeTextoYSeRehaceTrasUnCambioDeEsquema) {
    // Column names are kept in lower case, so "Descripcion" is looked up as "descripcion".
    EXPECT_TRUE(motor.Contexto().columnasTexto.contains(QStringLiteral("nombre")));
    EXPECT_FALSE(motor.Contexto().columnasTexto.contains(QStringLiteral("descripcion")));
    Resultado r;
    ASSERT_TRUE(motor.Ejecutar(QStringLiteral("CREATE TABLE art (Descripcion VARCHAR(40), precio MONEY, "
                                              "obs TEXT, cod CHAR(4))"),
                               r, errores));
    // Read after the CREATE: VARCHAR, TEXT and CHAR count as text, while MONEY and INTEGER do not.
    const QSet<QString>& texto = motor.Contexto().columnasTexto;
    EXPECT_TRUE(texto.contains(QStringLiteral("descripcion")));
    EXPECT_TRUE(texto.contains(QStringLiteral("obs")));
    EXPECT_TRUE(texto.contains(QStringLiteral("cod")));
    EXPECT_FALSE(texto.contains(QStringLiteral("precio")));
    EXPECT_FALSE(texto.contains(QStringLiteral("id")));
}

class EdicionSqlite : public prueba_ado::PruebaSqlite {};

// Rows 1 and 2 share a and b, so only the selected rowid identifies the second row. group_concat
// skips row 3's NULL, giving "x,y".
TEST_F(EdicionSqlite, SinClaveActualizaPorRowidOPorTodosLosValores) {
    Ejecutar({QStringLiteral("CREATE TABLE s (a INT, b VARCHAR(10), c FLOAT)"),
              QStringLiteral("INSERT INTO s VALUES (1, 'x', 1.5), (1, 'x', 2.5), (2, NULL, NULL)")});
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT rowid, a, b FROM s ORDER BY rowid"), cnn));
    rs.MoveNext();
    rs.Fields(QStringLiteral("b"))->SetValue(QStringLiteral("y"));
    ASSERT_TRUE(rs.Update()) << cnn.errors().Item(0).Description.toStdString();
    EXPECT_EQ(Escalar(QStringLiteral("SELECT group_concat(b, ',') FROM (SELECT b FROM s ORDER BY rowid)")).toString(),
              QStringLiteral("x,y"));

    rs.Close();
    // Without rowid, the last row (2, NULL, NULL) must be matched by all its values, NULLs
    // included. Row 1 keeps 'x'.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT a, b, c FROM s ORDER BY rowid"), cnn));
    rs.MoveLast();
    rs.Fields(QStringLiteral("b"))->SetValue(QStringLiteral("z"));
    ASSERT_TRUE(rs.Update()) << cnn.errors().Item(0).Description.toStdString();
    EXPECT_EQ(Escalar(QStringLiteral("SELECT b FROM s WHERE a = 2")).toString(), QStringLiteral("z"));
    EXPECT_EQ(Escalar(QStringLiteral("SELECT COUNT(*) FROM s WHERE b = 'x'")).toInt(), 1);
}

// The row is deleted after the recordset read it, so the update finds nothing. The edit stays in
// progress until CancelUpdate.
TEST_F(EdicionSqlite, UnaFilaQueYaNoEstaNoSeActualiza) {
    Ejecutar({QStringLiteral("CREATE TABLE k (id INTEGER PRIMARY KEY, v INT)"), QStringLiteral("INSERT INTO k VALUES (1, 1)")});
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM k"), cnn));
    Ejecutar({QStringLiteral("DELETE FROM k")});
    rs.Fields(QStringLiteral("v"))->SetValue(5);
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(cnn.errors().Item(0).Number, qint32(0x80040E38));
    EXPECT_EQ(rs.EditMode(), adEditInProgress);
    rs.CancelUpdate();
    EXPECT_EQ(rs.EditMode(), adEditNone);
}

// AUTOINCREMENT assigns id 1 to the first row. The day-first text 14/12/26 becomes 14 December
// 2026 and is stored in ISO form, as the CAST AS TEXT read shows.
TEST_F(EdicionSqlite, LaFilaNuevaRecibeSuClaveYSusFechasEnIso) {
    Ejecutar({QStringLiteral("CREATE TABLE aux (id INTEGER PRIMARY KEY AUTOINCREMENT, fecha DATETIME, "
                             "texto VARCHAR(5) CHECK(length(texto) <= 5))")});
    Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM aux WHERE 1 = 0"), cnn, adOpenDynamic, adLockOptimistic));
    rs.AddNew();
    rs.Fields(QStringLiteral("fecha"))->SetValue(QStringLiteral("14/12/26 10:30"));
    rs.Fields(QStringLiteral("texto"))->SetValue(QStringLiteral("hola"));
    ASSERT_TRUE(rs.Update()) << cnn.errors().Item(0).Description.toStdString();
    EXPECT_EQ(rs.Valor(QStringLiteral("id")).toLongLong(), 1);
    EXPECT_EQ(rs.Valor(QStringLiteral("fecha")).toDateTime(), QDateTime(QDate(2026, 12, 14), QTime(10, 30)));
    Recordset crudo;
    ASSERT_TRUE(crudo.Open(QStringLiteral("SELECT CAST(fecha AS TEXT) FROM aux"), cnn));
    EXPECT_EQ(crudo.Valor(0).toString(), QStringLiteral("2026-12-14 10:30:00"));

    // The key lets the new row be edited at once.
    rs.Fields(QStringLiteral("texto"))->SetValue(QStringLiteral("adios"));
    // The second Update on the same record finds the row through the key the insert returned.
    ASSERT_TRUE(rs.Update()) << cnn.errors().Item(0).Description.toStdString();
    EXPECT_EQ(Escalar(QStringLiteral("SELECT texto FROM aux WHERE id = 1")).toString(), QStringLiteral("adios"));

    // A value too long for the column fails as SQL Server's truncation.
    rs.AddNew();
    rs.Fields(QStringLiteral("texto"))->SetValue(QStringLiteral("demasiado"));
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(cnn.errors().Item(0).NativeError, kNativoTruncado);
    EXPECT_EQ(rs.EditMode(), adEditAdd);
    rs.CancelUpdate();
    EXPECT_EQ(rs.RecordCount(), 1);
}

TEST_F(EdicionSqlite, SinTablaConocidaUpdateFallaConMensaje) {
    Ejecutar({QStringLiteral("CREATE TABLE p (id INTEGER PRIMARY KEY, v INT)"),
              QStringLiteral("CREATE TABLE q (id INTEGER PRIMARY KEY, w INT)"),
              QStringLiteral("INSERT INTO p VALUES (1, 1)"), QStringLiteral("INSERT INTO q VALUES (1, 2)")});
    Recordset rs;
    // Columns computed across a join belong to no single table, so Update has nowhere to write.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT p.v + 0 AS v, q.w + 0 AS w FROM p JOIN q ON p.id = q.id"), cnn));
    rs.Fields(QStringLiteral("v"))->SetValue(9);
    EXPECT_FALSE(rs.Update());
    EXPECT_EQ(cnn.errors().Item(0).Number, kErrNoSoportado);

    // One table named after FROM is enough, even for computed columns.
    rs.Close();
    // Here the only table after FROM is [p], so the write goes to p.
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT id + 0 AS id, v + 0 AS v FROM [p] WHERE id = 1"), cnn));
    rs.Fields(QStringLiteral("v"))->SetValue(9);
    ASSERT_TRUE(rs.Update()) << cnn.errors().Item(0).Description.toStdString();
    // p's single row now holds 9.
    EXPECT_EQ(Escalar(QStringLiteral("SELECT v FROM p")).toInt(), 9);
}

}  // namespace
