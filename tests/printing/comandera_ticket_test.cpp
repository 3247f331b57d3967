// The order ticket's bytes, step by step, with the clock and the regional
// settings fixed.
#include "printing/apoyo_comandera.h"
#include "printing/comandera_ticket.h"

#include "platform/kit/desbordamiento.h"
#include "platform/ui/regional.h"

#include <limits>
#include <string_view>

namespace {

using printing::ItemComandera;
using printing::TicketComandera;

using namespace prueba;

// Fixture for the ticket-composition tests; it pins the regional settings, so the expected dates
// and decimal separators do not depend on the machine running the tests.
class Ticket : public ::testing::Test {
protected:
    void SetUp() override {
        // Keeps the settings in force before the test so that TearDown can restore them; without
        // this, later tests would see the Spanish separators set here.
        anterior_ = ui::regional();
        ui::EstablecerRegional(ui::Regional{});   // Spanish: "," decimals, dd/MM/yyyy, HH:mm:ss
    }
    void TearDown() override { ui::EstablecerRegional(anterior_); }

    // Builds the common ticket every test starts from. The waiter and customer hold accented
    // letters, and the name has blanks at both ends; the expected lines show them trimmed and in
    // single-byte code-page form.
    static TicketComandera Base() {
        TicketComandera t;
        t.comandera = Comandera(QStringLiteral("PC|caja"), QStringLiteral("COCINA"));
        t.tc = QStringLiteral("PE");
        t.idComprobante = QStringLiteral("000100000042X");
        t.momento = QDateTime(QDate(2024, 3, 5), QTime(14, 7, 9));
        t.encabezado1 = QStringLiteral("LA PARRILLA");
        t.encabezado2 = QStringLiteral("Av. Siempreviva 742 - Springfield");
        t.mesa = QStringLiteral("12");
        t.mozo = QStringLiteral("Ana Fernández");
        t.nombre = QStringLiteral("  Juan Pérez ");
        return t;
    }
    // Compares the bytes as hex, so a difference in a control byte shows up. The readable text on
    // failure makes misplaced lines easy to spot.
    static void Comparar(const TicketComandera& t, const QByteArray& esperado) {
        const QByteArray real = printing::BytesTicket(t);
        EXPECT_EQ(real.toHex(' ').toStdString(), esperado.toHex(' ').toStdString())
            << "real:     " << real.toStdString() << "\nesperado: " << esperado.toStdString();
    }

private:
    ui::Regional anterior_;
};

TEST_F(Ticket, CompletoConElPrecioEnLineaAparte) {
    TicketComandera t = Base();
    for (QString* s : {&t.comandera.ImprimeEncabezado1, &t.comandera.ImprimeEncabezado2, &t.comandera.ImprimeComprobante,
                       &t.comandera.ImprimeNombre, &t.comandera.ImprimePie, &t.comandera.PrecioEnLineaAparte})
        *s = QStringLiteral("S");
    t.comandera.Pie = QStringLiteral("  Gracias por su visita");
    t.total = 19600.62;
    // Each item gives its description, three quantities, its price and the mode letters. The
    // amounts are the quantity times the price: 2 × 9800 = 19600,00, 0,5 × 1,25 = 0,625, which
    // prints 0,62, and 0 × 150 = 0,00.
    t.items = {{QStringLiteral("Milanesa napolitana"), 2, 2, 2, 9800, QStringLiteral("C")},
               {QStringLiteral("Agua mineral 500 ml"), 0.5, 0, 0, 1.25, QStringLiteral("B")},
               {QStringLiteral("Pan"), 0, 0, 0, 150, QString()}};
    // With every print flag set, the headers, the receipt number, the trimmed name and the footer
    // all appear. The footer's leading blanks are gone as well.
    Comparar(t, kDobleCentro + L("LA PARRILLA") +
                    kNormalCentro + L("Av. Siempreviva 742 - Springfield") +
                    kNormalDerecha + L() +
                    L("05/03/24 14:07") +
                    L("MESA:12  Mozo:Ana Fern\xE1ndez") +
                    kNormalDerecha + L("PE 000100000042X") +
                    kNormalIzquierda + L("Juan P\xE9rez") + L() + L() +
                    // each item: its block, quantity and price, then the amount line;
                    // an amount wider than its seven places prints whole
                    kNormalIzquierda + L("[2,00 X $ 9800,00]") + ConImporte("Milanesa napolitana", "19600,00") +
                    kNormalIzquierda + L("[0,50 X $ 1,25]") + ConImporte("Agua mineral 500 ml", "0,62") +
                    kNormalIzquierda + L("[0,00 X $ 150,00]") + ConImporte("Pan", "0,00") +
                    L() + L() +
                    kDobleDerecha + Total("19600,62") +
                    L() +
                    L() + L() +
                    kNormalCentro + L("Gracias por su visita") +
                    L() + L() + L() + kCorte);
}

// A kitchen ticket lists, for each row marked C (in either case), what is still to prepare: the
// first quantity minus the second. For Milanesa, 3 − 1 gives 2,00.
TEST_F(Ticket, CocinaSoloLoQueFaltaPrepararSinPreciosNiPie) {
    TicketComandera t = Base();
    t.cocina = true;
    t.comandera.ImprimeEncabezado1 = QStringLiteral("s");
    t.comandera.ImprimePie = QStringLiteral("S");   // never on a kitchen ticket
    t.comandera.Pie = QStringLiteral("Gracias");
    t.total = 999;
    const QString treinta = QStringLiteral("Bife de chorizo a punto jugoso");
    // One hundred characters, used to show a description wrapping over several 27-place pieces.
    const QString cien = QString(QStringLiteral("0123456789")).repeated(10);
    t.items = {
        {QStringLiteral("Milanesa napolitana"), 3, 1, 0, 9800, QStringLiteral("c")},
        {QStringLiteral("Agua mineral"), 2, 0, 0, 700, QStringLiteral("B")},          // bar only
        {QStringLiteral("Ensalada mixta"), 2, 2, 0, 4200, QStringLiteral("C")},       // all prepared
        {treinta, 1, 0, 0, 14500, QStringLiteral("C")},            // 30 characters
        {QString(27, QLatin1Char('x')) + QLatin1Char('Z'), 1, 0, 0, 1, QStringLiteral("CB")},   // 28
        {cien, 1, 0, 0, 1, QStringLiteral("C")},
        {QStringLiteral("Flan"), 1, 2, 0, 1, QStringLiteral("C")},                    // over-prepared
    };
    // Rows with nothing left to prepare and rows marked only for the bar are absent. A description
    // longer than 27 places continues on lines indented by six blanks. Flan prints 1 − 2 = −1,00,
    // and the footer and total never appear.
    Comparar(t, kDobleCentro + L("LA PARRILLA") +
                    kNormalDerecha + L() +
                    L("05/03/24 14:07") +
                    L("MESA:12  Mozo:Ana Fern\xE1ndez") +
                    // the items print in the mode of the last block
                    L("2,00  Milanesa napolitana") +
                    L("1,00  Bife de chorizo a punto jug") + L("      oso") +
                    L("1,00  xxxxxxxxxxxxxxxxxxxxxxxxxxx") + L("      Z") +
                    L("1,00  " + cien.left(27).toLatin1()) + L("      " + cien.mid(27, 27).toLatin1()) +
                    L("      " + cien.mid(54, 27).toLatin1()) +
                    L("-1,00  Flan") + ColaComanda("** COCINA **"));
}

// A bar ticket takes rows marked B and prints the first quantity minus the third. Cerveza gives 4
// − 1 = 3,00, while the fully invoiced Café (2 − 2) is left out.
TEST_F(Ticket, BarraConElBloqueAntesDeCadaItem) {
    TicketComandera t = Base();
    t.barra = true;
    t.comandera.ImprimeComprobante = QStringLiteral("S");
    t.comandera.ImprimeNombre = QStringLiteral("S");
    t.comandera.PrecioEnLineaAparte = QStringLiteral("S");
    t.items = {
        {QStringLiteral("Cerveza rubia lata 473 ml"), 4, 4, 1, 1650, QStringLiteral("B")},
        {QStringLiteral("Milanesa napolitana"), 1, 0, 0, 9800, QStringLiteral("C")},   // kitchen only
        {QStringLiteral("Café con leche"), 2, 0, 2, 2300, QStringLiteral("cb")},        // all invoiced
        {QStringLiteral("Café con leche"), 2.5, 0, 0, 2300, QStringLiteral("cb")},
    };
    Comparar(t, kNormalDerecha + L() +
                    L("05/03/24 14:07") +
                    L("MESA:12  Mozo:Ana Fern\xE1ndez") +
                    kNormalDerecha + L("PE 000100000042X") +
                    kNormalIzquierda + L("Juan P\xE9rez") + L() + L() +
                    kNormalIzquierda + L("3,00  Cerveza rubia lata 473 ml") +
                    kNormalIzquierda + L("2,50  Caf\xE9 con leche") + ColaComanda("** BARRA **"));
}

// With no items, only the clock line, table and waiter, the total and the cut remain. None of the
// header, receipt or footer flags are set here.
TEST_F(Ticket, SinItemsCabeceraTotalYCorte) {
    TicketComandera t = Base();
    t.total = 0;
    Comparar(t, kNormalDerecha + L() + L("05/03/24 14:07") + L("MESA:12  Mozo:Ana Fern\xE1ndez") + L() + L() +
                    kDobleDerecha + Total("0,00") + L() + L() + L() + L() + L() + L() + kCorte);
}

// Checks only the item section, under both layouts. On one line, the block "[quantity X $ price]"
// and the description share 24 places before the amount. With the price on its own line, the
// description gets the full 24.
TEST_F(Ticket, LineasDeItemDelTicketCompleto) {
    struct Caso {
        const char* que;
        bool aparte;
        ItemComandera item;
        QByteArray lineas;
    } const casos[] = {
        {"en una línea: el texto se corta a 24", false,
         {QStringLiteral("Milanesa napolitana"), 2, 0, 0, 9800, QString()},
         ConImporte("[2,00 X $ 9800,00] Milan", "19600,00")},
        {"en una línea, corto", false, {QStringLiteral("Té"), 1, 0, 0, 5, QString()}, ConImporte("[1,00 X $ 5,00] T\xE9", "5,00")},
        {"medio se redondea al par", true, {QStringLiteral("Agua"), 0.5, 0, 0, 1.25, QString()},
         L("[0,50 X $ 1,25]") + ConImporte("Agua", "0,62")},
        {"medio hacia arriba al par", true, {QStringLiteral("Agua"), 0.5, 0, 0, 1.35, QString()},
         L("[0,50 X $ 1,35]") + ConImporte("Agua", "0,68")},
        {"negativo", true, {QStringLiteral("Devolución"), -1, 0, 0, 12.5, QString()},
         L("[-1,00 X $ 12,50]") + ConImporte("Devoluci\xF3n", "-12,50")},
    };
    for (const Caso& c : casos) {
        TicketComandera t = Base();
        // Any value other than "S" selects the one-line layout in this test.
        t.comandera.PrecioEnLineaAparte = c.aparte ? QStringLiteral("S") : QStringLiteral("N");
        t.items = {c.item};
        const QByteArray bytes = printing::BytesTicket(t);
        const QByteArray antes = kNormalDerecha + L() + L("05/03/24 14:07") + L("MESA:12  Mozo:Ana Fern\xE1ndez");
        ASSERT_TRUE(bytes.startsWith(antes)) << c.que;
        // Cuts out the bytes between the header and the two blank lines that precede the doubled
        // total.
        const QByteArray items = bytes.mid(antes.size(), bytes.indexOf(L() + L() + kDobleDerecha) - antes.size());
        // Only the separate-line layout emits a left-aligned block command before its item.
        EXPECT_EQ(items, (c.aparte ? kNormalIzquierda : QByteArray()) + c.lineas) << c.que;
    }
}

// With both flags set, a row must have something left under both rules. Café passes because 5 − 1
// and 5 − 2 are both positive, and prints the bar figure, 3,00. Té fails the kitchen rule (5 − 5 =
// 0), and Agua lacks C.
TEST_F(Ticket, CocinaYBarraJuntasAplicanAmbasPruebasYLaCantidadDeBarra) {
    TicketComandera t = Base();
    t.cocina = t.barra = true;
    t.items = {
        {QStringLiteral("Café"), 5, 1, 2, 1, QStringLiteral("CB")},   // prints 5 - 2
        {QStringLiteral("Agua"), 5, 1, 2, 1, QStringLiteral("B")},    // no C
        {QStringLiteral("Té"), 5, 5, 2, 1, QStringLiteral("CB")},     // nothing left to prepare
    };
    const QByteArray bytes = printing::BytesTicket(t);
    EXPECT_TRUE(bytes.contains(L("3,00  Caf\xE9"))) << bytes.toStdString();
    EXPECT_FALSE(bytes.contains("Agua"));
    EXPECT_FALSE(bytes.contains("T\xE9"));
    EXPECT_TRUE(bytes.contains(L("** COCINA **") + L("** BARRA **")));
}

// Changes the regional decimal mark and the date and time formats. The ticket's clock line keeps a
// two-digit year and hours and minutes, but uses the new separators.
TEST_F(Ticket, SeparadoresRegionales) {
    ui::Regional r;
    r.separadorDecimal = QLatin1Char('.');
    r.fechaCorta = QStringLiteral("dd-MM-yyyy");
    r.hora = QStringLiteral("HH.mm.ss");
    ui::EstablecerRegional(r);
    TicketComandera t = Base();
    t.momento = QDateTime(QDate(2031, 12, 9), QTime(0, 5));
    t.cocina = true;
    t.items = {{QStringLiteral("Flan"), 1.5, 0, 0, 1, QStringLiteral("C")}};
    const QByteArray bytes = printing::BytesTicket(t);
    EXPECT_TRUE(bytes.contains(L("09-12-31 00.05"))) << bytes.toStdString();
    EXPECT_TRUE(bytes.contains(L("1.50  Flan"))) << bytes.toStdString();
}

// A stored text reaches the printer as text: each character that is no
// printable text is one blank, a decomposed letter prints composed, and what
// the code page lacks is one "?".
TEST_F(Ticket, UnTextoGuardadoNoLlevaComandosAlaImpresora) {
    using namespace std::literals;
    // Each case pairs a UTF-16 text with the exact Latin bytes expected on the printed line.
    struct Caso {
        const char* que;
        std::u16string_view texto;
        QByteArray impreso;
    } const casos[] = {
        {"NUL, CR, LF, TAB", u"A\0B\rC\nD\tE"sv, "A B C D E"},
        {"ESC @, reinicio", u"Cliente \x1B@"sv, "Cliente  @"},
        {"GS V, corte", u"Pan\x1DV\0fin"sv, "Pan V fin"},
        {"ESC !, doble tamaño", u"Flan\x1B!\x30 casero"sv, "Flan !0 casero"},
        {"DEL", u"A\x7F" u"B"sv, "A B"},
        {"C1: NEL, CSI", u"A\u0085B\u009B" u"C"sv, "A B C"},
        {"separadores de línea y de párrafo", u"A\u2028B\u2029C"sv, "A B C"},
        {"controles de dirección", u"A\u202EB\u2066C\u200FD"sv, "A B C D"},
        {"unión, BOM, guion suave", u"A\u200DB\uFEFFC\u00ADD"sv, "A B C D"},
        {"formato fuera del plano básico: un blanco", u"A\U000E0001B"sv, "A B"},
        {"acento descompuesto", u"Cafe\u0301 N\u0303"sv, "Caf\xE9 \xD1"},
        {"acento sin letra compuesta en la página", u"q\u0301"sv, "q?"},
        {"fuera de la página de códigos: un signo", u"A\U0001F600B"sv, "A?B"},
        {"sustituto suelto", u"A\xD800" u"B"sv, "A?B"},
        {"lo que la página tiene queda", u"\u20AC 5\u00A0\u00F1"sv, "\x80 5\xA0\xF1"},
    };
    // Each case goes into a one-item kitchen ticket, so the description is the only text that
    // varies.
    for (const Caso& c : casos) {
        TicketComandera t = Base();
        t.cocina = true;
        // Builds the string from the view's explicit length, so the embedded NUL characters in the
        // literals are kept rather than ending the text.
        t.items = {{QStringView(c.texto.data(), qsizetype(c.texto.size())).toString(), 1, 0, 0, 1, QStringLiteral("C")}};
        const QByteArray esperado = kNormalDerecha + L() + L("05/03/24 14:07") + L("MESA:12  Mozo:Ana Fern\xE1ndez") +
                                    L("1,00  " + c.impreso) + ColaComanda("** COCINA **");
        const QByteArray real = printing::BytesTicket(t);
        EXPECT_EQ(real.toHex(' ').toStdString(), esperado.toHex(' ').toStdString()) << c.que;
    }
}

// Widths and cuts count the characters that print: a letter written with its
// accent apart is one place, on kitchen pieces and before the price column.
TEST_F(Ticket, LosAnchosCuentanLetrasCompuestas) {
    // U+0301 is the combining acute accent; it follows a letter in the same string.
    const QString acento = QString(QChar(0x0301));
    TicketComandera t = Base();
    t.cocina = true;
    // With 26 x's, e, the accent and Z, the text composes to 28 places. The first kitchen line
    // takes 27, ending in é, and Z wraps.
    t.items = {{QString(26, QLatin1Char('x')) + QLatin1Char('e') + acento + QLatin1Char('Z'), 1, 0, 0, 1,
                QStringLiteral("C")}};
    EXPECT_TRUE(printing::BytesTicket(t).contains(L("1,00  " + QByteArray(26, 'x') + "\xE9") + L("      Z")));

    t = Base();
    t.comandera.PrecioEnLineaAparte = QStringLiteral("S");
    // Composed, the text becomes "José María: bife de chorizo", 27 places. Cut at 24, it ends in
    // "chor" right before the price column.
    t.items = {{QStringLiteral("Jose") + acento + QStringLiteral(" Mari") + acento + QStringLiteral("a: bife de chorizo"),
                1, 0, 0, 9800, QString()}};
    EXPECT_TRUE(printing::BytesTicket(t).contains(L("[1,00 X $ 9800,00]") + L("Jos\xE9 Mar\xED" "a: bife de chor$ 9800,00")))
        << printing::BytesTicket(t).toStdString();
}

// FormatoImporte and FormatoCantidad must give the same text in range: two decimals, a comma, no
// grouping, and no sign on a result that rounds to zero.
TEST(FormatoImporte, DosDecimalesSinAgrupar) {
    ui::Regional anterior = ui::regional();
    ui::EstablecerRegional(ui::Regional{});
    struct Caso {
        double valor;
        const char* texto;
    } const casos[] = {{0, "0,00"}, {0.005, "0,01"}, {-0.004, "0,00"}, {1234567.891, "1234567,89"},
                       {2.675, "2,68"}, {-3.5, "-3,50"}, {0.125, "0,13"},
                       // Rounded once, from the value: 0,00499 is not first 0,0050.
                       {0.00499, "0,00"}, {1.005, "1,01"}, {1.00499, "1,00"}, {-0.005, "-0,01"},
                       {-0.00499, "0,00"}, {-1.005, "-1,01"}, {9.995, "10,00"}, {-0.001, "0,00"},
                       {922337203685477.5, "922337203685477,50"}};
    // Both functions run on every case, so a rounding change in either one fails here.
    for (const Caso& c : casos) {
        EXPECT_EQ(printing::FormatoImporte(c.valor), QString::fromLatin1(c.texto)) << c.valor;
        EXPECT_EQ(printing::FormatoCantidad(c.valor), QString::fromLatin1(c.texto)) << c.valor;
    }
    // An amount beyond the currency's range is its overflow; a quantity is
    // no currency value and prints whole.
    for (const double v : {1e15, -1e15, 922337203685477.6, std::numeric_limits<double>::infinity()})
        EXPECT_THROW(printing::FormatoImporte(v), kit::Desbordamiento) << v;
    // 1e15 throws as an amount but prints whole as a quantity; NaN throws even as a quantity.
    EXPECT_EQ(printing::FormatoCantidad(1e15), QStringLiteral("1000000000000000,00"));
    EXPECT_THROW(printing::FormatoCantidad(std::numeric_limits<double>::quiet_NaN()), kit::Desbordamiento);
    EXPECT_THROW(printing::ImporteLinea(1e15, 1), kit::Desbordamiento);
    // 500000000000000 × 2 gives 1e15, beyond the range, even though each factor lies inside it.
    EXPECT_THROW(printing::ImporteLinea(500000000000000, 2), kit::Desbordamiento);
    // 461168601842738,5 × 2 = 922337203685477, which still lies within the range that
    // 922337203685477,5 marks above.
    EXPECT_DOUBLE_EQ(printing::ImporteLinea(461168601842738.5, 2), 922337203685477);
    // Restores the settings by hand, since this plain TEST has no fixture TearDown.
    ui::EstablecerRegional(anterior);
}

// The quantity left to prepare is the difference of the decimal values read,
// then rounded once: 3,1 less 3,095 is 0,005 and prints 0,01; 1 less 0,99501
// is 0,00499, not zero, and prints 0,00.
TEST_F(Ticket, CocinaRedondeaLaCantidadUnaSolaVez) {
    // Sal: 3,1 − 3,095 = 0,005, which prints 0,01. Aceite: 0,3 − 0,1 prints 0,20. Limón: 1 − 1,004
    // = −0,004, which prints 0,00 without a sign.
    TicketComandera t = Base();
    t.cocina = true;
    t.items = {{QStringLiteral("Sal"), 3.1, 3.095, 0, 1, QStringLiteral("C")},
               {QStringLiteral("Pimienta"), 1, 0.99501, 0, 1, QStringLiteral("C")},
               {QStringLiteral("Aceite"), 0.3, 0.1, 0, 1, QStringLiteral("C")},
               {QStringLiteral("Vinagre"), 0.3, 0.3, 0, 1, QStringLiteral("C")},
               {QStringLiteral("Limón"), 1, 1.004, 0, 1, QStringLiteral("C")}};
    const QByteArray bytes = printing::BytesTicket(t);
    EXPECT_TRUE(bytes.contains(L("0,01  Sal") + L("0,00  Pimienta") + L("0,20  Aceite") + L("0,00  Lim\xF3n")))
        << bytes.toStdString();
    // Vinagre leaves exactly zero, so it is skipped. Pimienta and Limón leave nonzero differences,
    // so they print even though they round to 0,00.
    EXPECT_FALSE(bytes.contains("Vinagre"));
}

// A ticket whose total, unit price or line amount lies beyond the
// currency's range is not composed at all.
TEST_F(Ticket, ImporteFueraDeRangoNoSeCompone) {
    // A total of 1e15 is beyond the range, so composing the ticket throws rather than returning
    // bytes.
    TicketComandera t = Base();
    t.total = 1e15;
    EXPECT_THROW(printing::BytesTicket(t), kit::Desbordamiento);
    t.total = 10;
    // 2 × 922337203685477 overflows the line amount, so composing throws even with an acceptable
    // total.
    t.items = {{QStringLiteral("Caviar"), 2, 0, 0, 922337203685477, QString()}};
    EXPECT_THROW(printing::BytesTicket(t), kit::Desbordamiento);
    // A kitchen ticket prints no prices.
    t.cocina = true;
    // Marking the row C keeps it on the kitchen ticket. The kitchen ticket prints no prices, so
    // the out-of-range amount no longer throws.
    t.items.front().talle = QStringLiteral("C");
    EXPECT_TRUE(printing::BytesTicket(t).contains(L("2,00  Caviar")));
}

}  // namespace
