// The detailed access report on the printer: its printer dialog is asked
// with the page the report is laid out on, and the page chosen there is the
// one the report prints on; the dialog keeps it for the next run.
#include "audit/tramvel_apoyo.h"
#include "startup/inicio.h"
#include "support/dialogos_guionados.h"

#include <QCheckBox>
#include <QPageLayout>

namespace {

class PaginaDelDetalle : public prueba::FormularioReporte {
protected:
    // The detailed report to the printer; the request the engine got.
    kit::SolicitudReporte Imprimir() {
        form->chkDetallado->setChecked(true);
        motor().pedidos.clear();
        Preguntas().clear();
        form->TBarRep1_Comando(QStringLiteral("IMPRESORA"));
        return motor().pedidos.isEmpty() ? kit::SolicitudReporte{} : motor().pedidos.last();
    }
};

TEST_F(PaginaDelDetalle, ElDialogoMuestraLaPaginaDelReporteYLaElegidaSeImprime) {
    startup::gDLLPrint().PedirImpresora = true;
    const QPageLayout legal(QPageSize(QPageSize::Legal), QPageLayout::Portrait, QMarginsF(12, 12, 12, 12),
                            QPageLayout::Millimeter);
    entorno().Dialogos().Responder(QVariantMap{{"impresora", "Laser"}, {"pagina", QVariant::fromValue(legal)}});
    const kit::SolicitudReporte s = Imprimir();
    ASSERT_EQ(Preguntas().size(), 1);
    // rp_cn069D lies across A4.
    const QPageLayout preguntada = Preguntas()[0].datos.value("pagina").value<QPageLayout>();
    EXPECT_EQ(preguntada.pageSize().id(), QPageSize::A4);
    EXPECT_EQ(preguntada.orientation(), QPageLayout::Landscape);
    EXPECT_EQ(preguntada.margins(QPageLayout::Millimeter), QMarginsF(10, 10, 10, 10));
    EXPECT_TRUE(s.pagina.isEquivalentTo(legal));

    entorno().Dialogos().Responder(QVariantMap{{"impresora", "Laser"}});
    Imprimir();
    ASSERT_EQ(Preguntas().size(), 1);
    EXPECT_TRUE(Preguntas()[0].datos.value("pagina").value<QPageLayout>().isEquivalentTo(legal));
}

}  // namespace
