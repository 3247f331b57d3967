// Printer configuration per voucher type, read from the demo database.
#include "printing/config_impresora.h"
#include "printing/apoyo_impresion.h"

#include <QVariant>

namespace {

using prueba::ImpresionConDemo;

// Exercises `ObtieneImpresoraComprobante` and `PartirImpresora`. The first reads printer, copy
// count, line count and default destination for a voucher type and letter from
// `TA_CONFIG_IMP_CPTE`; the second splits a printer text at its first bar. The fixture inserts
// rows for the test type "  ZZ" into the demo database through `Fila`. `Consultar` seeds the
// outputs with marker values so a test can tell which ones the routine overwrote. The tests cover
// row choice per workstation, conversion of stored counts, the no-row case, the dialog for a count
// beyond 16 bits, and the configuration of every demo voucher type.
class ConfigImpresora : public ImpresionConDemo {
protected:
    // A row of the test type "  ZZ"; a null `usuario` is the default row.
    void Fila(const QVariant& usuario, const QString& impresora, const QString& copias, const QString& lineas,
              const QString& destino) {
        db::DB_Dll& b = db::gDB();
        const QString q = QStringLiteral("'");
        // Copies and lines are pasted in unquoted so a test can store "NULL" or a decimal such as
        // "2.5". The text columns go through `SQLValue` with an apostrophe as the quote.
        Ejecutar(QStringLiteral("INSERT INTO TA_CONFIG_IMP_CPTE (TC, LETRA, USUARIO, Impresora, CantCopias, "
                                "CantLineas, DestinoDefault) VALUES ('  ZZ', 'A', %1, %2, %3, %4, %5)")
                     .arg(b.SQLValue(usuario, q), b.SQLValue(impresora, q), copias, lineas, b.SQLValue(destino, q)));
    }
};

struct Resultado {
    QString impresora;
    qint16 copias;
    qint16 lineas;
    QString destino;
};

Resultado Consultar(const QString& tc, QString usuario = QString()) {
    // Marker values: after the call, "sin cambio", -1, 77 or "ANTERIOR" shows which outputs were
    // left as they came in.
    Resultado r{QStringLiteral("sin cambio"), -1, 77, QStringLiteral("ANTERIOR")};
    printing::ObtieneImpresoraComprobante(tc, QStringLiteral("A"), r.impresora, r.copias, r.lineas, r.destino, usuario);
    return r;
}

TEST_F(ConfigImpresora, TheWorkstationRowWinsOverTheDefaultRowAndTheDefaultServesOtherStations) {
    Fila(QVariant(), QStringLiteral("General|Bandeja 1"), QStringLiteral("1"), QStringLiteral("30"),
         QStringLiteral("PANTALLA"));
    // The workstation row is stored with surrounding spaces; the values read back are trimmed.
    Fila(Puesto(), QStringLiteral("  Laser del puesto|Bandeja 2  "), QStringLiteral("3"), QStringLiteral("50"),
         QStringLiteral(" IMPRESORA "));

    QString usuario;   // blank: this workstation, handed back to the caller
    Resultado r{};
    printing::ObtieneImpresoraComprobante(QStringLiteral("  ZZ"), QStringLiteral("A"), r.impresora, r.copias, r.lineas,
                                          r.destino, usuario);
    // A blank key is replaced with this workstation's key and handed back through the same
    // argument.
    EXPECT_EQ(usuario, Puesto());
    EXPECT_EQ(r.impresora, QStringLiteral("Laser del puesto|Bandeja 2"));
    EXPECT_EQ(r.copias, 3);
    EXPECT_EQ(r.lineas, 50);
    EXPECT_EQ(r.destino, QStringLiteral("IMPRESORA"));

    // Another station's key is used as given and finds the default row; a
    // bare code finds the right-aligned one.
    QString otro = QStringLiteral("OTRA|PC");
    r = Resultado{};
    // "ZZ" without padding still finds the rows stored as "  ZZ".
    printing::ObtieneImpresoraComprobante(QStringLiteral("ZZ"), QStringLiteral("A"), r.impresora, r.copias, r.lineas,
                                          r.destino, otro);
    // A non-blank key is left exactly as passed.
    EXPECT_EQ(otro, QStringLiteral("OTRA|PC"));
    EXPECT_EQ(r.impresora, QStringLiteral("General|Bandeja 1"));
    EXPECT_EQ(r.copias, 1);
    EXPECT_EQ(r.destino, QStringLiteral("PANTALLA"));
}

TEST_F(ConfigImpresora, StoredCountsRoundHalfToEvenAndNullReadsAsNone) {
    const struct {
        const char* copias;
        qint16 esperado;
    } casos[] = {{"2.5", 2}, {"3.5", 4}, {"2.4", 2}, {"NULL", 0}, {"0", 0}};
    for (const auto& c : casos) {
        // Keeps exactly one default row per case, so each case reads only its own value.
        Ejecutar(QStringLiteral("DELETE FROM TA_CONFIG_IMP_CPTE WHERE TC = '  ZZ'"));
        Fila(QVariant(), QStringLiteral("P"), QString::fromLatin1(c.copias), QStringLiteral("NULL"), QString());
        const Resultado r = Consultar(QStringLiteral("  ZZ"));
        EXPECT_EQ(r.copias, c.esperado) << c.copias;
        // The line count stored as NULL also reads as 0.
        EXPECT_EQ(r.lineas, 0) << c.copias;
    }
}

TEST_F(ConfigImpresora, WithoutAnyRowThePrinterIsEmptyAndLinesAndDestinationKeepTheirValues) {
    const Resultado r = Consultar(QStringLiteral("  ZZ"));
    // Without any row, the printer is cleared and copies become 0, but lines and destination keep
    // the marker values.
    EXPECT_EQ(r.impresora, QString());
    EXPECT_EQ(r.copias, 0);
    EXPECT_EQ(r.lineas, 77);
    EXPECT_EQ(r.destino, QStringLiteral("ANTERIOR"));
    // Having no row is not an error, so no message is shown.
    EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(ConfigImpresora, ACountBeyondSixteenBitsAsksTheOperatorAndIgnoreGoesOnWithTheNextColumn) {
    // 40000 exceeds the qint16 maximum of 32767, so reading the copies column fails.
    Fila(QVariant(), QStringLiteral("Grande"), QStringLiteral("40000"), QStringLiteral("12"), QStringLiteral("PANTALLA"));
    entorno().Dialogos().Responder(ui::kIgnorar);
    const Resultado r = Consultar(QStringLiteral("  ZZ"));
    // One question is asked, titled with the routine's name.
    ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
    EXPECT_TRUE(entorno().Dialogos().preguntas[0].titulo.contains(QStringLiteral("ObtieneImpresoraComprobante")));
    EXPECT_EQ(r.impresora, QStringLiteral("Grande"));
    // Ignore skips only the failing column; the columns read after it still arrive.
    EXPECT_EQ(r.copias, -1);   // left as it was
    EXPECT_EQ(r.lineas, 12);
    EXPECT_EQ(r.destino, QStringLiteral("PANTALLA"));

    // Abort leaves the routine: nothing after the failed column is read.
    entorno().Dialogos().Responder(ui::kAbortar);
    const Resultado s = Consultar(QStringLiteral("  ZZ"));
    // With Abort, lines and destination keep the marker values 77 and "ANTERIOR".
    EXPECT_EQ(s.lineas, 77);
    EXPECT_EQ(s.destino, QStringLiteral("ANTERIOR"));
}

TEST_F(ConfigImpresora, EveryDemoVoucherTypeHasCopiesAndADestination) {
    const struct {
        const char* tc;
        const char* letra;
    } tipos[] = {{"  FC", "A"}, {"  FC", "B"}, {"  NC", "A"}, {"  NC", "B"}, {"  ND", "A"}, {"  FP", "X"},
                 {"  NP", "X"}, {"  RM", "R"}, {"  OT", "X"}, {"CBCT", "X"}, {"  CB", "X"}, {" OPG", "X"},
                 {"  AS", "X"}, {"  RN", "X"}};
    for (const auto& t : tipos) {
        QString impresora, destino;
        qint16 copias = -1, lineas = -1;
        // A key of another workstation makes every type fall back to its default row.
        QString otro = QStringLiteral("OTRA|PC");
        printing::ObtieneImpresoraComprobante(QString::fromLatin1(t.tc), QString::fromLatin1(t.letra), impresora,
                                              copias, lineas, destino, otro);
        EXPECT_GE(copias, 1) << t.tc << t.letra;
        EXPECT_FALSE(destino.isEmpty()) << t.tc << t.letra;
        EXPECT_FALSE(impresora.isEmpty()) << t.tc << t.letra;
    }
}

TEST(PartirImpresora, NameBeforeTheFirstBarAndDetailAfterIt) {
    const struct {
        const char* texto;
        const char* nombre;
        const char* detalle;
    } casos[] = {{"Laser|Bandeja 2", "Laser", "Bandeja 2"},
                 {"  Laser  |  Bandeja 2 ", "Laser", "Bandeja 2"},
                 {"Laser", "Laser", ""},
                 {"Laser|a|b", "Laser", "a|b"},
                 {"", "", ""},
                 {"|solo detalle", "", "solo detalle"}};
    for (const auto& c : casos) {
        // The name is the text before the first bar and the detail everything after it, both
        // trimmed. Later bars stay in the detail, and with no bar the detail is empty.
        const printing::ImpresoraConfigurada i = printing::PartirImpresora(QString::fromLatin1(c.texto));
        EXPECT_EQ(i.nombre, QString::fromLatin1(c.nombre)) << c.texto;
        EXPECT_EQ(i.detalle, QString::fromLatin1(c.detalle)) << c.texto;
    }
}

}  // namespace
