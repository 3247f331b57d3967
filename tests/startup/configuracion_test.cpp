/*
 * Checks the configuration readers Cfg, CfgAux and CfgVQ and the writer GrabaCfgVQ against
 * TA_CONFIGURACION rows seeded by the fixture. Reads trim the key and ignore its case. A missing
 * key gives a single space, a null value gives empty text, and a blank THEME gives 1. An empty or
 * blank table name is replaced by TA_CONFIGURACION. Failed reads raise the database object's error
 * dialog once per read, and the reader follows its answer.
 */
#include "base_prueba.h"
#include "startup/configuracion.h"
#include "startup/estado_inicio.h"

using namespace startup;

namespace {

class Configuracion : public pruebas::EntornoBase {
protected:
    // Seeds a padded value with an aux, an apostrophe in a key, a null value, a blank THEME and a
    // bracketed key, one row for each rule the reads check.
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
    // '  clave_uno  ' and '[fecha Desde]' find their rows once trimmed and compared regardless of
    // case; NO_EXISTE gives the missing-key single space.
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
    // Clearing the table name shows Cfg fills in TA_CONFIGURACION, as checked after the loop.
    gTablaConfiguracion.clear();
    for (const Caso& c : casos) {
        // Preset so each read shows it overwrites aux, with empty text when the row has no aux.
        QString aux = QStringLiteral("previo");
        EXPECT_EQ(Cfg(QString::fromUtf8(c.clave), aux), QString::fromUtf8(c.valor)) << c.clave;
        EXPECT_EQ(aux, QString::fromUtf8(c.aux)) << c.clave;
    }
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Configuracion, ThemeConEspacioDelanteYSinFila) {
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'THEME'"));
    // With no THEME row, THEME still reads 1, while ' THEME' gets the missing-key space.
    EXPECT_EQ(Cfg(QStringLiteral("THEME")), QStringLiteral("1"));
    EXPECT_EQ(Cfg(QStringLiteral(" THEME")), QStringLiteral(" "));
}

TEST_F(Configuracion, SinConexionNoConsulta) {
    // With the open flag false, the value is empty and aux is left as it was.
    db::gDB().gOpenFlag = false;
    QString aux = QStringLiteral("previo");
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO"), aux), QString());
    EXPECT_EQ(aux, QStringLiteral("previo"));
}

TEST_F(Configuracion, UnValorCambiadoSeVeEnLaLecturaSiguiente) {
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO")), QStringLiteral(" valor "));
    Configurar(QStringLiteral("CLAVE_UNO"), QStringLiteral("otro"));
    // The second read sees the change, so values are not kept between reads.
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO")), QStringLiteral("otro"));
}

TEST_F(Configuracion, CfgAux) {
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX) VALUES ('CC_VISTA', 'prog', NULL)"));
    // A blank table name is also replaced by TA_CONFIGURACION.
    gTablaConfiguracion = QStringLiteral("  ");
    EXPECT_EQ(CfgAux(QStringLiteral(" CLAVE_UNO ")), QStringLiteral("aux uno"));
    EXPECT_EQ(gTablaConfiguracion, QStringLiteral("TA_CONFIGURACION"));
    // A second argument equal to the stored value returns the aux; 'otro' does not match and gives
    // the single space.
    EXPECT_EQ(CfgAux(QStringLiteral("CLAVE_UNO"), QStringLiteral(" valor ")), QStringLiteral("aux uno"));
    EXPECT_EQ(CfgAux(QStringLiteral("CLAVE_UNO"), QStringLiteral("otro")), QStringLiteral(" "));
    // An existing row with a null aux gives empty text, a missing key a single space.
    EXPECT_EQ(CfgAux(QStringLiteral("CC_VISTA")), QString());
    EXPECT_EQ(CfgAux(QStringLiteral("NO_EXISTE")), QStringLiteral(" "));
}

// A failed read is told once, by the database object's dialog, whose answer
// is honoured: given up, the reader leaves with the empty text and no error of
// its own (a closed recordset says nothing of what failed); retried, it reads.
TEST_F(Configuracion, UnaLecturaFallidaSeDiceUnaVez) {
    gTablaConfiguracion = QStringLiteral("NO_EXISTE_TABLA");
    // Abort, Ignore and Cancel each make all three reads give empty text and leave aux alone, with
    // one question per read.
    for (const int respuesta : {int(ui::kAbortar), int(ui::kIgnorar), int(ui::kCancelar)}) {
        SCOPED_TRACE(respuesta);
        dialogos->preguntas.clear();
        dialogos->Responder(respuesta);
        QString aux = QStringLiteral("previo");
        EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO"), aux), QString());
        EXPECT_EQ(aux, QStringLiteral("previo"));
        EXPECT_EQ(Cfg(QStringLiteral("THEME")), QString());
        EXPECT_EQ(CfgAux(QStringLiteral("CLAVE_UNO")), QString());
        ASSERT_EQ(dialogos->preguntas.size(), 3);
        for (const ui::Pregunta& p : dialogos->preguntas) {
            EXPECT_TRUE(p.titulo.contains(QStringLiteral(" - AbrirRecordset "))) << qPrintable(p.titulo);
            EXPECT_TRUE(p.texto.contains(QStringLiteral("NO_EXISTE_TABLA"))) << qPrintable(p.texto);
        }
        // Drops any answer left unused so it cannot reach the next round.
        dialogos->respuestas.clear();
    }
    // Retry, once the table is there, reads the value.
    dialogos->preguntas.clear();
    // Creates the missing table inside the dialog and asks for a retry, so the read then succeeds
    // after a single question.
    dialogos->Responder(ui::DialogosGuionados::Calculada([this](const ui::Pregunta&) -> QVariant {
        Ejecutar(QStringLiteral("CREATE TABLE NO_EXISTE_TABLA AS SELECT * FROM TA_CONFIGURACION"));
        return ui::kReintentar;
    }));
    QString aux;
    EXPECT_EQ(Cfg(QStringLiteral("CLAVE_UNO"), aux), QStringLiteral(" valor "));
    EXPECT_EQ(aux, QStringLiteral("aux uno"));
    EXPECT_EQ(dialogos->preguntas.size(), 1);
}

class ConfiguracionEstadisticas : public pruebas::EntornoBase {};

// GrabaCfgVQ and CfgVQ work on the statistics connection; an empty table reads as a single space.
TEST_F(ConfiguracionEstadisticas, GrabaCfgVQAgregaYActualiza) {
    Abrir();
    AbrirEstadisticas();
    db::DB_Dll& est = db::gDBEstadisticas();
    Ejecutar(est, QStringLiteral("DELETE FROM TA_CONFIGURACION"));
    EXPECT_EQ(CfgVQ(QStringLiteral("TimeOut")), QStringLiteral(" "));

    // ' TimeOut ' is stored as TIMEOUT and the number 0 as the text '0'.
    GrabaCfgVQ(QStringLiteral(" TimeOut "), 0, QString(), false, QStringLiteral("BaseDeDatos"), true);
    auto filas = Filas(est, QStringLiteral("SELECT CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO FROM TA_CONFIGURACION"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0].toString(), QStringLiteral("TIMEOUT"));
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral("0"));
    EXPECT_TRUE(filas[0][2].isNull() || filas[0][2].toString().isEmpty());
    EXPECT_EQ(filas[0][3].toString(), QStringLiteral("BaseDeDatos"));
    EXPECT_EQ(filas[0][4].toInt(), 0);

    Ejecutar(est, QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = 'nota'"));
    // The same key in another case updates the one row; the value keeps its spaces, and the aux
    // set outside survives the empty aux passed here.
    GrabaCfgVQ(QStringLiteral("TIMEOUT"), QStringLiteral(" 120 "), QString(), true, QStringLiteral("G"), false);
    filas = Filas(est, QStringLiteral("SELECT CLAVE, VALOR, VALORAUX, GRUPO, POLITICANEGOCIO FROM TA_CONFIGURACION"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral(" 120 "));
    EXPECT_EQ(filas[0][2].toString(), QStringLiteral("nota"));
    EXPECT_EQ(filas[0][4].toInt(), 1);
    QString aux;
    // CfgVQ finds the key in lower case and returns the kept aux.
    EXPECT_EQ(CfgVQ(QStringLiteral("timeout"), aux), QStringLiteral(" 120 "));
    EXPECT_EQ(aux, QStringLiteral("nota"));
}

}  // namespace
