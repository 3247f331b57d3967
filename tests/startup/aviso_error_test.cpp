/*
 * Tests AvisoError and ArchivoLogAviso. AvisoError shows an error to the operator through the
 * scripted dialogs, returns the answer and appends a line to VQERR.LOG. ArchivoLogAviso picks the
 * log's folder from the TEMP and TMP variables. The fixture fixes the clock so log lines carry a
 * known time stamp, and each test points TMP at the test folder unless it checks the folder choice
 * itself.
 */
#include "entorno_inicio.h"
#include "platform/kit/sistema.h"
#include "startup/aviso_error.h"
#include "support/dialogos_guionados.h"

#include <QFileInfo>

using namespace startup;

namespace {

class Aviso : public pruebas::EntornoInicio {
protected:
    void SetUp() override {
        pruebas::EntornoInicio::SetUp();
        app->ahora = QDateTime(QDate(2024, 3, 5), QTime(9, 8, 7));
    }
    QString Log() const { return Ruta(QStringLiteral("VQERR.LOG")); }
};

TEST_F(Aviso, MuestraElErrorYAnotaLaRespuesta) {
    pruebas::VariableEntorno temp("TEMP", "x");
    pruebas::VariableEntorno tmp("TMP", (Carpeta() + QStringLiteral("/")).toLocal8Bit());
    // Answers are consumed in order: the first call gets Reintentar, the second Ignorar.
    dialogos->Responder(ui::kReintentar);
    dialogos->Responder(ui::kIgnorar);
    const ErrorRutina e{3709, QStringLiteral("  La conexión está cerrada.  "), QStringLiteral("DB_Dll")};
    EXPECT_EQ(AvisoError(e, kBotonesAviso, QStringLiteral("Cfg")), ui::kReintentar);
    EXPECT_EQ(AvisoError(ErrorRutina{-5, QStringLiteral("x"), QStringLiteral("S")}), ui::kIgnorar);

    ASSERT_EQ(dialogos->preguntas.size(), 2);
    const ui::Pregunta& p = dialogos->preguntas[0];
    // Blanks around the description are trimmed, and the code appears in parentheses.
    EXPECT_EQ(p.texto, QStringLiteral("Ha ocurrido el Siguiente Error (3709) La conexión está cerrada."));
    // The title joins the source, " - ", the routine and the warning text. Without a routine, as
    // in the second call, the " - " part is absent.
    EXPECT_EQ(p.titulo, QStringLiteral("DB_Dll - Cfg Aviso al operador!!! - 2 "));
    EXPECT_EQ(p.estilo, 18);
    EXPECT_EQ(dialogos->preguntas[1].titulo, QStringLiteral("S Aviso al operador!!! - 2 "));

    // The clock is 2024-03-05, and the log shows 03-05-2024, so the date is month-day-year. Each
    // line ends in CR LF and names the answer given.
    EXPECT_EQ(QString::fromUtf8(Leer(Log())),
              QStringLiteral("03-05-2024 09:08:07 Rutina: - Cfg Mensaje Ha ocurrido el Siguiente Error (3709) "
                             "La conexión está cerrada. Respondió : Reintentar\r\n"
                             "03-05-2024 09:08:07 Rutina:  Mensaje Ha ocurrido el Siguiente Error (-5) x "
                             "Respondió : Ignorar\r\n"));
}

TEST_F(Aviso, ErrorCeroNoPreguntaPeroCreaElLog) {
    pruebas::VariableEntorno temp("TEMP", "x");
    pruebas::VariableEntorno tmp("TMP", Carpeta().toLocal8Bit());
    // Error 0 returns 0 without asking, but the log file is still created, empty.
    EXPECT_EQ(AvisoError(ErrorRutina{0, QStringLiteral("nada"), QString()}, kBotonesAviso, QStringLiteral("R")), 0);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    EXPECT_TRUE(QFileInfo::exists(Log()));
    EXPECT_EQ(QFileInfo(Log()).size(), 0);
}

TEST_F(Aviso, CarpetaDelLog) {
    struct Caso {
        QByteArray temp;
        QByteArray tmp;
        bool enTmp;   // else the workstation's temporary folder
    };
    const QByteArray dir = Carpeta().toLocal8Bit();
    // TMP is used only when TEMP is non-empty and TMP is not blank. Otherwise the workstation's
    // temporary folder is used.
    const Caso casos[] = {
        {"x", dir, true},
        {"x", dir + "/", true},
        {"x", "   ", false},
        {"", dir, false},
    };
    for (const Caso& c : casos) {
        pruebas::VariableEntorno temp("TEMP", c.temp);
        pruebas::VariableEntorno tmp("TMP", c.tmp);
        const QString esperado = c.enTmp ? Log() : QDir(kit::Sistema().CarpetaTemporal()).filePath(QStringLiteral("VQERR.LOG"));
        // cleanPath lets a TMP with or without a trailing slash compare equal.
        EXPECT_EQ(QDir::cleanPath(ArchivoLogAviso()), QDir::cleanPath(esperado)) << c.temp.data() << "|" << c.tmp.data();
        // A TMP ending in '/' must not produce a doubled separator.
        EXPECT_FALSE(ArchivoLogAviso().contains(QStringLiteral("//")));
    }
}

TEST_F(Aviso, NoSigueEnlacesSimbolicos) {
    pruebas::VariableEntorno temp("TEMP", "x");
    pruebas::VariableEntorno tmp("TMP", Carpeta().toLocal8Bit());
    Escribir(QStringLiteral("destino"), "");
    // The log name is made a symbolic link to "destino" before the call.
    ASSERT_TRUE(QFile::link(Ruta(QStringLiteral("destino")), Log()));
    dialogos->Responder(ui::kAbortar);
    EXPECT_EQ(AvisoError(ErrorRutina{5, QStringLiteral("x"), QString()}), ui::kAbortar);
    // The call still returns the answer, and the link's target stays empty.
    EXPECT_EQ(QFileInfo(Ruta(QStringLiteral("destino"))).size(), 0);
}

}  // namespace
