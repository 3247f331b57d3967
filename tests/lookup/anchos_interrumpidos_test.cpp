// The column-width file when its program is killed while it is written: the
// other tables' lines are never lost, the file is the old one or the new one,
// whole, and what the kill leaves of ours goes at the next start.
#include "lookup/lib_frm_cons3_anchos.h"
#include "platform/ui/archivo_provisional.h"
#include "support/archivos_carpeta.h"
#include "support/escritor_hijo.h"

#include <QDir>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using prueba::Contenido;

TEST(AnchosInterrumpidos, UnaGrabacionMatadaEnCadaPasoDejaElArchivoViejoOElNuevo) {
    QTemporaryDir dir;
    ASSERT_TRUE(dir.isValid());
    const QString ruta = dir.filePath(lookup::kArchivoAnchos);
    const QByteArray viejo("\"OTRA\",\" 100| 200|\"\r\n\"T_CONS\",\" 900|\"\r\n");
    const QByteArray nuevo("\"OTRA\",\" 100| 200|\"\r\n\"T_CONS\",\" 1500| 3000|\"\r\n");
    const auto preparar = [&] { prueba::Grabar(ruta, viejo); };
    const auto archivos = [&] { return prueba::Archivos(dir.path()); };
    const QStringList argumentos{QStringLiteral("anchos"), ruta, QStringLiteral("T_CONS"),
                                 QStringLiteral(" 1500| 3000|")};

    preparar();
    const prueba::CorridaEscritor entera = prueba::CorrerEscritor(argumentos);
    ASSERT_EQ(entera.final, QStringLiteral("fin ") + ruta) << qPrintable(entera.problema);
    ASSERT_EQ(Contenido(ruta), nuevo);
    ASSERT_EQ(entera.etapas.size(), 4) << qPrintable(entera.etapas.join(QLatin1Char(',')));

    for (const QString& paso : entera.etapas) {
        SCOPED_TRACE(paso.toStdString());
        preparar();
        const prueba::CorridaEscritor r = prueba::CorrerEscritor(argumentos, paso);
        ASSERT_TRUE(r.matado) << qPrintable(r.problema + r.final);
        EXPECT_EQ(Contenido(ruta), paso == QLatin1String("Publicado") ? nuevo : viejo);
        ui::LimpiarProvisionales(dir.path());
        EXPECT_EQ(archivos(), QStringList{lookup::kArchivoAnchos});
    }
}

}  // namespace
