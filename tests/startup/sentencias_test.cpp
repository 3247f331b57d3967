/*
 * Tests the building of INSERT and UPDATE statements from the global field list gCampos, filled by
 * AgregarCampoValor with a quoting mark for each value. It also tests ArmarListaValores and the
 * Oracle rewriting of LEN and TOP, which depends on the connection string of the global database
 * object. Both gCampos and the database instances are global, so the fixture clears them before
 * each test and resets the instances afterwards.
 */
#include "db/db_dll.h"
#include "entorno_inicio.h"
#include "startup/sentencias.h"

using namespace startup;

namespace {

class Sentencias : public pruebas::EntornoInicio {
protected:
    void SetUp() override {
        pruebas::EntornoInicio::SetUp();
        gCampos().clear();
        db::ReiniciarInstanciasDB();
    }
    void TearDown() override {
        db::ReiniciarInstanciasDB();
        pruebas::EntornoInicio::TearDown();
    }
};

TEST_F(Sentencias, ListaDeValoresEInsert) {
    const QString usuario = QStringLiteral("O'Brien");
    // Traced value rules: with "'" a text is quoted after its apostrophes are removed, so O'Brien
    // becomes 'OBrien'. With "@" it is a number whose comma becomes a point, giving 1234.5. "nUlL"
    // in any case becomes an unquoted Null. An empty mark leaves the value as is. A true last
    // argument starts the list afresh.
    ASSERT_TRUE(AgregarCampoValor(QStringLiteral("A"), usuario, QStringLiteral("'"), true));
    ASSERT_TRUE(AgregarCampoValor(QStringLiteral("B"), QStringLiteral("1234,5"), QStringLiteral("@"), false));
    ASSERT_TRUE(AgregarCampoValor(QStringLiteral("C"), QStringLiteral("nUlL"), QStringLiteral("'"), false));
    ASSERT_TRUE(AgregarCampoValor(QStringLiteral("D"), QStringLiteral("7"), QString(), false));
    EXPECT_EQ(usuario, QStringLiteral("O'Brien"));   // the caller's text keeps its apostrophes

    // The list starts with one empty element. Building appends the statement and then an empty
    // element, giving three.
    QStringList sentencias{QString()};
    QString condicion;
    ASSERT_TRUE(ArmarSentenciaSQL(gCampos(), sentencias, QStringLiteral("T"), false, condicion, false));
    ASSERT_EQ(sentencias.size(), 3);
    EXPECT_EQ(sentencias[1], QStringLiteral("INSERT INTO T (A,B,C,D) VALUES ('OBrien',1234.5,Null,7)"));
    EXPECT_TRUE(sentencias[2].isEmpty());
    // Without keeping: one element with empty texts, so the next writer restarts.
    ASSERT_EQ(gCampos().size(), 1);
    EXPECT_TRUE(gCampos()[0].Campo.isEmpty() && gCampos()[0].Valor.isEmpty());

    // A true last argument restarts the list with X alone. Building with keep=true then appends to
    // the same statement list and leaves gCampos with its one element.
    ASSERT_TRUE(AgregarCampoValor(QStringLiteral("X"), QStringLiteral("x"), QStringLiteral("'"), true));
    ASSERT_TRUE(ArmarSentenciaSQL(gCampos(), sentencias, QStringLiteral("U"), false, condicion, true));
    EXPECT_EQ(sentencias, (QStringList{QString(), sentencias[1], QString(), QStringLiteral("INSERT INTO U (X) VALUES ('x')"),
                                       QString()}));
    EXPECT_EQ(gCampos().size(), 1);
}

TEST_F(Sentencias, ListaVaciaFalla) {
    QStringList sentencias;
    QString sentencia = QStringLiteral("INSERT INTO T ");
    // With the list cleared and no restart flag, adding fails. Both builders then fail and leave
    // their outputs unchanged.
    EXPECT_FALSE(AgregarCampoValor(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), false));
    EXPECT_FALSE(ArmarSentenciaSQL(gCampos(), sentencias, QStringLiteral("T")));
    EXPECT_FALSE(ArmarListaValores(sentencia, gCampos(), true));
    EXPECT_TRUE(sentencias.isEmpty());
    EXPECT_EQ(sentencia, QStringLiteral("INSERT INTO T "));
}

TEST_F(Sentencias, Update) {
    struct Caso {
        const char* condicion;
        const char* condicionDespues;
        const char* sentencia;
    };
    // A condition starting with WHERE is used as is. Otherwise " WHERE " is prefixed and written
    // back to the caller, unless "where" appears anywhere in the condition, as in "nowhere". That
    // is why the second case has two spaces before WHERE.
    const Caso casos[] = {
        {"WHERE id = 1", "WHERE id = 1", "UPDATE T SET A = 'x',B = 2 WHERE id = 1"},
        {"id = 1", " WHERE id = 1", "UPDATE T SET A = 'x',B = 2  WHERE id = 1"},
        {"nowhere = 1", "nowhere = 1", "UPDATE T SET A = 'x',B = 2 nowhere = 1"},
    };
    for (const Caso& c : casos) {
        // Each round restarts the list with A, since the previous build left it holding one blank
        // element.
        AgregarCampoValor(QStringLiteral("A"), QStringLiteral("x"), QStringLiteral("'"), true);
        AgregarCampoValor(QStringLiteral("B"), QStringLiteral("2"), QStringLiteral("@"), false);
        QStringList sentencias;
        QString condicion = QString::fromUtf8(c.condicion);
        ASSERT_TRUE(ArmarSentenciaSQL(gCampos(), sentencias, QStringLiteral("T"), true, condicion, false));
        EXPECT_EQ(condicion, QString::fromUtf8(c.condicionDespues));
        EXPECT_EQ(sentencias.value(0), QString::fromUtf8(c.sentencia));
    }
}

TEST_F(Sentencias, ArmarListaValores) {
    gCampos() = {{QStringLiteral("A"), QStringLiteral("'x'")}, {QStringLiteral("B"), QStringLiteral("2")}};
    QString sentencia = QStringLiteral("INSERT INTO AUX_MV_CPTE ");
    // Values are taken as stored, with no further quoting. With false the list is kept, and with
    // true it is emptied entirely, not left with a blank element.
    ASSERT_TRUE(ArmarListaValores(sentencia, gCampos(), false));
    EXPECT_EQ(sentencia, QStringLiteral("INSERT INTO AUX_MV_CPTE (A,B) VALUES ('x',2)"));
    EXPECT_EQ(gCampos().size(), 2);
    QString otra;
    ASSERT_TRUE(ArmarListaValores(otra, gCampos(), true));
    EXPECT_TRUE(gCampos().isEmpty());
}

TEST_F(Sentencias, AdaptarSQLOracle) {
    // The rewriting applies only when the connection string names the OraOLEDB provider. With the
    // SQL Server provider the text passes unchanged.
    db::gDB().gConnString = QStringLiteral("PROVIDER=SQLOLEDB;Server=x;");
    EXPECT_EQ(AdaptarSQLOracle(QStringLiteral("LEN")), QStringLiteral("LEN"));
    EXPECT_EQ(AdaptarSQLOracle(QStringLiteral("select top 1 * from t")), QStringLiteral("select top 1 * from t"));

    db::gDB().gConnString = QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=X;");
    // Only the bare word len is rewritten to LENGTH, so a len inside a statement is left alone.
    EXPECT_EQ(AdaptarSQLOracle(QStringLiteral("len")), QStringLiteral("LENGTH"));
    EXPECT_EQ(AdaptarSQLOracle(QStringLiteral("select len(a) from t")), QStringLiteral("select len(a) from t"));
    // "TOP 1" is removed and "WHERE ROWNUM <=  1 " is appended at the end. Any other TOP count
    // raises FalloEjecucion.
    EXPECT_EQ(AdaptarSQLOracle(QStringLiteral("Select TOP 1 * from Control_Acceso  with(nolock) ")),
              QStringLiteral("Select  *  from Control_Acceso  with(nolock)  WHERE ROWNUM <=  1 "));
    EXPECT_THROW(AdaptarSQLOracle(QStringLiteral("select top 5 a from t")), db::FalloEjecucion);
}

}  // namespace
