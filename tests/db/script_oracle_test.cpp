/*
 * Checks how a script is split into single statements for the ORACLE path. NormalizarScriptOracle
 * joins the lines once, then SiguienteSentenciaOracle cuts one statement at a time and hands back
 * the rest until it finds no more. Table cases cover cuts at GO lines, between statements, at
 * transaction words and at guard clauses; literals, quoted names and block comments never cut. A
 * fixture on the embedded engine then runs whole scripts through EjecutaConsultaSQL, checking row
 * totals, the stop at the first failure and the clearing of an informational error.
 */
#include "db/entorno.h"

#include "db/db_dll.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

namespace {

// One script and the statements expected from it, in order.
struct CasoScript {
    const char* script;
    QStringList sentencias;
};

// Normalizes once, then calls SiguienteSentenciaOracle repeatedly, feeding each call the text left
// after the previous cut. When a call returns false, the uncut remainder is handed back through
// resto if asked for. For example, "SELECT 1\r\nFROM DUAL" yields no statement and leaves "SELECT
// 1 FROM DUAL".
QStringList Dividir(const QString& script, QString* resto = nullptr) {
    QString s = db::NormalizarScriptOracle(script);
    QStringList r;
    QString sentencia;
    QString despues;
    while (db::SiguienteSentenciaOracle(s, sentencia, despues)) {
        r << sentencia;
        s = despues;
    }
    if (resto) *resto = s;
    return r;
}

TEST(ScriptOracle, TablaDeCortes) {
    // SET NOCOUNT ON is dropped, BEGIN TRANSACTION or BEGIN TRANS becomes SET TRANSACTION, and
    // COMMIT or ROLLBACK lose their TRANS suffix. An IF NOT EXISTS guard is cut apart from the
    // statement after it, and a lone SELECT yields nothing.
    const CasoScript casos[] = {
        {"INSERT INTO A VALUES (1)\r\nGO\r\nINSERT INTO B VALUES (2)", {"INSERT INTO A VALUES (1)", "INSERT INTO B VALUES (2)"}},
        {"SET NOCOUNT ON\r\nINSERT INTO A VALUES (1) INSERT INTO B VALUES (2)",
         {"INSERT INTO A VALUES (1)", "INSERT INTO B VALUES (2)"}},
        {"BEGIN TRANSACTION\r\nDELETE FROM A\r\nCOMMIT TRANSACTION", {"SET TRANSACTION", "DELETE FROM A", "COMMIT"}},
        {"BEGIN TRANS\r\nDELETE FROM A\r\nROLLBACK TRANS", {"SET TRANSACTION", "DELETE FROM A", "ROLLBACK"}},
        {"IF NOT EXISTS (SELECT 1 FROM T) CREATE TABLE X (C INT)", {"IF NOT EXISTS (SELECT 1 FROM T)", "CREATE TABLE X (C INT)"}},
        {"UPDATE A SET FECHA_UPDATE = 1", {"UPDATE A SET FECHA_", "UPDATE = 1"}},
        {"SELECT 1 FROM DUAL", {}},
        // Line feeds alone and a closing GO line end a batch as well.
        {"INSERT INTO A VALUES (1)\nGO\nINSERT INTO B VALUES (2)\ngo", {"INSERT INTO A VALUES (1)", "INSERT INTO B VALUES (2)"}},
        // Keywords inside literals do not cut.
        {"INSERT INTO A VALUES ('DROP TABLE X\r\nGO')", {"INSERT INTO A VALUES ('DROP TABLE X\r\nGO')"}},
    };
    for (const CasoScript& c : casos) EXPECT_EQ(Dividir(QString::fromUtf8(c.script)), c.sentencias) << c.script;
    QString resto;
    Dividir(QStringLiteral("SELECT 1\r\nFROM DUAL"), &resto);
    // The remainder comes back with the line break turned into a space by the normalizing.
    EXPECT_EQ(resto, QStringLiteral("SELECT 1 FROM DUAL"));
}

// Keywords, GO and transaction words inside literals, quoted names and
// comments neither cut nor change a statement; line comments go, since the
// lines are joined. Compared with runs of blanks collapsed.
TEST(ScriptOracle, LiteralesComentariosYNombresNoCortan) {
    const CasoScript casos[] = {
        {"INSERT INTO A VALUES (1) -- DROP TABLE X\r\nINSERT INTO B VALUES (2)",
         {"INSERT INTO A VALUES (1)", "INSERT INTO B VALUES (2)"}},
        {"INSERT INTO A -- nota\r\nVALUES (1)", {"INSERT INTO A VALUES (1)"}},
        {"INSERT INTO A VALUES ('x') /* DELETE FROM A\r\nGO */", {"INSERT INTO A VALUES ('x') /* DELETE FROM A\r\nGO */"}},
        {"INSERT INTO [DELETE ME] (\"UPDATE \") VALUES (1)", {"INSERT INTO [DELETE ME] (\"UPDATE \") VALUES (1)"}},
        {"INSERT INTO A VALUES ('GO')\r\nGO\r\nUPDATE B SET C = 'BEGIN TRANSACTION'",
         {"INSERT INTO A VALUES ('GO')", "UPDATE B SET C = 'BEGIN TRANSACTION'"}},
        {"INSERT INTO A VALUES ('SET NOCOUNT ON', 'IF NOT EXISTS')",
         {"INSERT INTO A VALUES ('SET NOCOUNT ON', 'IF NOT EXISTS')"}},
        {"BEGIN\r\nTRANSACTION\r\nDELETE FROM A\r\nCOMMIT", {"SET TRANSACTION", "DELETE FROM A", "COMMIT"}},
    };
    for (const CasoScript& c : casos) {
        QStringList obtenidas = Dividir(QString::fromUtf8(c.script));
        // Both sides are collapsed because joining lines leaves spacing that the cases do not pin
        // down.
        for (QString& s : obtenidas) s = s.simplified();
        QStringList esperadas = c.sentencias;
        for (QString& s : esperadas) s = s.simplified();
        EXPECT_EQ(obtenidas, esperadas) << c.script;
    }
}

// The runner on the embedded engine: a connection string naming Oracle
// sends every action statement through it.
class ScriptOracleReal : public pruebas::EntornoDB {
protected:
    // Creates tables A and B in base ORA and marks the main connection ORACLE through gExtended
    // before opening, so EjecutaConsultaSQL takes the script path.
    void SetUp() override {
        EntornoDB::SetUp();
        CrearBase(QStringLiteral("ORA"), {QStringLiteral("CREATE TABLE A (C INTEGER)"),
                                          QStringLiteral("CREATE TABLE B (C INTEGER)")});
        db::DB_Dll& d = db::gDB();
        d.gExtended = QStringLiteral("Application Name=ORACLE;");
        Abrir(d, QStringLiteral("ORA"));
    }
};

// Three inserts on both sides of a GO line add up to 3 rows. The transaction words leave no
// transaction open once the script ends.
TEST_F(ScriptOracleReal, EjecutaCadaSentenciaYSumaFilas) {
    QString script = QStringLiteral(
        "SET NOCOUNT ON\r\nBEGIN TRANSACTION\r\nINSERT INTO A VALUES (1)\r\nGO\r\nINSERT INTO A VALUES (2)\r\n"
        "INSERT INTO B VALUES (3)\r\nCOMMIT TRANSACTION");
    qint64 filas = 0;
    db::gDB().EjecutaConsultaSQL(script, &filas);
    EXPECT_EQ(filas, 3);
    // EjecutaConsultaSQL writes back into script whatever it did not run; empty means every
    // statement ran.
    EXPECT_TRUE(script.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("ORA"), QStringLiteral("SELECT * FROM A")), 2);
    EXPECT_EQ(db::gDB().gCnn->NivelTransaccion(), 0);
}

// A statement whose data reads like a guard still runs, and a line comment
// inside a statement does not swallow the rest of it.
TEST_F(ScriptOracleReal, DatosYComentariosNoCambianLoQueCorre) {
    QString script = QStringLiteral("INSERT INTO A VALUES ('IF NOT EXISTS') -- nota\r\nINSERT INTO A -- c\r\n"
                                    "VALUES (2)\r\nINSERT INTO A VALUES ('SET NOCOUNT ON')");
    qint64 filas = 0;
    db::gDB().EjecutaConsultaSQL(script, &filas);
    EXPECT_EQ(filas, 3);
    EXPECT_TRUE(db::gDB().gCnn->errors().Empty());
    EXPECT_EQ(Contar(QStringLiteral("ORA"), QStringLiteral("SELECT * FROM A")), 3);
}

// The second insert fails on a missing table, so the third never runs. The count holds the one row
// before the failure, and the remaining text starts at the failed statement. The error stays in
// errors() and no box is shown.
TEST_F(ScriptOracleReal, LaPrimeraFallaDetieneElScript) {
    QString script = QStringLiteral("INSERT INTO A VALUES (1) INSERT INTO NOEXISTE VALUES (2) INSERT INTO A VALUES (3)");
    qint64 filas = 0;
    db::gDB().EjecutaConsultaSQL(script, &filas);
    EXPECT_EQ(filas, 1);
    EXPECT_TRUE(script.trimmed().startsWith(QStringLiteral("INSERT INTO NOEXISTE")));
    EXPECT_FALSE(db::gDB().gCnn->errors().Empty());
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("ORA"), QStringLiteral("SELECT * FROM A")), 1);
}

// When an entry with this number is the only one in errors(), the call removes it. When another
// error is also present, both entries stay.
TEST_F(ScriptOracleReal, EstadoInformativoSoloSeBorraCuandoEsElUnico) {
    ado::Error informativo;
    informativo.Number = 265929;
    auto& errores = db::gDB().gCnn->errors();
    errores.Add(informativo);
    QString sinPalabras = QStringLiteral("SELECT 1");
    db::gDB().EjecutaConsultaSQL(sinPalabras);
    EXPECT_TRUE(errores.Empty());

    errores.Add(informativo);
    ado::Error otro;
    otro.Number = 3709;
    errores.Add(otro);
    sinPalabras = QStringLiteral("SELECT 1");
    db::gDB().EjecutaConsultaSQL(sinPalabras);
    EXPECT_EQ(errores.Count(), 2);
}

}  // namespace
