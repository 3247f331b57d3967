// A write the database refuses in the middle of the item section: the general
// error dialog asks Abort/Retry/Ignore; Ignore goes on without that row,
// Retry writes it, Abort ends the build and undoes it: the rows of the build
// before stay.
#include "printdata/apoyo_generador.h"
#include "printdata/pasos.h"
#include "support/dialogos_guionados.h"

namespace {

const QString kA = QStringLiteral("000500000001A");

class Fallas : public prueba::GeneradorConDemo {
protected:
    void SetUp() override {
        prueba::GeneradorConDemo::SetUp();
        Generar(QStringLiteral("FC"), kA);
        completas_ = Renglones();
        // The second item row (the weighable cheese).
        for (qsizetype i = 0; i < completas_.size(); ++i)
            if (completas_[i].contains(QStringLiteral("|IN|~|0004|"))) segunda_ = i;
        ASSERT_GT(segunda_, 0);
    }

    // Builds A with the operation `k` of the main connection refused and the
    // error dialog answering `respuesta`.
    void ConFalla(int k, int respuesta) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().respuestas.clear();
        entorno().Dialogos().Responder(respuesta);
        db::gDB().gCnn->SimularFalla(k, ado::Connection::Falla::Rechazo);
        Generar(QStringLiteral("FC"), kA);
        db::gDB().gCnn->SimularFalla(-1, ado::Connection::Falla::Rechazo);
    }

    // The operation whose refusal, ignored, loses exactly the second item row.
    int OperacionDeLaSegundaFila() {
        QStringList sinSegunda = completas_;
        sinSegunda.removeAt(segunda_);
        for (int k = 0; k < 400; ++k) {
            ConFalla(k, ui::kIgnorar);
            if (Renglones() == sinSegunda) return k;
        }
        return -1;
    }

    QStringList completas_;
    qsizetype segunda_ = -1;
};

TEST_F(Fallas, IgnorarSigueReintentarEscribeAbortarTermina) {
    const int k = OperacionDeLaSegundaFila();
    ASSERT_GE(k, 0) << "no operation refused the second item row alone";
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    const ui::Pregunta& p = entorno().Dialogos().preguntas.front();
    EXPECT_EQ(p.estilo, ui::kAbortarReintentarIgnorar + ui::kIconoCritico);
    EXPECT_TRUE(p.titulo.contains(QStringLiteral("GeneraAuxiliarComprobantes"))) << p.titulo.toStdString();
    EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << p.texto.toStdString();
    // The rows after it (summary, other concepts, footer) and the voucher-wide
    // columns were all written.
    EXPECT_EQ(ColumnasComprobante(kA).size(), 1);

    ConFalla(k, ui::kReintentar);
    EXPECT_EQ(Renglones(), completas_);
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1);

    ConFalla(k, ui::kIgnorar);
    const QStringList sinSegunda = Renglones();
    ASSERT_NE(sinSegunda, completas_);
    ConFalla(k, ui::kAbortar);
    EXPECT_EQ(Renglones(), sinSegunda);
    EXPECT_FALSE(printdata::UltimaConstruccionCompleta());
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1);
}

}  // namespace
