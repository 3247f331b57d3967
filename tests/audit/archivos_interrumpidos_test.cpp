// At its start the program removes what killed runs of it left half written,
// wherever they wrote (a folder the user picked too), and nothing of the
// user's, however much it looks like ours.
#include "audit/programa.h"
#include "support/archivos_carpeta.h"
#include "support/entorno_prueba.h"
#include "support/escritor_hijo.h"
#include "support/variable_entorno.h"

#include <QDir>
#include <QFile>
#include <gtest/gtest.h>

namespace {

TEST(ArchivosInterrumpidos, ElArranqueQuitaLoQueDejoUnaCorridaMatada) {
    prueba::EntornoPrueba entorno(prueba::CarpetaVacia());
    ASSERT_TRUE(entorno.Valido()) << qPrintable(entorno.Error());
    const QString temporal = entorno.Ruta(QStringLiteral("temporal")), elegida = entorno.Ruta(QStringLiteral("elegida"));
    ASSERT_TRUE(QDir().mkpath(temporal) && QDir().mkpath(elegida));
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    const QString muerto = QString::number(prueba::PidTerminado());
    const QStringList delUsuario{entorno.Ruta(QStringLiteral("CONSULTASLEN.QXV")),
                                 entorno.Ruta(QStringLiteral(".CONSULTASLEN.QXV.vqtmp%1-Ab12Cd").arg(muerto)),
                                 QDir(elegida).filePath(QStringLiteral(".presupuesto.vqtmp4000000-abc123")),
                                 QDir(temporal).filePath(QStringLiteral(".vqtmp%1-Mn78Op").arg(muerto))};
    for (const QString& ruta : delUsuario) prueba::Grabar(ruta, "del usuario");
    // Runs killed while they wrote, through named temporaries: the program
    // folder, the temporary folder and a folder the user picked (a workbook,
    // a print to a file).
    const QStringList destinos{entorno.Ruta(QStringLiteral("CONSULTASLEN.QXV")),
                               QDir(temporal).filePath(QStringLiteral("vqauditoria.xlsx")),
                               QDir(elegida).filePath(QStringLiteral("informe.prn"))};
    for (const QString& destino : destinos) {
        for (const QString& paso : {QStringLiteral("Creado"), QStringLiteral("Escrito")}) {
            const prueba::CorridaEscritor r = prueba::CorrerEscritor(
                {QStringLiteral("--nombrado"), QStringLiteral("bytes"), destino, QStringLiteral("reemplazar"),
                 QStringLiteral("a medias")},
                paso);
            ASSERT_TRUE(r.matado) << qPrintable(r.problema + r.final);
        }
    }
    const auto carpetas = {entorno.Carpeta(), temporal, elegida};
    qsizetype antes = 0;
    for (const QString& c : carpetas) antes += prueba::Archivos(c).size();

    audit::LimpiarArchivosInterrumpidos();
    QStringList quedan;
    for (const QString& c : carpetas)
        for (const QString& nombre : prueba::Archivos(c)) quedan << QDir(c).filePath(nombre);
    QStringList esperados = delUsuario;
    for (QStringList* l : {&quedan, &esperados}) l->sort();
    // Other files of the test's own folder are there before and after.
    for (const QString& ruta : esperados) EXPECT_TRUE(quedan.contains(ruta)) << qPrintable(ruta);
    EXPECT_EQ(quedan.size(), antes - 2 * destinos.size()) << qPrintable(quedan.join(QLatin1Char(',')));
    for (const QString& ruta : quedan) EXPECT_FALSE(ruta.contains(QStringLiteral(".vqtmp")) && !esperados.contains(ruta))
        << qPrintable(ruta);
}

}  // namespace
