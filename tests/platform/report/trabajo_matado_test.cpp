// A print to a queue whose program is killed at each step, from the job's
// file made to the document sent: nothing of the job is left in the
// temporary folder but, where the file system has no unnamed files, the
// program's own recorded file, which the next start removes.
#include "apoyo_reporte.h"
#include "platform/ui/archivo_provisional.h"
#include "support/archivos_carpeta.h"
#include "support/escritor_hijo.h"
#include "support/planificador_cups.h"
#include "support/variable_entorno.h"

namespace {

using prueba::PlanificadorCups;
using prueba::ReporteConDemo;

TEST_F(ReporteConDemo, UnaImpresionMatadaNoDejaSuTrabajo) {
    PlanificadorCups cups;
    if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
    FijarCarpetaPdf(QString());   // the job's own steps only
    const QString temporal = entorno().Ruta(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(temporal));
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    const QString cola = QString::fromLatin1(PlanificadorCups::kCola);
    for (const bool nombrado : {false, true}) {
        SCOPED_TRACE(nombrado ? "nombrado" : "anonimo");
        QStringList argumentos{QStringLiteral("cola"), entorno().Carpeta(), cola};
        if (nombrado) argumentos.prepend(QStringLiteral("--nombrado"));
        const prueba::CorridaEscritor entera = prueba::CorrerEscritor(argumentos);
        ASSERT_EQ(entera.final, QStringLiteral("fin ") + cola) << qPrintable(entera.problema + entera.final);
        ASSERT_EQ(entera.etapas, (QStringList{QStringLiteral("Creado"), QStringLiteral("Conectado"),
                                              QStringLiteral("TrabajoCreado"), QStringLiteral("DocumentoEnviado")}));
        EXPECT_TRUE(prueba::Archivos(temporal).isEmpty()) << qPrintable(prueba::Archivos(temporal).join(QLatin1Char(',')));

        for (const QString& paso : entera.etapas) {
            SCOPED_TRACE(paso.toStdString());
            const prueba::CorridaEscritor r = prueba::CorrerEscritor(argumentos, paso);
            ASSERT_TRUE(r.matado) << qPrintable(r.problema + r.final);
            const QStringList quedan = prueba::Archivos(temporal);
            EXPECT_EQ(quedan.size(), nombrado ? 1 : 0) << qPrintable(quedan.join(QLatin1Char(',')));
            EXPECT_EQ(ui::LimpiarProvisionales(temporal), quedan.size());
            EXPECT_TRUE(prueba::Archivos(temporal).isEmpty());
        }
    }
}

}  // namespace
