// Saving and deleting a view with a fault at every step: the stored rows and
// the SQL view are the old ones or the new ones, never a mix, and the
// operator hears "Grabado correctamente" only when everything was written.
#include "audit/apoyo_demo.h"
#include "audit/apoyo_reemplazos.h"
#include "audit/ejecutor_script.h"
#include "audit/frm_filtros.h"
#include "audit/sql_vista.h"
#include "db/sesion.h"

#include <QProcess>
#include <gtest/gtest.h>
#include <optional>

namespace {

using Falla = ado::Connection::Falla;

const QString kVista = QStringLiteral("Por usuario");
const QString kVistaSql = QStringLiteral("VTP_vqauditoria_Porusuario");

struct CasoFalla {
    const char* nombre;
    Falla falla;
};

const CasoFalla kFallas[] = {
    {"EnlacePerdido", Falla::Perdida},
    {"EscrituraRechazada", Falla::Rechazo},
    {"DiscoLleno", Falla::DiscoLleno},
    {"BaseBloqueada", Falla::Bloqueo},
    // The statement ran, its answer was lost: at the commit, the outcome is
    // read back on the reopened connection.
    {"EnlacePerdidoTrasEjecutar", Falla::PerdidaTrasEjecutar},
};

class VistasConFallas : public prueba::AuditConDemo, public ::testing::WithParamInterface<CasoFalla> {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        tmp_ = qgetenv("TMP");
        qputenv("TMP", entorno().Carpeta().toLocal8Bit());
        db::sesion().gUsuarioLogeado = QStringLiteral("ADMINISTRADOR");
        abridor_.emplace();
    }
    void TearDown() override {
        abridor_.reset();
        qputenv("TMP", tmp_);
        AuditConDemo::TearDown();
    }
    static audit::FrmFiltros Disenador(const QString& usuario) {
        audit::FrmFiltros f;
        f.Tabla = QStringLiteral("ss_auditoria");
        f.cboFiltros = kVista;
        f.vista.tabla = QStringLiteral("ss_auditoria");
        f.vista.campos = {QStringLiteral("fechaHora"), QStringLiteral("Usuario")};
        f.vista.criterios = {{QStringLiteral("usuario"), QStringLiteral("Igual a"), usuario, QString()}};
        f.GrabarSinAviso = false;
        return f;
    }
    // What a view's save or delete touches: its rows (key and criterion
    // value) and what its SQL view selects.
    QString Estado() {
        QStringList r;
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT CLAVE, VALOR, VALORAUX FROM TA_CONFIGURACION WHERE CLAVE "
                                                "LIKE 'CC%Por usuario' ORDER BY CLAVE"),
                                 rs);
        for (; rs.State() == ado::adStateOpen && !rs.Eof(); rs.MoveNext()) {
            const audit::DefinicionVista d = audit::LeerDefinicionVista(rs.Valor(2).toString());
            r << rs.Valor(0).toString() + QLatin1Char('|') + rs.Valor(1).toString() + QLatin1Char('|') +
                     (d.criterios.isEmpty() ? QString() : d.criterios.first().valor);
        }
        const QStringList filas = Columna(QStringLiteral("SELECT count(*) || '/' || min(Usuario) || '/' || "
                                                         "max(Usuario) FROM ") + kVistaSql);
        r << (ExisteObjeto(kVistaSql) ? filas.value(0) : QStringLiteral("sin vista"));
        return r.join(QLatin1Char(';'));
    }
    int Avisos(const QString& texto) {
        int n = 0;
        for (const auto& p : entorno().Dialogos().preguntas)
            n += p.texto.contains(texto) ? 1 : 0;
        return n;
    }
    void Preparar(const QString& usuario, bool favorita) {
        audit::FrmFiltros f = Disenador(usuario);
        f.GrabarSinAviso = true;
        ASSERT_TRUE(f.GrabarVista(favorita));
        entorno().Dialogos().preguntas.clear();
    }

    // Runs `operacion` from the old state with the fault after k = 0, 1, 2,
    // ... good operations, until a run no longer reaches the fault. Each run
    // leaves the old or the new state: the old one whenever it fails.
    // With `respuesta` every question of the operation gets that answer
    // (else Cancel). A link lost at the commit ends in the operation done
    // and `confirmado` said once.
    void RecorrerPasos(const std::function<void()>& restaurar, const std::function<bool()>& operacion,
                       const QString& antes, const QString& despues, const QString& aviso, const QString& exito,
                       const QString& confirmado, int respuesta = 0) {
        int fallidas = 0, confirmadas = 0;
        const bool trasEjecutar = GetParam().falla == Falla::PerdidaTrasEjecutar;
        for (int k = 0; k < 200; ++k) {
            SCOPED_TRACE(testing::Message() << GetParam().nombre << " tras " << k << " operaciones");
            restaurar();
            ASSERT_EQ(Estado(), antes);
            entorno().Dialogos().preguntas.clear();
            entorno().Dialogos().respuestas.clear();
            for (int i = 0; respuesta && i < 20; ++i)
                entorno().Dialogos().Responder(respuesta);
            db::gDB().gCnn->SimularFalla(k, GetParam().falla);
            const bool ok = operacion();
            const bool alcanzada = !db::gDB().gCnn->FallaPendiente();
            db::gDB().gCnn->SimularFalla(-1, Falla::Perdida);
            ASSERT_TRUE(db::gDB().gOpenFlag);
            ASSERT_FALSE(db::gDB().gCnn->EnTransaccion());
            const int avisosExito = exito.isEmpty() ? 0 : Avisos(exito);
            const int avisosConfirmado = Avisos(confirmado);
            const QString estado = Estado();
            if (ok) {
                EXPECT_EQ(estado, despues);
                confirmadas += avisosConfirmado;
                if (!exito.isEmpty()) {
                    EXPECT_EQ(avisosExito + avisosConfirmado, 1);
                }
                if (!alcanzada) {
                    // The fault met every write step on some run.
                    EXPECT_GE(fallidas, 4);
                    EXPECT_EQ(confirmadas, trasEjecutar ? 1 : 0);
                    return;
                }
                continue;   // met before the transaction, or retried by an answer
            }
            ++fallidas;
            EXPECT_TRUE(alcanzada);
            EXPECT_EQ(estado, antes);
            EXPECT_EQ(avisosExito, 0);
            EXPECT_EQ(Avisos(aviso), 1);
            EXPECT_EQ(avisosConfirmado, 0);
            if (GetParam().falla == Falla::Perdida || trasEjecutar) {
                // One clear message, nothing else.
                EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1) << qPrintable(Titulos());
                EXPECT_EQ(Avisos(QStringLiteral("se perdió la conexión")), 1);
            }
        }
        FAIL() << "the operation never ran to its end";
    }
    QString Titulos() {
        QStringList r;
        for (const auto& p : entorno().Dialogos().preguntas)
            r << p.titulo + QStringLiteral(": ") + p.texto;
        return r.join(QLatin1Char('\n'));
    }

private:
    QByteArray tmp_;
    std::optional<prueba::AbridorGuionado> abridor_;
};

TEST_P(VistasConFallas, GrabarEsTodoONada) {
    Preparar(QStringLiteral("ANA"), false);
    const QString antes = Estado();
    ASSERT_TRUE(antes.contains(QStringLiteral("CC_Por usuario|vqauditoria|ANA"))) << qPrintable(antes);
    ASSERT_FALSE(antes.contains(QStringLiteral("CC_FAV_")));
    // The new state, from a save without faults on a copy of the old one.
    QString despues;
    {
        Preparar(QStringLiteral("LUIS"), true);
        despues = Estado();
        Preparar(QStringLiteral("ANA"), false);
        ASSERT_EQ(Estado(), antes);
    }
    ASSERT_NE(despues, antes);
    RecorrerPasos([this] { Preparar(QStringLiteral("ANA"), false); },
                  [] { return Disenador(QStringLiteral("LUIS")).GrabarVista(true); }, antes, despues,
                  QStringLiteral("No se grabó la vista"), QStringLiteral("Grabado correctamente"),
                  QStringLiteral("pero la vista \"Por usuario\" quedó grabada"));
}

TEST_P(VistasConFallas, BorrarEsTodoONada) {
    Preparar(QStringLiteral("ANA"), true);
    const QString antes = Estado();
    ASSERT_TRUE(antes.contains(QStringLiteral("CC_FAV_Por usuario"))) << qPrintable(antes);
    RecorrerPasos([this] { Preparar(QStringLiteral("ANA"), true); },
                  [] { return Disenador(QString()).BorrarVista(kVista); }, antes, QStringLiteral("sin vista"),
                  QStringLiteral("No se borró la vista"), QString(),
                  QStringLiteral("pero la vista \"Por usuario\" quedó borrada"));
}

// Inside the transaction there is no "go on": a step answered Ignore fails
// the whole operation, never commits half of it.
TEST_P(VistasConFallas, IgnorarNoDejaMediaOperacion) {
    Preparar(QStringLiteral("ANA"), true);
    const QString antes = Estado();
    RecorrerPasos([this] { Preparar(QStringLiteral("ANA"), true); },
                  [] { return Disenador(QString()).BorrarVista(kVista); }, antes, QStringLiteral("sin vista"),
                  QStringLiteral("No se borró la vista"), QString(),
                  QStringLiteral("pero la vista \"Por usuario\" quedó borrada"), ui::kIgnorar);
}

INSTANTIATE_TEST_SUITE_P(Fallas, VistasConFallas, ::testing::ValuesIn(kFallas),
                         [](const ::testing::TestParamInfo<CasoFalla>& i) { return std::string(i.param.nombre); });

class VistasRechazadas : public VistasConFallas {};

TEST_F(VistasRechazadas, NombresDemasiadoLargosOQueChocanNoSeGraban) {
    Preparar(QStringLiteral("ANA"), false);
    const QString antes = Estado();
    struct Caso {
        QString nombre;
        QString aviso;
    };
    const Caso casos[] = {
        // The favourite marker's key "CC_FAV_" + name must fit CLAVE (100).
        {QString(98, QLatin1Char('x')), QStringLiteral("El nombre de la vista es demasiado largo: admite hasta 93 "
                                                       "caracteres.")},
        {QString(94, QLatin1Char('x')), QStringLiteral("El nombre de la vista es demasiado largo: admite hasta 93 "
                                                       "caracteres.")},
        // Both would be the SQL view VTP_vqauditoria_Porusuario.
        {QStringLiteral("Porusuario"),
         QStringLiteral("El nombre \"Porusuario\" se confunde con la vista \"Por usuario\" (las dos usarían la vista "
                        "SQL VTP_vqauditoria_Porusuario). Elija otro nombre.")},
        {QStringLiteral("Por  usuario"),
         QStringLiteral("El nombre \"Por  usuario\" se confunde con la vista \"Por usuario\" (las dos usarían la "
                        "vista SQL VTP_vqauditoria_Porusuario). Elija otro nombre.")},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nombre.toStdString());
        entorno().Dialogos().preguntas.clear();
        audit::FrmFiltros f = Disenador(QStringLiteral("LUIS"));
        f.cboFiltros = c.nombre;
        EXPECT_FALSE(f.GrabarVista(true));
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        EXPECT_EQ(entorno().Dialogos().preguntas[0].texto, c.aviso);
        EXPECT_EQ(Estado(), antes);
        EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'CC%x'")),
                  QStringList{QStringLiteral("0")});
    }
    // The longest name that fits is saved whole; the same view in other
    // letter case is the same view.
    for (const QString& nombre : {QString(93, QLatin1Char('y')), QStringLiteral("POR USUARIO")}) {
        audit::FrmFiltros f = Disenador(QStringLiteral("LUIS"));
        f.cboFiltros = nombre;
        f.GrabarSinAviso = true;
        EXPECT_TRUE(f.GrabarVista(true)) << nombre.size();
    }
    EXPECT_EQ(Columna(QStringLiteral("SELECT length(CLAVE) FROM TA_CONFIGURACION WHERE CLAVE LIKE 'CC_FAV_yy%'")),
              QStringList{QStringLiteral("100")});
}

TEST_F(VistasRechazadas, FallasRealesDelMotorDejanLaVistaAnterior) {
    Preparar(QStringLiteral("ANA"), false);
    const QString antes = Estado();
    // Another workstation holds the database for writing.
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra));
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_TRUE(otra.Execute(QStringLiteral("UPDATE ss_auditoria SET Usuario = Usuario WHERE 1 = 0")))
        << qPrintable(otra.errors().Item(0).Description);
    db::gDB().gCnn->SetCommandTimeout(1);
    EXPECT_FALSE(Disenador(QStringLiteral("LUIS")).GrabarVista(true));
    ASSERT_TRUE(otra.RollbackTrans());
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Avisos(QStringLiteral("otra conexión tiene bloqueada la base de datos")), 1);
    EXPECT_EQ(Avisos(QStringLiteral("Grabado correctamente")), 0);

    // A full disk: the database may not grow by a single page.
    entorno().Dialogos().preguntas.clear();
    ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("PRAGMA max_page_count = 1")));
    audit::FrmFiltros f = Disenador(QStringLiteral("LUIS"));
    f.vista.comentario = QString(250, QLatin1Char('c'));
    f.vista.campos = QStringList(300, QStringLiteral("Usuario"));
    EXPECT_FALSE(f.GrabarVista(true));
    EXPECT_EQ(Estado(), antes);
    EXPECT_EQ(Avisos(QStringLiteral("no queda espacio en el disco")), 1)
        << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    EXPECT_EQ(Avisos(QStringLiteral("Grabado correctamente")), 0);
}

TEST_F(VistasRechazadas, LecturasFallidasDeLaConfiguracion) {
    using Falla = ado::Connection::Falla;
    // CfgEspecial: the general error dialog "Cfg"; Ignore reads as no row,
    // any other answer gives the empty text.
    for (const int respuesta : {ui::kIgnorar, ui::kAbortar}) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().Responder(ui::kAbortar);   // the database error dialog
        entorno().Dialogos().Responder(respuesta);
        audit::FrmFiltros f = Disenador(QString());
        db::gDB().gCnn->SimularFalla(0, Falla::Rechazo);
        QString aux = QStringLiteral("x");
        EXPECT_EQ(f.CfgEspecial(QStringLiteral("CC_Completa"), aux),
                  respuesta == ui::kIgnorar ? QStringLiteral(" ") : QString());
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 2);
        EXPECT_TRUE(entorno().Dialogos().preguntas[1].titulo.contains(QStringLiteral("Cfg")))
            << qPrintable(entorno().Dialogos().preguntas[1].titulo);
    }
    // GrabaCfgEsp: Ignore on the probe goes on and writes the row.
    entorno().Dialogos().preguntas.clear();
    entorno().Dialogos().Responder(ui::kAbortar);
    entorno().Dialogos().Responder(ui::kIgnorar);
    audit::FrmFiltros g = Disenador(QString());
    db::gDB().gCnn->SimularFalla(0, Falla::Rechazo);
    EXPECT_TRUE(g.GrabaCfgEsp(QStringLiteral("CC_Nueva"), g.Proceso, QStringLiteral("@ANueva\r\n"), 0,
                              QStringLiteral("VTP"), true, false));
    EXPECT_TRUE(entorno().Dialogos().preguntas.value(1).titulo.contains(QStringLiteral("GrabaDfg")));
    EXPECT_EQ(Columna(QStringLiteral("SELECT VALORAUX FROM TA_CONFIGURACION WHERE CLAVE = 'CC_Nueva'")),
              QStringList{QStringLiteral("@ANueva\r\n")});
}

TEST_F(VistasRechazadas, PedirFiltrosSeLeeDelPrimerItemD) {
    // A stored text with two D items: the first one decides, as for every reader.
    db::gDB().EjecutaConsultaSQL(QStringLiteral(
        "INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO) VALUES ('CC_DosD', "
        "'vqauditoria', '@Ass_auditoria' || char(13,10) || '@CUsuario' || char(13,10) || '@DSI' || char(13,10) || "
        "'@DNO' || char(13,10), 'TPV', 0)"));
    ASSERT_TRUE(db::gDB().gCnn->errors().Empty());
    int mostrado = 0;
    {
        const prueba::DisenadorGuionado disenador([&mostrado](audit::FrmFiltros&, int) { ++mostrado; });
        audit::FrmFiltros f = Disenador(QString());
        EXPECT_TRUE(f.VTP_PideFiltros(QStringLiteral("DosD"), QString()));
        f.VTP_Sql(QStringLiteral("DosD"), QString());
    }
    EXPECT_EQ(mostrado, 1);
}

TEST_F(VistasRechazadas, SinLasColumnasUnaVistaConFiltrosNoCorreEntera) {
    audit::FrmFiltros f = Disenador(QStringLiteral("ANA"));
    f.cboFiltros = QStringLiteral("Pide");
    f.vista.pideFiltros = true;
    f.GrabarSinAviso = true;
    ASSERT_TRUE(f.GrabarVista(false));
    const prueba::DisenadorGuionado disenador;
    // Two reads of the view's row, then the column probe fails.
    audit::FrmFiltros g = Disenador(QString());
    db::gDB().gCnn->SimularFalla(2, ado::Connection::Falla::Rechazo);
    EXPECT_EQ(g.VTP_Sql(QStringLiteral("Pide"), QString()), QString());
    EXPECT_FALSE(db::gDB().gCnn->FallaPendiente());
    // With the columns back the criteria filter again.
    audit::FrmFiltros h = Disenador(QString());
    EXPECT_EQ(h.VTP_Sql(QStringLiteral("Pide"), QString()),
              QStringLiteral("SELECT * FROM [VTP_vqauditoria_Pide] where   [Usuario] = 'ANA'   "));
}

// A link lost at the commit, and no connection to read the outcome back on:
// the operator hears that it cannot be confirmed, never "nothing saved".
TEST_F(VistasRechazadas, EnlacePerdidoAlConfirmarSinConexionNoSeAfirmaNada) {
    Preparar(QStringLiteral("ANA"), false);
    ado::Connection& cnn = *db::gDB().gCnn;
    const QString cadena = cnn.ConnectionString();
    // The commit is the last operation of the save: the first k whose lost
    // answer still leaves the view saved.
    int k = 0;
    for (; k < 200; ++k) {
        Preparar(QStringLiteral("ANA"), false);
        cnn.SimularFalla(k, Falla::PerdidaTrasEjecutar);
        const bool ok = Disenador(QStringLiteral("LUIS")).GrabarVista(true);
        cnn.SimularFalla(-1, Falla::PerdidaTrasEjecutar);
        if (ok && Avisos(QStringLiteral("quedó grabada")) == 1) break;
    }
    ASSERT_EQ(Avisos(QStringLiteral("quedó grabada")), 1) << qPrintable(Titulos());
    const QString despues = Estado();
    Preparar(QStringLiteral("ANA"), false);
    // The reopening finds no database.
    ASSERT_TRUE(cadena.contains(QStringLiteral("DEMO"))) << qPrintable(cadena);
    cnn.SetConnectionString(QString(cadena).replace(QStringLiteral("DEMO"), QStringLiteral("NO_ESTA")));
    cnn.SimularFalla(k, Falla::PerdidaTrasEjecutar);
    EXPECT_FALSE(Disenador(QStringLiteral("LUIS")).GrabarVista(true));
    cnn.SimularFalla(-1, Falla::PerdidaTrasEjecutar);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1) << qPrintable(Titulos());
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(QStringLiteral("no se puede confirmar si quedó grabada")));
    EXPECT_FALSE(db::gDB().gOpenFlag);
    cnn.SetConnectionString(cadena);
    db::gDB().ReintentaConectar();
    ASSERT_TRUE(db::gDB().gOpenFlag);
    EXPECT_EQ(Estado(), despues);
}

// Another connection holds the database for writing: the save waits for it
// (the operator sees the wait) and saves once it is free.
TEST_F(VistasRechazadas, LaGrabacionEsperaALaOtraConexion) {
    Preparar(QStringLiteral("ANA"), false);
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra));
    for (const bool borrar : {false, true}) {
        SCOPED_TRACE(borrar);
        entorno().Dialogos().preguntas.clear();
        // The other connection has written since this one last read.
        ASSERT_TRUE(otra.BeginTrans());
        ASSERT_TRUE(otra.Execute(QStringLiteral("UPDATE ss_auditoria SET Usuario = Usuario WHERE menu = 1")));
        ui::AplicacionPrueba& app = entorno().App();
        app.esperasBloqueo = 0;
        app.alEsperarBloqueo = [&otra](bool esperando) {
            if (esperando) {
                EXPECT_TRUE(otra.CommitTrans());
            }
        };
        audit::FrmFiltros f = Disenador(QStringLiteral("LUIS"));
        EXPECT_TRUE(borrar ? f.BorrarVista(kVista) : f.GrabarVista(false)) << qPrintable(Titulos());
        app.alEsperarBloqueo = nullptr;
        EXPECT_EQ(app.esperasBloqueo, 1);
        EXPECT_FALSE(app.esperando);
        EXPECT_FALSE(otra.EnTransaccion());
        EXPECT_EQ(Avisos(QStringLiteral("No se")), 0);
    }
    EXPECT_EQ(Estado(), QStringLiteral("sin vista"));
}

// Two programs: one appends audit rows in a loop (as the suite does all
// day) while this one saves 20 views. Every save succeeds or says why; every
// row of the other program is there.
TEST_F(VistasRechazadas, VeinteGrabacionesMientrasOtroProgramaEscribe) {
    const QStringList previas = Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE Usuario = 'ESCRITOR'"));
    QProcess escritor;
    escritor.setProgram(QStringLiteral(VQ_ESCRITOR_AUDITORIA));
    // It stops by itself after this many rows, or when this side is done.
    escritor.setArguments({entorno().Carpeta(), prueba::EntornoPrueba::CadenaConexion(), QStringLiteral("200000")});
    escritor.start();
    ASSERT_TRUE(escritor.waitForStarted(30000));
    ASSERT_TRUE(escritor.waitForReadyRead(60000)) << escritor.readAllStandardError().toStdString();
    ASSERT_EQ(escritor.readLine().trimmed(), QByteArray("listo"));
    int grabadas = 0;
    for (int i = 0; i < 20; ++i) {
        SCOPED_TRACE(i);
        entorno().Dialogos().preguntas.clear();
        audit::FrmFiltros f = Disenador(i % 2 ? QStringLiteral("ANA") : QStringLiteral("LUIS"));
        f.cboFiltros = QStringLiteral("Vista %1").arg(i % 7);
        const bool ok = f.GrabarVista(i % 3 == 0);
        grabadas += ok ? 1 : 0;
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1) << qPrintable(Titulos());
        EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(ok ? QStringLiteral("Grabado correctamente")
                                                                       : QStringLiteral("No se grabó la vista")));
    }
    escritor.closeWriteChannel();
    ASSERT_TRUE(escritor.waitForFinished(60000));
    EXPECT_EQ(escritor.exitCode(), 0) << escritor.readAllStandardError().toStdString();
    const qint64 escritas = escritor.readAllStandardOutput().trimmed().toLongLong();
    // It was still writing when the last save ended.
    EXPECT_LT(escritas, 200000);
    EXPECT_GT(escritas, 0);
    EXPECT_EQ(Columna(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE Usuario = 'ESCRITOR'")).value(0).toLongLong(),
              previas.value(0).toLongLong() + escritas);
    // Under this load every save waits its turn and succeeds.
    EXPECT_EQ(grabadas, 20);
}

}  // namespace
