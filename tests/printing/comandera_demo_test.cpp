// The demo's restaurant orders print as tickets on the demo workstation's
// kitchen and bar printers.
#include "printing/apoyo_comandera.h"

#include "printing/comandera_impresion.h"

namespace {

// Tickets go to `registro` through the captured port, not to a device.
class ComandasDemo : public prueba::ComanderaConDemo {
protected:
    // The destination each type is configured to print on.
    QString Destino(const char* tc) {
        // Returns the configured DestinoDefault of a type, or an empty string when the type has no
        // row.
        const QStringList d = Columna(QStringLiteral("SELECT DestinoDefault FROM TA_CONFIG_IMP_CPTE WHERE TC = '%1'")
                                          .arg(QLatin1String(tc)));
        return d.value(0);
    }
};

// Each order type of voucher 000500000001X is checked: PECO for the kitchen, PEBA for the bar, and
// "  PE", the full ticket with total and farewell.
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
        // Every type must already be configured to a kitchen-printer destination.
        ASSERT_TRUE(printing::EsDestinoComandera(destino)) << c.tc << " " << qPrintable(destino);
        // A fresh record for each type, so the bytes of each ticket are checked on their own.
        registro = prueba::RegistroSalida();
        printing::ImprimirComanda(QString::fromLatin1(c.tc), QStringLiteral("000500000001X"), destino);
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << c.tc;
        EXPECT_EQ(registro.dispositivo, entorno().Ruta(QStringLiteral("comandera"))) << c.tc;
        const QByteArray bytes = registro.Todo();
        EXPECT_TRUE(bytes.contains("MESA:12  Mozo:Jorge Medina\n")) << c.tc << "\n" << bytes.toStdString();
        // Item lines are a 6-character quantity column plus up to 27 description characters.
        // Longer descriptions continue on lines indented by 6 spaces, as in "Ensalada mixta para
        // compart" followed by "ir con tomate, lechuga y ce".
        for (const QByteArray& p : c.presentes) EXPECT_TRUE(bytes.contains(p)) << c.tc << ": " << p.toStdString();
        for (const QByteArray& a : c.ausentes) EXPECT_FALSE(bytes.contains(a)) << c.tc << ": " << a.toStdString();
    }
}

// The order "  PE" and its kitchen and bar vouchers share IdComprobante 000500000002X. The order
// has 9 item lines.
TEST_F(ComandasDemo, ElPedidoYSusComandasCompartenElNumero) {
    // The orders and the kitchen and bar vouchers share their number.
    EXPECT_EQ(Columna(QStringLiteral("SELECT TC FROM V_MV_CPTE WHERE IdComprobante = '000500000002X' ORDER BY TC")),
              QStringList({QStringLiteral("  PE"), QStringLiteral("PEBA"), QStringLiteral("PECO")}));
    EXPECT_EQ(Columna(QStringLiteral("SELECT COUNT(*) FROM V_MV_CpteInsumos WHERE TC = '  PE'")),
              QStringList{QStringLiteral("9")});
}

}  // namespace
