#include "platform/kit/dll_print.h"
#include "platform/kit/sistema.h"
#include "support/motor_grabador.h"
#include "support/variable_entorno.h"

#include <QAbstractItemView>
#include <QComboBox>
#include <QDir>
#include <QSysInfo>
#include <gtest/gtest.h>

namespace {

using Entorno = prueba::VariableEntorno;

TEST(Sistema, WorkstationNamesAndTemporaryFolder) {
    kit::Sistema s;
    EXPECT_EQ(s.NombreEquipo(), QSysInfo::machineHostName());
    {
        Entorno usuario("USER", "cajero1");
        EXPECT_EQ(s.UsuarioEquipo(), "cajero1");
    }
    {
        Entorno usuario("USER", QByteArray());
        Entorno login("LOGNAME", "cajero2");
        EXPECT_EQ(s.UsuarioEquipo(), "cajero2");
    }
    {
        Entorno usuario("USER", QByteArray());
        Entorno login("LOGNAME", QByteArray());
        EXPECT_FALSE(s.UsuarioEquipo().isEmpty());
    }
    {
        Entorno temp("TEMP", "/tmp/uno");
        Entorno tmp("TMP", "/tmp/dos");
        EXPECT_EQ(s.CarpetaTemporal(), "/tmp/uno");
    }
    {
        Entorno temp("TEMP", QByteArray());
        Entorno tmp("TMP", "/tmp/dos");
        EXPECT_EQ(s.CarpetaTemporal(), "/tmp/dos");
    }
    {
        Entorno temp("TEMP", QByteArray());
        Entorno tmp("TMP", QByteArray());
        EXPECT_EQ(s.CarpetaTemporal(), QDir::tempPath());
    }
}

TEST(Sistema, ListWidthMessageWidensAComboList) {
    kit::Sistema s;
    QComboBox combo;
    EXPECT_EQ(s.EnviarMensaje(&combo, s.MensajeAnchoLista(), 300, 0), 300);
    EXPECT_EQ(combo.view()->minimumWidth(), 300);
    EXPECT_EQ(s.EnviarMensaje(nullptr, s.MensajeAnchoLista(), 300, 0), -1);
    EXPECT_EQ(s.EnviarMensaje(&combo, 0x000C, 300, 0), 0);
}

TEST(Sistema, ShellRefusesWhatIsNoFile) {
    kit::Sistema s;
    EXPECT_FALSE(s.EjecutarShell(nullptr, "", ""));
    EXPECT_FALSE(s.EjecutarShell(nullptr, "", "\"  \""));
    EXPECT_FALSE(s.EjecutarShell(nullptr, "", "/no/existe/archivo.pdf"));
}

using MotorDePrueba = prueba::MotorGrabador;

TEST(DLL_Print, HandsEachPrintToTheEngineWithTheSettingsInForce) {
    auto motor = std::make_unique<MotorDePrueba>();
    MotorDePrueba* m = motor.get();
    auto anterior = kit::InstalarMotorReportes(std::move(motor));

    kit::DLL_Print p;
    EXPECT_EQ(kit::DLL_Print::DestinoPantalla, 0);
    EXPECT_EQ(kit::DLL_Print::DestinoImpresora, 1);
    p.pPathSistema = "/opt/vq/";
    p.Destino = kit::DLL_Print::DestinoImpresora;
    p.Impresora = p.ImpresoraReporte = "Laser";
    p.ImpresoraDetalle = "bandeja 2";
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
    p.TerminarImpresion(20);
    kit::InstalarMotorReportes(std::move(anterior));
}

}  // namespace
