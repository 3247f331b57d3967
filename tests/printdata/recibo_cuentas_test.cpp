// Account lookups of the receipt builder over the demo chart of accounts:
// the retention and discount accounts with their fallbacks, the payment
// method tests (codes trimmed, methods without regard to case, the bank
// cheque class) and the retention checks (codes compared as given).
#include "printdata/recibo_apoyo.h"
#include "printdata/recibo_cuentas.h"

namespace {

using namespace printdata;

// The fixture adds nothing: the lookups run against the demo database that RecibosConDemo
// prepares.
class CuentasRecibo : public prueba::RecibosConDemo {};

TEST_F(CuentasRecibo, CuentasDeRetencionYDescuentoConSusReservas) {
    struct Caso {
        const char* cambio;   // statement run first, or nullptr
        bool cobranza;
        const char* esperadas;   // IVA|IB|Ganancias|descuento
    };
    const Caso casos[] = {
        {nullptr, true, "1.1.04.01|1.1.04.02|1.1.04.03|5.1.01.01"},
        {nullptr, false, "2.1.03.02|1.1.04.02|1.1.04.03|4.2.01.01"},
        {"UPDATE TA_CUENTASIVA SET CB_RETIVA = '', CB_DESCUENTO = '   ', CFI_RETPERC = ' 9.1 '", true,
         "9.1|1.1.04.02|1.1.04.03|5.1.01.01"},
        {"UPDATE TA_CUENTASIVA SET CFI_RETPERC = NULL", true, "|1.1.04.02|1.1.04.03|5.1.01.01"},
        {"DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'CuentaDesCuentosOtorgados'", true,
         "|1.1.04.02|1.1.04.03| "},
        {"DELETE FROM TA_CUENTASIVA", true, "|||4.2.01.01"},
        {nullptr, false, "|||4.2.01.01"},
    };
    for (const Caso& c : casos) {
        if (c.cambio) Ejecutar(QString::fromLatin1(c.cambio));
        const CuentasIVA r = CuentaIVADF(c.cobranza);
        EXPECT_EQ(QStringList({r.retIVA, r.retIB, r.retGan, r.descuento}).join(QLatin1Char('|')),
                  QLatin1String(c.esperadas))
            << (c.cambio ? c.cambio : "demo") << ' ' << c.cobranza;
    }
}

// The lower-case "tj" still marks a card account. The inserted account, with MedioDePago CH and
// TipoVista bc, counts as both a cheque and a bank cheque, and its padded description comes back
// trimmed.
TEST_F(CuentasRecibo, MediosDePagoPorCodigoRecortado) {
    Ejecutar(QStringLiteral("UPDATE MA_CUENTAS SET MedioDePago = 'tj' WHERE CODIGO = '1.1.01.05'"));
    Ejecutar(QStringLiteral("INSERT INTO MA_CUENTAS (CODIGO, CodigoOpcional, DESCRIPCION, MedioDePago, TipoVista) "
                            "VALUES ('1.1.09.01', '110901', '  Cheques O''Higgins  ', 'CH', 'bc')"));
    struct Caso {
        const char* codigo;
        const char* clases;   // EF/ret, CH, TJ, CH banco, DB, DC as 0/1
        const char* descripcion;
    };
    // A padded code classifies like its trimmed form. An unknown code gives all zeros and leaves
    // the description at "-".
    const Caso casos[] = {
        {"1.1.01.01", "100000", "Caja"},
        {" 1.1.01.01 ", "100000", "Caja"},
        {"1.1.04.04", "100000", "Retenciones SUSS sufridas"},
        {"1.1.01.02", "010000", "Valores a depositar"},
        {"1.1.01.05", "001000", "Tarjetas a cobrar"},
        {"1.1.09.01", "010100", "Cheques O'Higgins"},
        {"1.1.01.06", "000010", "Mercado Pago"},
        {"1.1.02.01", "000001", "Banco Nación cuenta corriente"},
        {"4.1.01.01", "000000", "Ventas"},
        {"9.9.99.99", "000000", "-"},
    };
    for (const Caso& c : casos) {
        const QString codigo = QString::fromLatin1(c.codigo);
        QString clases;
        QString d = QStringLiteral("-"), dEf = QStringLiteral("-");
        clases += EsCuentaEfectivoORetencion(QString(), dEf, codigo) ? u'1' : u'0';
        clases += EsCuentaCheque(QString(), d, codigo) ? u'1' : u'0';
        clases += EsCuentaTarjeta(QString(), d, codigo) ? u'1' : u'0';
        // The bank-cheque, DB and DC tests take the code by reference and may rewrite it, so k is
        // reset before each call.
        QString k = codigo;
        clases += EsCuentaChequeBanco(QString(), k, d) ? u'1' : u'0';
        k = codigo;
        clases += EsCuentaMedioDB(QString(), k, d) ? u'1' : u'0';
        k = codigo;
        clases += EsCuentaMedioDC(QString(), k, d) ? u'1' : u'0';
        EXPECT_EQ(clases, QLatin1String(c.clases)) << c.codigo;
        // The other tests leave the description alone when the account is missing;
        // the cash test empties it.
        EXPECT_EQ(d, QString::fromUtf8(c.descripcion)) << c.codigo;
        // dEf equals d when the account is found and is empty when it is not.
        EXPECT_EQ(dEf, d == QLatin1String("-") ? QString() : d) << c.codigo;
    }
}

TEST_F(CuentasRecibo, CodigoOpcionalYRetencionesPorCodigoExacto) {
    QString d;
    // An optional code with surrounding spaces still finds the account, while an all-blank one
    // does not.
    EXPECT_TRUE(EsCuentaEfectivoORetencion(QStringLiteral(" 110101 "), d, QString()));
    EXPECT_EQ(d, QStringLiteral("Caja"));
    EXPECT_FALSE(EsCuentaEfectivoORetencion(QStringLiteral("   "), d, QString()));
    QString codigo = QStringLiteral("x");
    // Given an optional code, EsCuentaMedioDB writes the account's main code into codigo,
    // replacing "x".
    EXPECT_TRUE(EsCuentaMedioDB(QStringLiteral("110106"), codigo, d));
    EXPECT_EQ(codigo, QStringLiteral("1.1.01.06"));

    bool porOpcional = false;
    codigo = QStringLiteral("110402");
    // ExisteCuenta also accepts the optional code, sets porOpcional, and rewrites codigo to the
    // main code.
    EXPECT_TRUE(ExisteCuenta(codigo, nullptr, true, porOpcional));
    EXPECT_TRUE(porOpcional);
    EXPECT_EQ(codigo, QStringLiteral("1.1.04.02"));

    // The retention checks compare codes exactly. A leading space, a non-retention account or a
    // quoted string all return empty. The SUSS account passes only VerCuentaRetOtra.
    for (const auto& [cuenta, iva, otra] : std::initializer_list<std::tuple<const char*, const char*, const char*>>{
             {"1.1.04.01", "1.1.04.01", ""}, {" 1.1.04.01", "", ""}, {"1.1.04.04", "", "1.1.04.04"},
             {"", "", ""}, {"1.1.01.01", "", ""}, {"x' OR '1'='1", "", ""}}) {
        EXPECT_EQ(VerCuentaRetIVA(QString::fromLatin1(cuenta)), QLatin1String(iva)) << cuenta;
        EXPECT_EQ(VerCuentaRetOtra(QString::fromLatin1(cuenta)), QLatin1String(otra)) << cuenta;
    }
    EXPECT_EQ(VerCuentaRetGanancias(QStringLiteral("1.1.04.03")), QStringLiteral("1.1.04.03"));
    EXPECT_EQ(VerCuentaRetIBrutos(QStringLiteral("1.1.04.02")), QStringLiteral("1.1.04.02"));
}

}  // namespace
