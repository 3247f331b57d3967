// Lost connections made real through the record-access layer's fault
// injection: each operation's number of attempts before the question.
#include "db/entorno.h"
#include "db/transaccion.h"

#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

namespace {

// Expected title of the lost-connection question. Tests compare whole title lists against it, so
// any other box shown in the same run makes those comparisons fail.
const QString kTituloPerdida = QStringLiteral("AVISO AL OPERADOR");

// Each test starts with the test base created and the main connection db::gDB() opened on it.
// Fault injection through cnn() therefore hits the very connection the routines under test use.
class Reconexion : public pruebas::EntornoDB {
protected:
    void SetUp() override {
        EntornoDB::SetUp();
        CrearBasePrueba();
        Abrir(db::gDB(), QStringLiteral("PRUEBA"));
    }
    // Counts only questions whose title equals the given one exactly; a title that merely contains
    // it is not counted.
    int Preguntas(const QString& titulo) const { return Titulos().count(titulo); }
    // Dereferences gCnn without a check, so it is only valid after SetUp has opened the main base.
    ado::Connection& cnn() { return *db::gDB().gCnn; }
};

// With one loss, only the first query fails and the link is reopened once. The test still expects
// the routine's own error box, answered Reintentar. The retried query then returns all three rows,
// and the reopened link keeps a command timeout of 90.
TEST_F(Reconexion, AbrirRecordsetReabreUnaVezYMuestraElError) {
    cnn().SimularPerdidaConexion(1);
    // Answers are queued in the order the boxes are expected to appear.
    dialogos->Responder(ui::kReintentar);
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_TRUE(dialogos->preguntas[0].titulo.contains(QStringLiteral("AbrirRecordset")));
    EXPECT_TRUE(dialogos->preguntas[0].texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error (-2147467259)")));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.RecordCount(), 3);
    EXPECT_EQ(cnn().CommandTimeout(), 90);
    EXPECT_TRUE(LeerLog().endsWith(QStringLiteral("Respondió : Reintentar\r\n")));
}

// Three losses mean the query and both reopens fail, so AbrirRecordset gives up reopening after
// two tries and asks the operator. Answering kSi reconnects, which now succeeds, and the query
// opens.
TEST_F(Reconexion, AbrirRecordsetPreguntaTrasDosIntentosFallidos) {
    cnn().SimularPerdidaConexion(3);   // the query and two reopens
    dialogos->Responder(ui::kSi);
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM MA_CUENTAS"), rs);
    // Only the lost-connection question appears on this path; no routine error box is shown.
    EXPECT_EQ(Titulos(), QStringList{kTituloPerdida});
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    // The flag stays true because the operator chose to reconnect and it worked.
    EXPECT_TRUE(db::gDB().gOpenFlag);
}

// ExisteEnTabla absorbs two consecutive losses without asking. The ST variant, given three, asks
// once, so both share the same limit of two tries before the question.
TEST_F(Reconexion, ExisteEnTablaDosIntentosAntesDeLaPregunta) {
    cnn().SimularPerdidaConexion(2);   // the query and the first reopen
    EXPECT_TRUE(db::gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), QStringLiteral("CODIGO"),
                                        nullptr, 8));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());

    // A fresh count of three makes both reopens fail, so the question must appear this time.
    cnn().SimularPerdidaConexion(3);
    dialogos->Responder(ui::kSi);
    EXPECT_TRUE(db::gDB().ExisteEnTablaST(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), QStringLiteral("CODIGO"),
                                          nullptr, 8));
    EXPECT_EQ(Titulos(), QStringList{kTituloPerdida});
}

// The losses far exceed any retry count. The first answer, kSi, reconnects and fails again, so a
// second question appears. kNo then ends the program: the test environment records one termination
// and raises ProgramaTerminado.
TEST_F(Reconexion, NoTerminaElPrograma) {
    cnn().SimularPerdidaConexion(1000);
    dialogos->Responder(ui::kSi);
    dialogos->Responder(ui::kNo);
    EXPECT_THROW(db::gDB().ExisteEnTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("1"), QStringLiteral("CODIGO"),
                                         nullptr, 8),
                 pruebas::ProgramaTerminado);
    EXPECT_EQ(app->terminaciones, 1);
    EXPECT_EQ(Titulos(), (QStringList{kTituloPerdida, kTituloPerdida}));
    // After the No answer the connection is marked as not open.
    EXPECT_FALSE(db::gDB().gOpenFlag);
    const auto& p = dialogos->preguntas[0];
    EXPECT_EQ(p.estilo, 4 + 16);
    // The message names the base PRUEBA and its server, with blank lines above and below.
    EXPECT_EQ(p.texto, QStringLiteral("\r\n\r\n\r\nSe perdio la conexion con la base de datos PRUEBA\r\n Servidor sqlite"
                                      "\r\n\r\nElija SI para reintentar conectarse\r\nElija NO para cerrar la aplicacion"
                                      "\r\n\r\n\r\n"));
}

// EjecutaConsultaSQL absorbs four consecutive losses without asking, one more reopen than
// AbrirRecordset allows. A fifth loss brings the question.
TEST_F(Reconexion, EjecutaConsultaSQLCuatroIntentosAntesDeLaPregunta) {
    const QString consulta = QStringLiteral("SELECT COUNT(*) FROM MA_CUENTAS");
    ado::Recordset rs;
    cnn().SimularPerdidaConexion(4);   // the statement and three reopens
    db::gDB().EjecutaConsultaSQL(consulta, nullptr, &rs);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Valor(0).toInt(), 3);

    cnn().SimularPerdidaConexion(5);
    dialogos->Responder(ui::kSi);
    db::gDB().EjecutaConsultaSQL(consulta, nullptr, &rs);
    EXPECT_EQ(Titulos(), QStringList{kTituloPerdida});
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    // After the operator's reconnect the error collection is empty, so a caller checking
    // errors().Empty() sees success.
    EXPECT_TRUE(cnn().errors().Empty());
}

// A write whose link was lost may have been done (its answer lost on the way
// back): it is reopened for what follows but never run again; the caller
// sees the failure and that the outcome is unknown.
TEST_F(Reconexion, EjecutaConsultaSQLNoRepiteUnaEscritura) {
    using Falla = ado::Connection::Falla;
    // Two kinds of loss on a write: one before the engine ran it (nothing written) and one after
    // it ran (one row written, answer lost).
    const struct {
        Falla falla;
        int hechas;   // what the engine did
    } casos[] = {{Falla::Perdida, 0}, {Falla::PerdidaTrasEjecutar, 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.hechas);
        // Each case starts from an empty NOTAS, so the final count shows only what this case's
        // insert did.
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM NOTAS")));
        // -5 is a sentinel: if it is unchanged afterwards, no row count was reported for the
        // uncertain write.
        qint64 filas = -5;
        // Arms a fault for the next operation, which is the insert below.
        cnn().SimularFalla(0, c.falla);
        db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('a')"), &filas);
        // The armed fault was consumed, so nothing is left to hit later statements.
        EXPECT_FALSE(cnn().FallaPendiente());
        EXPECT_EQ(filas, -5);
        ASSERT_EQ(cnn().errors().Count(), 1);
        EXPECT_TRUE(cnn().errors().Item(0).Description.contains(QStringLiteral("no se sabe si llegó a hacerse")));
        EXPECT_TRUE(db::gDB().gOpenFlag);
        // No box appears: a failed write reaches the caller only through errors(), unlike the
        // reads above, which ask.
        EXPECT_TRUE(dialogos->preguntas.isEmpty());
        EXPECT_EQ(Contar(QStringLiteral("PRUEBA"), QStringLiteral("SELECT * FROM NOTAS")), c.hechas);
    }
}

// Inside a transaction, the test expects no reopen and no box for either writes or reads. The loss
// is reported only when the transaction ends, and then nothing of it remains.
TEST_F(Reconexion, DentroDeUnaTransaccionNadaSeRepiteAlReabrir) {
    // The statements' text says nothing: the connection's own state decides.
    db::TransaccionDB t(db::gDB());
    ASSERT_TRUE(t.Iniciada());
    qint64 filas = -5;
    db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('a')"), &filas);
    // The first insert works, so the count of 0 at the end shows that even rows written before the
    // loss are undone.
    ASSERT_EQ(filas, 1);
    cnn().SimularPerdidaConexion(1);
    filas = -5;
    db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('b')"), &filas);
    EXPECT_EQ(filas, -5);
    EXPECT_FALSE(cnn().errors().Empty());
    // Reads fail too, without reopening and without a box.
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT * FROM NOTAS"), rs);
    EXPECT_EQ(rs.State(), ado::adStateClosed);
    EXPECT_FALSE(db::gDB().ExisteEnTabla(QStringLiteral("NOTAS"), QStringLiteral("a"), QStringLiteral("TEXTO")));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    // The connection keeps reporting an open transaction until Terminar ends it.
    EXPECT_TRUE(cnn().EnTransaccion());

    // Ending it reopens the link for what follows; nothing of it was written.
    EXPECT_FALSE(t.Terminar(true));
    EXPECT_EQ(t.Motivo(), QStringLiteral("se perdió la conexión con la base de datos"));
    EXPECT_FALSE(cnn().EnTransaccion());
    EXPECT_FALSE(cnn().EnlacePerdido());
    EXPECT_TRUE(db::gDB().gOpenFlag);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    // Both inserts are gone, including 'a', which succeeded before the loss.
    EXPECT_EQ(Contar(QStringLiteral("PRUEBA"), QStringLiteral("SELECT * FROM NOTAS")), 0);

    // Outside a transaction a statement naming TRANS reopens like any other.
    cnn().SimularPerdidaConexion(1);
    // Outside a transaction, a statement containing the word TRANS still gets its reopen. The
    // decision comes from the connection state, not from the text.
    db::gDB().EjecutaConsultaSQL(QStringLiteral("SELECT 'TRANS' AS t"), nullptr, &rs);
    ASSERT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Valor(0).toString(), QStringLiteral("TRANS"));
}

// Every failure kind on the commit must end the transaction and leave the connection usable. Only
// the two loss kinds are flagged uncertain, and only the loss after execution keeps the row.
TEST_F(Reconexion, UnCommitFallidoDeshaceYLaConexionSigueUtil) {
    using Falla = ado::Connection::Falla;
    const struct {
        Falla falla;
        int filas;       // what the engine kept
        bool incierta;   // the program cannot know it without reading it back
    } casos[] = {{Falla::Rechazo, 0, false},
                 {Falla::DiscoLleno, 0, false},
                 {Falla::Bloqueo, 0, false},
                 {Falla::Perdida, 0, true},
                 {Falla::PerdidaTrasEjecutar, 1, true}};
    for (const auto& c : casos) {
        ASSERT_TRUE(cnn().Execute(QStringLiteral("DELETE FROM NOTAS")));
        db::TransaccionDB t(db::gDB());
        ASSERT_TRUE(t.Iniciada());
        db::gDB().EjecutaConsultaSQL(QStringLiteral("INSERT INTO NOTAS (TEXTO) VALUES ('x')"));
        cnn().SimularFalla(0, c.falla);   // the commit
        EXPECT_FALSE(t.Terminar(true));
        EXPECT_FALSE(t.Motivo().isEmpty());
        EXPECT_EQ(t.Incierta(), c.incierta);
        EXPECT_FALSE(cnn().EnTransaccion());
        EXPECT_TRUE(db::gDB().gOpenFlag);
        EXPECT_EQ(Contar(QStringLiteral("PRUEBA"), QStringLiteral("SELECT * FROM NOTAS")), c.filas);
        // No "only one transaction" afterwards.
        ASSERT_TRUE(cnn().BeginTrans()) << qPrintable(cnn().errors().Item(0).Description);
        ASSERT_TRUE(cnn().RollbackTrans());
    }
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

// DatosTabla reads through AbrirRecordset, so a loss shows that routine's box. After Reintentar,
// it returns the NOMBRE of code 2, BANCO.
TEST_F(Reconexion, DatosTablaReabrePorSuConsulta) {
    cnn().SimularPerdidaConexion(1);
    dialogos->Responder(ui::kReintentar);
    EXPECT_EQ(db::gDB().DatosTabla(QStringLiteral("MA_CUENTAS"), QStringLiteral("2"), QStringLiteral("NOMBRE"),
                                   QStringLiteral("CODIGO"), 8, QString(), true, true),
              QStringLiteral("BANCO"));
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_TRUE(dialogos->preguntas[0].titulo.contains(QStringLiteral("AbrirRecordset")));
}

// The lost-connection text names PRUEBA, the main base, even when the loss happens on the
// statistics connection opened on VQ_ESTADISTICAS.
TEST_F(Reconexion, ElMensajeNombraLaBasePrincipal) {
    CrearBase(QStringLiteral("VQ_ESTADISTICAS"), {QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50))")});
    db::DB_Dll& e = db::gDBEstadisticas();
    Abrir(e, QStringLiteral("VQ_ESTADISTICAS"));
    e.gCnn->SimularPerdidaConexion(1000);
    // Only a No is queued: the first question ends the program, so exactly one box appears.
    dialogos->Responder(ui::kNo);
    ado::Recordset rs;
    EXPECT_THROW(e.AbrirRecordset(QStringLiteral("SELECT * FROM TA_CONFIGURACION"), rs), pruebas::ProgramaTerminado);
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_TRUE(dialogos->preguntas[0].texto.contains(QStringLiteral("base de datos PRUEBA\r\n Servidor sqlite")));
}

// With one loss armed, the first ReintentaConectar fails and leaves gOpenFlag false without
// asking. The second opens the link again with the same connection string as before.
TEST_F(Reconexion, ReintentaConectarDiceElEstadoReal) {
    db::DB_Dll& d = db::gDB();
    cnn().SimularPerdidaConexion(1);
    d.ReintentaConectar();
    EXPECT_FALSE(d.gOpenFlag);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    d.ReintentaConectar();
    EXPECT_TRUE(d.gOpenFlag);
    EXPECT_EQ(cnn().State(), ado::adStateOpen);
    EXPECT_EQ(d.gConnString, pruebas::CadenaSqlite(QStringLiteral("PRUEBA")));
}

}  // namespace
