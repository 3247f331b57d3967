// The ticket printer's serial port: the stored number, the installation
// file's map to a device, and a real ticket through a pseudo-terminal pair.
#include "printing/apoyo_comandera.h"

#include "printing/comandera_impresion.h"
#include "support/par_terminales.h"

#include <QDeadlineTimer>
#include <QFileInfo>
#include <QProcess>
#include <QSerialPort>
#include <QStandardPaths>
#include <QThread>

namespace {

TEST(NumeroPuerto, LoQueQuedaSinCom) {
    struct Caso {
        const char* puerto;
        std::optional<qint64> numero;
    } const casos[] = {
        {"COM3 ", 3},     {"com10", 10},   {" COM 7", 7},   {"COMCOM2", 2},  {"4", 4},
        {"COM", {}},      {"COMx", {}},    {"COM-1", {}},   {"COM1.5", {}},  {"", {}},
        {"COM1 2", {}},   {"COM99999999999", {}},
    };
    for (const Caso& c : casos) EXPECT_EQ(printing::NumeroPuerto(QString::fromLatin1(c.puerto)), c.numero) << c.puerto;
}

class MapaPuertos : public prueba::PruebaConDemo {
protected:
    prueba::OpcionesEntorno Opciones() const override { return prueba::CarpetaVacia(); }
};

TEST_F(MapaPuertos, SoloUnNumeroValidoEligeDispositivo) {
    prueba::EscribirArchivo(entorno().Ruta(QStringLiteral("vqauditoria.ini")),
                            "[Puertos]\r\nCOM1=/dev/ttyS0\r\ncom3 = /dev/ttyUSB0\r\nCOM5=comandera\r\nCOM6=../fuera\r\n"
                            "COM7=\r\nCOM8=sub/../../fuera\r\n");
    struct Caso {
        qint64 numero;
        std::optional<QString> dispositivo;
    } const casos[] = {
        {1, QStringLiteral("/dev/ttyS0")},
        {3, QStringLiteral("/dev/ttyUSB0")},
        {2, QStringLiteral("/dev/ttyS1")},                    // not in the map
        {7, QStringLiteral("/dev/ttyS6")},                    // empty entry
        {5, entorno().Ruta(QStringLiteral("comandera"))},     // in the program folder
        {255, QStringLiteral("/dev/ttyS254")},
        {6, std::nullopt},                                    // leaves the folder
        {8, std::nullopt},
        {0, std::nullopt},
        {-1, std::nullopt},
        {256, std::nullopt},
        {4294967297LL, std::nullopt},
    };
    for (const Caso& c : casos) EXPECT_EQ(printing::DispositivoPuerto(c.numero), c.dispositivo) << c.numero;
}

TEST_F(MapaPuertos, SinArchivoDeInstalacionCadaComEsSuTtyS) {
    EXPECT_EQ(printing::DispositivoPuerto(1), QStringLiteral("/dev/ttyS0"));
    EXPECT_EQ(printing::DispositivoPuerto(12), QStringLiteral("/dev/ttyS11"));
}

// The bar ticket of the fixture's order, as the far end reads it.
QByteArray TicketDeBarra() {
    using namespace prueba;
    return kNormalDerecha + L() + L("01/07/25 09:03") + L("MESA:4  Mozo:Ana Fern\xE1ndez") +
           L("1,00  Caf\xE9 con leche") + ColaComanda("** BARRA **");
}

// What arrives at `lector` until `bytes` came or nothing more comes.
QByteArray Leer(QSerialPort& lector, qsizetype bytes) {
    QByteArray leido;
    while (leido.size() < bytes && lector.waitForReadyRead(10000)) leido += lector.readAll();
    return leido + lector.readAll();
}

class PuertoReal : public prueba::ComanderaConDemo {
protected:
    void SetUp() override {
        ComanderaConDemo::SetUp();
        UsarPuertoReal();
        entorno().App().ahora = QDateTime(QDate(2025, 7, 1), QTime(9, 3));
        Ejecutar({
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Nombre, Importe, IdVendedor, transporte) "
            "VALUES ('  PE', '000200000005X', 0, 'Muñoz', 2300, '   1', '4')",
            "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, "
            "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES "
            "('  PE', '000200000005X', 0, '0013', 'Café con leche', 1, 0, 0, 2300)",
        });
        prueba::EscribirArchivo(entorno().Ruta(QStringLiteral("vqauditoria.ini")),
                                "[Puertos]\r\nCOM9=comandera\r\n");
        prueba::EscribirArchivo(entorno().Ruta(QStringLiteral("Comanderas.cfg")),
                                prueba::Comandera(prueba::EstacionActual(), QStringLiteral("BARRA"),
                                                  QStringLiteral("com9"))
                                    .Bytes());
    }
};

// The same with the pseudo-terminal pair made: the printer's end is COM9.
class PuertoConSocat : public PuertoReal {
protected:
    void SetUp() override {
        PuertoReal::SetUp();
        par_ = std::make_unique<prueba::ParTerminales>(entorno().Ruta(QStringLiteral("comandera")),
                                               entorno().Ruta(QStringLiteral("lectura")));
        if (!par_->Hay()) GTEST_SKIP() << "socat no está instalado";
        ASSERT_TRUE(par_->Listo()) << qPrintable(par_->Mensajes());
    }
    void TearDown() override {
        par_.reset();
        PuertoReal::TearDown();
    }
    void Imprimir() {
        printing::ImprimirComanda(QStringLiteral("PEBA"), QStringLiteral("000200000005X"),
                                  QStringLiteral("Comandera : barra"));
    }

private:
    std::unique_ptr<prueba::ParTerminales> par_;
};

TEST_F(PuertoConSocat, UnTicketLlegaIgualAlOtroExtremo) {
    QSerialPort lector;
    lector.setPortName(entorno().Ruta(QStringLiteral("lectura")));
    ASSERT_TRUE(lector.open(QIODevice::ReadOnly)) << qPrintable(lector.errorString());

    Imprimir();
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    const QByteArray esperado = TicketDeBarra();
    EXPECT_EQ(Leer(lector, esperado.size()).toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
}

TEST_F(PuertoConSocat, PuertoQueOtroTieneAbiertoDaElMensajeDelPuerto) {
    QSerialPort otro;
    otro.setPortName(entorno().Ruta(QStringLiteral("comandera")));
    ASSERT_TRUE(otro.open(QIODevice::ReadWrite)) << qPrintable(otro.errorString());

    Imprimir();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.startsWith(
        QStringLiteral("Error de Comunicacion con el Puerto seleccionado (com9 )")));
}

// The stream as a printer reads it: each command (ESC ! n, ESC a n, CR,
// GS V n) in hex, "L" at each line's end, and the lines' texts. Any other
// control byte, or a byte this data never prints (0x80..0x9F), is an error.
struct LecturaImpresora {
    QStringList piezas;
    QList<QByteArray> lineas;
    QString error;
};

LecturaImpresora LeerComoImpresora(const QByteArray& b) {
    LecturaImpresora r;
    QByteArray linea;
    for (qsizetype i = 0; i < b.size() && r.error.isEmpty(); ++i) {
        const auto c = static_cast<unsigned char>(b[i]);
        const char siguiente = i + 1 < b.size() ? b[i + 1] : '\0';
        if ((c == 0x1B && (siguiente == '!' || siguiente == 'a') && i + 2 < b.size()) ||
            (c == 0x1D && siguiente == 'V' && i + 2 < b.size())) {
            r.piezas << QString::fromLatin1(b.mid(i, 3).toHex());
            i += 2;
        } else if (c == '\r') {
            r.piezas << QStringLiteral("0d");
        } else if (c == '\n') {
            r.piezas << QStringLiteral("L");
            r.lineas << linea;
            linea.clear();
        } else if (c < 0x20 || (c >= 0x7F && c <= 0x9F)) {
            r.error = QStringLiteral("byte 0x%1 en la posición %2").arg(c, 2, 16, QLatin1Char('0')).arg(i);
        } else {
            linea += char(c);
        }
    }
    if (!linea.isEmpty()) r.error = QStringLiteral("texto después del corte: ") + QString::fromLatin1(linea);
    return r;
}

// An order whose every stored text holds printer commands and separators: the
// customer "Cliente ESC @", items with GS V NUL, ESC ! 0, CR LF, TAB, C1, DEL,
// Unicode separators and bidi controls, the table, the waiter, the header,
// the address setting and the footer likewise. The far end reads only the
// ticket's own commands, each at its place, every item on its line with its
// price column, and a decomposed accent as its letter.
TEST_F(PuertoConSocat, LosTextosGuardadosLleganComoTextoSinComandos) {
    Ejecutar({
        "INSERT INTO V_TA_VENDEDORES (IdVendedor, NOMBRE) VALUES ('  77', 'Mo' || char(0) || 'zo\x1B" "E\u2029')",
        "UPDATE TA_CONFIGURACION SET VALOR = 'Av.\x1B" "a\x02" "San Mart\u00EDn' WHERE CLAVE = 'CALLE'",
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Nombre, Importe, IdVendedor, transporte) "
        "VALUES ('  PE', '000200000006X', 0, 'Cliente \x1B@ Jose\u0301', 9200, '  77', '4\t\x1B" "d\x05')",
        "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, "
        "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES "
        "('  PE', '000200000006X', 0, '0013', 'Milanesa\x1DV' || char(0) || 'napolitana grande', 1, 0, 0, 2300), "
        "('  PE', '000200000006X', 0, '0013', 'Pizza \x1B!0 doble muzzarella', 1, 0, 0, 2300), "
        "('  PE', '000200000006X', 0, '0013', 'Cafe\u0301 con\r\nleche y medialunas', 1, 0, 0, 2300), "
        "('  PE', '000200000006X', 0, '0013', 'Agua\tcon gas\u2028\u202E sin\u009B hielo\x7F" "ni lim\u00F3n', "
        "1, 0, 0, 2300)",
    });
    printing::RegistroComandera r =
        prueba::Comandera(prueba::EstacionActual(), QStringLiteral("BARRA"), QStringLiteral("com9"));
    for (QString* s : {&r.ImprimeEncabezado1, &r.ImprimeEncabezado2, &r.ImprimeComprobante, &r.ImprimeNombre,
                       &r.ImprimePie, &r.PrecioEnLineaAparte})
        *s = QStringLiteral("S");
    r.Encabezado1 = QStringLiteral("LA \x1B@PARRILLA");
    r.Pie = QStringLiteral("Gracias\x1DV\x01vuelva");
    prueba::EscribirArchivo(entorno().Ruta(QStringLiteral("Comanderas.cfg")), r.Bytes());

    QSerialPort lector;
    lector.setPortName(entorno().Ruta(QStringLiteral("lectura")));
    ASSERT_TRUE(lector.open(QIODevice::ReadOnly)) << qPrintable(lector.errorString());
    printing::ImprimirComanda(QStringLiteral("PE"), QStringLiteral("000200000006X"), QStringLiteral("Comandera : barra"));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    QByteArray leido;
    while (!leido.endsWith(prueba::kCorte) && lector.waitForReadyRead(10000)) leido += lector.readAll();
    leido += lector.readAll();

    using namespace prueba;
    const QByteArray item = kNormalIzquierda + L() + L();
    const LecturaImpresora esperada = LeerComoImpresora(
        kDobleCentro + L() + kNormalCentro + L() + kNormalDerecha + L() + L() + L() + kNormalDerecha + L() +
        kNormalIzquierda + L() + L() + L() + item + item + item + item + L() + L() + kDobleDerecha + L() + L() + L() +
        L() + kNormalCentro + L() + L() + L() + L() + kCorte);
    const LecturaImpresora real = LeerComoImpresora(leido);
    ASSERT_TRUE(real.error.isEmpty()) << qPrintable(real.error) << "\n" << leido.toHex(' ').toStdString();
    ASSERT_EQ(real.piezas, esperada.piezas) << leido.toStdString();
    const auto linea = [&](int i) { return real.lineas.at(i).toStdString(); };
    EXPECT_EQ(linea(0), "LA  @PARRILLA");
    EXPECT_EQ(linea(1), "Av. a San Mart\xEDn 1234 - Rosario");
    EXPECT_EQ(linea(4), "MESA:4  d  Mozo:Mo zo E");
    EXPECT_EQ(linea(6), "Cliente  @ Jos\xE9");
    // Each item: its quantity and price, then 24 places of its description
    // and the amount's column.
    const char* const descripciones[] = {"Milanesa V napolitana gr", "Pizza  !0 doble muzzarel",
                                         "Caf\xE9 con  leche y medial", "Agua con gas   sin  hiel"};
    for (int i = 0; i < 4; ++i) {
        EXPECT_EQ(linea(9 + 2 * i), "[1,00 X $ 2300,00]");
        EXPECT_EQ(linea(10 + 2 * i), std::string(descripciones[i]) + "$ 2300,00");
    }
    EXPECT_EQ(linea(23), "Gracias V vuelva");
}

// A full ticket as the far end reads it: every amount stands right-aligned
// in its seven places after its legend's 24 and "$ ", so the amounts make one
// column whatever the legend's length; a wider amount prints whole. With the
// price on a line of its own and without it.
TEST_F(PuertoConSocat, LosImportesDelTicketCompletoLleganAlineados) {
    Ejecutar({
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Nombre, Importe, IdVendedor, transporte) "
        "VALUES ('  PE', '000200000007X', 0, 'Mesa larga', 12355.12, '   1', '4')",
        "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, "
        "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES "
        "('  PE', '000200000007X', 0, '0006', 'Agua', 1, 0, 0, 0.62), "
        "('  PE', '000200000007X', 0, '0010', 'Milanesa napolitana con papas fritas', 10, 0, 0, 1234.5), "
        "('  PE', '000200000007X', 0, '0013', 'Café', 1, 0, 0, 22.5), "
        "('  PE', '000200000007X', 0, '0020', 'Devolución', -1, 0, 0, 12)",
    });
    struct Caso {
        const char* aparte;
        QList<QByteArray> lineas;   // the amount lines, in order
        QByteArray total;
    } const casos[] = {
        {"S",
         {"Agua                    $    0,62", "Milanesa napolitana con $ 12345,00", "Caf\xE9                    $   22,50",
          "Devoluci\xF3n              $  -12,00"},
         "TOTAL $ 12355,12"},
        {"N",
         {"[1,00 X $ 0,62] Agua    $    0,62", "[10,00 X $ 1234,50] Mila$ 12345,00", "[1,00 X $ 22,50] Caf\xE9   $   22,50",
          "[-1,00 X $ 12,00] Devolu$  -12,00"},
         "TOTAL $ 12355,12"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.aparte);
        printing::RegistroComandera r =
            prueba::Comandera(prueba::EstacionActual(), QStringLiteral("BARRA"), QStringLiteral("com9"));
        r.PrecioEnLineaAparte = QLatin1String(c.aparte);
        prueba::EscribirArchivo(entorno().Ruta(QStringLiteral("Comanderas.cfg")), r.Bytes());
        QSerialPort lector;
        lector.setPortName(entorno().Ruta(QStringLiteral("lectura")));
        ASSERT_TRUE(lector.open(QIODevice::ReadOnly)) << qPrintable(lector.errorString());
        printing::ImprimirComanda(QStringLiteral("PE"), QStringLiteral("000200000007X"), QStringLiteral("Comandera : barra"));
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
        QByteArray leido;
        while (!leido.endsWith(prueba::kCorte) && lector.waitForReadyRead(10000)) leido += lector.readAll();
        leido += lector.readAll();
        const LecturaImpresora real = LeerComoImpresora(leido);
        ASSERT_TRUE(real.error.isEmpty()) << qPrintable(real.error);
        QByteArray importes;
        for (const QByteArray& l : real.lineas)
            if (l.size() > 24 && l.mid(24, 2) == "$ ") importes += l + '\n';
        QByteArray esperadas;
        for (const QByteArray& l : c.lineas) esperadas += l + '\n';
        EXPECT_EQ(importes.toStdString(), esperadas.toStdString());
        EXPECT_TRUE(real.lineas.contains(c.total)) << leido.toStdString();
    }
}

// The real port, with something done once it opened.
class PuertoQueAvisa : public printing::SalidaComandera {
public:
    PuertoQueAvisa(std::unique_ptr<printing::SalidaComandera> real, std::function<void()> alAbrir)
        : real_(std::move(real)), alAbrir_(std::move(alAbrir)) {}
    bool Abrir() override {
        if (!real_->Abrir()) return false;
        alAbrir_();
        return true;
    }
    bool Escribir(const QByteArray& bytes) override { return real_->Escribir(bytes); }
    void Cerrar() override { real_->Cerrar(); }
    QString Error() const override { return real_->Error(); }

private:
    std::unique_ptr<printing::SalidaComandera> real_;
    std::function<void()> alAbrir_;
};

// The printer's device goes away right after the port opened (the pair's far
// end closes, as an unplugged printer does) and may come back while the
// operator reads the error.
class PuertoQueSeVa : public PuertoReal {
protected:
    void SetUp() override {
        PuertoReal::SetUp();
        if (QStandardPaths::findExecutable(QStringLiteral("socat")).isEmpty()) GTEST_SKIP() << "socat no está instalado";
        Levantar();
        printing::InstalarFabricaSalida([this](const QString& dispositivo) {
            return std::make_unique<PuertoQueAvisa>(printing::PuertoSerie(dispositivo), [this] {
                if (aperturas_++ == 0) par_.reset();
            });
        });
    }
    void TearDown() override {
        lector_.close();
        par_.reset();
        PuertoReal::TearDown();
    }
    // A new pair at the same paths, and the reading end open.
    void Levantar() {
        par_ = std::make_unique<prueba::ParTerminales>(entorno().Ruta(QStringLiteral("comandera")),
                                                       entorno().Ruta(QStringLiteral("lectura")));
        ASSERT_TRUE(par_->Listo()) << qPrintable(par_->Mensajes());
        lector_.close();
        lector_.setPortName(entorno().Ruta(QStringLiteral("lectura")));
        ASSERT_TRUE(lector_.open(QIODevice::ReadOnly)) << qPrintable(lector_.errorString());
    }
    void Imprimir() {
        printing::ImprimirComanda(QStringLiteral("PEBA"), QStringLiteral("000200000005X"),
                                  QStringLiteral("Comandera : barra"));
    }

    std::unique_ptr<prueba::ParTerminales> par_;
    QSerialPort lector_;
    int aperturas_ = 0;
};

TEST_F(PuertoQueSeVa, ReintentarReabreElPuertoYMandaElTicketEntero) {
    entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([this](const ui::Pregunta&) {
        Levantar();   // the printer is back
        return QVariant(ui::kReintentar);
    }));
    Imprimir();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].titulo.contains(QStringLiteral("ImprimeEnComandera")));
    EXPECT_EQ(aperturas_, 2);
    // Only the whole ticket of the new handle: nothing of the lost one.
    const QByteArray esperado = TicketDeBarra();
    EXPECT_EQ(Leer(lector_, esperado.size()).toHex(' ').toStdString(), esperado.toHex(' ').toStdString());
}

TEST_F(PuertoQueSeVa, IgnorarAbandonaElTicketConUnaSolaPregunta) {
    entorno().Dialogos().Responder(ui::kIgnorar);
    Imprimir();
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].texto.contains(QStringLiteral("Error de E/S en el dispositivo")));
    EXPECT_EQ(aperturas_, 1);
}

TEST_F(PuertoReal, DispositivoInexistenteDaElMensajeDelPuerto) {
    // No socat: the mapped device does not exist.
    printing::ImprimirComanda(QStringLiteral("PEBA"), QStringLiteral("000200000005X"), QStringLiteral("Comandera : barra"));
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(entorno().Dialogos().preguntas[0].texto,
              QStringLiteral("Error de Comunicacion con el Puerto seleccionado (com9 ) verifiquelo y vuelva a "
                             "intentarlo. EL COMPROBANTE NO SE HA IMPRESO"));
}

}  // namespace
