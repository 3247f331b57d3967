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

#include <gtest/gtest.h>

namespace {

// The key holds the start-up values as the start-up reads them, never the
// password, wherever the launch string puts it.
TEST(DisposicionClave, SinPasswordYCortadaA100) {
    const struct {
        const char* linea;
        const char* clave;
    } casos[] = {
        {"@Server=x/sqlite:1; @DbName=DEMO; @Password=secreta; @Caja=1;",
         "vqauditoria@Server=x/sqlite:1; @DbName=DEMO; @Caja=1;"},
        // Launches that differ only in the password share the key.
        {"@Server=x/sqlite:1; @DbName=DEMO; @PASSWORD = otra; @Caja=1;",
         "vqauditoria@Server=x/sqlite:1; @DbName=DEMO; @Caja=1;"},
        {"@Server=x/sqlite:1; @DbName=DEMO; @Password=secreta; @Caja=2;",
         "vqauditoria@Server=x/sqlite:1; @DbName=DEMO; @Caja=2;"},
        // The password's name inside another value: the reading takes that
        // one, and the value that runs over it is left out.
        {"@Usuario=x@Password; @Password=secreta;", "vqauditoria@Usuario=;"},
        {"@Usuario=x@Password=secreta; @Caja=3;", "vqauditoria@Usuario=; @Caja=3;"},
        {"@Usuario=ANA; @ParametroAdicional=x @Password=secreta", "vqauditoria@Usuario=ANA; @ParametroAdicional=;"},
        {"@Password=secreta; @Usuario=secreta; @Menu=secretaria;", "vqauditoria@Usuario=; @Menu=ria;"},
        {"@Password=al final", "vqauditoria"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.linea);
        const QString clave = grid::ClaveFormulario(QStringLiteral("vqauditoria"), QString::fromUtf8(c.linea));
        EXPECT_TEXTO(clave, c.clave);
        EXPECT_FALSE(clave.contains(QStringLiteral("secreta"), Qt::CaseInsensitive));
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
        QString motivo;
        const bool ok = grid::GrabarDisposicion(QStringLiteral("prog"), QStringLiteral("sa"), QStringLiteral("[b]"),
                                                &motivo);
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
};

TEST_F(DisposicionTrasElInicio, LaClaveGrabadaNoLlevaLaPassword) {
    const QString servidor = QStringLiteral("@Server=PC/sqlite:1433; @DbName=DEMO; ");
    const struct {
        const char* resto;   // each fails the first login check; the dialog's answer passes
        const char* clave;
    } casos[] = {
        {"@Usuario=x@Password; @Password=secreto;", "@Usuario=;"},
        {"@Usuario=x@Password=secreto; @Caja=1;", "@Usuario=; @Caja=1;"},
        {"@Usuario=ANA; @Password=secreto; @ParametroAdicional=x @Password=secreto", "@Usuario=ANA; @ParametroAdicional=;"},
        {"@Usuario=secreto; @Password=secreto;", "@Usuario=;"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.resto);
        Reiniciar();
        ui::DialogosGuionados& dialogos = entorno().Dialogos();
        dialogos.preguntas.clear();
        entorno().App().lineaComandos = servidor + QString::fromUtf8(c.resto);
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

        db::gDB().EjecutaConsultaSQL(QStringLiteral("DELETE FROM TA_CONFIG_FORM"));
        grid::VqDbGrid g;
        g.GrabaCampos();
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT FORMULARIO FROM TA_CONFIG_FORM"), rs);
        ASSERT_EQ(rs.RecordCount(), 1);
        const QString formulario = rs.Valor(0).toString();
        EXPECT_TEXTO(formulario, QStringLiteral("vqauditoria") + servidor + QString::fromUtf8(c.clave));
        EXPECT_FALSE(formulario.contains(QStringLiteral("secreto"), Qt::CaseInsensitive));
        db::gDB().CierraRecordset(rs);
    }
}

}  // namespace
