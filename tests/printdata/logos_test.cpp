// Image files from database paths: the path rules, the refusal of paths that
// leave the program folder or name no regular file, and the two loaders
// stored byte for byte in the real work table.
#include "printdata/apoyo_generador.h"
#include "printdata/logos.h"

#include <QDir>
#include <QFile>

#include <sys/stat.h>

namespace {

class Logos : public prueba::GeneradorConDemo {
protected:
    QString Programa() { return entorno().Carpeta(); }

    // A file of `largo` bytes holding every byte value, NUL and 0xFF among them.
    static QByteArray Bytes(int largo) {
        QByteArray b(largo, '\0');
        for (int i = 0; i < largo; ++i) b[i] = static_cast<char>((i * 7 + 3) & 0xFF);
        return b;
    }
    void Escribir(const QString& ruta, const QByteArray& bytes) {
        QDir().mkpath(QFileInfo(ruta).absolutePath());
        QFile f(ruta);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        ASSERT_EQ(f.write(bytes), bytes.size());
    }

    // Stores one row with the file loaded whole into QR_AFIP and in pieces
    // into LOGO_EMPRESA, and reads both back from the database.
    struct Leido {
        bool enteroOk = false, partesOk = false;
        QString motivo;
        QVariant entero, partes;
    };
    Leido Guardar(const QString& clave, const QString& ruta) {
        Leido l;
        ado::Recordset rs;
        db::gDB().AbrirRecordset(QStringLiteral("SELECT TOP 0 * FROM AUX_MV_CPTEQR"), rs, nullptr,
                                 ado::adOpenDynamic, ado::adLockOptimistic);
        EXPECT_EQ(rs.State(), ado::adStateOpen);
        rs.AddNew();
        rs.Fields(QStringLiteral("Usuario"))->SetValue(clave);
        l.enteroOk = printdata::CargarArchivoEnCampo(*rs.Fields(QStringLiteral("QR_AFIP")), ruta, &l.motivo);
        l.partesOk = printdata::CargarArchivoEnCampoPorPartes(*rs.Fields(QStringLiteral("LOGO_EMPRESA")), ruta);
        EXPECT_TRUE(rs.Update()) << clave.toStdString();
        ado::Recordset leido;
        EXPECT_TRUE(leido.Open(QStringLiteral("SELECT QR_AFIP, LOGO_EMPRESA FROM AUX_MV_CPTEQR WHERE Usuario = '") +
                                   clave + QLatin1Char('\''),
                               *db::gDB().gCnn));
        EXPECT_FALSE(leido.Eof());
        l.entero = leido.Valor(0);
        l.partes = leido.Valor(1);
        return l;
    }
};

TEST_F(Logos, ArchivoGuardadoByteAByteEnteroYPorPartes) {
    for (int largo : {0, 1, 1023, 1024, 1025, 1500, 2048, 5000}) {
        const QString nombre = QStringLiteral("imagenes/logo%1.jpg").arg(largo);
        const QByteArray bytes = Bytes(largo);
        Escribir(entorno().Ruta(nombre), bytes);
        // The database's Windows form of the name, letters in another case.
        const QString ruta = QStringLiteral("IMAGENES\\Logo%1.JPG").arg(largo);
        const Leido l = Guardar(QStringLiteral("caso%1").arg(largo), ruta);
        EXPECT_TRUE(l.enteroOk && l.partesOk) << largo;
        EXPECT_TRUE(l.motivo.isEmpty()) << largo;
        for (const QVariant& v : {l.entero, l.partes}) {
            // An empty file is an empty value, not a missing one.
            EXPECT_TRUE(v.isValid() && !v.isNull()) << largo;
            EXPECT_EQ(v.toByteArray(), bytes) << largo;
        }
    }
}

TEST_F(Logos, ArchivoFaltanteORutaFueraDeLaCarpetaNoCargaNada) {
    QTemporaryDir afuera;
    ASSERT_TRUE(afuera.isValid());
    Escribir(afuera.filePath(QStringLiteral("secreto.jpg")), Bytes(10));
    Escribir(entorno().Ruta(QStringLiteral("imagenes/logo.jpg")), Bytes(10));
    const QString relativaAfuera = QDir(Programa()).relativeFilePath(afuera.filePath(QStringLiteral("secreto.jpg")));
    ASSERT_TRUE(QFile::link(afuera.path(), entorno().Ruta(QStringLiteral("enlace"))));
    // Inside the folder but no regular file: reading them could wait forever.
    ASSERT_EQ(::mkfifo(QFile::encodeName(entorno().Ruta(QStringLiteral("imagenes/fifo.jpg"))).constData(), 0600), 0);
    ASSERT_TRUE(QFile::link(entorno().Ruta(QStringLiteral("imagenes/fifo.jpg")),
                            entorno().Ruta(QStringLiteral("imagenes/a_fifo.jpg"))));
    ASSERT_TRUE(QDir(Programa()).mkpath(QStringLiteral("imagenes/carpeta.jpg")));
    struct Caso {
        QString ruta;
        const char* motivo;   // nullptr: no reason, the file is missing or no regular file
    };
    const Caso casos[] = {
        {QStringLiteral("imagenes\\no_esta.jpg"), nullptr},
        {QStringLiteral("imagenes\\logo.jpg\\otro.jpg"), nullptr},
        {QStringLiteral("imagenes\\fifo.jpg"), nullptr},
        {QStringLiteral("imagenes\\a_fifo.jpg"), nullptr},
        {QStringLiteral("imagenes\\carpeta.jpg"), nullptr},
        {QString(relativaAfuera).replace(QLatin1Char('/'), QLatin1Char('\\')), "fuera de la carpeta del programa"},
        {afuera.filePath(QStringLiteral("secreto.jpg")), "fuera de la carpeta del programa"},
        {QStringLiteral("imagenes\\..\\..\\secreto.jpg"), "fuera de la carpeta del programa"},
        {QStringLiteral("enlace\\secreto.jpg"), "fuera de la carpeta del programa"},
        {QStringLiteral("C:\\Imagenes\\logo.jpg"), "una unidad o un equipo de la red"},
        {QStringLiteral("\\\\servidor\\imagenes\\logo.jpg"), "una unidad o un equipo de la red"},
        // A NUL would cut the name the system opens to "imagenes/logo.jpg".
        {QStringLiteral("imagenes\\logo.jpg") + QChar(0) + QStringLiteral("\\..\\.."), "caracteres de control"},
    };
    int n = 0;
    for (const Caso& c : casos) {
        const Leido l = Guardar(QStringLiteral("fuera%1").arg(++n), c.ruta);
        EXPECT_FALSE(l.enteroOk || l.partesOk) << c.ruta.toStdString();
        EXPECT_FALSE(l.entero.isValid() && !l.entero.isNull()) << c.ruta.toStdString();
        EXPECT_FALSE(l.partes.isValid() && !l.partes.isNull()) << c.ruta.toStdString();
        if (c.motivo) {
            EXPECT_TRUE(l.motivo.contains(QString::fromUtf8(c.motivo))) << l.motivo.toStdString();
            if (!c.ruta.contains(QChar(0))) {
                EXPECT_TRUE(l.motivo.contains(c.ruta)) << l.motivo.toStdString();
            }
        } else {
            EXPECT_TRUE(l.motivo.isEmpty()) << l.motivo.toStdString();
        }
        EXPECT_FALSE(printdata::PuedeLeerArchivo(c.ruta)) << c.ruta.toStdString();
    }
    EXPECT_TRUE(printdata::PuedeLeerArchivo(QStringLiteral("Imagenes\\LOGO.jpg")));
}

TEST_F(Logos, RutaAbsolutaContraLaCarpetaDelPrograma) {
    const QString p = Programa() + QLatin1Char('/');
    const std::pair<QString, QString> casos[] = {
        {QStringLiteral("ab"), QString()},
        {QStringLiteral(""), QString()},
        {QStringLiteral("imagenes\\logo.jpg"), p + QStringLiteral("imagenes\\logo.jpg")},
        {QStringLiteral("C:\\Sistemas\\logo.jpg"), QStringLiteral("C:\\Sistemas\\logo.jpg")},
        {QStringLiteral("imagenes"), p + QStringLiteral("imagenes/")},
        {QStringLiteral("imagenes\\"), p + QStringLiteral("imagenes\\")},
        {QStringLiteral("C:\\Sistemas"), QStringLiteral("C:\\Sistemas\\")},
        {QStringLiteral("\\\\srv\\img"), QStringLiteral("\\\\srv\\img\\")},
        {QStringLiteral(".\\img"), p + QStringLiteral(".\\img/")},
    };
    for (const auto& [ruta, esperada] : casos) EXPECT_EQ(printdata::RutaAbsoluta(ruta), esperada) << ruta.toStdString();
}

}  // namespace
