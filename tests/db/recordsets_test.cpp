/*
 * Exercises the record-access routines of db::gDB() on the test base as a non-admin user.
 * AbrirRecordset rewrites table names to their SS_ security views, turns the @Admin_ mark back
 * into the bare table, and writes the rewritten text into the caller's string. The error box
 * offers retry, ignore and abort answers, and each box writes its own log lines. The ORACLE
 * conversion only runs when its argument allows it. Closing a recordset cancels a pending edit.
 * EjecutaConsultaSQL keeps statement errors silent, while EjecutaConsultaRSQL shows those it does
 * not silence.
 */
#include "db/entorno.h"

#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

namespace {

// Clears gEsAdmin after opening, so every test sees the security-view rewrite unless it sets the
// flag back.
class Recordsets : public pruebas::EntornoDB {
protected:
    void SetUp() override {
        EntornoDB::SetUp();
        CrearBasePrueba();
        Abrir(db::gDB(), QStringLiteral("PRUEBA"));
        db::gDB().gEsAdmin = false;
    }
    db::DB_Dll& d() { return db::gDB(); }
};

// AbrirRecordset takes the query by reference and stores the rewritten text in it. For a
// non-admin, MA_CUENTAS becomes SS_MA_CUENTAS, while @Admin_MA_CUENTAS becomes plain MA_CUENTAS
// and bypasses the view: two rows against three.
TEST_F(Recordsets, VistasDeSeguridadYReescrituraEnLaVariable) {
    QString sql = QStringLiteral("SELECT * FROM MA_CUENTAS ORDER BY CODIGO");
    ado::Recordset rs;
    d().AbrirRecordset(sql, rs);
    EXPECT_EQ(sql, QStringLiteral("SELECT * FROM SS_MA_CUENTAS ORDER BY CODIGO"));
    EXPECT_EQ(rs.RecordCount(), 2);   // the reserved account is not in the view
    // Pending events are processed at least once while opening.
    EXPECT_GE(app->eventosProcesados, 1);

    // Still open: closed and reopened with the new query.
    QString base = QStringLiteral("SELECT * FROM @Admin_MA_CUENTAS ORDER BY CODIGO");
    // rs is still open from the first query; the call closes it before reopening.
    d().AbrirRecordset(base, rs);
    EXPECT_EQ(base, QStringLiteral("SELECT * FROM MA_CUENTAS ORDER BY CODIGO"));
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    d().CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    // A second close on an already closed recordset is exercised; the test only needs it not to
    // throw.
    d().CierraRecordset(rs);
}

// A failing query shows the error box. Reintentar reruns the query, which fails again; Ignorar
// then gives up and leaves the recordset closed. Each box writes its own Rutina line and its
// answer to the log.
TEST_F(Recordsets, ErrorDeConsultaVaAlDialogo) {
    dialogos->Responder(ui::kReintentar);
    dialogos->Responder(ui::kIgnorar);
    ado::Recordset rs;
    d().AbrirRecordset(QStringLiteral("SELECT * FROM NOEXISTE"), rs);
    EXPECT_EQ(dialogos->preguntas.size(), 2);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(app->eventosProcesados, 1);   // Ignore went on with the next step
    const QString log = LeerLog();
    EXPECT_EQ(log.count(QStringLiteral("Rutina: - AbrirRecordset")), 2);
    EXPECT_TRUE(log.contains(QStringLiteral("Respondió : Reintentar\r\n")));
    EXPECT_TRUE(log.contains(QStringLiteral("Respondió : Ignorar\r\n")));
}

// The conversion runs only when the last argument allows it and gExtended marks the connection
// ORACLE. The converted text fails on the embedded engine, so a failure proves the conversion ran;
// the caller's string is left unconverted.
TEST_F(Recordsets, ConversionOracleSoloConPermisoYNuncaEnLaVariable) {
    CrearBase(QStringLiteral("ORA"), {QStringLiteral("CREATE TABLE T (A INTEGER)"),
                                      QStringLiteral("INSERT INTO T VALUES (1)")});
    db::DB_Dll& o = db::gUDBC();
    o.gExtended = QStringLiteral("Application Name=ORACLE;");
    Abrir(o, QStringLiteral("ORA"));
    // As admin, no security-view rewrite applies, so the text compared afterwards could change
    // only through the conversion.
    o.gEsAdmin = true;
    // The embedded engine knows no ROWNUM: the Oracle form fails there, the
    // SQL Server form runs.
    QString sql = QStringLiteral("SELECT TOP 1 [A] FROM T");
    ado::Recordset rs;
    o.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, false);
    EXPECT_EQ(rs.RecordCount(), 1);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());

    // Abortar answers the error box raised by the converted query, and the recordset stays closed.
    dialogos->Responder(ui::kAbortar);
    o.AbrirRecordset(sql, rs, nullptr, 0, 1, -1, true);
    EXPECT_EQ(sql, QStringLiteral("SELECT TOP 1 [A] FROM T"));
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_EQ(dialogos->preguntas.size(), 1);
}

// Closing with a pending AddNew cancels the edit: no row reaches NOTAS and no box appears.
TEST_F(Recordsets, CierraRecordsetCancelaLaEdicion) {
    ado::Recordset rs;
    d().AbrirRecordset(QStringLiteral("SELECT * FROM NOTAS"), rs, nullptr, ado::adOpenDynamic, ado::adLockOptimistic);
    rs.AddNew();
    rs.Fields(QStringLiteral("TEXTO"))->SetValue(QStringLiteral("x"));
    d().CierraRecordset(rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    EXPECT_EQ(Contar(QStringLiteral("PRUEBA"), QStringLiteral("SELECT * FROM NOTAS")), 0);
}

// How "@Admin_" and the security views apply to an action statement.
TEST_F(Recordsets, TablaDeLaMarcaAdmin) {
    // A null esperado means the statement must come out unchanged.
    struct Caso {
        const char* sql;
        const char* esperado;
    };
    // In these cases, only the unmarked CREATE VIEW script gets SS_MA_CUENTAS. The UPDATE and
    // DELETE statements keep MA_CUENTAS, a present mark is simply removed, and marks or keywords
    // inside literals change nothing.
    const Caso casos[] = {
        {"UPDATE @Admin_MA_CUENTAS SET NOMBRE = NOMBRE WHERE MA_CUENTAS.CODIGO = '0'",
         "UPDATE MA_CUENTAS SET NOMBRE = NOMBRE WHERE MA_CUENTAS.CODIGO = '0'"},
        {"DROP VIEW IF EXISTS V1; CREATE VIEW V1 AS SELECT * FROM @Admin_MA_CUENTAS WHERE 1 = 1",
         "DROP VIEW IF EXISTS V1; CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS WHERE 1 = 1"},
        {"DROP VIEW IF EXISTS V1; CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS WHERE 1 = 1",
         "DROP VIEW IF EXISTS V1; CREATE VIEW V1 AS SELECT * FROM SS_MA_CUENTAS WHERE 1 = 1"},
        {"DROP TABLE IF EXISTS C1; CREATE TABLE C1 (A INT); DELETE FROM @Admin_NOTAS WHERE ID IN (SELECT ID FROM MA_CUENTAS WHERE 1 = 0)",
         "DROP TABLE IF EXISTS C1; CREATE TABLE C1 (A INT); DELETE FROM NOTAS WHERE ID IN (SELECT ID FROM MA_CUENTAS WHERE 1 = 0)"},
        {"DROP TABLE IF EXISTS C1; CREATE TABLE C1 (A INT); DELETE FROM NOTAS WHERE ID IN (SELECT ID FROM MA_CUENTAS WHERE 1 = 0)",
         nullptr},
        {"INSERT INTO NOTAS (TEXTO) VALUES ('@Admin')", nullptr},
        {"UPDATE NOTAS SET TEXTO = 'DROP' WHERE TEXTO = 'CREATE' AND ID IN (SELECT 1 FROM MA_CUENTAS WHERE 1 = 0)", nullptr},
    };
    for (const Caso& c : casos) {
        QString sql = QString::fromUtf8(c.sql);
        d().EjecutaConsultaSQL(sql);
        EXPECT_EQ(sql, c.esperado ? QString::fromUtf8(c.esperado) : QString::fromUtf8(c.sql)) << c.sql;
        // Every case must run without error; on failure the message shows the first error.
        EXPECT_TRUE(d().gCnn->errors().Empty()) << c.sql << ": " << d().gCnn->errors().Item(0).Description.toStdString();
    }
    // The view made from the script with views substituted reads the view.
    EXPECT_EQ(Contar(QStringLiteral("PRUEBA"), QStringLiteral("SELECT * FROM V1")), 2);
    // As admin, the same script is left as written, so the view sees all three rows.
    d().gEsAdmin = true;
    QString sql = QStringLiteral("DROP VIEW IF EXISTS V1; CREATE VIEW V1 AS SELECT * FROM MA_CUENTAS WHERE 1 = 1");
    d().EjecutaConsultaSQL(sql);
    EXPECT_EQ(Contar(QStringLiteral("PRUEBA"), QStringLiteral("SELECT * FROM V1")), 3);
}

// EjecutaConsultaSQL shows no box for statement errors. It leaves them in errors() and does not
// touch the row count.
TEST_F(Recordsets, ErroresDeSentenciasSonSilenciosos) {
    qint64 filas = -1;
    d().EjecutaConsultaSQL(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, NOMBRE) VALUES ('1', 'X')"), &filas);
    // -1 is unchanged, because the failed insert reports no count.
    EXPECT_EQ(filas, -1);
    ASSERT_FALSE(d().gCnn->errors().Empty());
    EXPECT_EQ(d().gCnn->errors().Item(0).NativeError, ado::kNativoClaveDuplicada);

    // A value too long for its column: the truncation error is dropped...
    d().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('demasiado')"));
    EXPECT_TRUE(d().gCnn->errors().Empty());
    // ... unless a transaction is open: the caller must learn of it.
    d().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('TRANSPORTE')"));
    // The word TRANS inside the statement's data does not count as an open transaction, so no
    // error is kept.
    EXPECT_TRUE(d().gCnn->errors().Empty());
    ASSERT_TRUE(d().gCnn->BeginTrans());
    d().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('demasiado')"));
    ASSERT_FALSE(d().gCnn->errors().Empty());
    EXPECT_EQ(d().gCnn->errors().Item(0).NativeError, ado::kNativoTruncado);
    ASSERT_TRUE(d().gCnn->RollbackTrans());
    EXPECT_TRUE(dialogos->preguntas.isEmpty());

    // A successful insert writes its count, one row.
    d().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('ok')"), &filas);
    EXPECT_EQ(filas, 1);
    ado::Recordset rs;
    // Given a recordset pointer, a SELECT returns its rows through rs.
    d().EjecutaConsultaSQL(QStringLiteral("SELECT TEXTO FROM NOTAS"), &filas, &rs);
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Valor(QStringLiteral("TEXTO")).toString(), QStringLiteral("ok"));
}

// EjecutaConsultaRSQL shows a box for statement errors except a set of numbers it silences. The
// test works out which case the duplicate-key error falls in and expects the box exactly when that
// error is not silenced.
TEST_F(Recordsets, EjecutaConsultaRSQLMuestraLosErroresQueNoCalla) {
    QString sql = QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, NOMBRE) VALUES ('1', 'X')");
    dialogos->Responder(ui::kAceptar);
    d().EjecutaConsultaRSQL(sql);
    const bool mostrado = !dialogos->preguntas.isEmpty();
    const qint32 numero = d().gCnn->errors().Item(0).Number;
    const bool callado = numero == ado::kErrFallaNoEspecificada || numero == ado::kErrTextoRechazado ||
                         numero == ado::kErrIntegridad || numero == qint32(0x80040E37);
    EXPECT_EQ(mostrado, !callado);
    if (mostrado) {
        // When shown, the box carries the operator-notice title rather than the routine name.
        EXPECT_EQ(dialogos->preguntas[0].titulo, QStringLiteral("Aviso al operador!!!"));
    }
    qint64 filas = 0;
    sql = QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('r')");
    // A successful statement shows nothing and reports its one row.
    d().EjecutaConsultaRSQL(sql, &filas);
    EXPECT_EQ(filas, 1);
}

}  // namespace
