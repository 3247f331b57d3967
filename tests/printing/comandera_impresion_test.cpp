// The ticket printer end to end on the demo database: the printer lookup,
// the port, the voucher's queries, and the operator's answers to failures.
#include "printing/apoyo_comandera.h"

#include "printing/comandera_impresion.h"
#include "support/dialogos_guionados.h"

namespace {

using namespace prueba;

// Adds a fixed clock and order 000100000077X with three items to the demo. It also writes a
// one-record printer file for this workstation, named COCINA, with both headers, the voucher line
// and the footer on.
class ImpresionComandera : public ComanderaConDemo {
protected:
    void SetUp() override {
        ComanderaConDemo::SetUp();
        // With this clock the date line prints "05/03/24 21:45", without seconds.
        entorno().App().ahora = QDateTime(QDate(2024, 3, 5), QTime(21, 45, 30));
        // The total is 24200 = 14500 + 2×1650 + 6400. The Milanesa is already prepared, and the
        // Bife is already marked for invoicing. MESA:12 in the header matches the trimmed
        // transporte ' 12 '.
        Ejecutar({
            "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Nombre, Importe, IdVendedor, transporte) "
            "VALUES ('  PE', '000100000077X', 0, 'García y Sra. ', 24200, '   2', ' 12 ')",
            "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, "
            "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES "
            "('  PE', '000100000077X', 0, '0011', 'Bife de chorizo', 1, 0, 1, 14500), "
            "('  PE', '000100000077X', 0, '0008', 'Cerveza rubia lata 473 ml', 2, 0, 0, 1650), "
            "('  PE', '000100000077X', 0, '0010', 'Milanesa napolitana', 1, 1, 0, 6400)",
        });
        // The stored port has a trailing space. It still opens the "comandera" device, and the
        // messages quote it as stored, "(COM9 )".
        printing::RegistroComandera c = Comandera(EstacionActual(), QStringLiteral("COCINA"), QStringLiteral("COM9 "));
        c.ImprimeEncabezado1 = QStringLiteral("S");   // blank text: the company's name
        c.ImprimeEncabezado2 = QStringLiteral("S");
        c.Encabezado2 = QStringLiteral("Sucursal Centro");
        c.ImprimeComprobante = QStringLiteral("S");
        c.ImprimePie = QStringLiteral("S");
        c.Pie = QStringLiteral("Gracias");
        Cfg({c});
    }
    // Overwrites Comanderas.cfg in the test folder with the records' bytes, one after another, so
    // each call replaces the previous configuration.
    void Cfg(const QList<printing::RegistroComandera>& registros) {
        EscribirArchivo(entorno().Ruta(QStringLiteral("Comanderas.cfg")), Bytes(registros));
    }
    // Collects the shown questions' titles, used only to explain a failure.
    QStringList Titulos() {
        QStringList t;
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas) t << p.titulo;
        return t;
    }
    // The head every ticket of the test voucher starts with.
    static QByteArray Cabecera() {
        // The company name is double-width and centered, and header 2 is normal and centered. Then
        // come, right-aligned: an empty line, the date, table and waiter, and the trimmed type
        // with the number.
        return kDobleCentro + L("Distribuidora O'Higgins S.A.") + kNormalCentro + L("Sucursal Centro") +
               kNormalDerecha + L() + L("05/03/24 21:45") + L("MESA:12  Mozo:Jorge Medina") + kNormalDerecha +
               L("PE 000100000077X");
    }
};

// All three prints use the same destination. "PE" without spaces and lower-case "pebr" are both
// accepted.
TEST_F(ImpresionComandera, TicketsDelPedidoLeidosDeLaBase) {
    struct Caso {
        const char* tipo;
        QByteArray items;
        QByteArray cierre;
    } const casos[] = {
        {"PE",
         ConImporte("[1,00 X $ 14500,00] Bife", "14500,00") + ConImporte("[2,00 X $ 1650,00] Cerve", "3300,00") +
             ConImporte("[1,00 X $ 6400,00] Milan", "6400,00"),
         kDobleDerecha + Total("24200,00") + L() + L() + L() + kNormalCentro + L("Gracias")},
        {"PECO", L("1,00  Bife de chorizo"), kDobleDerecha + L() + L() + L("** COCINA **") + L() + L()},
        {"pebr", L("2,00  Cerveza rubia lata 473 ml"), kDobleDerecha + L() + L() + L("** BARRA **") + L() + L()},
    };
    for (const Caso& c : casos) {
        registro = RegistroSalida();
        printing::ImprimirComanda(QString::fromLatin1(c.tipo), QStringLiteral("000100000077X"),
                                  QStringLiteral("comandera : Cocina"));
        // COM9 of the demo installation file.
        EXPECT_EQ(registro.dispositivo, entorno().Ruta(QStringLiteral("comandera"))) << c.tipo;
        EXPECT_EQ(registro.cierres, 1) << c.tipo;
        // Every ticket is: head, items, two empty lines, the kind's closing, three empty lines,
        // then the cut.
        const QByteArray esperado = Cabecera() + c.items + L() + L() + c.cierre + L() + L() + L() + kCorte;
        // Compared as hex text, so the failure shows exactly which byte differs.
        EXPECT_EQ(registro.Todo().toHex(' ').toStdString(), esperado.toHex(' ').toStdString())
            << c.tipo << "\n" << registro.Todo().toStdString();
    }
    // None of the three prints raised a question.
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(Titulos().join(QLatin1Char('\n')));
    // The ticket only reads: nothing is marked prepared or invoiced.
    EXPECT_EQ(Columna(QStringLiteral("SELECT SUM(Cantidadpreparada) + SUM(CANTIDADAFACTURAR) FROM V_MV_CpteInsumos "
                                     "WHERE IDCOMPROBANTE = '000100000077X'")),
              QStringList{QStringLiteral("2")});
}

TEST_F(ImpresionComandera, EncabezadosEnBlancoYArticulosPesables) {
    // Header 1 blank and no company name: one blank; header 2 blank: the address settings.
    Ejecutar({"DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'NOMBRE'",
              "INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, CANTIDAD, "
              "Cantidadpreparada, CANTIDADAFACTURAR, IMPORTE) VALUES "
              "('  PE', '000100000077X', 0, '0004', 'Queso cremoso por kg', 0.25, 0, 0, 8900)"});
    // The record's headers are on with blank texts, so header 1 falls back to the company name,
    // which was deleted above.
    printing::RegistroComandera c = Comandera(EstacionActual(), QStringLiteral("COCINA"), QStringLiteral("COM9"));
    c.ImprimeEncabezado1 = c.ImprimeEncabezado2 = QStringLiteral("S");
    Cfg({c});
    // "Comandera :" names no printer, yet this workstation's COCINA record is used.
    printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"), QStringLiteral("Comandera :"),
                                 false, false);
    // The weighable item's amount is 0.25 × 8900 = 2225,00.
    const QByteArray bytes = registro.Todo();
    EXPECT_TRUE(bytes.startsWith(kDobleCentro + L(" ") + kNormalCentro + L("Av. San Mart\xEDn 1234 - Rosario") +
                                 kNormalDerecha))
        << bytes.toStdString();
    // A weighable article prints the quantity sold.
    EXPECT_TRUE(bytes.contains(ConImporte("[0,25 X $ 8900,00] Queso", "2225,00"))) << bytes.toStdString();
}

// Four ways of finding no record. Each gives the same single critical warning, and no device is
// ever asked for, so dispositivo stays empty.
TEST_F(ImpresionComandera, SinComanderaDeEsteEquipoAvisaYNoTocaElPuerto) {
    // Same user, other machine. The key joins both, so the record does not match this workstation.
    const QString otra = QStringLiteral("OTRO-EQUIPO|") + kit::Sistema().UsuarioEquipo();
    struct Caso {
        const char* que;
        QList<printing::RegistroComandera> registros;
        const char* destino;
    } const casos[] = {
        {"sin registros", {}, "Comandera : COCINA"},
        {"otro equipo", {Comandera(otra, "COCINA")}, "Comandera : COCINA"},
        {"otro nombre", {Comandera(EstacionActual(), "COCINA")}, "Comandera : BARRA"},
        {"'Comandera' pide la comandera llamada así", {Comandera(EstacionActual(), "COCINA")},
         "Comandera"},
    };
    for (const Caso& c : casos) {
        Cfg(c.registros);
        entorno().Dialogos().preguntas.clear();
        registro = RegistroSalida();
        printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"), QString::fromUtf8(c.destino),
                                     false, false);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1) << c.que;
        EXPECT_EQ(Pregunta(0).texto, QStringLiteral("No se ha configurado una comandera en este equipo, verifiquelo y "
                                                    "vuelva a intentarlo!!!"));
        EXPECT_EQ(Pregunta(0).titulo, QStringLiteral("Aviso al operador!!! - 7"));
        EXPECT_EQ(Pregunta(0).estilo, ui::kSoloAceptar + ui::kIconoCritico);
        EXPECT_TRUE(registro.dispositivo.isEmpty()) << c.que;
    }
}

// The port fails to open: one warning that quotes the port as stored, trailing space included, and
// nothing is written.
TEST_F(ImpresionComandera, PuertoQueNoAbreAvisaConElPuertoComoEstaGuardado) {
    registro.abrir = false;
    printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"), QStringLiteral("Comandera :"),
                                 false, false);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_EQ(Pregunta(0).texto, QStringLiteral("Error de Comunicacion con el Puerto seleccionado (COM9 ) verifiquelo "
                                                "y vuelva a intentarlo. EL COMPROBANTE NO SE HA IMPRESO"));
    EXPECT_EQ(Pregunta(0).titulo, QStringLiteral("Aviso al operador!!"));
    EXPECT_EQ(Pregunta(0).estilo, ui::kSoloAceptar + ui::kIconoCritico);
    EXPECT_TRUE(registro.escrituras.isEmpty());
}

// Ports with no usable number (COMx, COM0, COM) raise an error in the general dialog. The error
// number appears in parentheses, and no device is asked for.
TEST_F(ImpresionComandera, PuertoQueNoEsNumeroVaAlDialogoGeneral) {
    struct Caso {
        const char* puerto;
        int respuesta;
        int mensajesPuerto;   // the port message after Ignore
        const char* error;
    } const casos[] = {
        {"COMx", ui::kAbortar, 0, "(13)"},
        {"COMx", ui::kIgnorar, 1, "(13)"},
        {"COM0", ui::kAbortar, 0, "(8002)"},
        {"COM", ui::kIgnorar, 1, "(13)"},
    };
    for (const Caso& c : casos) {
        printing::RegistroComandera r = Comandera(EstacionActual(), "COCINA", c.puerto);
        Cfg({r});
        entorno().Dialogos().preguntas.clear();
        // Queues the scripted answer for the next question shown.
        entorno().Dialogos().Responder(c.respuesta);
        registro = RegistroSalida();
        printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"),
                                     QStringLiteral("Comandera : COCINA"), false, false);
        // With Ignore, one port-communication message follows the error. With Abort, the error is
        // the only question.
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1 + c.mensajesPuerto) << c.puerto;
        EXPECT_TRUE(Pregunta(0).titulo.contains(QStringLiteral("ImprimeEnComandera"))) << qPrintable(Pregunta(0).titulo);
        EXPECT_TRUE(Pregunta(0).texto.contains(QLatin1String(c.error))) << qPrintable(Pregunta(0).texto);
        if (c.mensajesPuerto) {
            EXPECT_TRUE(Pregunta(1).texto.startsWith(QStringLiteral("Error de Comunicacion con el Puerto seleccionado (") +
                                                     QString::fromLatin1(c.puerto)));
        }
        EXPECT_TRUE(registro.dispositivo.isEmpty()) << c.puerto;
    }
}

// Voucher 000100000099X has no header row.
TEST_F(ImpresionComandera, ComprobanteSinCabeceraVaAlDialogoGeneral) {
    // Abort: the port closes and nothing is sent.
    entorno().Dialogos().Responder(ui::kAbortar);
    printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000099X"), QStringLiteral("Comandera :"),
                                 false, false);
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(Pregunta(0).texto.contains(QStringLiteral("(3021)"))) << qPrintable(Pregunta(0).texto);
    EXPECT_TRUE(registro.escrituras.isEmpty());
    // One close is counted, and a close only counts on an open port, so the port was open before
    // the failing query.
    EXPECT_EQ(registro.cierres, 1);
    EXPECT_FALSE(registro.abierta);

    // Ignore: the ticket goes out with an empty header and no items.
    entorno().Dialogos().preguntas.clear();
    entorno().Dialogos().Responder(ui::kIgnorar);
    registro = RegistroSalida();
    printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000099X"), QStringLiteral("Comandera :"),
                                 false, false);
    EXPECT_EQ(entorno().Dialogos().preguntas.size(), 1);
    // With Ignore, the table and waiter print empty, no item line follows, and the total is 0,00.
    EXPECT_TRUE(registro.Todo().contains(L("MESA:  Mozo:") + kNormalDerecha + L("PE 000100000099X") + L() + L() +
                                         kDobleDerecha + Total("0,00")))
        << registro.Todo().toStdString();
    EXPECT_EQ(registro.cierres, 1);
}

// A write that fails halfway closes the port. Retry opens it again and sends
// the ticket from its start (the printer may have lost what it held); Ignore
// and Abort abandon the ticket after that one question.
TEST_F(ImpresionComandera, EscrituraQueFallaAMitadDelTicket) {
    // A clean print first records the writes of a whole ticket. There are more than 8, so a
    // failure at attempt 5 falls mid-ticket.
    printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"), QStringLiteral("Comandera :"),
                                 false, false);
    const QList<QByteArray> todas = registro.escrituras;
    ASSERT_GT(todas.size(), 8);
    struct Caso {
        const char* que;
        QList<int> respuestas;
        QList<int> fallas;     // failing write attempts, counted over the reopenings
        bool reabre;           // the device answers again after the failure
        QList<QByteArray> enviadas;
        int preguntas;
        int cierres;
    } const casos[] = {
        {"reintentar reabre y envía el ticket entero", {ui::kReintentar}, {5}, true, todas.mid(0, 5) + todas, 1, 2},
        {"reintentar con el dispositivo ausente pregunta otra vez", {ui::kReintentar, ui::kReintentar}, {5}, false,
         todas.mid(0, 5) + todas, 2, 2},
        {"ignorar abandona el ticket", {ui::kIgnorar}, {5}, true, todas.mid(0, 5), 1, 1},
        {"ignorar en un dispositivo muerto pregunta una sola vez", {ui::kIgnorar}, {5, 6, 7, 8, 9, 10}, true,
         todas.mid(0, 5), 1, 1},
        {"abortar cierra el puerto", {ui::kAbortar}, {5}, true, todas.mid(0, 5), 1, 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        entorno().Dialogos().preguntas.clear();
        registro = RegistroSalida();
        // The attempt numbered 5 fails once, and the count goes on over reopenings. With Retry,
        // the five writes before the failure are followed by the whole ticket again.
        registro.fallas = c.fallas;
        for (const int r : c.respuestas)
            entorno().Dialogos().Responder(ui::DialogosGuionados::Calculada([this, r, &c](const ui::Pregunta&) {
                // The device comes back (or not) while the operator reads the question.
                registro.abrir = c.reabre || entorno().Dialogos().preguntas.size() > 1;
                return QVariant(r);
            }));
        printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"),
                                     QStringLiteral("Comandera :"), false, false);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), c.preguntas);
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas) {
            EXPECT_TRUE(p.titulo.contains(QStringLiteral("ImprimeEnComandera")));
            EXPECT_TRUE(p.texto.contains(QStringLiteral("sin respuesta del dispositivo")));
        }
        EXPECT_EQ(registro.escrituras, c.enviadas);
        // Retry ends with two closes: one after the failure and one at the end. A failed reopen
        // leaves the port shut and adds none.
        EXPECT_EQ(registro.cierres, c.cierres);
        EXPECT_FALSE(registro.abierta);
    }
}

// A quantity is printed from the value stored, rounded once: 0,00499 prints
// 0,00, 0,005 prints 0,01.
TEST_F(ImpresionComandera, CantidadesGuardadasSeRedondeanUnaSolaVez) {
    // The amounts come from the stored quantity: 0.00499 × 1650 = 8.2335 prints 8,23, and 1.005 ×
    // 6400 = 6432,00. Only the printed quantities are rounded, to 0,00 and 1,01.
    Ejecutar({"UPDATE V_MV_CpteInsumos SET CANTIDAD = 0.00499 WHERE IDARTICULO = '0008'",
              "UPDATE V_MV_CpteInsumos SET CANTIDAD = 1.005, Cantidadpreparada = 0 WHERE IDARTICULO = '0010'"});
    printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"), QStringLiteral("Comandera :"),
                                 false, false);
    const QByteArray bytes = registro.Todo();
    EXPECT_TRUE(bytes.contains(ConImporte("[0,00 X $ 1650,00] Cerve", "8,23"))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(ConImporte("[1,01 X $ 6400,00] Milan", "6432,00"))) << bytes.toStdString();
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

// An amount beyond the currency's range (here the voucher's total) is the
// currency's overflow in the general error dialog: nothing is printed,
// whatever the answer, and the port is closed once; Retry asks again.
TEST_F(ImpresionComandera, ImporteFueraDeRangoNoImprimeElTicket) {
    // A voucher total of 10^15 is beyond the currency's range.
    Ejecutar({"UPDATE V_MV_CPTE SET Importe = 1000000000000000 WHERE IdComprobante = '000100000077X'"});
    struct Caso {
        const char* que;
        QList<int> respuestas;
    } const casos[] = {
        {"abortar", {ui::kAbortar}},
        {"ignorar", {ui::kIgnorar}},
        {"reintentar y abortar", {ui::kReintentar, ui::kAbortar}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        entorno().Dialogos().preguntas.clear();
        registro = RegistroSalida();
        for (const int r : c.respuestas) entorno().Dialogos().Responder(r);
        printing::ImprimeEnComandera(QStringLiteral("PE"), QStringLiteral("000100000077X"),
                                     QStringLiteral("Comandera :"), false, false);
        // One question per scripted answer: Retry asks again, while Abort and Ignore end the
        // print.
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), c.respuestas.size());
        for (const ui::Pregunta& p : entorno().Dialogos().preguntas) {
            EXPECT_TRUE(p.titulo.contains(QStringLiteral("ImprimeEnComandera"))) << qPrintable(p.titulo);
            EXPECT_EQ(p.texto, QStringLiteral("Ha ocurrido el Siguiente Error (6) Desbordamiento"));
        }
        EXPECT_TRUE(registro.escrituras.isEmpty());
        // A single close is counted for every answer, and nothing is written.
        EXPECT_EQ(registro.cierres, 1);
        EXPECT_FALSE(registro.abierta);
    }
    // The kitchen ticket prints no total: it goes out.
    entorno().Dialogos().preguntas.clear();
    registro = RegistroSalida();
    // The same oversized voucher prints as a kitchen ticket without any question.
    printing::ImprimirComanda(QStringLiteral("PECO"), QStringLiteral("000100000077X"), QStringLiteral("Comandera :"));
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
    EXPECT_TRUE(registro.Todo().contains(L("1,00  Bife de chorizo")));
}

// PECO in any case is the kitchen, and PEBA or PEBR the bar. These, "  PE" and PEXX all map to tc
// "PE". Other types such as "  FC" come back unchanged, with both flags off.
TEST(ComandaDelTipo, TipoYBanderasQuePasaLaImpresoraDeComprobantes) {
    struct Caso {
        const char* tipo;
        const char* tc;
        bool cocina, barra;
    } const casos[] = {
        {"PECO", "PE", true, false}, {"peco", "PE", true, false}, {"PEBA", "PE", false, true},
        {"PEBR", "PE", false, true}, {"  PE", "PE", false, false}, {"PEXX", "PE", false, false},
        {"  FC", "  FC", false, false}, {"  NP", "  NP", false, false},
    };
    for (const Caso& c : casos) {
        const printing::ComandaDeTipo k = printing::ComandaDelTipo(QString::fromLatin1(c.tipo));
        EXPECT_EQ(k.tc, QString::fromLatin1(c.tc)) << c.tipo;
        EXPECT_EQ(k.cocina, c.cocina) << c.tipo;
        EXPECT_EQ(k.barra, c.barra) << c.tipo;
    }
}

// The prefix before a colon is dropped in any case, and the rest is trimmed, so "Comandera :"
// gives an empty name. Without a colon the text comes back unchanged. Any text containing
// "comandera" in any case counts as a kitchen-printer destination.
TEST(NombreComanderaDeDestino, QuitaCadaComanderaConDosPuntos) {
    struct Caso {
        const char* destino;
        const char* nombre;
        bool esComandera;
    } const casos[] = {
        {"Comandera : COCINA", "COCINA", true}, {"comandera : cocina", "cocina", true}, {"Comandera", "Comandera", true},
        {"Comandera :", "", true}, {"  COMANDERA :  BARRA ", "BARRA", true}, {"Impresora", "Impresora", false},
        {"Mi comandera", "Mi comandera", true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(printing::NombreComanderaDeDestino(QString::fromLatin1(c.destino)), QString::fromLatin1(c.nombre))
            << c.destino;
        EXPECT_EQ(printing::EsDestinoComandera(QString::fromLatin1(c.destino)), c.esComandera) << c.destino;
    }
}

}  // namespace
