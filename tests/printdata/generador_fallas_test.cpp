// A write the database refuses in the middle of the item section: the general
// error dialog asks Abort/Retry/Ignore; Retry writes the row and the build
// goes on; Ignore and Abort end the build and undo it, so no voucher is left
// with a row missing: the rows of the build before stay.
#include "printdata/apoyo_generador.h"
#include "printdata/pasos.h"
#include "support/dialogos_guionados.h"

namespace {

const QString kA = QStringLiteral("000500000001A");
const QString kB = QStringLiteral("000500000001B");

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
        Generar(QStringLiteral("FC"), kB);
        previas_ = Renglones();
        ASSERT_NE(previas_, completas_);
    }

    // Builds A with the operation `k` of the main connection refused and the
    // error dialog answering `respuesta`; `escritas` gets the rows the build
    // had written when it was asked.
    void ConFalla(int k, int respuesta, QStringList* escritas = nullptr) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().respuestas.clear();
        entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([=, this](const ui::Pregunta&) {
            if (escritas) *escritas = Renglones();
            return QVariant(respuesta);
        }));
        db::gDB().gCnn->SimularFalla(k, ado::Connection::Falla::Rechazo);
        Generar(QStringLiteral("FC"), kA);
        db::gDB().gCnn->SimularFalla(-1, ado::Connection::Falla::Rechazo);
    }

    // The operation that writes the second item row: the one refused when the
    // rows before it, and no more, are written.
    int OperacionDeLaSegundaFila() {
        const QStringList antes = completas_.mid(0, segunda_);
        for (int k = 0; k < 400; ++k) {
            QStringList escritas;
            ConFalla(k, ui::kIgnorar, &escritas);
            const auto& preguntas = entorno().Dialogos().preguntas;
            if (escritas == antes && !preguntas.isEmpty() &&
                preguntas.front().titulo.contains(QStringLiteral("GeneraAuxiliarComprobantes")))
                return k;
        }
        return -1;
    }

    QStringList completas_, previas_;
    qsizetype segunda_ = -1;
};

TEST_F(Fallas, ReintentarEscribeIgnorarYAbortarDeshacen) {
    const int k = OperacionDeLaSegundaFila();
    ASSERT_GE(k, 0) << "no operation wrote the second item row";
    const ui::Pregunta& p = entorno().Dialogos().preguntas.front();
    EXPECT_EQ(p.estilo, ui::kAbortarReintentarIgnorar + ui::kIconoCritico);
    EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << p.texto.toStdString();

    for (const int respuesta : {ui::kIgnorar, ui::kAbortar}) {
        SCOPED_TRACE(respuesta);
        Generar(QStringLiteral("FC"), kB);
        ConFalla(k, respuesta);
        EXPECT_EQ(Renglones(), previas_);
        EXPECT_FALSE(printdata::UltimaConstruccionCompleta());
        // The error, then once that the voucher is not printed.
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 2);
        EXPECT_EQ(entorno().Dialogos().preguntas.back().texto,
                  QStringLiteral("No se pudo preparar el comprobante para imprimir. No se imprime."));
    }

    ConFalla(k, ui::kReintentar);
    EXPECT_EQ(Renglones(), completas_);
    EXPECT_TRUE(printdata::UltimaConstruccionCompleta());
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1);
}

}  // namespace
