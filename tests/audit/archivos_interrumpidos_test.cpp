// At its start the program removes what a killed run of it left half written
// in the folders it writes files to, and nothing of the user's.
#include "audit/programa.h"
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
    const QString pdf = entorno.Ruta(QStringLiteral("pdf")), temporal = entorno.Ruta(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(pdf) && QDir().mkpath(temporal));
    {
        QFile ini(entorno.Ruta(QStringLiteral("vqauditoria.ini")));
        ASSERT_TRUE(ini.open(QIODevice::WriteOnly));
        ini.write("[Informes]\nCarpetaPDF=pdf\n");
    }
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    const QString muerto = QString::number(prueba::PidTerminado());
    const QStringList sobras{
        entorno.Ruta(QStringLiteral(".CONSULTASLEN.QXV.vqtmp%1-Ab12Cd").arg(muerto)),
        QDir(pdf).filePath(QStringLiteral(".rp_cn069_20260309_140507.pdf.vqtmp%1-Ef34Gh").arg(muerto)),
        QDir(temporal).filePath(QStringLiteral(".vqauditoria.xlsx.vqtmp%1-Ij56Kl").arg(muerto)),
    };
    const QStringList delUsuario{entorno.Ruta(QStringLiteral("CONSULTASLEN.QXV")),
                                 QDir(pdf).filePath(QStringLiteral("rp_cn069_20260309_140507.pdf")),
                                 QDir(temporal).filePath(QStringLiteral(".vqtmp-propio"))};
    for (const QString& ruta : sobras + delUsuario) {
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly)) << qPrintable(ruta);
        f.write("x");
    }
    // The spreadsheet library's private folder, with a file it left.
    const QString privada = QDir(temporal).filePath(QStringLiteral(".vqtmp%1-Mn78Op").arg(muerto));
    ASSERT_TRUE(QDir().mkpath(privada));
    {
        QFile f(QDir(privada).filePath(QStringLiteral("tmp.AbCdEfGhIj")));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    }

    audit::LimpiarArchivosInterrumpidos();
    for (const QString& ruta : sobras) EXPECT_FALSE(QFile::exists(ruta)) << qPrintable(ruta);
    EXPECT_FALSE(QFileInfo::exists(privada));
    for (const QString& ruta : delUsuario) EXPECT_TRUE(QFile::exists(ruta)) << qPrintable(ruta);
}

}  // namespace
