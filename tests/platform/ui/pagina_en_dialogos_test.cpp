// Qt's page setup and print dialogs over a queue whose own paper is Letter
// (cups-filters' stock PDF printer): they open on the page the printer was
// given, the printer keeps it when nothing else is chosen, and a paper chosen
// in them is the one the job is sent with.
#include "platform/ui/dialogos.h"
#include "platform/ui/pagina_en_dialogos.h"
#include "platform/ui/pagina_impresora.h"
#include "support/planificador_cups.h"
#include "support/vista_previa_qt.h"

#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <gtest/gtest.h>

namespace {

using prueba::PlanificadorCups;

class PaginaEnDialogos : public testing::Test {
protected:
    void SetUp() override {
        if (!cups_.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups_.Motivo().toStdString();
        const QString predeterminada = cups_.Predeterminar(PlanificadorCups::kColaCarta);
        ASSERT_TRUE(predeterminada.isEmpty()) << predeterminada.toStdString();
    }
    // A job of one page on `impresora`; the options the queue received it with.
    QString Opciones(QPrinter& impresora, int trabajo) {
        QPainter p;
        if (!p.begin(&impresora)) return QStringLiteral("no se pudo imprimir");
        p.drawText(100, 100, QStringLiteral("Hoja"));
        p.end();
        const QString espera = cups_.EsperarTrabajos(trabajo);
        if (!espera.isEmpty()) return espera;
        return PlanificadorCups::OpcionesDe(cups_.Trabajos().last());
    }

    const PlanificadorCups cups_{false, true};
    const QPageLayout a4Apaisada{QPageSize(QPageSize::A4), QPageLayout::Landscape, QMarginsF(15, 15, 15, 15),
                                 QPageLayout::Millimeter};
};

bool MismaPagina(const QPageLayout& a, const QPageLayout& b) {
    return a.pageSize().isEquivalentTo(b.pageSize()) && a.orientation() == b.orientation() &&
           (a.margins(QPageLayout::Millimeter) - b.margins(QPageLayout::Millimeter)).isNull();
}

std::string Texto(const QPageLayout& p) {
    const QMarginsF m = p.margins(QPageLayout::Millimeter);
    return QStringLiteral("%1 %2 %3/%4/%5/%6")
        .arg(p.pageSize().key())
        .arg(p.orientation() == QPageLayout::Landscape ? QStringLiteral("apaisada") : QStringLiteral("vertical"))
        .arg(m.left()).arg(m.top()).arg(m.right()).arg(m.bottom())
        .toStdString();
}

// The page setup opens on the printer's page, not the queue's Letter; what
// is chosen there is the printer's page.
TEST_F(PaginaEnDialogos, LaConfiguracionDePaginaMuestraLaPaginaDeLaImpresora) {
    QPrinter impresora(QPrinter::HighResolution);
    ASSERT_EQ(impresora.printerName(), QLatin1String(PlanificadorCups::kColaCarta));
    const QPageLayout puesta = ui::PonerPagina(impresora, a4Apaisada);
    QPageLayout mostrada;
    {
        QPageSetupDialog dialogo(&impresora);
        AlAparecer<QPageSetupDialog> aceptar([&](QPageSetupDialog* d) {
            mostrada = prueba::PaginaMostrada(d);
            d->accept();
        });
        EXPECT_TRUE(ui::ElegirPagina(dialogo));
        EXPECT_TRUE(aceptar.visto);
    }
    EXPECT_TRUE(MismaPagina(mostrada, puesta)) << Texto(mostrada) << " / " << Texto(puesta);
    EXPECT_TRUE(MismaPagina(impresora.pageLayout(), puesta)) << Texto(impresora.pageLayout());

    QPageSetupDialog otra(&impresora);
    AlAparecer<QPageSetupDialog> elegir([&](QPageSetupDialog* d) {
        EXPECT_TRUE(prueba::ElegirPapel(d, QPageSize::Legal));
        prueba::ElegirOrientacion(d, QPageLayout::Portrait);
        d->accept();
    });
    EXPECT_TRUE(ui::ElegirPagina(otra));
    EXPECT_EQ(impresora.pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(impresora.pageLayout().orientation(), QPageLayout::Portrait);
}

// The print dialog keeps the printer's page unless its properties choose
// another: the job carries the page's paper either way, and its properties
// open on that page.
TEST_F(PaginaEnDialogos, ElDialogoDeImpresionConservaLaPaginaOLaElegida) {
    QPrinter impresora(QPrinter::HighResolution);
    const QPageLayout puesta = ui::PonerPagina(impresora, a4Apaisada);
    {
        QPrintDialog dialogo(&impresora);
        AlAparecer<QPrintDialog> aceptar([](QPrintDialog* d) { d->accept(); });
        ASSERT_EQ(ui::PedirImpresion(dialogo), QDialog::Accepted);
    }
    EXPECT_TRUE(MismaPagina(impresora.pageLayout(), puesta)) << Texto(impresora.pageLayout());
    const QString opciones = Opciones(impresora, 1);
    EXPECT_TRUE(opciones.contains(QStringLiteral("media=A4 "))) << opciones.toStdString();
    EXPECT_FALSE(opciones.contains(QStringLiteral("Letter"))) << opciones.toStdString();

    QPageLayout enPropiedades;
    {
        QPrintDialog dialogo(&impresora);
        AlAparecer<QPrintDialog> elegir([&](QPrintDialog* d) {
            EXPECT_TRUE(prueba::EnPropiedades(d, [&](QDialog* propiedades) {
                enPropiedades = prueba::PaginaMostrada(propiedades);
                EXPECT_TRUE(prueba::ElegirPapel(propiedades, QPageSize::Legal));
            }));
            d->accept();
        });
        ASSERT_EQ(ui::PedirImpresion(dialogo), QDialog::Accepted);
    }
    EXPECT_TRUE(MismaPagina(enPropiedades, puesta)) << Texto(enPropiedades);
    EXPECT_EQ(impresora.pageLayout().pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(impresora.pageLayout().orientation(), QPageLayout::Landscape);
    const QString legal = Opciones(impresora, 2);
    EXPECT_TRUE(legal.contains(QStringLiteral("media=Legal "))) << legal.toStdString();
    EXPECT_FALSE(legal.contains(QStringLiteral("PageSize=Letter"))) << legal.toStdString();
}

// The dialog seam asks with the page the printout is laid out on and answers
// with it, or with the one chosen in the printer's properties.
TEST_F(PaginaEnDialogos, LaRespuestaDeImpresoraTraeSuPagina) {
    {
        AlAparecer<QPrintDialog> aceptar([](QPrintDialog* d) { d->accept(); });
        const ui::RespuestaImpresora r = ui::DialogosQt().Impresora(QStringLiteral("Imprimir"), a4Apaisada);
        ASSERT_FALSE(r.cancelado);
        EXPECT_EQ(r.impresora, QLatin1String(PlanificadorCups::kColaCarta));
        EXPECT_EQ(r.pagina.pageSize().id(), QPageSize::A4);
        EXPECT_EQ(r.pagina.orientation(), QPageLayout::Landscape);
    }
    AlAparecer<QPrintDialog> elegir([](QPrintDialog* d) {
        prueba::EnPropiedades(d, [](QDialog* propiedades) {
            prueba::ElegirPapel(propiedades, QPageSize::Legal);
            prueba::ElegirOrientacion(propiedades, QPageLayout::Portrait);
        });
        d->accept();
    });
    const ui::RespuestaImpresora r = ui::DialogosQt().Impresora(QStringLiteral("Imprimir"), a4Apaisada);
    ASSERT_FALSE(r.cancelado);
    EXPECT_EQ(r.pagina.pageSize().id(), QPageSize::Legal);
    EXPECT_EQ(r.pagina.orientation(), QPageLayout::Portrait);
}

}  // namespace
