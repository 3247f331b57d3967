// After the start-up, a report prints from the program's folder over the
// program's open connection, as the report-printing object is set there.
#include "base_prueba.h"
#include "platform/report/motor_reportes.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "startup/inicio.h"
#include "startup/mascaras_consultas.h"

#include <QDir>
#include <QRegularExpression>

namespace {

// Uses the shared base environment, with its program folder, installation file and demo database.
class ReporteTrasInicio : public pruebas::EntornoBase {};

// Starts the whole application from a command line naming the embedded sqlite server. It then
// prints rp_cn069 through the global print object, using the global DSN the start-up left behind.
TEST_F(ReporteTrasInicio, ElResumenDeIngresosSeImprimeConLaConexionDelPrograma) {
    // Closes any banner and resets the query configuration, so the start-up runs from a clean
    // global state.
    startup::CartelCerrar();
    startup::gConsultas() = startup::ConfiguracionConsultas();
    app->lineaComandos = QStringLiteral("@Server=PC/sqlite:1433; @DbName=DEMO; @Usuario=ADMINISTRADOR; "
                                        "@Password=ADMIN; @Caja=1;");
    // The installation's PDF folder, where the print is left.
    QFile ini(Ruta(QStringLiteral("vqauditoria.ini")));
    ASSERT_TRUE(ini.open(QIODevice::ReadOnly));
    QString texto = QString::fromUtf8(ini.readAll());
    ini.close();
    // CarpetaPDF is rewritten as the relative "pdf", so the print lands in the test's own folder.
    texto.replace(QRegularExpression(QStringLiteral("(?m)^CarpetaPDF=.*$")), QStringLiteral("CarpetaPDF=pdf"));
    ASSERT_TRUE(ini.open(QIODevice::WriteOnly | QIODevice::Truncate));
    ini.write(texto.toUtf8());
    ini.close();

    // The Qt report engine is installed for this print only, and the previous engine is put back
    // right after the call.
    std::unique_ptr<kit::MotorReportes> anterior = kit::InstalarMotorReportes(std::make_unique<report::MotorQt>());
    startup::IniciarAplicacion();
    // A start-up that asked to terminate would leave no usable connection for the print.
    ASSERT_EQ(app->terminaciones, 0);
    kit::DLL_Print& dll = startup::gDLLPrint();
    // With the mail destination the report is written as a PDF, and the test expects exactly one
    // rp_cn069_*.pdf in the pdf folder.
    dll.Destino = kit::DLL_Print::DestinoCorreo;
    const bool impreso = dll.ImprimirReporte(QStringLiteral("rp_cn069"), {QString()}, QString(), startup::gCadenaDSN,
                                             QStringLiteral("EMPRESA = 'Demo'"));
    kit::InstalarMotorReportes(std::move(anterior));
    // Closes the banner the start-up showed, so it does not carry over.
    startup::CartelCerrar();
    EXPECT_TRUE(impreso) << dll.ErrorDescripcion.toStdString();
    EXPECT_EQ(QDir(Ruta(QStringLiteral("pdf"))).entryList({QStringLiteral("rp_cn069_*.pdf")}, QDir::Files).size(), 1);
}

}  // namespace
