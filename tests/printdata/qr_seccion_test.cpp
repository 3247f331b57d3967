// The voucher's QR row: the stored PNG read back by a real QR reader, the tax
// authority's logo and the company logo, one row per workstation, type and id.
#include "printdata/apoyo_generador.h"

#include <QDir>
#include <QFile>
#include <QProcess>

namespace {

// Every QR payload must start with this prefix. The rest is the Base64 of the JSON the tests
// compare, so the prefix's length is cut off with mid() before decoding.
const QString kPrefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");

// Fixture over the demo generator. SetUp writes the tax-authority PNG and the company logo with
// known bytes into the test folder, so each test can compare the blobs stored in AUX_MV_CPTEQR
// byte for byte against afip_ and logo_.
class SeccionQR : public prueba::GeneradorConDemo {
protected:
    void SetUp() override {
        prueba::GeneradorConDemo::SetUp();
        // The two images get different lengths and steps so their contents differ, and a row that
        // stored one image in the other's column fails the byte comparisons.
        afip_ = Bytes(1500, 5);
        logo_ = Bytes(2048, 11);
        Escribir(QStringLiteral("AFIP.PNG"), afip_);
        // The setting names "imagenes"; the file's letters differ, as on Windows.
        Escribir(QStringLiteral("imagenes/LOGO.JPG"), logo_);
    }
    // Deterministic filler where byte i is (i*paso+1) & 0xFF. With paso 5, bytes 0, 1 and 51 are
    // 1, 6 and 0, since 256 wraps to 0. The tests only compare these bytes, so the contents need
    // not form a real image.
    static QByteArray Bytes(int largo, int paso) {
        QByteArray b(largo, '\0');
        for (int i = 0; i < largo; ++i) b[i] = static_cast<char>((i * paso + 1) & 0xFF);
        return b;
    }
    // Missing parent folders are created first so a nested name such as "imagenes/LOGO.JPG" can be
    // written. The ASSERT inside this void helper returns from the helper only, not from the
    // calling test.
    void Escribir(const QString& nombre, const QByteArray& bytes) {
        const QString ruta = entorno().Ruta(nombre);
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }

    // One AUX_MV_CPTEQR row. The image columns stay QVariant so that a NULL image can be told
    // apart from a stored blob.
    struct FilaQR {
        QString usuario, logo;
        QVariant qr, afip, empresa;
    };
    // Reads one voucher's QR rows ordered by Usuario, so the workstation order is stable. tc must
    // be given as stored and right-justified to four characters ("  FC"), because the WHERE clause
    // compares it exactly.
    QList<FilaQR> FilasQR(const QString& tc, const QString& id) {
        ado::Recordset rs;
        EXPECT_TRUE(rs.Open(QStringLiteral("SELECT Usuario, muestra_logo, QR_AFIP, IMG_AFIP, LOGO_EMPRESA FROM "
                                           "AUX_MV_CPTEQR WHERE TC = '") +
                                tc + QStringLiteral("' AND IdComprobante = '") + id +
                                QStringLiteral("' ORDER BY Usuario"),
                            *db::gDB().gCnn));
        QList<FilaQR> filas;
        for (; !rs.Eof(); rs.MoveNext())
            filas.append({rs.Valor(0).toString(), rs.Valor(1).toString(), rs.Valor(2), rs.Valor(3), rs.Valor(4)});
        return filas;
    }

    // What a QR reader finds in the PNG, as zbarimg prints it.
    QString Leer(const QByteArray& png) {
        // Every call reuses one file, and Truncate keeps a shorter PNG from leaving trailing bytes
        // of an earlier one.
        const QString ruta = entorno().Ruta(QStringLiteral("leido.png"));
        QFile f(ruta);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(png);
        f.close();
        QProcess zbar;
        // --raw prints only the decoded data without the symbol type, and --quiet drops the
        // summary line, so the trimmed standard output is the payload itself.
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), ruta});
        // If zbarimg cannot be started, waitForFinished returns false and the message names the
        // package to install.
        EXPECT_TRUE(zbar.waitForFinished(60000)) << "zbarimg (zbar-tools) no terminó o no está instalado";
        EXPECT_EQ(zbar.exitCode(), 0) << zbar.readAllStandardError().toStdString();
        return QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
    }

    // Builds the invoice's rows and reads its one QR row's data back.
    QString JsonDeFactura(const QString& id) {
        // Generar takes the bare type, while the rows are stored under the type padded to four
        // characters, hence "  FC" in the lookup.
        Generar(QStringLiteral("FC"), id);
        const QList<FilaQR> filas = FilasQR(QStringLiteral("  FC"), id);
        EXPECT_EQ(filas.size(), 1);
        // An empty string makes the caller's contains() check fail instead of indexing an empty
        // list.
        if (filas.isEmpty()) return {};
        const QString leido = Leer(filas[0].qr.toByteArray());
        // The prefix's length is cut off without being checked; the first test checks the prefix
        // explicitly.
        return QString::fromUtf8(QByteArray::fromBase64(leido.mid(kPrefijo.size()).toLatin1()));
    }

    QByteArray afip_, logo_;
};

// Each case builds a voucher, decodes its stored PNG with zbarimg and compares the JSON exactly,
// number formats included: amounts with two decimals, ctz as 1 for pesos but with six decimals for
// other currencies, and codAut as a number or as an empty string.
TEST_F(SeccionQR, ElLectorDeQRLeeLosDatosDelComprobante) {
    struct Caso {
        const char* tc;
        const char* id;
        const char* json;
    };
    const Caso casos[] = {
        {"FC", "000500000001A",
         "{\"ver\":1,\"fecha\":\"2025-03-03\",\"cuit\":30712345679,\"ptoVta\":5,\"tipoCmp\":1,\"nroCmp\":1,"
         "\"importe\":18035.00,\"moneda\":\"PES\",\"ctz\":1,\"tipoDocRec\":80,\"nroDocRec\":30701234561,"
         "\"tipoCodAut\":\"A\",\"codAut\":75091234567890}"},
        // No electronic data: the authorisation code is empty. Issued by the
        // second business unit: its own tax number.
        {"FC", "000500000001B",
         "{\"ver\":1,\"fecha\":\"2025-03-03\",\"cuit\":30798765432,\"ptoVta\":5,\"tipoCmp\":6,\"nroCmp\":1,"
         "\"importe\":7150.50,\"moneda\":\"PES\",\"ctz\":1,\"tipoDocRec\":99,\"nroDocRec\":0,"
         "\"tipoCodAut\":\"A\",\"codAut\":\"\"}"},
        // Euros: the currency's own code and the rate of the day's last rate row.
        {"FC", "000500000003C",
         "{\"ver\":1,\"fecha\":\"2025-03-03\",\"cuit\":30712345679,\"ptoVta\":5,\"tipoCmp\":11,\"nroCmp\":3,"
         "\"importe\":12345.67,\"moneda\":\"060\",\"ctz\":380.125000,\"tipoDocRec\":96,\"nroDocRec\":28123456,"
         "\"tipoCodAut\":\"A\",\"codAut\":75091234567892}"},
        {"NC", "000500000003A",
         "{\"ver\":1,\"fecha\":\"2025-03-03\",\"cuit\":30712345679,\"ptoVta\":5,\"tipoCmp\":3,\"nroCmp\":3,"
         "\"importe\":1210.00,\"moneda\":\"PES\",\"ctz\":1,\"tipoDocRec\":80,\"nroDocRec\":30701234561,"
         "\"tipoCodAut\":\"A\",\"codAut\":75091234567891}"},
        // Dollars at the voucher's own rate, not the day's.
        {"FC", "000500000002A",
         "{\"ver\":1,\"fecha\":\"2025-03-03\",\"cuit\":30712345679,\"ptoVta\":5,\"tipoCmp\":1,\"nroCmp\":2,"
         "\"importe\":1500.75,\"moneda\":\"DOL\",\"ctz\":1150.000000,\"tipoDocRec\":80,\"nroDocRec\":30701234561,"
         "\"tipoCodAut\":\"A\",\"codAut\":\"\"}"},
    };
    // Generar returns the stored four-character type, and the lookup uses it as given.
    for (const Caso& c : casos) {
        const QString tc = Generar(QString::fromLatin1(c.tc), QString::fromLatin1(c.id));
        const QList<FilaQR> filas = FilasQR(tc, QString::fromLatin1(c.id));
        // ASSERT ends the whole test on a wrong count, because the reference f below would
        // otherwise index an empty list.
        ASSERT_EQ(filas.size(), 1) << c.id;
        const FilaQR& f = filas[0];
        EXPECT_EQ(f.usuario, Puesto());
        const QString leido = Leer(f.qr.toByteArray());
        ASSERT_TRUE(leido.startsWith(kPrefijo)) << leido.toStdString();
        EXPECT_EQ(QString::fromUtf8(QByteArray::fromBase64(leido.mid(kPrefijo.size()).toLatin1())),
                  QString::fromLatin1(c.json))
            << c.tc << ' ' << c.id;
        // Invoices and notes show the company logo on the left.
        EXPECT_EQ(f.logo, QStringLiteral("IZ")) << c.id;
        // The AFIP.PNG and LOGO.JPG written in SetUp must appear unchanged in every case's row.
        EXPECT_EQ(f.afip.toByteArray(), afip_) << c.id;
        EXPECT_EQ(f.empresa.toByteArray(), logo_) << c.id;
    }
    // None of the five vouchers may raise a dialog.
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// Each case overwrites Moneda, Cotizacion and Fecha together, so no case depends on the one before
// it. Only the fragment given in esperado is searched for in the JSON.
TEST_F(SeccionQR, MonedaYCotizacionSegunElCodigoYLaFecha) {
    const QString id = QStringLiteral("000500000001A");
    struct Caso {
        const char* moneda;   // nullptr: NULL
        const char* fecha;
        const char* cotizacion;   // the voucher's own rate; nullptr: NULL
        const char* esperado;   // the JSON from "fecha" to "ctz"
    };
    // " 1 " is trimmed to the peso code. A rate of "0" counts as no rate, so the day's 350.5
    // applies. In 2031 there is no quotation and ctz prints as a bare 1. Code "9" has no
    // tax-authority code and falls back to DOL.
    const Caso casos[] = {
        {nullptr, "2025-03-03 10:30:00", "1", "\"fecha\":\"2025-03-03\",\"cuit\":30712345679,\"ptoVta\":5,\"tipoCmp\":1,"
                                         "\"nroCmp\":1,\"importe\":18035.00,\"moneda\":\"PES\",\"ctz\":1"},
        {"0", "2025-03-03 10:30:00", "1", "\"moneda\":\"PES\",\"ctz\":1"},
        // Pesos are at 1, whatever the voucher's rate says.
        {" 1 ", "2025-03-03 10:30:00", "350", "\"moneda\":\"PES\",\"ctz\":1"},
        // The voucher's own rate; the day's last quotation only without one.
        {"2", "2025-03-03 23:59:00", "1150", "\"moneda\":\"DOL\",\"ctz\":1150.000000"},
        {"2", "2025-03-03 23:59:00", "1040.4", "\"moneda\":\"DOL\",\"ctz\":1040.400000"},
        {"2", "2025-03-03 23:59:00", nullptr, "\"moneda\":\"DOL\",\"ctz\":350.500000"},
        {"2", "2025-03-03 23:59:00", "0", "\"moneda\":\"DOL\",\"ctz\":350.500000"},
        // No rate of its own nor of that day: the rate stays 1.
        {"2", "2031-01-02 10:00:00", nullptr, "\"fecha\":\"2031-01-02\",\"cuit\":30712345679,\"ptoVta\":5,\"tipoCmp\":1,"
                                     "\"nroCmp\":1,\"importe\":18035.00,\"moneda\":\"DOL\",\"ctz\":1"},
        // A currency without a tax-authority code is taken for the dollar.
        {"9", "2025-03-03 10:30:00", nullptr, "\"moneda\":\"DOL\",\"ctz\":1"},
    };
    for (const Caso& c : casos) {
        // Text values are quoted and nullptr becomes SQL NULL. Cotizacion is written unquoted
        // because it is numeric.
        Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET Moneda = ") +
                 (c.moneda ? QStringLiteral("'") + QString::fromLatin1(c.moneda) + QLatin1Char('\'')
                           : QStringLiteral("NULL")) +
                 QStringLiteral(", Cotizacion = ") +
                 (c.cotizacion ? QString::fromLatin1(c.cotizacion) : QStringLiteral("NULL")) +
                 QStringLiteral(", Fecha = '") + QString::fromLatin1(c.fecha) +
                 QStringLiteral("' WHERE TC = '  FC' AND IdComprobante = '") + id + QLatin1Char('\''));
        const QString json = JsonDeFactura(id);
        EXPECT_TRUE(json.contains(QString::fromLatin1(c.esperado))) << json.toStdString();
    }
}

// The QR names the issuer the voucher prints: its business unit's tax
// number, the company's when the unit has none.
TEST_F(SeccionQR, ElEmisorEsLaUnidadDeNegocioDelComprobante) {
    // Both "   2" and "2" must give the second unit's tax number. Unit "   3" and NULL give the
    // company's.
    const QString id = QStringLiteral("000500000001A");
    const struct {
        const char* unidad;   // nullptr: NULL
        const char* cuit;
    } casos[] = {{"   2", "30798765432"}, {"2", "30798765432"}, {"   3", "30712345679"}, {nullptr, "30712345679"}};
    for (const auto& c : casos) {
        Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET UNegocio = ") +
                 (c.unidad ? QStringLiteral("'") + QString::fromLatin1(c.unidad) + QLatin1Char('\'') : QStringLiteral("NULL")) +
                 QStringLiteral(" WHERE TC = '  FC' AND IdComprobante = '") + id + QLatin1Char('\''));
        const QString json = JsonDeFactura(id);
        // The trailing comma anchors the number, so a longer tax number that begins with the same
        // digits would not match.
        EXPECT_TRUE(json.contains(QStringLiteral("\"cuit\":") + QString::fromLatin1(c.cuit) + QLatin1Char(',')))
            << (c.unidad ? c.unidad : "NULL") << ' ' << json.toStdString();
    }
}

// Generating OT twice for the same id, once with the extra flag, still leaves one row for this
// workstation. An NP voucher sharing the id keeps its own row, separated by TC.
TEST_F(SeccionQR, UnaFilaPorPuestoTipoYComprobante) {
    const QString id = QStringLiteral("000500000001X");   // a work order and an order share it
    Generar(QStringLiteral("OT"), id);
    Generar(QStringLiteral("OT"), id, true);
    Generar(QStringLiteral("NP"), id);
    ASSERT_EQ(FilasQR(QStringLiteral("  OT"), id).size(), 1);
    ASSERT_EQ(FilasQR(QStringLiteral("  NP"), id).size(), 1);
    // Other types use their own logo setting, off in the demo.
    EXPECT_EQ(FilasQR(QStringLiteral("  OT"), id)[0].logo, QStringLiteral("NO"));
    EXPECT_FALSE(FilasQR(QStringLiteral("  OT"), id)[0].empresa.isValid());

    // Changing the global workstation name makes the next Generar add a second row instead of
    // replacing the first. Under ORDER BY Usuario, the assertions below expect Puesto()'s row
    // first.
    const QString otro = QStringLiteral("OTRO-PUESTO|LUIS");
    startup::gSeccionPC = otro;
    Generar(QStringLiteral("OT"), id);
    const QList<FilaQR> filas = FilasQR(QStringLiteral("  OT"), id);
    ASSERT_EQ(filas.size(), 2);
    EXPECT_EQ(filas[0].usuario, Puesto());
    EXPECT_EQ(filas[1].usuario, otro);
    // The same voucher yields identical PNG bytes whatever the workstation.
    EXPECT_EQ(filas[0].qr.toByteArray(), filas[1].qr.toByteArray());
}

TEST_F(SeccionQR, LogoDeLaEmpresaSegunArchivoConfiguracionYRuta) {
    const QString id = QStringLiteral("000500000001A");
    struct Caso {
        const char* rutaImagenes;
        const char* logoFC;        // PrintLogo_FC_NC_ND
        const char* izquierda;     // FORMULARIOS_LOGO_IZQUIERDA
        bool conArchivo;
        const char* muestra;
        bool conLogo;
        const char* aviso;         // part of the message shown, nullptr for none
    };
    // A file outside the program folder whose contents differ from logo_. If it were read, its
    // bytes would show up in the empresa column.
    QTemporaryDir afuera;
    ASSERT_TRUE(afuera.isValid());
    QFile secreto(afuera.filePath(QStringLiteral("logo.jpg")));
    ASSERT_TRUE(secreto.open(QIODevice::WriteOnly));
    secreto.write("secreto");
    secreto.close();
    // A path relative to the program folder, with backslashes as the setting stores paths, that
    // leads to the temporary folder. The builder must refuse it and show the message named in the
    // case.
    const QByteArray rutaAfuera = QDir(entorno().Carpeta()).relativeFilePath(afuera.path()).replace('/', '\\').toUtf8();
    // The setting and the folder are matched without regard to case or padding ("IMAGENES\\", " si
    // "). Izquierda "no" gives CE. A disabled setting, a missing file or an unknown folder gives
    // NO silently. An outside or absolute path gives NO plus one message.
    const Caso casos[] = {
        {"imagenes", "SI", "SI", true, "IZ", true, nullptr},
        {"IMAGENES\\", " si ", "no", true, "CE", true, nullptr},
        {"imagenes", "NO", "SI", true, "NO", false, nullptr},
        {"imagenes", "SI", "SI", false, "NO", false, nullptr},
        {"otra", "SI", "SI", true, "NO", false, nullptr},
        {rutaAfuera.constData(), "SI", "SI", true, "NO", false, "fuera de la carpeta del programa"},
        {"C:\\Sistemas\\Imagenes", "SI", "SI", true, "NO", false, "una unidad o un equipo de la red"},
    };
    for (const Caso& c : casos) {
        Configurar(QStringLiteral("RutaImagenes"), c.rutaImagenes);
        Configurar(QStringLiteral("PrintLogo_FC_NC_ND"), c.logoFC);
        Configurar(QStringLiteral("FORMULARIOS_LOGO_IZQUIERDA"), c.izquierda);
        // The case without a file deletes the logo and later cases write it back, so each case
        // sees its own file state.
        if (c.conArchivo)
            Escribir(QStringLiteral("imagenes/LOGO.JPG"), logo_);
        else
            QFile::remove(entorno().Ruta(QStringLiteral("imagenes/LOGO.JPG")));
        // The dialogs are cleared before each case, so the count below belongs to this Generar
        // only.
        entorno().Dialogos().preguntas.clear();
        Generar(QStringLiteral("FC"), id);
        const QList<FilaQR> filas = FilasQR(QStringLiteral("  FC"), id);
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0].logo, QString::fromLatin1(c.muestra)) << c.rutaImagenes << ' ' << c.logoFC;
        if (c.conLogo)
            EXPECT_EQ(filas[0].empresa.toByteArray(), logo_) << c.rutaImagenes;
        else
            EXPECT_FALSE(filas[0].empresa.isValid() && !filas[0].empresa.isNull()) << c.rutaImagenes;
        const auto& preguntas = entorno().Dialogos().preguntas;
        if (c.aviso) {
            ASSERT_EQ(preguntas.size(), 1) << c.rutaImagenes;
            EXPECT_TRUE(preguntas[0].texto.contains(QString::fromUtf8(c.aviso))) << preguntas[0].texto.toStdString();
        } else {
            EXPECT_TRUE(preguntas.isEmpty()) << c.rutaImagenes;
        }
    }
}

// Without AFIP.PNG the row is still written, with a readable QR and the company logo; only the
// tax-authority image is empty.
TEST_F(SeccionQR, SinLogoDelFiscoLaImagenQRSeGuardaIgual) {
    QFile::remove(entorno().Ruta(QStringLiteral("AFIP.PNG")));
    Generar(QStringLiteral("FC"), QStringLiteral("000500000001A"));
    const QList<FilaQR> filas = FilasQR(QStringLiteral("  FC"), QStringLiteral("000500000001A"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_TRUE(Leer(filas[0].qr.toByteArray()).startsWith(kPrefijo));
    EXPECT_FALSE(filas[0].afip.isValid() && !filas[0].afip.isNull());
    EXPECT_EQ(filas[0].empresa.toByteArray(), logo_);
}

}  // namespace
