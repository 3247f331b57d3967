// The screen destination's real preview window (offscreen): the same pages
// as the PDF the print leaves, and opened at the top of the first page.
#include "apoyo_reporte.h"

#include <QApplication>
#include <QGraphicsItem>
#include <QGraphicsScene>
#include <QGraphicsView>
#include <QPointer>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QScrollBar>

namespace {

class VistaPreviaReal : public prueba::ReporteConDemo {
protected:
    void SetUp() override {
        ReporteConDemo::SetUp();
        report::InstalarVistaPrevia({});   // Qt's preview, as the program opens it
    }
    void TearDown() override {
        if (dialogo_) {
            dialogo_->close();
            QApplication::processEvents();
        }
        delete dialogo_.data();
        ReporteConDemo::TearDown();
    }

    // Log-ins enough for tens of pages.
    void MuchosIngresos() {
        for (int i = 0; i < 6; ++i)
            Ejecutar(QStringLiteral("INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, "
                                    "NombreUsuario) SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario "
                                    "FROM Control_Acceso"));
    }

    // Prints to the screen and waits until the preview has drawn its pages.
    QPrintPreviewWidget* AbrirVistaPrevia() {
        dialogo_ = AbrirVistaPreviaQt(QStringLiteral("rp_cn069"), QStringLiteral("ACME"));
        if (!dialogo_) return nullptr;
        auto* vista = dialogo_->findChild<QPrintPreviewWidget*>();
        EXPECT_NE(vista, nullptr);
        return vista;
    }

    // The rows (a line with a date) of the last page of a PDF's text.
    static QStringList FilasUltimaPagina(const QString& texto) {
        QStringList filas;
        const QStringList paginas = Paginas(texto);
        if (paginas.isEmpty()) return filas;
        static const QRegularExpression fecha(QStringLiteral("^\\d\\d/\\d\\d/\\d{4} \\d\\d:\\d\\d\\s"));
        for (const QString& linea : paginas.last().split(QLatin1Char('\n')))
            if (fecha.match(linea.trimmed()).hasMatch()) filas << linea.simplified();
        return filas;
    }

    QPointer<QPrintPreviewDialog> dialogo_;
};

// The preview draws at the screen's resolution, the PDF at 1200 dpi: both
// break the report at the same rows.
TEST_F(VistaPreviaReal, TieneLasMismasPaginasQueElPdf) {
    MuchosIngresos();
    QPrintPreviewWidget* vista = AbrirVistaPrevia();
    ASSERT_NE(vista, nullptr);
    ASSERT_EQ(Pdfs().size(), 1);
    const QString pdf = QDir(CarpetaPdf()).filePath(Pdfs().first());
    const int paginas = prueba::PaginasDePdf(pdf);
    ASSERT_GT(paginas, 20);
    EXPECT_EQ(vista->pageCount(), paginas);

    // The preview's own printer, its pages written out as they were drawn for
    // the screen: the last page holds the PDF's last rows.
    const QString previa = entorno().Ruta(QStringLiteral("previa.pdf"));
    QPrinter* impresora = dialogo_->printer();
    ASSERT_LT(impresora->resolution(), 300);
    impresora->setOutputFileName(previa);
    vista->print();
    const QString textoPrevia = TextoPdf(previa);
    const QString textoPdf = TextoPdf(pdf);
    EXPECT_EQ(Paginas(textoPrevia).size(), paginas);
    const QStringList ultimas = FilasUltimaPagina(textoPdf);
    ASSERT_FALSE(ultimas.isEmpty());
    EXPECT_EQ(FilasUltimaPagina(textoPrevia).join(QLatin1Char('\n')).toStdString(),
              ultimas.join(QLatin1Char('\n')).toStdString());
    EXPECT_TRUE(Paginas(textoPrevia).last().contains(QStringLiteral("Página %1 de %1").arg(paginas)));
}

// Maximised at the page's width, the preview opens on the top of page 1
// (title, company, column headers), and is there again after the window is
// resized and the page fitted anew; a page the reader moved to keeps its top.
TEST_F(VistaPreviaReal, AbreArribaDeLaPrimeraPagina) {
    MuchosIngresos();
    QPrintPreviewWidget* vista = AbrirVistaPrevia();
    ASSERT_NE(vista, nullptr);
    auto* grafica = vista->findChild<QGraphicsView*>();
    ASSERT_NE(grafica, nullptr);
    ASSERT_TRUE(dialogo_->isMaximized());
    EXPECT_EQ(vista->zoomMode(), QPrintPreviewWidget::FitToWidth);
    const auto arribaVisible = [&] {
        const QList<QGraphicsItem*> paginas = grafica->scene()->items(Qt::AscendingOrder);
        double arriba = 1e300;
        for (const QGraphicsItem* p : paginas) arriba = std::min(arriba, p->sceneBoundingRect().top());
        // The page's top edge, and the first lines under it, are in the viewport.
        const QPoint enVista = grafica->mapFromScene(QPointF(0, arriba));
        return enVista.y() >= 0 && enVista.y() < grafica->viewport()->height() / 4;
    };
    // The page is taller than the window: there is somewhere else to be.
    ASSERT_GT(grafica->verticalScrollBar()->maximum(), grafica->viewport()->height());
    EXPECT_TRUE(arribaVisible()) << grafica->verticalScrollBar()->value();
    EXPECT_EQ(vista->currentPage(), 1);

    dialogo_->showNormal();
    dialogo_->resize(700, 500);
    for (int i = 0; i < 5; ++i) QApplication::processEvents();
    EXPECT_TRUE(arribaVisible()) << grafica->verticalScrollBar()->value();

    vista->setCurrentPage(3);
    const int enLaTercera = grafica->verticalScrollBar()->value();
    for (int i = 0; i < 3; ++i) QApplication::processEvents();
    EXPECT_EQ(vista->currentPage(), 3);
    EXPECT_EQ(grafica->verticalScrollBar()->value(), enLaTercera);
}

}  // namespace
