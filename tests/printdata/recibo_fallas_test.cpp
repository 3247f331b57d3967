// The receipt builder's error policy: a statement the server rejected as text
// (0x80040E14) is passed over silently; a write the engine refused and any
// other failure ask Abort/Retry/Ignore through the general error dialog:
// Retry runs the step again, Ignore and Abort end the build and undo it,
// leaving the rows of the build before and the formula list as it was. An
// applied voucher that cannot be found is such a failure.
#include "printdata/recibo_apoyo.h"
#include "support/dialogos_guionados.h"

namespace {

const QString kCB = QStringLiteral("000700000001X");
const QStringList kPrevia = {QStringLiteral("previa")};

class FallasRecibo : public prueba::ReciboPropio {
protected:
    void SetUp() override {
        prueba::ReciboPropio::SetUp();
        formulas_ = Recibo(QStringLiteral("CB"), kCB);
        completas_ = FilasRecibo();
        ASSERT_EQ(completas_.size(), 3);
    }
    void Guion(int respuesta) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().respuestas.clear();
        if (respuesta) entorno().Dialogos().Responder(respuesta);
    }
    // Builds the CB with operation `k` of the main connection failing as `falla`.
    QStringList ConFalla(int k, ado::Connection::Falla falla, int respuesta) {
        Guion(respuesta);
        db::gDB().gCnn->SimularFalla(k, falla);
        const QStringList f = Recibo(QStringLiteral("CB"), kCB, QString(), 1, -1, kPrevia);
        db::gDB().gCnn->SimularFalla(-1, falla);
        return f;
    }
    int PreguntasDelGenerador() {
        int n = 0;
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas)
            if (p.titulo.contains(QStringLiteral("GeneraAuxiliarRecibo_PagoCobranza"))) ++n;
        return n;
    }
    QStringList formulas_, completas_;
};

TEST_F(FallasRecibo, TextoRechazadoSePasaPorAltoYLasDemasFallasPreguntan) {
    // The write of the second row, found by rejecting each statement's text
    // in turn: such a statement is passed over without a question.
    QStringList sinSegunda = completas_;
    sinSegunda.removeAt(1);
    int k = -1;
    for (int i = 0; i < 300 && k < 0; ++i) {
        const QStringList f = ConFalla(i, ado::Connection::Falla::TextoRechazado, 0);
        if (FilasRecibo() == sinSegunda && entorno().Dialogos().preguntas.isEmpty()) {
            k = i;
            EXPECT_EQ(f, QStringList{QStringLiteral("previa")} + formulas_.mid(1));
        }
    }
    ASSERT_GE(k, 0) << "no rejected statement lost the second row alone";

    // A write the engine refused is never passed over: whatever the answer
    // but Retry, the build is undone and the rows of the build before stay.
    Recibo(QStringLiteral("CBCT"), QStringLiteral("000700000002X"));
    const QStringList previas = FilasRecibo();
    ASSERT_NE(previas, completas_);
    for (const auto falla :
         {ado::Connection::Falla::Rechazo, ado::Connection::Falla::DiscoLleno, ado::Connection::Falla::Bloqueo}) {
        for (const int respuesta : {ui::kIgnorar, ui::kAbortar}) {
            SCOPED_TRACE(testing::Message() << static_cast<int>(falla) << " " << respuesta);
            EXPECT_EQ(ConFalla(k, falla, respuesta), kPrevia);
            EXPECT_EQ(FilasRecibo(), previas);
            ASSERT_EQ(PreguntasDelGenerador(), 1);
            const ui::Pregunta& p = entorno().Dialogos().preguntas.front();
            EXPECT_EQ(p.estilo, ui::kAbortarReintentarIgnorar + ui::kIconoCritico);
            EXPECT_TRUE(p.texto.startsWith(QStringLiteral("Ha ocurrido el Siguiente Error ("))) << p.texto.toStdString();
            EXPECT_EQ(entorno().Dialogos().preguntas.size(), 2);
        }
    }

    EXPECT_EQ(ConFalla(k, ado::Connection::Falla::Bloqueo, ui::kReintentar),
              QStringList{QStringLiteral("previa")} + formulas_.mid(1));
    EXPECT_EQ(FilasRecibo(), completas_);
    EXPECT_EQ(PreguntasDelGenerador(), 1);
}

TEST_F(FallasRecibo, ComprobanteAplicadoInexistentePregunta) {
    Linea(QStringLiteral("CB"), QStringLiteral("'1.1.01.01'"), QStringLiteral("'D'"), QStringLiteral("10"));
    Aplicacion(QStringLiteral("CB"), QStringLiteral("000799999999A"));
    // Ignored or aborted, the receipt is not built: the rows of the build
    // before stay and the formulas are as the caller made them.
    for (const int respuesta : {ui::kIgnorar, ui::kAbortar}) {
        Guion(respuesta);
        const QStringList f = Recibo(QStringLiteral("CB"), Id(), QString(), 1, -1, kPrevia);
        EXPECT_EQ(FilasRecibo(), completas_) << respuesta;
        EXPECT_EQ(f, kPrevia) << respuesta;
        ASSERT_EQ(PreguntasDelGenerador(), 1);
        EXPECT_TRUE(entorno().Dialogos().preguntas.front().texto.contains(QStringLiteral("  FC-000799999999A")));
    }
}

TEST(ErroresRecibo, SoloVentanaModalYTextoRechazadoSePasanPorAlto) {
    for (const auto& [numero, porAlto] : std::initializer_list<std::pair<qint32, bool>>{
             {401, true}, {ado::kErrTextoRechazado, true}, {ado::kErrFallaNoEspecificada, false},
             {ado::kErrDiscoLleno, false}, {ado::kErrSoloLectura, false}, {ado::kErrEscrituraDenegada, false},
             {ado::kErrBofEof, false}, {94, false}, {0, false}})
        EXPECT_EQ(printdata::ErrorPasadoPorAlto(numero), porAlto) << numero;
}

}  // namespace
