// The QR code's data: fixed-width numbers, the tax authority's codes, the
// text the code carries and the start date of QR printing.
#include "printdata/apoyo_generador.h"
#include "printdata/qr_comprobante.h"

#include <QImage>

namespace {

using printdata::FormatearNumero;

// Sets the given decimal separator and uses the other mark for thousands. The formatting under
// test reads the separator from the regional settings.
void Regional(QChar separador) {
    ui::Regional r;
    r.separadorDecimal = separador;
    r.separadorMiles = separador == QLatin1Char(',') ? QLatin1Char('.') : QLatin1Char(',');
    ui::EstablecerRegional(r);
}

// FormatearNumero pads the integer part with zeros to the requested number of digits and appends
// exactly the requested number of decimals, cutting extra ones without rounding. For example,
// "1234,5" with 13 and 2 gives 0000000001234 followed by 50. A minus sign goes in front as one
// character more. A longer integer part is never cut, and with zero digits asked, "9,5" keeps its
// 9.
TEST(FormatearNumero, CerosALaIzquierdaYDecimalesCortadosSinRedondear) {
    struct Caso {
        char separador;
        const char* numero;
        int enteros, decimales;
        const char* esperado;
    };
    const Caso casos[] = {
        {',', "1234,5", 13, 2, "000000000123450"},
        {',', "7", 13, 2, "000000000000700"},
        {',', "12,345", 13, 2, "000000000001234"},   // third decimal dropped, not rounded
        {',', "350,5", 13, 6, "0000000000350500000"},
        {',', "0,999", 3, 2, "00099"},
        {',', "", 13, 2, "000000000000000"},
        {',', "  42abc", 4, 0, "0042"},               // a leading number; no decimals asked
        {',', "-5", 13, 2, "-000000000000500"},       // the sign in front, one character more
        {',', "123456789012345,1", 13, 2, "12345678901234510"},   // never cut
        {',', "1234.4", 13, 2, "000000000123400"},    // the other separator loses the decimals
        {',', "9,5", 0, 1, "95"},
        {'.', "1234.5", 13, 2, "000000000123450"},
        {'.', "1234,5", 13, 2, "000000000123400"},
    };
    // Each case sets its own separator, so the cases do not depend on their order.
    for (const Caso& c : casos) {
        Regional(QLatin1Char(c.separador));
        EXPECT_EQ(FormatearNumero(QString::fromLatin1(c.numero), c.enteros, c.decimales),
                  QString::fromLatin1(c.esperado))
            << c.numero << " con " << c.separador;
        // The separator the QR code uses must follow the regional setting just made.
        EXPECT_EQ(printdata::SeparadorDecimal(), QString(QLatin1Char(c.separador)));
    }
    // Restores the default settings so later tests do not see a changed separator.
    ui::EstablecerRegional(ui::Regional());
}

// CodigoTipoComprobante maps type, letter and the credit-invoice flag to a code, ignoring blanks
// and case ("fc" with "a" gives 1). In every case shown, each credit code is the plain one plus
// 200, for example B invoice 6 becoming 206. Letter M with credit, an unknown or empty letter, and
// types other than invoices and notes give 0.
TEST(CodigosAfip, TipoDeComprobantePorTipoLetraYFacturaDeCredito) {
    struct Caso {
        const char* tc;
        const char* letra;
        bool credito;
        int codigo;
    };
    const Caso casos[] = {
        {"  FC", "A", false, 1},   {"  ND", "A", false, 2},  {"  NC", "A", false, 3},  {"  FC", "B", false, 6},
        {"  ND", "B", false, 7},   {"  NC", "b", false, 8},  {"  FC", "C", false, 11}, {"  ND", "C", false, 12},
        {"  NC", "C", false, 13},  {"  FC", "M", false, 51}, {"  ND", "M", false, 52}, {"  NC", "M", false, 53},
        {"  FC", "E", false, 19},  {"  ND", "E", false, 20}, {"  NC", "E", false, 21}, {" FCE", "A", true, 201},
        {" NDE", "A", true, 202},  {" NCE", "A", true, 203}, {" FCE", "B", true, 206}, {"  ND", "B", true, 207},
        {"  NC", "B", true, 208},  {" FCE", "C", true, 211}, {"  ND", "C", true, 212}, {"  NC", "C", true, 213},
        {"fc", "a", false, 1},     {"  FC", "X", false, 0},  {"  FC", "M", true, 0},   {"  RM", "R", false, 0},
        {"  OT", "X", false, 0},   {"NCFP", "X", false, 0},  {"  FC", "", false, 0},
    };
    for (const Caso& c : casos)
        EXPECT_EQ(printdata::CodigoTipoComprobante(QString::fromLatin1(c.tc), QString::fromLatin1(c.letra), c.credito),
                  c.codigo)
            << c.tc << c.letra << c.credito;
}

// CodigoTipoDocumento accepts a trimmed known code or a name in any case. Anything else, including
// empty text, "1", "LE" and the unknown code 81, gives 99.
TEST(CodigosAfip, TipoDeDocumentoPorCodigoONombre) {
    const std::pair<const char*, int> casos[] = {
        {"80", 80}, {"86", 86}, {"87", 87}, {"94", 94},       {"96", 96},     {"99", 99},     {" 80 ", 80},
        {"CUIT", 80}, {"cuil", 86}, {"CDI", 87}, {"Pasaporte", 94}, {"DNI", 96}, {"", 99},   {"1", 99},
        {"LE", 99},   {"81", 99},
    };
    for (const auto& [tipo, codigo] : casos)
        EXPECT_EQ(printdata::CodigoTipoDocumento(QString::fromLatin1(tipo)), codigo) << tipo;
}

// The JSON the code carries, out of its base 64.
QString Json(const QString& texto) {
    // Strips the fixed address prefix and decodes the base 64 rest. EXPECT is used because gtest's
    // ASSERT cannot return from a function that yields a value.
    const QString prefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
    EXPECT_TRUE(texto.startsWith(prefijo)) << texto.toStdString();
    return QString::fromUtf8(QByteArray::fromBase64(texto.mid(prefijo.size()).toLatin1()));
}

TEST(TextoQR, ValoresEnOrdenConImportesDecimalesYTextosEscapados) {
    printdata::DatosQR d;
    d.fecha = QStringLiteral("2025-03-03");
    d.cuit = QStringLiteral("30712345679");
    d.puntoVenta = 5;
    d.tipoComprobante = 201;
    d.numero = 12345678;
    d.importe = QStringLiteral("000000000123450");
    d.moneda = QStringLiteral("DOL");
    d.cotizacion = QStringLiteral("0000000000350500000");
    d.tipoDocumento = 80;
    d.documento = QStringLiteral("20123456786");
    d.autorizacion = QStringLiteral("75091234567890");
    // Keys follow a fixed order, with ver 1 and tipoCodAut "A" always present. Digit-only texts
    // print as JSON numbers. The fixed-width amount "000000000123450" returns to 1234.50 with two
    // decimals, and the 19-digit rate returns to 350.500000 with six.
    EXPECT_EQ(Json(printdata::TextoQR(d)),
              QStringLiteral("{\"ver\":1,\"fecha\":\"2025-03-03\",\"cuit\":30712345679,\"ptoVta\":5,\"tipoCmp\":201,"
                             "\"nroCmp\":12345678,\"importe\":1234.50,\"moneda\":\"DOL\",\"ctz\":350.500000,"
                             "\"tipoDocRec\":80,\"nroDocRec\":20123456786,\"tipoCodAut\":\"A\","
                             "\"codAut\":75091234567890}"));

    // Texts that are not digits stay texts, escaped; rate 1 stays 1.
    d.cuit = QStringLiteral("30\"71");
    // A signed fixed-width amount keeps its sign, printing as -5.00.
    d.importe = QStringLiteral("-000000000000500");
    // A rate of "1" is printed as 1, with no decimals added.
    d.cotizacion = QStringLiteral("1");
    // A document with dots is not all digits, so it stays a JSON string.
    d.documento = QStringLiteral("28.123.456");
    // An empty authorisation becomes the empty string "".
    d.autorizacion.clear();
    EXPECT_EQ(Json(printdata::TextoQR(d)),
              QStringLiteral("{\"ver\":1,\"fecha\":\"2025-03-03\",\"cuit\":\"30\\\"71\",\"ptoVta\":5,\"tipoCmp\":201,"
                             "\"nroCmp\":12345678,\"importe\":-5.00,\"moneda\":\"DOL\",\"ctz\":1,"
                             "\"tipoDocRec\":80,\"nroDocRec\":\"28.123.456\",\"tipoCodAut\":\"A\",\"codAut\":\"\"}"));
}

TEST(ImagenQR, UnPngCuadrado) {
    const QByteArray png = printdata::ImagenQR(QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=e30="));
    // The standard eight-byte PNG file signature.
    ASSERT_TRUE(png.startsWith("\x89PNG\r\n\x1a\n"));
    const QImage imagen = QImage::fromData(png, "PNG");
    ASSERT_FALSE(imagen.isNull());
    EXPECT_EQ(imagen.width(), imagen.height());
    // The quiet zone is white.
    EXPECT_EQ(qGray(imagen.pixel(0, 0)), 255);
    EXPECT_EQ(qGray(imagen.pixel(imagen.width() - 1, imagen.height() - 1)), 255);
}

using InicioQR = prueba::GeneradorConDemo;

// FechaInicioQR reads the setting as day/month/year after trimming blanks. An empty or missing
// setting falls back to 1 March 2021. Another layout or an impossible date gives a null date, not
// the fallback.
TEST_F(InicioQR, FechaDeInicioLeidaDiaMesAnio) {
    struct Caso {
        const char* valor;   // nullptr: the setting is missing
        QDate esperada;
    };
    const Caso casos[] = {{"01/03/2021", QDate(2021, 3, 1)}, {" 15/06/2022 ", QDate(2022, 6, 15)},
                          {"05/11/2022", QDate(2022, 11, 5)}, {"", QDate(2021, 3, 1)},
                          {nullptr, QDate(2021, 3, 1)},       {"2022-06-15", QDate()},
                          {"31/02/2022", QDate()}};
    for (const Caso& c : casos) {
        // A nullptr value leaves the key absent from the settings.
        Configurar(QStringLiteral("FechaInicioeFacQR"), c.valor);
        EXPECT_EQ(printdata::FechaInicioQR(), c.esperada) << (c.valor ? c.valor : "(sin clave)");
    }
}

}  // namespace
