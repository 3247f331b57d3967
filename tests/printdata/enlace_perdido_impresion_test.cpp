// The link lost at each read the print of an invoice A runs after its build
// (the layout's choice among them), the connection opened again, and the
// read's dialog answered each way: the lost link is the one failure told, and
// the voucher prints whole or not at all.
#include "platform/report/apoyo_comprobantes.h"
#include "printdata/reimpresion.h"
#include "support/dialogos_guionados.h"

#include <QDir>

namespace {

using Falla = ado::Connection::Falla;

class EnlacePerdidoAlImprimir : public prueba::ComprobantesConDemo {
protected:
    void SetUp() override {
        ComprobantesConDemo::SetUp();
        id_ = Columna(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  FC' AND IdComprobante LIKE "
                                     "'%A' ORDER BY ID"))
                  .value(0)
                  .trimmed();
        ASSERT_FALSE(id_.isEmpty());
        printdata::ConstructoresReimpresion c;
        c.imprimir = [this](printing::ArgumentosImpresion& a) {
            // The build is done: the fault is armed for the print's own reads.
            if (armar_) armar_();
            printing::ImprimirComprobante(a);
        };
        anteriores_ = printdata::InstalarConstructoresReimpresion(std::move(c));
    }
    void TearDown() override {
        printdata::InstalarConstructoresReimpresion(std::move(anteriores_));
        ComprobantesConDemo::TearDown();
    }
    ui::DialogosGuionados& D() { return entorno().Dialogos(); }
    // "Ver  Comprobante" of the invoice.
    void Reimprimir() {
        D().preguntas.clear();
        previas_.clear();
        QString tipo = QStringLiteral("  FC");
        printdata::ReimprimirComprobante(tipo, id_, QString());
    }
    QStringList Textos() {
        QStringList t;
        for (const ui::Pregunta& p : D().preguntas) t << p.titulo + QStringLiteral(": ") + p.texto;
        return t;
    }

    QString id_;
    std::function<void()> armar_;

private:
    printdata::ConstructoresReimpresion anteriores_;
};

struct Respuesta {
    const char* nombre;
    int boton;   // to the error dialog of the read
};

// Each read k = 1..N of the print, each answer: the lost link is told once by
// the dialog of the read that met it, no missing file or closed object is
// told instead, and the voucher prints as a clean print does or not at all
// (then said once). Retry prints it.
TEST_F(EnlacePerdidoAlImprimir, CadaLecturaPerdidaDaUnMensajeYUnComprobanteEntero) {
    ado::Connection& cnn = *db::gDB().gCnn;
    Reimprimir();
    ASSERT_TRUE(D().preguntas.isEmpty()) << qPrintable(Textos().join(QLatin1Char('\n')));
    ASSERT_EQ(Pdfs().size(), 1);
    const QString limpio = TextoUltimoPdf();
    const QString kRed = QStringLiteral("Error general de red");
    const QString kNoImpreso = QStringLiteral("No se imprime");

    int preguntadas = 0;
    for (const Respuesta r : {Respuesta{"Reintentar", ui::kReintentar}, Respuesta{"Abortar", ui::kAbortar},
                              Respuesta{"Ignorar", ui::kIgnorar}}) {
        int k = 0;
        for (;; ++k) {
            ASSERT_LT(k, 200);
            SCOPED_TRACE(testing::Message() << r.nombre << ", enlace perdido en la lectura " << k + 1);
            armar_ = [&] { cnn.SimularFalla(k, Falla::Perdida); };
            D().respuestas.clear();
            for (int i = 0; i < 10; ++i)
                D().Responder(ui::DialogosGuionados::Calculada([&](const ui::Pregunta& p) -> QVariant {
                    if ((p.estilo & 0xF) == ui::kAbortarReintentarIgnorar) return r.boton;
                    return (p.estilo & 0xF) == ui::kSiNo ? ui::kSi : ui::kAceptar;
                }));
            QDir(CarpetaPdf()).removeRecursively();
            Reimprimir();
            const bool alcanzada = !cnn.FallaPendiente();
            cnn.SimularFalla(-1, Falla::Perdida);
            EXPECT_TRUE(db::gDB().gOpenFlag);
            if (!alcanzada) break;
            const QStringList textos = Textos();
            const QString todo = textos.join(QStringLiteral("\n---\n"));
            // An ignored read of the layout's row found no row: the choice
            // went on to the type's own layout, "FC-A.rpt" for the stored
            // "  FC", which prints as a clean print does, with no warning.
            EXPECT_EQ(textos.filter(QStringLiteral("No se encuentra")).size(), 0) << qPrintable(todo);
            EXPECT_EQ(textos.filter(QStringLiteral("cerrado")).size(), 0) << qPrintable(todo);
            const qsizetype red = textos.filter(kRed).size();
            EXPECT_LE(red, 1) << qPrintable(todo);
            preguntadas += red > 0 ? 1 : 0;
            if (Pdfs().isEmpty()) {
                // Not printed: only when the operator gave the read up, and said once.
                EXPECT_NE(r.boton, ui::kReintentar) << qPrintable(todo);
                EXPECT_EQ(red, 1) << qPrintable(todo);
                EXPECT_EQ(textos.filter(kNoImpreso).size(), 1) << qPrintable(todo);
                EXPECT_EQ(textos.size(), 2) << qPrintable(todo);
                EXPECT_TRUE(previas_.isEmpty());
            } else {
                ASSERT_EQ(Pdfs().size(), 1);
                EXPECT_EQ(TextoUltimoPdf(), limpio) << qPrintable(todo);
                EXPECT_EQ(textos.size(), red) << qPrintable(todo);
            }
        }
        // Every read after the build was met, the layout's rows among them.
        EXPECT_GT(k, 20);
    }
    // Some reads ask after the link is back, others repeat by themselves.
    EXPECT_GT(preguntadas, 0);
}

}  // namespace
