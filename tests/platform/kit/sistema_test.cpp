/*
 * Checks kit::Sistema's readings of the host and the environment, its list-width message and its
 * refusal to open what is no file. It then checks how DLL_Print hands prints to the report engine.
 * The DLL_Print tests swap in a recording engine with kit::InstalarMotorReportes, keep the engine
 * it returns and put that back at the end. This leaves the process-wide engine as it was.
 */
#include "platform/kit/dll_print.h"
#include "platform/kit/sistema.h"
#include "support/motor_grabador.h"
#include "support/variable_entorno.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <gtest/gtest.h>
#include <string>
#include <unistd.h>

namespace {

using Entorno = prueba::VariableEntorno;

TEST(Sistema, TheHostNameIsTheKernelsOne) {
    kit::Sistema s;
    char nombre[256] = {};
    // One byte is held back, so the zeroed buffer stays terminated even if the name fills it.
    ASSERT_EQ(::gethostname(nombre, sizeof nombre - 1), 0);
    EXPECT_FALSE(s.NombreEquipo().isEmpty());
    EXPECT_EQ(s.NombreEquipo(), QString::fromLocal8Bit(nombre));
}

// The first variable set wins over the second; with neither, the account's
// name or the system's temporary folder.
TEST(Sistema, UserAndTemporaryFolderFromTheEnvironment) {
    using Lectura = QString (kit::Sistema::*)() const;
    const struct {
        const char* primera;
        QByteArray valorPrimera;   // null: unset
        const char* segunda;
        QByteArray valorSegunda;
        // A pointer to a const reader, so one table covers both UsuarioEquipo and CarpetaTemporal.
        Lectura leer;
        QString esperado;          // null: any name
    } casos[] = {
        {"USER", "cajero1", "LOGNAME", "cajero2", &kit::Sistema::UsuarioEquipo, "cajero1"},
        {"USER", {}, "LOGNAME", "cajero2", &kit::Sistema::UsuarioEquipo, "cajero2"},
        {"USER", {}, "LOGNAME", {}, &kit::Sistema::UsuarioEquipo, {}},
        {"TEMP", "/tmp/uno", "TMP", "/tmp/dos", &kit::Sistema::CarpetaTemporal, "/tmp/uno"},
        {"TEMP", {}, "TMP", "/tmp/dos", &kit::Sistema::CarpetaTemporal, "/tmp/dos"},
        {"TEMP", {}, "TMP", {}, &kit::Sistema::CarpetaTemporal, QDir::tempPath()},
    };
    const kit::Sistema s{};
    for (const auto& c : casos) {
        // Each case expects the two variables to hold exactly the given values while the reader
        // runs; a null value means the variable is absent.
        Entorno primera(c.primera, c.valorPrimera);
        Entorno segunda(c.segunda, c.valorSegunda);
        const QString leido = (s.*c.leer)();
        const std::string caso = std::string(c.primera) + "=" + c.valorPrimera.toStdString() + " " + c.segunda +
                                 "=" + c.valorSegunda.toStdString();
        // A null expectation only asks for some non-empty name, since the account name differs
        // between machines.
        if (c.esperado.isNull()) EXPECT_FALSE(leido.isEmpty()) << caso;
        else EXPECT_EQ(leido, c.esperado) << caso;
    }
}

TEST(Sistema, ListWidthMessageWidensAComboList) {
    kit::Sistema s;
    QComboBox combo;
    // The list-width message returns the width it set on the combo's drop-down view. A null widget
    // gives -1, and another message number gives 0.
    EXPECT_EQ(s.EnviarMensaje(&combo, s.MensajeAnchoLista(), 300, 0), 300);
    EXPECT_EQ(combo.view()->minimumWidth(), 300);
    EXPECT_EQ(s.EnviarMensaje(nullptr, s.MensajeAnchoLista(), 300, 0), -1);
    EXPECT_EQ(s.EnviarMensaje(&combo, 0x000C, 300, 0), 0);
}

TEST(Sistema, ShellRefusesWhatIsNoFile) {
    kit::Sistema s;
    // An empty path, a quoted run of blanks and a missing file all make EjecutarShell return
    // false.
    EXPECT_FALSE(s.EjecutarShell(nullptr, "", ""));
    EXPECT_FALSE(s.EjecutarShell(nullptr, "", "\"  \""));
    EXPECT_FALSE(s.EjecutarShell(nullptr, "", "/no/existe/archivo.pdf"));
}

using MotorDePrueba = prueba::MotorGrabador;

TEST(DLL_Print, HandsEachPrintToTheEngineWithTheSettingsInForce) {
    auto motor = std::make_unique<MotorDePrueba>();
    // Keeps access to the recorder after ownership moves into the engine slot.
    MotorDePrueba* m = motor.get();
    auto anterior = kit::InstalarMotorReportes(std::move(motor));

    kit::DLL_Print p;
    EXPECT_EQ(kit::DLL_Print::DestinoPantalla, 0);
    EXPECT_EQ(kit::DLL_Print::DestinoImpresora, 1);
    p.pPathSistema = "/opt/vq/";
    p.Destino = kit::DLL_Print::DestinoImpresora;
    p.Impresora = p.ImpresoraReporte = "Laser";
    p.ImpresoraDetalle = "bandeja 2";
    // The empty formula is dropped. The request carries the non-empty loaded formulas first, then
    // the non-empty ones passed to ImprimirReporte; empty subreport names are left out too.
    p.CargarFormulas({"NombreEmpresa = 'ACME'", ""}, 0);
    EXPECT_TRUE(p.ImprimirReporte("rp_asiento", QStringList{QString()}, "{MV_ASIENTOS.ID} = 5", "DSN=x", "EMPRESA = 'ACME'",
                                  "ENQUEMONEDA = '1'", QString(), QString(), QString(), "RP_CPTESER", "", "RP_CpteObs"));
    p.TerminarImpresion(10);

    ASSERT_EQ(m->pedidos.size(), 1);
    const kit::SolicitudReporte& s = m->pedidos[0];
    EXPECT_EQ(s.reporte, "rp_asiento");
    EXPECT_EQ(s.carpeta, "/opt/vq/");
    EXPECT_EQ(s.formulaSeleccion, "{MV_ASIENTOS.ID} = 5");
    EXPECT_EQ(s.formulas, (QStringList{"NombreEmpresa = 'ACME'", "EMPRESA = 'ACME'", "ENQUEMONEDA = '1'"}));
    EXPECT_EQ(s.subreportes, (QStringList{"RP_CPTESER", "RP_CpteObs"}));
    EXPECT_EQ(s.destino, 1);
    EXPECT_EQ(s.impresora, "Laser");
    EXPECT_EQ(s.impresoraDetalle, "bandeja 2");
    EXPECT_EQ(m->finales, QList<qint16>{10});

    // When the engine fails, ImprimirReporte returns false and sets kErrorImpresion and the
    // engine's message on the object.
    m->fallar = true;
    EXPECT_FALSE(p.ImprimirReporte("rp_x", QStringList(), "", ""));
    EXPECT_EQ(p.ErrorNumero, kit::DLL_Print::kErrorImpresion);
    EXPECT_EQ(p.ErrorDescripcion, QString::fromUtf8("No se encontró el reporte"));

    kit::InstalarMotorReportes(std::move(anterior));
}

TEST(DLL_Print, WithoutAnEngineAPrintFailsWithAMessage) {
    auto anterior = kit::InstalarMotorReportes(nullptr);
    kit::DLL_Print p;
    EXPECT_FALSE(p.ImprimirReporte("rp_cn069", QStringList(), "", ""));
    EXPECT_NE(p.ErrorNumero, 0);
    EXPECT_TRUE(p.ErrorDescripcion.contains("rp_cn069"));
    // With no engine installed, finishing a print only has to return.
    p.TerminarImpresion(20);
    kit::InstalarMotorReportes(std::move(anterior));
}

}  // namespace
