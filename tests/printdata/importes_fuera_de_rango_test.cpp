// Amounts beyond the currency's range in both print-data builders: the
// overflow (6) reaches the build's general error dialog and an abandoned
// build prints nothing; no row or formula holds another number. At the top
// of the range an amount still prints.
#include "printdata/pasos.h"
#include "printdata/recibo_apoyo.h"
#include "printdata/recibo_formulas.h"
#include "support/dialogos_guionados.h"

namespace {

const QString kA = QStringLiteral("000500000001A");

class ImportesFueraDeRango : public prueba::ReciboPropio {
protected:
    void Guion(std::initializer_list<int> respuestas) {
        entorno().Dialogos().preguntas.clear();
        entorno().Dialogos().respuestas.clear();
        for (const int r : respuestas) entorno().Dialogos().Responder(r);
    }
    // Each overflow asked about, as the routine in its title and its text,
    // then once that the voucher is not printed.
    void EsperarDesbordamientos(const char* rutina, int cuantos) {
        const QList<ui::Pregunta>& preguntas = entorno().Dialogos().preguntas;
        ASSERT_EQ(preguntas.size(), cuantos + 1);
        for (int i = 0; i < cuantos; ++i) {
            EXPECT_TRUE(preguntas[i].titulo.contains(QLatin1String(rutina))) << preguntas[i].titulo.toStdString();
            EXPECT_EQ(preguntas[i].texto, QStringLiteral("Ha ocurrido el Siguiente Error (6) Desbordamiento"));
        }
        EXPECT_TRUE(preguntas.last().texto.startsWith(QStringLiteral("No se pudo preparar el comprobante para imprimir")))
            << preguntas.last().texto.toStdString();
    }
};

// An item's total beyond the range: Abort, Ignore, or Retry then Abort,
// undoes the build; the rows of the build before stay.
TEST_F(ImportesFueraDeRango, ComprobanteConUnImporteFueraDeRango) {
    Generar(QStringLiteral("FC"), kA);
    const QStringList previas = Renglones();
    ASSERT_FALSE(previas.isEmpty());
    Ejecutar(QStringLiteral("UPDATE V_MV_CpteInsumos SET Total = 1000000000000000 WHERE IDCOMPROBANTE = '") + kA +
             QStringLiteral("' AND IDARTICULO = '0004'"));
    for (const auto& respuestas : {std::initializer_list<int>{ui::kAbortar}, std::initializer_list<int>{ui::kIgnorar},
                                   std::initializer_list<int>{ui::kReintentar, ui::kAbortar}}) {
        Guion(respuestas);
        Generar(QStringLiteral("FC"), kA);
        EsperarDesbordamientos("GeneraAuxiliarComprobantes", int(respuestas.size()));
        EXPECT_EQ(Renglones(), previas);
        EXPECT_FALSE(printdata::UltimaConstruccionCompleta());
    }
}

// A receipt's journal line beyond the range: Abort undoes the build and
// leaves the caller's formula list as it was.
TEST_F(ImportesFueraDeRango, ReciboConUnImporteFueraDeRango) {
    Vaciar();
    Aplicacion(QStringLiteral("CB"));
    Linea(QStringLiteral("CB"), QStringLiteral("'1.1.01.01'"), QStringLiteral("'D'"), QStringLiteral("1000000000000000"));
    Guion({ui::kAbortar});
    const QStringList previa = {QStringLiteral("previa")};
    EXPECT_EQ(Recibo(QStringLiteral("CB"), Id(), QString(), 1, -1, previa), previa);
    EsperarDesbordamientos("GeneraAuxiliarRecibo_PagoCobranza", 1);
    EXPECT_TRUE(FilasRecibo().isEmpty());
    EXPECT_FALSE(printdata::UltimaConstruccionCompleta());
}

// The receipt's totals add up in the currency type and print exactly up to
// the top of its range; past it the sum is the overflow.
TEST_F(ImportesFueraDeRango, FormulasDelReciboHastaElTopeDelRango) {
    const printdata::Importe tope = printdata::Importe::DeDiezmilesimos(9223372036854775807LL);
    EXPECT_EQ(printdata::MonedaFormula(tope), QStringLiteral("922.337.203.685.477,58"));
    EXPECT_EQ(printdata::MonedaFormula(-tope), QStringLiteral("-922.337.203.685.477,58"));
    printdata::TotalesRecibo t;
    t.importeMP = tope;
    t.descuentos = printdata::Importe::De(0.0001);
    EXPECT_THROW(printdata::FormulasRecibo(QStringLiteral("CB"), t, QString()), kit::Desbordamiento);
}

}  // namespace
