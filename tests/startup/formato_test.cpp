/*
 * Tests the start-up formatting helpers inside the fixture's folder and regional settings. These
 * are currency formatting with its rounding, separators, range limits and width, checks for file
 * existence, temporary file names and the exclusive temporary file, date patterns and parsing, and
 * the number readers. The table tests set the regional settings and gCantidadDecimales before
 * every call, because FmtMoney takes them from those globals rather than from its arguments.
 */
#include "entorno_inicio.h"
#include "startup/formato.h"
#include "startup/numeros.h"

#include "platform/kit/desbordamiento.h"

#include <QFileInfo>
#include <QRegularExpression>
#include <sys/stat.h>

using namespace startup;

namespace {

class Formato : public pruebas::EntornoInicio {};

// Describes one FmtMoneda call: the input text, a decimals count or code, whether to group
// thousands, the configured decimals text, the locale's currency digits, and the expected output.
struct CasoMoneda {
    const char* valor;
    int decimales;
    bool miles;
    const char* configurados;   // gCantidadDecimales
    int digitosRegionales;
    const char* esperado;
};

TEST_F(Formato, FmtMonedaSegunDecimalesYSeparadores) {
    // For example, kDecimalesRegionales takes the count from the locale, so 3 digits give
    // 1.234,500. kDecimalesConfigurados reads gCantidadDecimales, and " 3" still gives 7,250. A
    // negative that rounds to zero loses its sign, so -0,001 prints 0,00.
    const CasoMoneda casos[] = {
        {"1234,5", 2, true, "", 2, "1.234,50"},
        {"1234,5", 2, false, "", 2, "1234,50"},
        {"1234567,891", 2, true, "", 2, "1.234.567,89"},
        {"2,5", kDecimalesNinguno, false, "", 2, "2"},
        {"3,5", kDecimalesNinguno, false, "", 2, "4"},
        {"2,125", 2, false, "", 2, "2,12"},     // halves to even
        {"2,135", 2, false, "", 2, "2,14"},
        {"1234,5", kDecimalesRegionales, true, "", 2, "1.234,50"},
        {"1234,5", kDecimalesRegionales, true, "", 3, "1.234,500"},
        {"abc 1", kDecimalesSinFormato, true, "", 2, "abc 1"},
        {"7,25", kDecimalesConfigurados, false, " 3", 2, "7,250"},
        {"7,25", kDecimalesConfigurados, false, " ", 2, "7,25"},     // missing key: the locale's
        {"-1234,5", 2, true, "", 2, "-1.234,50"},
        {"-0,001", 2, false, "", 2, "0,00"},
        {"12", 6, false, "", 2, "12,000000"},
    };
    for (const CasoMoneda& c : casos) {
        ui::Regional r;
        r.digitosMoneda = c.digitosRegionales;
        ui::EstablecerRegional(r);
        gCantidadDecimales = QString::fromUtf8(c.configurados);
        EXPECT_EQ(FmtMoneda(QString::fromUtf8(c.valor), c.decimales, c.miles), QString::fromUtf8(c.esperado))
            << c.valor << " " << c.decimales;
    }
}

// Up to both ends of the currency's range the amount prints itself; one
// ten-thousandth past either is the currency's overflow, thrown to the
// caller's handler, never another number.
TEST_F(Formato, FmtMonedaHastaLosExtremosDelRango) {
    struct Caso {
        const char* valor;
        int decimales;
        const char* esperado;   // null: overflow
    } const casos[] = {
        {"922337203685477,5807", 2, "922.337.203.685.477,58"},
        {"922.337.203.685.477,5807", 4, "922.337.203.685.477,5807"},
        {"922337203685477.5807", 2, "922.337.203.685.477,58"},
        {"-922.337.203.685.477,5807", 2, "-922.337.203.685.477,58"},
        {"922337203685476,5", kDecimalesNinguno, "922.337.203.685.476"},   // a half to even
        {"922337203685477,5807", 0 /* the locale's 2 */, "922.337.203.685.477,58"},
        {"922337203685477,5808", 2, nullptr},
        {"-922337203685477,5808", 2, nullptr},
        {"1000000000000000", 2, nullptr},
        {"-1.000.000.000.000.000,00", 2, nullptr},
        {"922337203685477,58", kDecimalesNinguno, nullptr},   // rounds to ...478: past the top
        {"99999999999999999999999999999", 2, nullptr},
    };
    // One default locale serves the whole table. The inputs may use ',' or '.' as the decimal mark
    // and may carry thousands dots, yet the range edge ...477,5807 still fits while ...477,5808
    // does not.
    ui::EstablecerRegional(ui::Regional{});
    for (const Caso& c : casos) {
        const QString valor = QString::fromUtf8(c.valor);
        if (c.esperado)
            EXPECT_EQ(FmtMoneda(valor, c.decimales, true), QString::fromUtf8(c.esperado)) << c.valor;
        else
            EXPECT_THROW(FmtMoneda(valor, c.decimales, true), kit::Desbordamiento) << c.valor;
    }
    // The unformatted code never reads the amount.
    EXPECT_EQ(FmtMoneda(QStringLiteral("1000000000000000"), kDecimalesSinFormato, true),
              QStringLiteral("1000000000000000"));
}

TEST_F(Formato, FmtMonedaUsaLosSeparadoresRegionales) {
    ui::Regional r;
    r.separadorDecimal = QLatin1Char('.');
    r.separadorMiles = QLatin1Char(',');
    ui::EstablecerRegional(r);
    // With '.' as the decimal mark, 1234.5 is read as a value with a half and printed as 1,234.50.
    // With no decimals the half rounds to even, giving 1,234.
    EXPECT_EQ(FmtMoneda(QStringLiteral("1234.5"), 2, true), QStringLiteral("1,234.50"));
    EXPECT_EQ(FmtMoneda(QStringLiteral("1234.5"), kDecimalesNinguno, true), QStringLiteral("1,234"));
}

TEST_F(Formato, FmtMonedaLimitaElAnchoA25) {
    // The width is passed by reference: 40 is cut to 25 and written back, and the text is padded
    // to that width. A width of 0 means no padding, and a literal 8 pads to 8.
    int ancho = 40;
    const QString texto = FmtMoneda(QStringLiteral("10"), 2, false, ancho);
    EXPECT_EQ(ancho, 25);
    EXPECT_EQ(texto.size(), 25);
    EXPECT_TRUE(texto.trimmed() == QStringLiteral("10,00"));
    int sinAncho = 0;
    EXPECT_EQ(FmtMoneda(QStringLiteral("10"), 2, false, sinAncho), QStringLiteral("10,00"));
    EXPECT_EQ(FmtMoneda(QStringLiteral("10"), 2, false, 8).size(), 8);
}

TEST_F(Formato, ExisteArchivo) {
    // The space in the name gives the quoted form something to protect. The quotes are stripped
    // before the lookup, and neither a folder nor an empty path counts as a file.
    Escribir(QStringLiteral("a b.txt"), "x");
    EXPECT_TRUE(ExisteArchivo(Ruta(QStringLiteral("a b.txt"))));
    EXPECT_TRUE(ExisteArchivo(QLatin1Char('"') + Ruta(QStringLiteral("a b.txt")) + QLatin1Char('"')));
    EXPECT_FALSE(ExisteArchivo(Ruta(QStringLiteral("no.txt"))));
    EXPECT_FALSE(ExisteArchivo(Carpeta()));
    EXPECT_FALSE(ExisteArchivo(QString()));
}

TEST_F(Formato, NombreArchivoTemporal) {
    // TEMP is given a trailing slash to check that the name does not double it. The part after the
    // folder must be exactly eight digits followed by .tmp.
    const QString temp = Carpeta() + QStringLiteral("/");
    pruebas::VariableEntorno t("TEMP", temp.toLocal8Bit());
    app->ahora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 120));
    const QString nombre = NombreArchivoTemporal();
    EXPECT_TRUE(nombre.startsWith(temp));
    EXPECT_FALSE(nombre.contains(QStringLiteral("//")));
    EXPECT_TRUE(QStringView(nombre).mid(temp.size()).toString().contains(
        QRegularExpression(QStringLiteral("^\\d{8}\\.tmp$"))));
    // Same tick, same name.
    EXPECT_EQ(NombreArchivoTemporal(), nombre);

    {
        // With both TEMP and TMP empty, the name falls back to the program folder.
        pruebas::VariableEntorno sinTemp("TEMP", QByteArray());
        pruebas::VariableEntorno tmp("TMP", QByteArray());
        EXPECT_TRUE(NombreArchivoTemporal().startsWith(Carpeta() + QLatin1Char('/')));
    }
}

TEST_F(Formato, ArchivoTemporalExclusivoYBorrado) {
    pruebas::VariableEntorno t("TEMP", Carpeta().toLocal8Bit());
    app->ahora = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9, 120));
    // A foreign file takes the name the current tick gives, so Crear meets a clash, and that file
    // must come through with its contents unchanged.
    const QString ocupado = NombreArchivoTemporal();
    Escribir(QFileInfo(ocupado).fileName(), "ajeno");
    QString ruta;
    {
        ArchivoTemporal a;
        ASSERT_TRUE(a.Crear());
        ruta = a.Ruta();
        EXPECT_NE(ruta, ocupado);   // the clash is retried under another number
        // The mode bits 0600 mean read and write for the owner only.
        struct stat st {};
        ASSERT_EQ(::stat(QFile::encodeName(ruta).constData(), &st), 0);
        EXPECT_EQ(st.st_mode & 0777, 0600u);
        EXPECT_TRUE(a.EscribirYCerrar("GO\n"));
        EXPECT_EQ(Leer(ruta), QByteArray("GO\n"));
    }
    // Leaving the scope destroyed the ArchivoTemporal, and its file went with it.
    EXPECT_FALSE(QFileInfo::exists(ruta));
    EXPECT_EQ(Leer(ocupado), QByteArray("ajeno"));
}

TEST_F(Formato, PatronesDeLosRegistros) {
    // The 59 seconds are dropped, not rounded into the next minute, and the date is day/month with
    // a two-digit year.
    const QDateTime t(QDate(2024, 3, 5), QTime(14, 7, 59));
    EXPECT_EQ(FormatearFecha(t, FormatoFechaHora()), QStringLiteral("05/03/24 14:07"));
    EXPECT_EQ(FormatearFecha(t, FormatoFecha() + QLatin1Char(' ') + FormatoHora()), QStringLiteral("05/03/24 14:07"));
}

TEST_F(Formato, LeerFecha) {
    // Day-first dates are accepted with two- or four-digit years, surrounding spaces and an
    // optional time, as are ISO dates. An impossible day such as 31/02 or a plain word gives an
    // invalid QDateTime.
    EXPECT_EQ(LeerFecha(QStringLiteral("31/12/2023")), QDateTime(QDate(2023, 12, 31), QTime(0, 0)));
    EXPECT_EQ(LeerFecha(QStringLiteral(" 1/2/24 10:30 ")), QDateTime(QDate(2024, 2, 1), QTime(10, 30)));
    EXPECT_EQ(LeerFecha(QStringLiteral("2024-02-01 10:30:05")), QDateTime(QDate(2024, 2, 1), QTime(10, 30, 5)));
    EXPECT_FALSE(LeerFecha(QStringLiteral("31/02/2024")).isValid());
    EXPECT_FALSE(LeerFecha(QStringLiteral("hoy")).isValid());
}

TEST(Numeros, NumeroInicialYEnteros) {
    // NumeroInicial reads the number at the start after leading spaces and gives 0 when there is
    // none. Entero16 rounds halves to even, so 2.5 gives 2 and 3.5 gives 4. It gives nullopt past
    // the 16-bit range, while 40000 still fits Entero32.
    EXPECT_EQ(NumeroInicial(QStringLiteral(" 12.5abc")), 12.5);
    EXPECT_EQ(NumeroInicial(QStringLiteral("-3")), -3);
    EXPECT_EQ(NumeroInicial(QStringLiteral("x1")), 0);
    EXPECT_EQ(NumeroInicial(QStringLiteral(" ")), 0);
    EXPECT_EQ(Entero16(QStringLiteral("2.5")), std::optional<qint16>(2));
    EXPECT_EQ(Entero16(QStringLiteral("3.5")), std::optional<qint16>(4));
    EXPECT_EQ(Entero16(QStringLiteral("40000")), std::nullopt);
    EXPECT_EQ(Entero32(QStringLiteral("40000")), std::optional<qint32>(40000));
}

}  // namespace
