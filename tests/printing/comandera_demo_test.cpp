// The demo's restaurant orders print as tickets on the demo workstation's
// kitchen and bar printers.
#include "audit/apoyo_demo.h"

#include "platform/kit/texto.h"
#include "platform/ui/regional.h"
#include "printing/comandera_impresion.h"
#include "printing/comanderas.h"
#include "printing/puerto_serie.h"

namespace {

class Capturada : public printing::SalidaComandera {
public:
    explicit Capturada(QByteArray& destino) : destino_(destino) {}
    bool Abrir() override { return true; }
    bool Escribir(const QByteArray& bytes) override {
        destino_ += bytes;
        return true;
    }
    void Cerrar() override {}
    QString Error() const override { return QString(); }

private:
    QByteArray& destino_;
};

class ComandasDemo : public prueba::AuditConDemo {
protected:
    void SetUp() override {
        AuditConDemo::SetUp();
        regional_ = ui::regional();
        ui::EstablecerRegional(ui::Regional{});
        anterior_ = printing::InstalarFabricaSalida([this](const QString& d) {
            dispositivo = d;
            return std::make_unique<Capturada>(bytes);
        });
    }
    void TearDown() override {
        printing::InstalarFabricaSalida(anterior_);
        ui::EstablecerRegional(regional_);
        AuditConDemo::TearDown();
    }
    // The destination each type is configured to print on.
    QString Destino(const char* tc) {
        const QStringList d = Columna(QStringLiteral("SELECT DestinoDefault FROM TA_CONFIG_IMP_CPTE WHERE TC = '%1'")
                                          .arg(QLatin1String(tc)));
        return d.value(0);
    }
    QString dispositivo;
    QByteArray bytes;
    printing::FabricaSalida anterior_;
    ui::Regional regional_;
};

TEST_F(ComandasDemo, CadaTipoDePedidoImprimeSuTicketEnLaComanderaDeLaDemo) {
    struct Caso {
        const char* tc;
        QList<QByteArray> presentes;
        QList<QByteArray> ausentes;
    } const casos[] = {
        {"PECO", {"** COCINA **\n", "1,00  Milanesa napolitana\n", "1,00  Bife de chorizo\n",
                  "1,00  Ensalada mixta para compart\n      ir con tomate, lechuga y ce\n      bolla\n",
                  "3,00  Caf\xE9 con leche\n", "Familia Pereyra\n"},
         {"Gaseosa", "TOTAL", "visita"}},
        {"PEBA", {"** BARRA **\n", "1,00  Vino tinto malbec 750 ml\n", "3,00  Caf\xE9 con leche\n"},
         {"Gaseosa", "Milanesa", "TOTAL"}},
        {"  PE", {"TOTAL $", "Gaseosa", "\xA1Gracias por su visita!\n"}, {"** COCINA **", "** BARRA **"}},
    };
    for (const Caso& c : casos) {
        const QString destino = Destino(c.tc);
        ASSERT_TRUE(printing::EsDestinoComandera(destino)) << c.tc << " " << qPrintable(destino);
        bytes.clear();
        printing::ImprimirComanda(QString::fromLatin1(c.tc), QStringLiteral("000500000001X"), destino);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << c.tc;
        EXPECT_EQ(dispositivo, entorno().Ruta(QStringLiteral("comandera"))) << c.tc;
        EXPECT_TRUE(bytes.contains("MESA:12  Mozo:Jorge Medina\n")) << c.tc << "\n" << bytes.toStdString();
        for (const QByteArray& p : c.presentes) EXPECT_TRUE(bytes.contains(p)) << c.tc << ": " << p.toStdString();
        for (const QByteArray& a : c.ausentes) EXPECT_FALSE(bytes.contains(a)) << c.tc << ": " << a.toStdString();
    }
}

TEST_F(ComandasDemo, ElPedidoYSusComandasCompartenElNumero) {
    // The orders and the kitchen and bar vouchers share their number.
    EXPECT_EQ(Columna(QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE IdComprobante = '000500000002X' ORDER BY TC")),
              QStringList({QStringLiteral("  PE"), QStringLiteral("PEBA"), QStringLiteral("PECO")}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_CpteInsumos WHERE TC = '  PE'")),
              QStringList{QStringLiteral("9")});
}

}  // namespace
