// A PDF whose program is killed while it is written: at no step does a PDF
// under its final name stand short or empty, and once published it is whole.
#include "apoyo_reporte.h"
#include "platform/ui/archivo_provisional.h"
#include "support/archivos_carpeta.h"
#include "support/escritor_hijo.h"

namespace {

using prueba::ReporteConDemo;

TEST_F(ReporteConDemo, UnPdfMatadoEnCadaPasoNoQuedaAMedias) {
    const QString nombre = QStringLiteral("rp_cn069_20260309_140507.pdf");
    const auto archivos = [this] { return prueba::Archivos(CarpetaPdf()); };
    const auto vaciar = [&] {
        for (const QString& a : archivos()) QFile::remove(QDir(CarpetaPdf()).filePath(a));
    };
    // The unnamed temporary, and the named one of file systems without it.
    for (const bool nombrado : {false, true}) {
        SCOPED_TRACE(nombrado ? "nombrado" : "anonimo");
        QStringList argumentos{QStringLiteral("pdf"), entorno().Carpeta()};
        if (nombrado) argumentos.prepend(QStringLiteral("--nombrado"));
        vaciar();
        const prueba::CorridaEscritor entera = prueba::CorrerEscritor(argumentos);
        ASSERT_EQ(entera.final, QStringLiteral("fin ") + CarpetaPdf()) << qPrintable(entera.problema);
        ASSERT_EQ(entera.etapas, (QStringList{QStringLiteral("Creado"), QStringLiteral("Escrito"),
                                              QStringLiteral("Publicado")}));
        ASSERT_EQ(archivos(), QStringList{nombre});
        EXPECT_GE(prueba::PaginasDePdf(QDir(CarpetaPdf()).filePath(nombre)), 1);

        for (const QString& paso : entera.etapas) {
            SCOPED_TRACE(paso.toStdString());
            vaciar();
            const prueba::CorridaEscritor r = prueba::CorrerEscritor(argumentos, paso);
            ASSERT_TRUE(r.matado) << qPrintable(r.problema + r.final);
            const bool publicado = paso == QLatin1String("Publicado");
            EXPECT_EQ(Pdfs(), publicado ? QStringList{nombre} : QStringList{});
            if (publicado) {
                EXPECT_GE(prueba::PaginasDePdf(QDir(CarpetaPdf()).filePath(nombre)), 1);
            }
            // Only a named temporary outlives the kill, until the next start.
            const qsizetype propios = archivos().size() - Pdfs().size();
            EXPECT_EQ(propios, nombrado && !publicado ? 1 : 0) << qPrintable(archivos().join(QLatin1Char(',')));
            EXPECT_EQ(ui::LimpiarProvisionales(CarpetaPdf()), propios);
            EXPECT_EQ(archivos(), Pdfs());
        }
    }
}

}  // namespace
