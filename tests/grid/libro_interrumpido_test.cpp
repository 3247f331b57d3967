// A workbook whose program is killed while it is written: the previous
// workbook stays as it was until the new one is whole, and what the kill
// leaves of ours goes at the next start.
#include "support/entorno_prueba.h"
#include "platform/ui/archivo_provisional.h"
#include "support/archivos_carpeta.h"
#include "support/escritor_hijo.h"
#include "support/variable_entorno.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <gtest/gtest.h>

namespace {

// unzip's own test of every member of the archive.
bool ZipEntero(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-tq"), ruta});
    return p.waitForFinished(30000) && p.exitStatus() == QProcess::NormalExit && p.exitCode() == 0;
}

using prueba::Contenido;

using LibroInterrumpido = prueba::PruebaConDemo;

TEST_F(LibroInterrumpido, UnLibroMatadoEnCadaPasoDejaElAnteriorOElNuevoEntero) {
    const QString carpeta = entorno().Ruta(QStringLiteral("libros"));
    ASSERT_TRUE(QDir().mkpath(carpeta));
    const QString destino = QDir(carpeta).filePath(QStringLiteral("informe.xlsx"));
    const auto archivos = [&] { return prueba::Archivos(carpeta); };
    const auto anterior = [&] { prueba::Grabar(destino, "anterior"); };
    const QStringList argumentos{QStringLiteral("libro"), entorno().Carpeta(), destino};
    // The spreadsheet library's own temporaries go to a folder of ours in the
    // temporary folder.
    const QString temporal = entorno().Ruta(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(temporal));
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    const auto enTemporal = [&] {
        return QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };

    anterior();
    const prueba::CorridaEscritor entera = prueba::CorrerEscritor(argumentos);
    ASSERT_EQ(entera.final, QStringLiteral("fin ") + destino) << qPrintable(entera.problema);
    // Created, a step while the rows are written, the packing, then the
    // file's own steps.
    ASSERT_EQ(entera.etapas, (QStringList{QStringLiteral("Creado"), QStringLiteral("Filas"), QStringLiteral("Cerrando"),
                                          QStringLiteral("Cerrado"), QStringLiteral("Escrito"),
                                          QStringLiteral("Enlazado"), QStringLiteral("Publicado")}));
    EXPECT_TRUE(ZipEntero(destino));
    EXPECT_TRUE(enTemporal().isEmpty()) << qPrintable(enTemporal().join(QLatin1Char(',')));

    for (const QString& paso : entera.etapas) {
        SCOPED_TRACE(paso.toStdString());
        anterior();
        const prueba::CorridaEscritor r = prueba::CorrerEscritor(argumentos, paso);
        ASSERT_TRUE(r.matado) << qPrintable(r.problema + r.final);
        if (paso == QLatin1String("Publicado")) {
            EXPECT_TRUE(ZipEntero(destino));
        } else {
            EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
        }
        // The new workbook had a name of ours only for its move into place.
        const int propios = paso == QLatin1String("Enlazado") ? 1 : 0;
        EXPECT_EQ(archivos().size(), 1 + propios) << qPrintable(archivos().join(QLatin1Char(',')));
        EXPECT_EQ(ui::LimpiarProvisionales(carpeta), propios);
        EXPECT_EQ(archivos(), QStringList{QStringLiteral("informe.xlsx")});
        // The library's folder is made once the workbook's own file is.
        EXPECT_EQ(ui::LimpiarProvisionales(), paso == QLatin1String("Creado") ? 0 : 1);
        EXPECT_TRUE(enTemporal().isEmpty()) << qPrintable(enTemporal().join(QLatin1Char(',')));
    }
}

// Cancelled while it packs, the workbook is left to be packed in the
// background: nothing reaches the target then or afterwards, the packing's
// files go when it ends, and a kill while it runs leaves only what the next
// start removes. Through an unnamed and through a named temporary.
TEST_F(LibroInterrumpido, UnEmpaqueAbandonadoNoDejaNadaNiMatado) {
    const QString temporal = entorno().Ruta(QStringLiteral("temporal"));
    ASSERT_TRUE(QDir().mkpath(temporal));
    const prueba::VariableEntorno tmpdir("TMPDIR", QFile::encodeName(temporal));
    const auto enTemporal = [&] {
        return QDir(temporal).entryList(QDir::AllEntries | QDir::Hidden | QDir::System | QDir::NoDotAndDotDot);
    };
    for (const bool nombrado : {false, true}) {
        SCOPED_TRACE(nombrado ? "con nombre" : "sin nombre");
        const QString carpeta = entorno().Ruta(nombrado ? QStringLiteral("nombrado") : QStringLiteral("anonimo"));
        ASSERT_TRUE(QDir().mkpath(carpeta));
        const QString destino = QDir(carpeta).filePath(QStringLiteral("informe.xlsx"));
        QStringList argumentos{QStringLiteral("libro-cancelado"), entorno().Carpeta(), destino};
        if (nombrado) argumentos.prepend(QStringLiteral("--nombrado"));

        prueba::Grabar(destino, "anterior");
        const prueba::CorridaEscritor entera = prueba::CorrerEscritor(argumentos);
        ASSERT_EQ(entera.final, QStringLiteral("fin cancelado")) << qPrintable(entera.problema);
        EXPECT_EQ(entera.etapas, (QStringList{QStringLiteral("Creado"), QStringLiteral("Filas"),
                                              QStringLiteral("Cerrando"), QStringLiteral("Apartado"),
                                              QStringLiteral("Terminado")}));
        EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
        EXPECT_EQ(prueba::Archivos(carpeta), QStringList{QStringLiteral("informe.xlsx")});
        EXPECT_TRUE(enTemporal().isEmpty()) << qPrintable(enTemporal().join(QLatin1Char(',')));

        // Killed while the packing left aside has not ended.
        QStringList mientras;
        const prueba::CorridaEscritor r = prueba::CorrerEscritor(argumentos, QStringLiteral("Apartado"), [&] {
            mientras = prueba::Archivos(carpeta);
        });
        ASSERT_TRUE(r.matado) << qPrintable(r.problema + r.final);
        // The temporary has a name only where the file system needs one.
        EXPECT_EQ(mientras.size(), nombrado ? 2 : 1) << qPrintable(mientras.join(QLatin1Char(',')));
        EXPECT_EQ(Contenido(destino), QByteArray("anterior"));
        EXPECT_EQ(ui::LimpiarProvisionales(carpeta), nombrado ? 1 : 0);
        EXPECT_EQ(prueba::Archivos(carpeta), QStringList{QStringLiteral("informe.xlsx")});
        EXPECT_EQ(ui::LimpiarProvisionales(), 1);   // the library's folder
        EXPECT_TRUE(enTemporal().isEmpty()) << qPrintable(enTemporal().join(QLatin1Char(',')));
    }
}

}  // namespace
