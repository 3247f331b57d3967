// The demo's landscape layouts on a workstation whose default printer cannot
// print near the paper's edge (cups-filters' stock PDF printer page): the
// preview and the job have the layout's paper and orientation and hold the
// same pages, to the right-most text, as the PDF; each job bears the
// report's title.
#include "apoyo_comprobantes.h"
#include "platform/report/diseno_reporte.h"
#include "support/planificador_cups.h"

#include <QApplication>
#include <QDirIterator>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>

namespace {

using prueba::PlanificadorCups;

class PaginaApaisada : public prueba::ComprobantesConDemo {
protected:
    void SetUp() override {
        ComprobantesConDemo::SetUp();
        cups_ = std::make_unique<PlanificadorCups>(true);
        if (!cups_->Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups_->Motivo().toStdString();
        const QString predeterminada = cups_->Predeterminar(PlanificadorCups::kColaConBordes);
        ASSERT_TRUE(predeterminada.isEmpty()) << predeterminada.toStdString();
        report::InstalarVistaPrevia({});   // Qt's preview, as the program opens it
    }
    void TearDown() override {
        CerrarVistaPrevia();
        cups_.reset();
        ComprobantesConDemo::TearDown();
    }

    void CerrarVistaPrevia() {
        if (!dialogo_) return;
        dialogo_->close();
        QApplication::processEvents();
        delete dialogo_.data();
    }

    // The layouts of the demo drawn lying across, with their titles.
    QList<QPair<QString, QString>> Apaisados() {
        QList<QPair<QString, QString>> r;
        QDirIterator it(entorno().Carpeta(), {QStringLiteral("*.rpt")}, QDir::Files);
        while (it.hasNext()) {
            const QString ruta = it.next();
            QString error;
            const auto d = report::CargarDiseno(ruta, error);
            EXPECT_TRUE(d.has_value()) << error.toStdString();
            if (d && d->horizontal) r.append({QFileInfo(ruta).completeBaseName(), d->principal.titulo});
        }
        std::sort(r.begin(), r.end());
        return r;
    }

    // Each page's text with its spacing collapsed: the same words in the
    // same lines, whatever the page's scale.
    static QStringList Hojas(const QString& texto) {
        QStringList r;
        for (const QString& p : Paginas(texto)) r << p.simplified();
        return r;
    }
    QString PdfDeLaCarpeta() {
        const QStringList pdfs = Pdfs();
        return pdfs.size() == 1 ? QDir(CarpetaPdf()).filePath(pdfs.first()) : QString();
    }

    std::unique_ptr<PlanificadorCups> cups_;
    QPointer<QPrintPreviewDialog> dialogo_;
};

// The preview lies across on A4 and shows the PDF's pages whole; its print
// button sends them so to the queue, titled as the report.
TEST_F(PaginaApaisada, VistaPreviaYSuTrabajoSonComoElPdf) {
    const auto apaisados = Apaisados();
    ASSERT_GE(apaisados.size(), 7);
    int trabajos = 0;
    for (const auto& [reporte, titulo] : apaisados) {
        SCOPED_TRACE(reporte.toStdString());
        CerrarVistaPrevia();
        QDir(CarpetaPdf()).removeRecursively();
        dialogo_ = AbrirVistaPreviaQt(reporte);
        ASSERT_NE(dialogo_, nullptr);
        QPrintPreviewWidget* vista = dialogo_->findChild<QPrintPreviewWidget*>();
        ASSERT_NE(vista, nullptr);
        const QString pdf = PdfDeLaCarpeta();
        ASSERT_FALSE(pdf.isEmpty());
        ASSERT_EQ(prueba::TamanoPaginaPdf(pdf), QStringLiteral("842x595"));
        const QStringList hojas = Hojas(TextoPdf(pdf));

        QPrinter* impresora = dialogo_->printer();
        ASSERT_EQ(impresora->printerName(), QLatin1String(PlanificadorCups::kColaConBordes));
        const QPageLayout hoja = impresora->pageLayout();
        EXPECT_EQ(hoja.orientation(), QPageLayout::Landscape);
        EXPECT_EQ(hoja.fullRect(QPageLayout::Point).size().toSize(), QSize(842, 595));
        // Inside the printer's edges.
        const QMarginsF margenes = hoja.margins(QPageLayout::Millimeter);
        EXPECT_GE(margenes.top(), 12.6);
        EXPECT_GE(margenes.left(), 9.9);
        EXPECT_EQ(vista->pageCount(), hojas.size());

        // The spooler turns a page lying across onto the upright sheet: its
        // text is what must be whole.
        vista->print();
        const QString espera = cups_->EsperarTrabajos(++trabajos);
        ASSERT_TRUE(espera.isEmpty()) << espera.toStdString();
        const QString trabajo = cups_->Trabajos().last();
        EXPECT_EQ(PlanificadorCups::TituloDe(trabajo), titulo);
        EXPECT_EQ(Hojas(TextoPdf(trabajo)), hojas);
    }
}

// Sent straight to the queue (the access report's road), the job is the PDF.
TEST_F(PaginaApaisada, TrabajoEnLaColaEsComoElPdf) {
    const auto apaisados = Apaisados();
    ASSERT_FALSE(apaisados.isEmpty());
    int trabajos = 0;
    for (const auto& [reporte, titulo] : apaisados) {
        SCOPED_TRACE(reporte.toStdString());
        QDir(CarpetaPdf()).removeRecursively();
        dll_.Impresora = QString::fromLatin1(PlanificadorCups::kColaConBordes);
        ASSERT_TRUE(Imprimir(reporte, QString(), QString(), QString(), kit::DLL_Print::DestinoImpresora))
            << dll_.ErrorDescripcion.toStdString();
        const QString espera = cups_->EsperarTrabajos(++trabajos);
        ASSERT_TRUE(espera.isEmpty()) << espera.toStdString();
        const QString pdf = PdfDeLaCarpeta();
        ASSERT_FALSE(pdf.isEmpty());
        const QString trabajo = cups_->Trabajos().last();
        EXPECT_EQ(PlanificadorCups::TituloDe(trabajo), titulo);
        EXPECT_EQ(Hojas(TextoPdf(trabajo)), Hojas(TextoPdf(pdf)));
    }
}

}  // namespace
