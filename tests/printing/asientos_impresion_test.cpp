// Journal-entry printing of a voucher on the demo database, through a
// recording report engine.
#include "printing/asientos_impresion.h"
#include "printing/apoyo_impresion.h"

namespace {

// Every test starts with the demo database open and the recording engine installed.
// Motor().pedidos therefore holds one request for each report the code under test asked to print.
class AsientosImpresion : public prueba::ImpresionConDemo {
protected:
    // An entry line of the voucher "  RN" 0009-00000007-X.
    void Linea(int asiento, int mes, int periodo, const QString& fecha = QStringLiteral("2025-04-10 00:00:00")) {
        // Inserts one line of voucher "  RN" 0009-00000007-X, so several calls with the same entry
        // number build a multi-line entry. The placeholders are filled in order: fecha is stored
        // as given, then asiento, mes and periodo go in bare.
        Ejecutar(QStringLiteral("INSERT INTO MV_ASIENTOS (TC, SUCURSAL, NUMERO, LETRA, FECHA, [NUMERO ASIENTO], "
                                "MES_OPERATIVO, PERIODO, CUENTA, [DEBE-HABER], IMPORTE) VALUES ('  RN', '0009', "
                                "'00000007', 'X', '%1', %2, %3, %4, '1.1.01.01', 'D', 10)")
                     .arg(fecha)
                     .arg(asiento)
                     .arg(mes)
                     .arg(periodo));
    }
    // The selection formula's fixed part for this voucher. The type is compared trimmed, so lines
    // stored as "  RN" match 'RN'. `resto` is appended as it is, so callers supply its leading "
    // AND".
    static QString Voucher(const QString& resto) {
        return QStringLiteral("Trim({MV_ASIENTOS.TC}) = 'RN' AND {MV_ASIENTOS.SUCURSAL} = '0009' AND {MV_ASIENTOS.NUMERO} = "
                              "'00000007' AND {MV_ASIENTOS.LETRA} = 'X'") +
               resto;
    }
};

// Three lines with two distinct entry numbers (41 twice, 42) must give exactly two requests,
// because printing groups by entry and not by line.
TEST_F(AsientosImpresion, EachEntryOfTheVoucherPrintsItsOwnReportToTheScreen) {
    Linea(41, 4, 2025);
    Linea(41, 4, 2025);   // a second line of the same entry
    Linea(42, 4, 2025);
    // The destination is set to the printer beforehand, yet every request below asks for the
    // screen with pedirImpresora set, so this setting does not become the request's destination.
    startup::gDLLPrint().Destino = kit::DLL_Print::DestinoImpresora;
    // An empty result means success. The empty date takes entries of any date, and false picks the
    // plain form "Asientos".
    ASSERT_FALSE(printing::ImprimirAsientosComprobante(QStringLiteral("  RN"), QStringLiteral("000900000007X"),
                                                       QString(), false));
    ASSERT_EQ(Motor().pedidos.size(), 2);
    for (int i = 0; i < 2; ++i) {
        const kit::SolicitudReporte& s = Motor().pedidos[i];
        EXPECT_EQ(s.reporte, QStringLiteral("Asientos"));
        // The period comes first and is quoted ('2025'), then the voucher, then month and entry
        // number bare. For i = 0 the formula ends "= 41" and for i = 1 it ends "= 42", so the
        // requests come in entry order.
        EXPECT_EQ(s.formulaSeleccion,
                  QStringLiteral("{MV_ASIENTOS.PERIODO} = '2025' AND ") +
                      Voucher(QStringLiteral(" AND {MV_ASIENTOS.MES_OPERATIVO} = 4 AND {MV_ASIENTOS.NUMERO ASIENTO} = %1")
                                  .arg(41 + i)));
        // The company name from the demo's settings arrives with its apostrophe doubled
        // (O''Higgins), as a quoted formula literal.
        EXPECT_EQ(s.formulas, (QStringList{QStringLiteral("EMPRESA = 'Distribuidora O''Higgins S.A.'"),
                                           QStringLiteral("ENQUEMONEDA = '1'")}));
        EXPECT_TRUE(s.subreportes.isEmpty());
        EXPECT_EQ(s.destino, kit::DLL_Print::DestinoPantalla);
        EXPECT_TRUE(s.pedirImpresora);
    }
    // One final value of 10 is recorded for each printed entry.
    EXPECT_EQ(Motor().finales, (QList<qint16>{10, 10}));
    EXPECT_TRUE(Mensajes().isEmpty());
}

TEST_F(AsientosImpresion, TheDateSelectsEntriesAndAnEmptyDateTakesAnyDate) {
    Linea(41, 4, 2025, QStringLiteral("2025-04-10 00:00:00"));
    Linea(43, 5, 2025, QStringLiteral("2025-05-02 00:00:00"));
    const struct {
        const char* fecha;
        QList<int> asientos;
    } casos[] = {{"", {41, 43}}, {"10/04/2025", {41}}, {"02/05/2025", {43}}, {"11/04/2025", {}}};
    for (const auto& c : casos) {
        // The fixture keeps requests and questions across the loop, so they are cleared before
        // each case.
        Motor().pedidos.clear();
        entorno().Dialogos().preguntas.clear();
        // The type is passed as "RN" without its leading spaces, and the lines stored under "  RN"
        // are still found.
        ASSERT_FALSE(printing::ImprimirAsientosComprobante(QStringLiteral("RN"), QStringLiteral("000900000007X"),
                                                           QString::fromLatin1(c.fecha), false));
        QList<int> impresos;
        // Takes the number after "{MV_ASIENTOS.NUMERO ASIENTO} = " in each formula; for example
        // "... = 43" gives 43.
        for (const kit::SolicitudReporte& s : Motor().pedidos)
            impresos << s.formulaSeleccion.section(QStringLiteral("{MV_ASIENTOS.NUMERO ASIENTO} = "), 1).toInt();
        EXPECT_EQ(impresos, c.asientos) << c.fecha;
        // Exactly one message is shown when no entry matched the date, and none otherwise.
        EXPECT_EQ(Mensajes().size(), c.asientos.isEmpty() ? 1 : 0) << c.fecha;
    }
}

TEST_F(AsientosImpresion, WithoutEntriesAMessageSaysSoAndNothingIsPrinted) {
    ASSERT_FALSE(printing::ImprimirAsientosComprobante(QStringLiteral("  RN"), QStringLiteral("000900000099X"),
                                                       QString(), false));
    EXPECT_TRUE(Motor().pedidos.isEmpty());
    EXPECT_TRUE(Motor().finales.isEmpty());
    // The message is whatever MensajeSinAsientos builds for the same arguments. The next check
    // pins that it names the voucher with the type trimmed: "RN 000900000099X".
    EXPECT_EQ(Mensajes(), QStringList{printing::MensajeSinAsientos(QStringLiteral("  RN"), QStringLiteral("000900000099X"))});
    EXPECT_TRUE(Mensajes()[0].contains(QStringLiteral("RN 000900000099X")));
}

// A period of 0 on every line keeps the voucher whole. There is a single request whose formula is
// the voucher part alone, with no period, month or entry clause.
TEST_F(AsientosImpresion, EntriesOfPeriodZeroSelectTheWholeVoucherAndPrintItOnce) {
    Linea(1, 1, 0);
    Linea(2, 2, 0);
    // true picks the cost-center form: report "AsientoCCosto" with subreport "AsientoSueldosCC".
    ASSERT_FALSE(printing::ImprimirAsientosComprobante(QStringLiteral("  RN"), QStringLiteral("000900000007X"),
                                                       QString(), true));
    ASSERT_EQ(Motor().pedidos.size(), 1);
    EXPECT_EQ(Motor().pedidos[0].formulaSeleccion, Voucher(QString()));
    EXPECT_EQ(Motor().pedidos[0].reporte, QStringLiteral("AsientoCCosto"));
    EXPECT_EQ(Motor().pedidos[0].subreportes, QStringList{QStringLiteral("AsientoSueldosCC")});
    EXPECT_EQ(Motor().finales, QList<qint16>{10});
}

// With the engine failing, printing stops at the first entry. One request is made, entry 42 is
// never asked for, and no final value is recorded.
TEST_F(AsientosImpresion, AFailedPrintEndsThePrintingWithTheEnginesError) {
    Linea(41, 4, 2025);
    Linea(42, 4, 2025);
    Motor().fallar = true;
    const auto error = printing::ImprimirAsientosComprobante(QStringLiteral("  RN"), QStringLiteral("000900000007X"),
                                                             QString(), false);
    ASSERT_TRUE(error.has_value());
    EXPECT_EQ(error->Number, 20510);
    EXPECT_EQ(Motor().pedidos.size(), 1);
    EXPECT_TRUE(Motor().finales.isEmpty());
}

// Text values are quoted with each ' doubled, and the type is trimmed. Month and entry number go
// bare only when they are whole numbers (" 12 " gives 12), and are quoted otherwise. A null or
// zero period drops the period, month and entry clauses.
TEST_F(AsientosImpresion, FormulaValuesAreLiteralsAndOnlyWholeNumbersGoBare) {
    const struct {
        const char* tc;
        const char* letra;
        const char* mes;
        const char* asiento;
        QVariant periodo;
        const char* formula;
    } casos[] = {
        {"  RN", "X", "4", " 12 ", 2025,
         "{MV_ASIENTOS.PERIODO} = '2025' AND Trim({MV_ASIENTOS.TC}) = 'RN' AND {MV_ASIENTOS.SUCURSAL} = '0009' AND "
         "{MV_ASIENTOS.NUMERO} = '00000007' AND {MV_ASIENTOS.LETRA} = 'X' AND {MV_ASIENTOS.MES_OPERATIVO} = 4 AND "
         "{MV_ASIENTOS.NUMERO ASIENTO} = 12"},
        {"O'X", "'", "4 OR 1=1", "x'", QStringLiteral("20'25"),
         "{MV_ASIENTOS.PERIODO} = '20''25' AND Trim({MV_ASIENTOS.TC}) = 'O''X' AND {MV_ASIENTOS.SUCURSAL} = '0009' AND "
         "{MV_ASIENTOS.NUMERO} = '00000007' AND {MV_ASIENTOS.LETRA} = '''' AND {MV_ASIENTOS.MES_OPERATIVO} = "
         "'4 OR 1=1' AND {MV_ASIENTOS.NUMERO ASIENTO} = 'x'''"},
        {"AS", "X", "", "", QVariant(),
         "Trim({MV_ASIENTOS.TC}) = 'AS' AND {MV_ASIENTOS.SUCURSAL} = '0009' AND {MV_ASIENTOS.NUMERO} = '00000007' AND "
         "{MV_ASIENTOS.LETRA} = 'X'"},
        {"AS", "X", "3", "5", 0,
         "Trim({MV_ASIENTOS.TC}) = 'AS' AND {MV_ASIENTOS.SUCURSAL} = '0009' AND {MV_ASIENTOS.NUMERO} = '00000007' AND "
         "{MV_ASIENTOS.LETRA} = 'X'"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(printing::FormulaAsiento(QString::fromLatin1(c.tc), QStringLiteral("0009"), QStringLiteral("00000007"),
                                           QString::fromLatin1(c.letra), QString::fromLatin1(c.mes),
                                           QString::fromLatin1(c.asiento), c.periodo),
                  QString::fromLatin1(c.formula))
            << c.formula;
}

// Reads the first demo voucher of type "  AS", and the entry number of its lines.
TEST_F(AsientosImpresion, ADemoAccountingVoucherPrintsItsEntry) {
    const QStringList ids = Columna(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  AS' ORDER BY 1 LIMIT 1"));
    ASSERT_EQ(ids.size(), 1);
    // A voucher id is SUCURSAL, NUMERO and LETRA concatenated, so the lines are matched on that
    // concatenation.
    const QString asiento = Columna(QStringLiteral("SELECT DISTINCT [NUMERO ASIENTO] FROM MV_ASIENTOS WHERE TC = '  AS' "
                                                   "AND SUCURSAL || NUMERO || LETRA = '%1'")
                                        .arg(ids[0]))
                                .value(0);
    // A single request is asserted, and its formula must end with the entry number read above.
    ASSERT_FALSE(printing::ImprimirAsientosComprobante(QStringLiteral("  AS"), ids[0], QString(), false));
    ASSERT_EQ(Motor().pedidos.size(), 1);
    EXPECT_TRUE(Motor().pedidos[0].formulaSeleccion.endsWith(QStringLiteral("{MV_ASIENTOS.NUMERO ASIENTO} = ") + asiento))
        << qPrintable(Motor().pedidos[0].formulaSeleccion);
}

}  // namespace
