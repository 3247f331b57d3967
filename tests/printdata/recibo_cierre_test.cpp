// Closing steps of the receipt builder: blank rows up to the form's lines,
// copies of the rows written before them (named columns, copy number in
// Tipo), all of it only for this workstation; a voucher with nothing to print
// leaves no row and the formula list as the caller made it.
#include "printdata/recibo_apoyo.h"

namespace {

const QString kCB = QStringLiteral("000700000001X");
const QString kOtroPuesto = QStringLiteral("OTRO-EQUIPO|LUIS");

class CierreRecibo : public prueba::RecibosConDemo {
protected:
    void SetUp() override {
        prueba::RecibosConDemo::SetUp();
        // Another workstation printed the same receipt with many rows.
        for (int i = 0; i < 30; ++i)
            Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, IdComprobante, IdComplemento, Tipo, "
                                    "Columna4) VALUES ('  CB', '%1', '%2', 0, '1', 'ajena')")
                         .arg(kOtroPuesto, kCB));
        Recibo(QStringLiteral("CB"), kCB);
        originales_ = FilasRecibo();
        ASSERT_EQ(originales_.size(), 3);
    }
    QStringList originales_;
};

const QString kBlanca = QStringLiteral("  CB|1|~|~|~|  |~|~|~|~|~|~|~|~|~");

struct Relleno {
    qint32 items;
    int blancas;
};

TEST_F(CierreRecibo, RellenoHastaLasLineasDelFormulario) {
    for (const Relleno r : {Relleno{-1, 0}, Relleno{0, 0}, Relleno{2, 0}, Relleno{3, 0}, Relleno{4, 1},
                            Relleno{20, 17}}) {
        Recibo(QStringLiteral("CB"), kCB, QString(), 1, r.items);
        EXPECT_EQ(FilasRecibo(), originales_ + QStringList(r.blancas, kBlanca)) << r.items;
    }
    EXPECT_EQ(FilasRecibo(kOtroPuesto).size(), 30);
}

TEST_F(CierreRecibo, CopiasDeLasFilasOriginalesConSuNumero) {
    Recibo(QStringLiteral("CB"), kCB, QString(), 3, 4);
    QStringList esperadas = originales_ + QStringList{kBlanca};
    const QStringList una = esperadas;
    for (const char* k : {"2", "3"})
        for (QString f : una) esperadas << f.replace(QStringLiteral("  CB|1|"), QStringLiteral("  CB|") + QLatin1String(k) + QLatin1Char('|'));
    EXPECT_EQ(FilasRecibo(), esperadas);
    EXPECT_EQ(FilasRecibo(kOtroPuesto).size(), 30);
    EXPECT_TRUE(entorno().Dialogos().preguntas.empty());
}

TEST_F(CierreRecibo, SinAplicacionesNiAsientosNoQuedaFilaNiFormula) {
    const QStringList f = Recibo(QStringLiteral("CB"), QStringLiteral("000799999999X"), QString(), 2, 20,
                                 {QStringLiteral("previa"), QStringLiteral("otra")});
    EXPECT_EQ(f, (QStringList{QStringLiteral("previa"), QStringLiteral("otra")}));
    EXPECT_TRUE(FilasRecibo().isEmpty());
    EXPECT_EQ(FilasRecibo(kOtroPuesto).size(), 30);
}

// The header's SUSS retention prints when the journal lines held none; the
// other retentions stay those of the lines, which the header does not replace.
TEST_F(CierreRecibo, SussDeLaCabeceraCuandoLasLineasNoTienen) {
    Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET retsuss_importe = 33.5, RetIVA_importe = 99, RetGan_Importe = 7 "
                            "WHERE TC = '  CB' AND IdComprobante = '000700000001X'"));
    const QStringList f = Recibo(QStringLiteral("CB"), kCB);
    ASSERT_EQ(f.size(), 13);
    EXPECT_EQ(f[6], QStringLiteral("Prm_RetGanancias = '0,00'"));
    EXPECT_EQ(f[7], QStringLiteral("Prm_RetIVA = '21,00'"));
    EXPECT_EQ(f[9], QStringLiteral("Prm_RetSUSS = '33,50'"));
    EXPECT_EQ(f[12], QStringLiteral("TOTAL =  '33,50'"));
}

}  // namespace
