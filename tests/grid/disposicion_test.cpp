// The saved column layout: its key, its value, and the row in the demo
// database.
#include "apoyo_grid.h"
#include "grilla_prueba.h"
#include "db/db_dll.h"
#include "db/sesion.h"
#include "grid/disposicion_columnas.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/recordset.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "startup/inicio.h"

#include <QApplication>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

// The key holds the start-up values as the start-up reads them, from the
// launch string without the password's entry: whatever the password (a
// text that other values hold too, one with ";" or "="), the key is the same,
// never holds it, and loses nothing else.
TEST(DisposicionClave, SinPasswordYCortadaA100) {
    const struct {
        const char* linea;   // %1: the password
        const char* clave;
    } casos[] = {
        {"@Server=PC/sqlite:433; @DbName=DEMO; @Usuario=ANA; @Password=%1; @Caja=1;",
         "vqauditoria@Server=PC/sqlite:433; @DbName=DEMO; @Usuario=ANA; @Caja=1;"},
        // The name in another case, first, with blanks around "=".
        {"@PASSWORD = %1; @Server=x/sqlite:1; @DbName=DEMO; @Caja=2;",
         "vqauditoria@Server=x/sqlite:1; @DbName=DEMO; @Caja=2;"},
        // Last, without its ";".
        {"@Usuario=ANA; @Password=%1", "vqauditoria@Usuario=ANA;"},
        // A value whose ";" is missing runs over the password's name: it ends there.
        {"@Usuario=ANA @Password=%1; @Caja=3;", "vqauditoria@Usuario=ANA; @Caja=3;"},
        {"@Usuario=ANA; @ParametroAdicional=x @Password=%1", "vqauditoria@Usuario=ANA; @ParametroAdicional=x;"},
        {"@Usuario=x@Password; @Password=%1;", "vqauditoria@Usuario=x;"},
        // Other values that hold the password's text keep it.
        {"@Password=%1; @Usuario=1A; @Menu=DEMO1;", "vqauditoria@Usuario=1A; @Menu=DEMO1;"},
        {"@Server=x/sqlite:1; @Caja=1;", "vqauditoria@Server=x/sqlite:1; @Caja=1;"},
    };
    for (const auto& c : casos) {
        for (const char* password : {"1", "DEMO", "A", "a;b", "x=y", "Zq9Secreta"}) {
            SCOPED_TRACE(std::string(c.linea) + " / " + password);
            const QString linea = QString::fromUtf8(c.linea).arg(QString::fromUtf8(password));
            const QString clave = grid::ClaveFormulario(QStringLiteral("vqauditoria"), linea);
            EXPECT_TEXTO(clave, c.clave);
            EXPECT_FALSE(clave.contains(QStringLiteral("Zq9Secreta")));
        }
    }
    const QString larga = QStringLiteral("@Server=") + QString(200, QLatin1Char('x')) + QLatin1Char(';');
    EXPECT_EQ(grid::ClaveFormulario(QStringLiteral("p"), larga).size(), 100);
}

TEST(DisposicionValor, NombresDeListasNuevasYViejas) {
    // A value written by the suite's own programs, with its conversions.
    EXPECT_EQ(grid::NombresColumnas(QStringLiteral("[Usuario]|CONVERT(NVARCHAR|[fechaHora]|103)AS[fechaHora]|menu")),
              (QStringList{"Usuario", "fechaHora"}));
    EXPECT_EQ(grid::NombresColumnas(QStringLiteral("[Usuario], CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], menu")),
              (QStringList{"Usuario", "fechaHora"}));
    EXPECT_TEXTO(grid::ValorDisposicion({"Usuario", "fechaHora", "menu"}, QStringLiteral("menu")),
                 "[Usuario]|[fechaHora]");
    const QList<grid::CampoSonda> columnas{{"fechaHora", 135}, {"Usuario", 200}, {"menu", 3}};
    EXPECT_TEXTO(grid::ArmarCamposSel({"usuario", "fechaHora", "Borrada"}, columnas, 103, QStringLiteral("menu")),
                 "[Usuario], CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], menu");
    EXPECT_TEXTO(grid::ArmarCamposSel({"fechaHora"}, columnas, 103, QString()),
                 " CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], ID");
    // Nothing the query knows (a name carrying SQL among them): no choice.
    EXPECT_TEXTO(grid::ArmarCamposSel({"x]) ; DROP TABLE t --"}, columnas, 103, QStringLiteral("menu")), "");
}

class DisposicionEnBase : public prueba::DemoEnGDB {};

TEST_F(DisposicionEnBase, GrabaReemplazaYLeePorClave) {
    EXPECT_FALSE(grid::LeerDisposicion(QStringLiteral("prog"), QStringLiteral("sa")).has_value());
    ASSERT_TRUE(grid::GrabarDisposicion(QStringLiteral("prog"), QStringLiteral("sa"), QStringLiteral("[a]|[b]")));
    ASSERT_TRUE(grid::GrabarDisposicion(QStringLiteral("prog"), QStringLiteral("sa"), QStringLiteral("[O'c]")));
    ASSERT_TRUE(grid::GrabarDisposicion(QStringLiteral("otro"), QStringLiteral("sa"), QStringLiteral("[z]")));
    EXPECT_EQ(grid::LeerDisposicion(QStringLiteral("prog"), QStringLiteral("sa")), std::optional<QString>("[O'c]"));
    EXPECT_FALSE(grid::LeerDisposicion(QStringLiteral("prog"), QStringLiteral("otro")).has_value());

    ado::Recordset rs;
    db::gDB().AbrirRecordset(
        QStringLiteral("SELECT COUNT(*), MIN(TIPOOBJETO), MIN(NOMBRE), MIN(PROPIEDAD), MIN(DATAFIELD) FROM "
                       "TA_CONFIG_FORM WHERE FORMULARIO = 'prog'"),
        rs);
    EXPECT_EQ(rs.Valor(0).toInt(), 1);
    EXPECT_TEXTO(rs.Valor(1).toString(), "@VqDbGrid");
    EXPECT_TEXTO(rs.Valor(2).toString(), "@VQDBGRID");
    EXPECT_TEXTO(rs.Valor(3).toString(), "CamposSel");
    EXPECT_TEXTO(rs.Valor(4).toString(), "@VqDbGrid");
}

TEST_F(DisposicionEnBase, UnaInsercionFallidaDejaLaFilaAnterior) {
    ASSERT_TRUE(grid::GrabarDisposicion(QStringLiteral("prog"), QStringLiteral("sa"), QStringLiteral("[a]")));
    // The insert fails after the delete ran: the delete is undone.
    ASSERT_TRUE(grid::GrabarDisposicion(QStringLiteral("otro"), QStringLiteral("sa"), QStringLiteral("[b]")));
    ASSERT_TRUE(db::gDB().gCnn->Execute(QStringLiteral("CREATE UNIQUE INDEX valor_unico ON TA_CONFIG_FORM (VALOR)")));
    EXPECT_FALSE(grid::GrabarDisposicion(QStringLiteral("prog"), QStringLiteral("sa"), QStringLiteral("[b]")));
    db::gDB().gCnn->errors().Clear();
    EXPECT_EQ(grid::LeerDisposicion(QStringLiteral("prog"), QStringLiteral("sa")), std::optional<QString>("[a]"));
}

using Falla = ado::Connection::Falla;

struct CasoFallaDisposicion {
    const char* nombre;
    Falla falla;
};

class DisposicionConFallas : public prueba::DemoEnGDB, public ::testing::WithParamInterface<CasoFallaDisposicion> {
protected:
    // The rows of the key and the value read back.
    static QString Estado() {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*), MIN(VALOR) FROM TA_CONFIG_FORM WHERE FORMULARIO = "
                                                "'prog' AND USUARIO = 'sa'"),
                                 rs);
        return rs.State() == ado::adStateOpen ? rs.Valor(0).toString() + QLatin1Char('|') + rs.Valor(1).toString()
                                              : QStringLiteral("ilegible");
    }
};

// The layout row with a fault after k good operations, k = 0, 1, ...: the old
// row or the new one, and a failure always says why.
TEST_P(DisposicionConFallas, GrabarEsTodoONada) {
    int fallidas = 0;
    for (int k = 0; k < 50; ++k) {
        SCOPED_TRACE(testing::Message() << GetParam().nombre << " tras " << k << " operaciones");
        ASSERT_TRUE(grid::GrabarDisposicion(QStringLiteral("prog"), QStringLiteral("sa"), QStringLiteral("[a]")));
        ASSERT_EQ(Estado(), QStringLiteral("1|[a]"));
        db::gDB().gCnn->SimularFalla(k, GetParam().falla);
        const grid::GrabacionDisposicion g =
            grid::GrabarDisposicion(QStringLiteral("prog"), QStringLiteral("sa"), QStringLiteral("[b]"));
        const bool ok = bool(g);
        const QString motivo = g.motivo;
        const bool alcanzada = !db::gDB().gCnn->FallaPendiente();
        db::gDB().gCnn->SimularFalla(-1, Falla::Perdida);
        ASSERT_TRUE(db::gDB().gOpenFlag);
        EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
        EXPECT_EQ(Estado(), ok ? QStringLiteral("1|[b]") : QStringLiteral("1|[a]"));
        EXPECT_EQ(motivo.isEmpty(), ok);
        if (!alcanzada) {
            EXPECT_TRUE(ok);
            EXPECT_GE(fallidas, 3);   // begin, delete, insert and commit each failed once
            EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
            return;
        }
        EXPECT_FALSE(ok);
        ++fallidas;
    }
    FAIL() << "the save never ran to its end";
}

INSTANTIATE_TEST_SUITE_P(Fallas, DisposicionConFallas,
                         ::testing::Values(CasoFallaDisposicion{"EnlacePerdido", Falla::Perdida},
                                           CasoFallaDisposicion{"EscrituraRechazada", Falla::Rechazo},
                                           CasoFallaDisposicion{"DiscoLleno", Falla::DiscoLleno},
                                           CasoFallaDisposicion{"BaseBloqueada", Falla::Bloqueo}),
                         [](const ::testing::TestParamInfo<CasoFallaDisposicion>& i) {
                             return std::string(i.param.nombre);
                         });

TEST_F(DisposicionEnBase, UnaGrabacionFallidaSeAvisa) {
    grid::VqDbGrid g;
    db::gDB().gCnn->SimularFalla(1, Falla::DiscoLleno);   // the delete
    g.GrabaCampos();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TEXTO(entorno().Dialogos().preguntas[0].texto,
                 "No se grabó la elección de columnas: No queda espacio en el disco para la base de datos. Se "
                 "conserva la anterior.");
    entorno().Dialogos().preguntas.clear();
    g.GrabaCampos();
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// Another workstation holds the database for writing and the operator
// cancels the wait: the layout is not saved, the previous one stays, and the
// grid says so once, as for any failed save; the next save goes through.
TEST_F(DisposicionEnBase, CancelarLaEsperaSeAvisaUnaVez) {
    entorno().App().ahora = prueba::EntornoPrueba::Referencia();
    const auto filas = [] {
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) || '|' || ifnull(MIN(VALOR), '') FROM TA_CONFIG_FORM"),
                                 rs);
        return rs.Valor(0).toString();
    };
    grid::VqDbGrid g;
    g.GrabaCampos();
    const QString antes = filas();
    ado::Connection otra;
    ASSERT_TRUE(entorno().Abrir(otra));
    ASSERT_TRUE(otra.BeginTrans());
    ASSERT_TRUE(otra.Execute(QStringLiteral("DELETE FROM TA_CONFIG_FORM")));
    entorno().App().alProcesarEventos = [] {
        for (QWidget* w : QApplication::topLevelWidgets())
            if (w->objectName() == QLatin1String("EsperaOtraConexion") && w->isVisible())
                w->findChild<QPushButton*>(QStringLiteral("Cancelar"))->click();
    };
    g.GrabaCampos();
    entorno().App().alProcesarEventos = nullptr;
    ASSERT_TRUE(otra.RollbackTrans());
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TEXTO(entorno().Dialogos().preguntas[0].texto,
                 "No se grabó la elección de columnas: se canceló la espera mientras otra conexión tenía bloqueada la "
                 "base de datos. Se conserva la anterior.");
    EXPECT_FALSE(db::gDB().gCnn->EnTransaccion());
    EXPECT_EQ(filas(), antes);
    entorno().Dialogos().preguntas.clear();
    g.GrabaCampos();
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// The launch string through the real start-up, then the grid's save: the
// saved key never holds the password, however the string hides it.
class DisposicionTrasElInicio : public prueba::PruebaConDemo {
protected:
    void SetUp() override {
        PruebaConDemo::SetUp();
        Reiniciar();
    }
    void TearDown() override {
        Reiniciar();
        PruebaConDemo::TearDown();
    }
    static void Reiniciar() {
        startup::CartelCerrar();
        db::ReiniciarInstanciasDB();
        db::sesion() = db::EstadoSesion();
        startup::ReiniciarEstadoInicio();
    }
    // Starts the program with `linea`; its user fails the first login check
    // and the dialog's answer passes.
    void Arrancar(const QString& linea) {
        Reiniciar();
        ui::DialogosGuionados& dialogos = entorno().Dialogos();
        dialogos.preguntas.clear();
        entorno().App().lineaComandos = linea;
        dialogos.Responder(QVariant());   // the banner
        dialogos.Responder(QVariant());
        dialogos.Responder(ui::kAceptar);   // "El usuario o clave ... es incorrecto!"
        dialogos.Responder(QVariantMap{{QStringLiteral("Aceptar"), true},
                                       {QStringLiteral("TxtUserId"), QStringLiteral("ADMINISTRADOR")},
                                       {QStringLiteral("TxtUserPassword"), QStringLiteral("admin")},
                                       {QStringLiteral("TxtDbName"), QStringLiteral("DEMO")},
                                       {QStringLiteral("TxtServidor"), QStringLiteral("sqlite")},
                                       {QStringLiteral("CboPlataformaDB"), 0}});
        dialogos.Responder(QVariant());   // the banner closes
        startup::IniciarAplicacion();
        ASSERT_EQ(entorno().App().terminaciones, 0);
        ASSERT_TRUE(db::gDB().gOpenFlag);
        dialogos.preguntas.clear();
    }
    static const QString& Servidor() {
        static const QString s = QStringLiteral("@Server=PC/sqlite:1433; @DbName=DEMO; ");
        return s;
    }
};

TEST_F(DisposicionTrasElInicio, LaClaveGrabadaNoLlevaLaPassword) {
    const struct {
        const char* resto;
        const char* clave;
    } casos[] = {
        {"@Usuario=x@Password; @Password=secreto;", "@Usuario=x;"},
        {"@Usuario=x@Password=secreto; @Caja=1;", "@Usuario=x; @Caja=1;"},
        {"@Usuario=ANA; @Password=secreto; @ParametroAdicional=x @Password=secreto", "@Usuario=ANA; @ParametroAdicional=x;"},
        // Only the password is left out: other values that hold its text stay whole.
        {"@Usuario=1; @Password=1; @Caja=1;", "@Usuario=1; @Caja=1;"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resto);
        Arrancar(Servidor() + QString::fromUtf8(c.resto));
        if (HasFatalFailure()) return;

        db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        grid::VqDbGrid g;
        g.GrabaCampos();
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT FORMULARIO FROM TA_CONFIG_FORM"), rs);
        ASSERT_EQ(rs.RecordCount(), 1);
        const QString formulario = rs.Valor(0).toString();
        EXPECT_TEXTO(formulario, QStringLiteral("vqauditoria") + Servidor() + QString::fromUtf8(c.clave));
        EXPECT_FALSE(formulario.contains(QStringLiteral("secreto"), Qt::CaseInsensitive));
        db::gDB().CierraRecordset(rs);
    }
}

// The columns chosen in one launch come back in the next one that differs
// only in its password; a launch with another till has a layout of its own.
TEST_F(DisposicionTrasElInicio, ArranquesQueSoloDifierenEnLaPasswordCompartenLaEleccion) {
    const auto grilla = [] {
        auto g = std::make_unique<grid::VqDbGrid>();
        prueba::PrepararGrilla(*g, 10, QStringLiteral("select * from ss_auditoria"));
        g->SetColumnas(true);
        g->LoadVqDBGrid();
        return g;
    };
    Arrancar(Servidor() + QStringLiteral("@Usuario=ANA; @Password=1; @Caja=1;"));
    if (HasFatalFailure()) return;
    db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
    {
        auto g = grilla();
        entorno().Dialogos().Responder(QVariantMap{{"Cancelar", false},
                                                   {"gCamposSel", "[Equipo], [menu]"},
                                                   {"gOrdinalSel", "1|"},
                                                   {"gCamposOrden", "[Equipo], [menu]"}});
        g->cmdColumnas_Click();
        EXPECT_TEXTO(g->CamposSel().replace(QLatin1Char('|'), QLatin1Char(',')), "[Equipo], menu");
    }
    const struct {
        const char* resto;
        const char* camposSel;
    } siguientes[] = {
        {"@Usuario=ANA; @Password=DEMO; @Caja=1;", "[Equipo], menu"},
        {"@Usuario=ANA; @PASSWORD=A;b=c; @Caja=1;", "[Equipo], menu"},
        {"@Usuario=ANA; @Password=1; @Caja=2;", ""},
    };
    for (const auto& c : siguientes) {
        SCOPED_TRACE(c.resto);
        Arrancar(Servidor() + QString::fromUtf8(c.resto));
        if (HasFatalFailure()) return;
        auto g = grilla();
        EXPECT_TEXTO(g->CamposSel().replace(QLatin1Char('|'), QLatin1Char(',')), c.camposSel);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    }
}

}  // namespace
