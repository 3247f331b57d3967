#include "base_prueba.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"

using namespace startup;

namespace {

class Configuracion : public pruebas::EntornoBase {
protected:
    void SetUp() override {
        pruebas::EntornoBase::SetUp();
        Abrir();
        Configurar(QStringLiteral("CLAVE_UNO"), QStringLiteral(" valor "), QStringLiteral("aux uno"));
        Configurar(QStringLiteral("O'CLAVE"), QStringLiteral("con apostrofo"));
        Configurar(QStringLiteral("NULA"), QString());
        Configurar(QStringLiteral("THEME"), QStringLiteral("  "));
        Configurar(QStringLiteral("[FECHA DESDE]"), QStringLiteral("01/01/2024"));
    }
};

TEST_F(Configuracion, LecturasDeCfg) {
    struct Caso {
        const char* clave;
        const char* valor;
        const char* aux;
    };
    const Caso casos[] = {
        {"CLAVE_UNO", " valor ", "aux uno"},
        {"  clave_uno  ", " valor ", "aux uno"},
        {"O'CLAVE", "con apostrofo", ""},
        {"NULA", "", ""},
        {"NO_EXISTE", " ", ""},
        {"THEME", "1", ""},
        {" THEME", "  ", ""},    // found by the trimmed key; the rule looks at the key as given
        {"[fecha Desde]", "01/01/2024", ""},
    };
    gTablaConfiguracion.clear();
    for (const Caso& c : casos) {
        QString aux = QStringLiteral("previo");
        EXPECT_EQ(Cfg(QString::fromUtf8(c.clave), aux), QString::fromUtf8(c.valor)) << c.clave;
        EXPECT_EQ(aux, QString::fromUtf8(c.aux)) << c.clave;
    }
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Configuracion, ThemeConEspacioDelanteYSinFila) {
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'THEME'"));
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral(" THEME")), QStringLiteral(" "));
}

TEST_F(Configuracion, SinConexionNoConsulta) {
    db::gDB().gOpenFlag = false;
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("previo"));
}

TEST_F(Configuracion, UnValorCambiadoSeVeEnLaLecturaSiguiente) {
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO")), QStringLiteral(" valor "));
    Configurar(QStringLiteral("CLAVE_UNO"), QStringLiteral("otro"));
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO")), QStringLiteral("otro"));
}

TEST_F(Configuracion, CfgAux) {
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX) VALUES ('CC_VISTA', 'prog', NULL)"));
    gTablaConfiguracion = QStringLiteral("  ");
    EXPECT_EQ(CfgAux(QStringLiteral(" CLAVE_UNO ")), QStringLiteral("aux uno"));
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    EXPECT_EQ(CfgAux(QStringLiteral("CLAVE_UNO"), QStringLiteral(" valor ")), QStringLiteral("aux uno"));
    EXPECT_EQ(CfgAux(QStringLiteral("CLAVE_UNO"), QStringLiteral("otro")), QStringLiteral(" "));
    EXPECT_EQ(CfgAux(QStringLiteral("CC_VISTA")), QString());
    EXPECT_EQ(CfgAux(QStringLiteral("NO_EXISTE")), QStringLiteral(" "));
}

TEST_F(Configuracion, UnaLecturaFallidaSoloHonraIgnorar) {
    gTablaConfiguracion = QStringLiteral("NO_EXISTE_TABLA");
    // The database object's own dialog first, then the reader's.
    dialogos->Responder(ui::kAbortar);
    dialogos->Responder(ui::kReintentar);
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("previo"));
    ASSERT_EQ(dialogos->preguntas.size(), 2);
    EXPECT_TRUE(dialogos->preguntas[1].titulo.contains(QStringLiteral(" - Cfg Aviso al operador!!! - 2 ")));

    dialogos->Responder(ui::kAbortar);
    dialogos->Responder(ui::kIgnorar);
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));   // Ignore goes on to the THEME rule

    dialogos->Responder(ui::kAbortar);
    dialogos->Responder(ui::kAbortar);
    EXPECT_EQ(CfgAux(QStringLiteral("CLAVE_UNO")), QString());
    EXPECT_TRUE(dialogos->preguntas.last().titulo.contains(QStringLiteral(" - CfgAux ")));
}

class ConfiguracionEstadisticas : public pruebas::EntornoBase {};

TEST_F(ConfiguracionEstadisticas, GrabaCfgVQAgregaYActualiza) {
    Abrir();
    AbrirEstadisticas();
    db::DB_Dll& est = db::gDBEstadisticas();
    Ejecutar(est, QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    EXPECT_EQ(CfgVQ(QStringLiteral("TimeOut")), QStringLiteral(" "));

    GrabaCfgVQ(QStringLiteral(" TimeOut "), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
    auto filas = Filas(est, QStringLiteral("SELECT CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO FROM TA_CONFIGURACION"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0].toString(), QStringLiteral("TIMEOUT"));
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral("0"));
    EXPECT_TRUE(filas[0][2].isNull() || filas[0][2].toString().isEmpty());
    EXPECT_EQ(filas[0][3].toString(), QStringLiteral("BaseDeDatos"));
    EXPECT_EQ(filas[0][4].toInt(), 0);

    Ejecutar(est, QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = 'nota'"));
    GrabaCfgVQ(QStringLiteral("TIMEOUT"), QStringLiteral(" 120 "), QString(), true, QStringLiteral("G"), false);
    filas = Filas(est, QStringLiteral("SELECT CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO FROM TA_CONFIGURACION"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral(" 120 "));
    EXPECT_EQ(filas[0][2].toString(), QStringLiteral("nota"));
    EXPECT_EQ(filas[0][4].toInt(), 1);
    QString aux;
    EXPECT_EQ(CfgVQ(QStringLiteral("timeout"), aux), QStringLiteral(" 120 "));
    EXPECT_EQ(aux, QStringLiteral("nota"));
}

}  // namespace
