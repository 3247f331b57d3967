// Task and diary rows, and the supply rows of a delivery note's origin order,
// as golden row tables on the demo's fixed vouchers.
#include "printdata/apoyo_generador.h"
#include "printdata/tareas_diarios.h"

namespace {

const QString kOT = QStringLiteral("000500000001X");
const QString kRemito = QStringLiteral("000500000001R");
const char* const kAyer = "T03";

using Secciones = prueba::GeneradorConDemo;

// Rows of one voucher: "#<title>" stands for its title block, "=" for the
// header-note row, any other line for the columns after type, id and complement.
QStringList Esperado(const QString& tc, const QString& id, std::initializer_list<const char*> filas) {
    // The key is type, id and complement 0. A title block is three rows: an empty row marked 3,
    // the M row with the title, and another row marked 3. The M row drops one empty column so that
    // each block row keeps twenty-one columns after the key.
    const QString clave = tc + QLatin1Char('|') + id + QStringLiteral("|0|");
    const QString vacias = QStringLiteral("|~").repeated(20);   // Seccion to CANTIDAD_ORIGEN
    QStringList r;
    for (const char* f : filas) {
        const QString fila = QString::fromUtf8(f);
        if (fila == QLatin1String("="))
            r << clave + vacias;
        else if (fila.startsWith(QLatin1Char('#')))
            r << clave + QStringLiteral("3") + vacias << clave + QStringLiteral("M|") + fila.mid(1) + vacias.mid(2)
              << clave + QStringLiteral("3") + vacias;
        else
            r << clave + fila;
    }
    return r;
}

const char* const kSinColumnas = "|~|~|~|~|~|~|~|~|~|~|~|~";

// A task row is TA, an empty column, the given columns, then twelve empty columns.
QByteArray Tarea(const char* resto) { return QByteArray("TA|~|") + resto + kSinColumnas; }

TEST_F(Secciones, TareasConSuTextoRicoDetrasDeSuLinea) {
    Generar(QStringLiteral("OT"), kOT);
    // Amounts follow the hours at 18000 per hour: 02:05 is 125 minutes, 125 / 60 * 18000 = 37500,
    // and 01:30 gives 27000. The rich-text rows carry zero hours and amounts.
    const QByteArray t01 = Tarea("T01|Instalación de equipo| |02:05|18000,00|37500,00|14876,03");
    const QByteArray t02a = Tarea("T02|Reparación 'urgente'| |01:30|18000,00|27000,00|14876,03");
    // As stored, leading blanks too, with its accents put back; "\fa" is no accent.
    const QByteArray rica1 = Tarea("T02|  {\\RTF1\\ANSI Se cambió la placa del equipo. éxito \\fa u}||0|0|0|0");
    const QByteArray t02b = Tarea("T02|Reparación 'urgente'| |00:30|18000,00|9000,00|14876,03");
    const QByteArray rica2 = Tarea("T02|{\\rtf1\\ansi Segunda visita al depósito}||0|0|0|0");
    EXPECT_EQ(Renglones(), Esperado(QStringLiteral("  OT"), kOT,
                                    {"=", "#Detalles de Tareas a Realizar", t01.constData(), t02a.constData(),
                                     rica1.constData(), t02b.constData(), rica2.constData()}));

    // Other types print the tasks as done.
    const QString c = QStringLiteral("000500000003C");
    // For a type other than OT the title says the tasks were done, and the task section prints
    // before the items section.
    Generar(QStringLiteral("FC"), c);
    const QByteArray t05 = Tarea("T05|Capacitación de uso| |01:00|18000,00|18000,00|14876,03");
    // The tasks print before the items.
    EXPECT_EQ(Renglones(), Esperado(QStringLiteral("  FC"), c,
                                    {"=", "#Detalles de Tareas Realizadas", t05.constData(),
                                     "#Insumos - Materiales Utilizados - Productos",
                                     "IN|~|0010|Manual de uso|  UN|1|12345,67|12345,67|12345,67|||0|0|0|1|  UN|1|"
                                     "Manual de uso|0||1"}));
}

// Passing a task id prints only the title block and that task's rows. T02 gives its lines with
// their rich text; kAyer gives its diary entries.
TEST_F(Secciones, UnaTareaSusLineasOSuDiario) {
    const QByteArray t02a = Tarea("T02|Reparación 'urgente'| |01:30|18000,00|27000,00|14876,03");
    const QByteArray rica1 = Tarea("T02|  {\\RTF1\\ANSI Se cambió la placa del equipo. éxito \\fa u}||0|0|0|0");
    const QByteArray t02b = Tarea("T02|Reparación 'urgente'| |00:30|18000,00|9000,00|14876,03");
    const QByteArray rica2 = Tarea("T02|{\\rtf1\\ansi Segunda visita al depósito}||0|0|0|0");
    // Observations with apostrophes are kept whole; blank ones leave the description alone.
    const QByteArray d1 =
        Tarea("T03|{\\rtf1\\ansi Visita técnica\r\n El cliente no estaba; se dejó aviso en O'Brien| |00:45|0|0|0");
    const QByteArray d2 = Tarea("T03|{\\rtf1\\ansi Segunda visita\r\n  Revisado con el encargado 'Pepe' | |01:00|0|0|0");
    const QByteArray d3 = Tarea("T03|Cierre| |00:15|0|0|0");
    struct Caso {
        const char* tarea;
        QStringList filas;
    };
    const QString ot = QStringLiteral("  OT");
    // A task with nothing gives the title block alone. The same holds for an id holding quotes,
    // which is matched as a value and finds nothing.
    const Caso casos[] = {
        {"T02", Esperado(ot, kOT,
                         {"#Detalles de Tareas a Realizar", t02a.constData(), rica1.constData(), t02b.constData(),
                          rica2.constData()})},
        {kAyer, Esperado(ot, kOT, {"#Detalles de Tareas a Realizar", d1.constData(), d2.constData(), d3.constData()})},
        // No line and no diary entry: the title block alone.
        {"T09", Esperado(ot, kOT, {"#Detalles de Tareas a Realizar"})},
        // A hostile task id is a value, never SQL.
        {"T02' OR '1' = '1", Esperado(ot, kOT, {"#Detalles de Tareas a Realizar"})},
    };
    for (const Caso& c : casos) {
        Generar(QStringLiteral("OT"), kOT, false, 3, QString::fromLatin1(c.tarea));
        EXPECT_EQ(Renglones(), c.filas) << c.tarea;
    }
}

TEST_F(Secciones, SinImportesEnOrdenesDeTrabajoSoloBorraLasHoras) {
    struct Caso {
        const char* valor;
        const char* tc;
        const char* id;
        const char* tarea;
        const char* horas;   // Columna4 of the first task or diary row
    };
    // Only si in any case blanks the hours as six spaces, and only on OT. A leading blank, NO, a
    // missing key or an FC keep 02:05 or 01:00.
    const Caso casos[] = {
        {"si", "OT", "000500000001X", "", "      "},   {"SI", "OT", "000500000001X", "T03", "      "},
        {" SI", "OT", "000500000001X", "", "02:05"},   {"NO", "OT", "000500000001X", "", "02:05"},
        {nullptr, "OT", "000500000001X", "", "02:05"}, {"si", "FC", "000500000003C", "", "01:00"},
    };
    for (const Caso& c : casos) {
        Configurar(QStringLiteral("NoMostrarImportesEnOT"), c.valor);
        Generar(QString::fromLatin1(c.tc), QString::fromLatin1(c.id), false, 3, QString::fromLatin1(c.tarea));
        const QStringList filas =
            Filas(QStringLiteral("SELECT Columna4, Columna5 FROM AUX_MV_CPTE WHERE Tipo = 'TA' ORDER BY ID"));
        ASSERT_FALSE(filas.isEmpty()) << c.tc;
        EXPECT_EQ(filas[0].section(QLatin1Char('|'), 0, 0), QString::fromLatin1(c.horas))
            << (c.valor ? c.valor : "(sin clave)") << ' ' << c.tc << ' ' << c.tarea;
        // The amounts are never hidden.
        EXPECT_EQ(filas[0].section(QLatin1Char('|'), 1), QString::fromLatin1(*c.tarea ? "0" : "18000,00"));
    }
}

TEST_F(Secciones, FormatoMinutosSegunElSeparadorDeHora) {
    struct Caso {
        const char* separador;   // nullptr: the setting is missing
        double minutos;
        bool forzar;
        const char* texto;
        qint64 horas, resto;     // -1: left as they were
    };
    // A missing or blank separator falls back to a colon. Half minutes go to the even neighbour:
    // 90.5 gives 01:30 and 91.5 gives 01:32. A dot gives decimal hours without a leading zero and
    // leaves h and r untouched: 125 gives 2.08 and 30 gives .50. forzar gives hh:mm whatever the
    // separator.
    const Caso casos[] = {
        {":", 125, false, "02:05", 2, 5},   {":", 0, false, "00:00", 0, 0},      {":", 6000, false, "100:00", 100, 0},
        {nullptr, 125, false, "02:05", 2, 5}, {"  ", 125, false, "02:05", 2, 5}, {"h", 125, false, "02h05", 2, 5},
        {":", 90.5, false, "01:30", 1, 30}, {":", 91.5, false, "01:32", 1, 32},  {":", 59.4, false, "00:59", 0, 59},
        {".", 125, false, "2.08", -1, -1},  {".", 90, false, "1.50", -1, -1},    {".", 30, false, ".50", -1, -1},
        {".", 6000, false, "100.00", -1, -1}, {".", 125, true, "02:05", 2, 5},   {"h", 65, true, "01:05", 1, 5},
    };
    for (const Caso& c : casos) {
        Configurar(QStringLiteral("SeparadorHora"), c.separador);
        qint64 h = -1, r = -1;
        EXPECT_EQ(printdata::FormatoMinutos(c.minutos, h, r, c.forzar), QString::fromLatin1(c.texto))
            << (c.separador ? c.separador : "(sin clave)") << ' ' << c.minutos;
        EXPECT_EQ(h, c.horas) << c.minutos;
        EXPECT_EQ(r, c.resto) << c.minutos;
    }
}

TEST(ReemplazaEscapesRTF, VocalesAcentuadasYLaUSinAcento) {
    const std::pair<const char*, const char*> casos[] = {
        {"\\e1\\e9\\ed\\f3", "áéíó"},
        {"\\E1 \\E9 \\ED \\F3", "á é í ó"},
        {"men\\fa y \\fa", "men\\fa y \\fa"},
        {"Último menú", "ultimo menu"},
        {"{\\rtf1\\ansi cami\\f3n}", "{\\rtf1\\ansi camión}"},
        {"", ""},
    };
    // The text is replaced in place as well as returned. Hex escapes in either case become
    // accented vowels, while \fa is left as it is. An accented U or u in plain text becomes a
    // lowercase u.
    for (const auto& [entrada, salida] : casos) {
        QString texto = QString::fromUtf8(entrada);
        EXPECT_EQ(printdata::ReemplazaEscapesRTF(texto), QString::fromUtf8(salida)) << entrada;
        EXPECT_EQ(texto, QString::fromUtf8(salida)) << entrada;
    }
}

TEST_F(Secciones, InsumosPendientesDelPedidoDeOrigen) {
    // The origin order's section lists only its pending lines. Each shows quantity 0 in its
    // quantity column and the ordered quantity in the last column; the line already delivered does
    // not appear.
    Generar(QStringLiteral("RM"), kRemito);
    EXPECT_EQ(Renglones(),
              Esperado(QStringLiteral("  RM"), kRemito,
                       {"=", "#Insumos - Materiales Utilizados - Productos",
                        "IN|~|0005|Yerba mate 1 kg|  UN|6|3500,00|21000,00|2892,56|||0|0|0|6|  UN|1|Yerba mate 1 kg|21|"
                        "PR-JAM|6",
                        // Only the order's pending lines, quantity 0 and the ordered quantity beside it; the line
                        // already delivered is left out.
                        "#Insumos - Materiales Utilizados - Productos (Sin Preparación)",
                        "IN|~|0002|Harina 000 La Molinera 1 kg|  UN|0|1200,00|12000,00|991,74|L-01L-02|S-1S-2|0|0|1|10|"
                        "  UN|1|~|~|~|10",
                        "IN|~|0008|Arroz largo fino|  KG|0|950,50|2376,25|785,54|||0|0|0|2,5|  KG|1|~|~|~|2.5"}));
}

TEST_F(Secciones, InsumosDeOrigenSoloParaRemitosDePedidosEnModoMinorista) {
    const QString titulo = QStringLiteral("Insumos - Materiales Utilizados - Productos (Sin Preparación)");
    struct Caso {
        const char* retail;   // nullptr: the setting is missing
        const char* tc;
        const char* id;
        const char* cambio;   // a statement run on the voucher first, or nullptr
        int titulos, filas;   // title rows and "IN" rows of the section
    };
    // RETAIL is read in any case, but a leading blank turns it off. The section appears only for a
    // delivery note whose origin is an order. A changed origin type, a Null origin or an origin
    // holding quotes all give nothing.
    const Caso casos[] = {
        {"SI", "RM", "000500000001R", nullptr, 1, 2},
        {"si", "RM", "000500000001R", nullptr, 1, 2},
        {"NO", "RM", "000500000001R", nullptr, 0, 0},
        {" SI", "RM", "000500000001R", nullptr, 0, 0},
        {nullptr, "RM", "000500000001R", nullptr, 0, 0},
        {"SI", "RM", "000500000001R", "UPDATE V_MV_CPTE SET TcOrigen = '  FC' WHERE IdComprobante = '000500000001R'",
         0, 0},
        {"SI", "RM", "000500000001R",
         "UPDATE V_MV_CPTE SET ComprobanteOrigen = NULL WHERE IdComprobante = '000500000001R'", 0, 0},
        {"SI", "RM", "000500000001R",
         "UPDATE V_MV_CPTE SET ComprobanteOrigen = 'x'' OR ''a''=''a' WHERE IdComprobante = '000500000001R'", 0, 0},
        // Every line delivered: the title alone. An order without lines: nothing.
        {"SI", "RM", "000500000002R", nullptr, 1, 0},
        {"SI", "RM", "000500000003R", nullptr, 0, 0},
        // Another type with an order as origin.
        {"SI", "FC", "000500000001A", "UPDATE V_MV_CPTE SET TcOrigen = '  NP', ComprobanteOrigen = '000500000001X' "
                                      "WHERE TC = '  FC' AND IdComprobante = '000500000001A'", 0, 0},
    };
    for (const Caso& c : casos) {
        Configurar(QStringLiteral("RETAIL"), c.retail);
        if (c.cambio) Ejecutar(QString::fromLatin1(c.cambio));
        Generar(QString::fromLatin1(c.tc), QString::fromLatin1(c.id));
        const QString id = QString::fromLatin1(c.id);
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Seccion = '") + titulo +
                        QLatin1Char('\'')),
                  QStringList{QString::number(c.titulos)})
            << (c.retail ? c.retail : "(sin clave)") << ' ' << c.id << ' ' << (c.cambio ? c.cambio : "");
        // Counts the section's supply rows by their zero quantity and a different origin quantity.
        // The first case gives 2, matching the two pending lines above.
        EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN' AND Columna4 = '0' AND "
                                       "CANTIDAD_ORIGEN IS NOT NULL AND CANTIDAD_ORIGEN <> Columna4")),
                  QStringList{QString::number(c.filas)})
            << (c.retail ? c.retail : "(sin clave)") << ' ' << c.id;
        // Put the voucher back for the next case.
        if (c.cambio)
            Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET TcOrigen = CASE WHEN TC = '  FC' THEN NULL ELSE '  NP' END, "
                                    "ComprobanteOrigen = CASE WHEN TC = '  FC' THEN NULL ELSE '000500000001X' END "
                                    "WHERE IdComprobante = '") +
                     id + QStringLiteral("' AND TC = '") + QString::fromLatin1(c.tc).rightJustified(4) +
                     QLatin1Char('\''));
    }
}

}  // namespace
