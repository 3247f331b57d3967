// The batch and serial splitters, the dispatch text of a batch and the price
// rule of an item line.
#include "printdata/apoyo_generador.h"
#include "printdata/lotes.h"
#include "printdata/precio_linea.h"

namespace {

using printdata::Cuenta_Series_Lotes;
using printdata::Cuenta_Series_Y_Lotes;

// Cuenta_Series_Y_Lotes splits a "|"-separated list into the array, trimming each element. The
// cases show the rules. The result always ends in one empty element, whether or not the text ends
// in "|". A leading "|" adds nothing, while an empty element between two bars stays. A blank or
// empty text gives a single empty element, and "||" gives two.
TEST(Lotes, CuentaSeriesYLotes) {
    struct Caso {
        const char* lista;
        QStringList elementos;
    };
    const Caso casos[] = {
        {"A|B|C", {"A", "B", "C", ""}},
        {"|A|B", {"A", "B", ""}},
        {"A||B", {"A", "", "B", ""}},
        {"A|", {"A", ""}},
        {"", {""}},
        {"   ", {""}},
        {" A | B ", {"A", "B", ""}},
        {"SOLO", {"SOLO", ""}},
        {"||", {"", ""}},
    };
    for (const Caso& c : casos) {
        // The array starts with a leftover value, so each case also proves that the call replaces
        // the array's contents instead of appending to them.
        QStringList arreglo{QStringLiteral("viejo")};
        Cuenta_Series_Y_Lotes(QString::fromLatin1(c.lista), arreglo);
        EXPECT_EQ(arreglo, c.elementos) << c.lista;
    }
}

// Cuenta_Series_Lotes pairs each batch with the amount at the same position and keeps, each
// followed by one space, the batches whose amount is above zero. For example, "L1|L2|L3" with
// "1|0|2" gives "L1 L3 ", and "-1|3" keeps only L2. A batch with no amount counts as zero. An
// amount with a decimal comma such as "0,25" counts as above zero.
TEST(Lotes, CuentaSeriesLotes) {
    struct Caso {
        const char* lotes;
        const char* cantidades;
        const char* resultado;
    };
    const Caso casos[] = {
        {"L1|L2|L3", "1|0|2", "L1 L3 "},
        {"L1|L2", "2|0", "L1 "},
        {"L1|L2", "-1|3", "L2 "},
        {"L1|L2|L3", "1", "L1 "},          // batches without an amount are not kept
        {"L1", "1|2", "L1  "},             // an amount meeting the trailing element adds a blank
        {"L1|L2", "", ""},                 // no amounts: every batch counts as zero
        {"", "1|2", " "},
        {"L1\xC3\xBF|L2", "1|1", "L1 L2 "},  // the fill character is removed
        {"L1|L2", "1,5|0,25", "L1 L2 "},
    };
    // The batches are read as UTF-8 so the fill-character case reaches the function as decoded
    // text. The expected results are plain ASCII, so Latin-1 reads them unchanged.
    for (const Caso& c : casos)
        EXPECT_EQ(Cuenta_Series_Lotes(QString::fromUtf8(c.lotes), QString::fromUtf8(c.cantidades)),
                  QString::fromLatin1(c.resultado))
            << c.lotes << " / " << c.cantidades;
}

// SumaIva tells whether a line's stored price still needs the tax added. Per the cases, it holds
// for FC and NC whose id ends in B (either case), with importe equal to importeSinIva and a
// nonzero rate. It also holds for FP and NCFP when the setting flag is on and the condition,
// trimmed, is "1". ND, letter A, a zero rate or a price already above its untaxed amount all give
// false.
TEST(PrecioLinea, ReglaDelIvaIncluido) {
    struct Caso {
        const char* tc;
        const char* id;
        double importe, sinIva, alicuota;
        bool robaIva;
        const char* condicionIva;
        bool suma;
    };
    const Caso casos[] = {
        {"  FC", "000100000001B", 100, 100, 21, false, "6", true},
        {"  NC", "000100000001b", 100, 100, 21, false, "6", true},
        {"  FC", "000100000001B", 121, 100, 21, false, "6", false},   // already with the tax
        {"  FC", "000100000001A", 100, 100, 21, false, "1", false},   // letter A keeps the stored price
        {"  FC", "000100000001B", 100, 100, 0, false, "6", false},    // zero rate
        {"  ND", "000100000001B", 100, 100, 21, false, "6", false},
        {"  FP", "000100000001X", 100, 100, 21, true, " 1 ", true},   // pro-forma with the setting on
        {"NCFP", "000100000001X", 100, 100, 21, true, "1", true},
        {"  FP", "000100000001X", 100, 100, 21, false, "1", false},   // setting off
        {"  FP", "000100000001X", 100, 100, 21, true, "6", false},    // not a registered taxpayer
        {"  FP", "000100000001X", 100, 100, 0, true, "1", false},
        {"  FP", "000100000001X", 121, 100, 21, true, "1", false},
    };
    for (const Caso& c : casos) {
        printdata::LineaPrecio l;
        l.tc = QString::fromLatin1(c.tc);
        l.idComprobante = QString::fromLatin1(c.id);
        l.importe = c.importe;
        l.importeSinIva = c.sinIva;
        // The total is kept apart from both amounts, so no case can match on it by chance.
        l.total = c.importe * 2;
        l.alicuota = c.alicuota;
        EXPECT_EQ(printdata::SumaIva(l, c.robaIva, QString::fromLatin1(c.condicionIva)), c.suma)
            << c.tc << " " << c.id << " " << c.importe << " " << c.alicuota;
    }
}

// ConIva applies the rate and keeps four decimals. For example, 2355.37 at 21 gives 2849.9977, 10
// at 10.5 gives 11.05, and 0.0001 at 50 gives 0.0002. A zero amount stays zero.
TEST(PrecioLinea, ImporteConIvaEnCuatroDecimales) {
    struct Caso {
        double importe, alicuota, esperado;
    };
    for (const Caso& c : {Caso{100, 21, 121}, Caso{700, 21, 847}, Caso{2355.37, 21, 2849.9977},
                          Caso{0.0001, 50, 0.0002}, Caso{0.0003, 50, 0.0004}, Caso{10, 10.5, 11.05}, Caso{0, 21, 0}})
        EXPECT_DOUBLE_EQ(printdata::ConIva(c.importe, c.alicuota), c.esperado) << c.importe << " " << c.alicuota;
}

// The fixture runs against the demo data, which already holds the batches L2024-001 and L2024-002.
class Despacho : public prueba::GeneradorConDemo {};

// ArmarTextoDespacho looks up the trimmed batch and, when found, adds a space and
// "/ControladoPor", then "/" and the description with "Despacho" shown as "Orig.Despacho". An
// empty controller drops both the space and its part, as in "SIN-CONTROL/Orig.Despacho 9", and a
// NULL description drops its part. Unknown text, text holding two batches, and text with quotes
// all come back exactly as given.
TEST_F(Despacho, TextoDelLoteConSuRegistro) {
    // Two rows each lack one part, so the test proves that each part is left out on its own.
    Ejecutar(QStringLiteral("INSERT INTO stk_despachos (NroLote, ControladoPor, Descripcion) VALUES "
                            "('SIN-CONTROL', '', 'Despacho 9'), ('SIN-DESC', '7', NULL)"));
    struct Caso {
        const char* texto;
        const char* resultado;
    };
    for (const Caso& c : {Caso{"NO-EXISTE ", "NO-EXISTE "},
                          Caso{"L2024-001 ", "L2024-001 /1/Orig.Despacho 24001IC04000123A"},
                          Caso{" L2024-002", "L2024-002 /1/Orig.Despacho 24001IC04000456B"},
                          Caso{"SIN-CONTROL", "SIN-CONTROL/Orig.Despacho 9"},
                          Caso{"SIN-DESC", "SIN-DESC /7"},
                          Caso{"L2024-001 L2024-002 ", "L2024-001 L2024-002 "},
                          Caso{"x' OR '1'='1", "x' OR '1'='1"}})
        EXPECT_EQ(printdata::ArmarTextoDespacho(QString::fromLatin1(c.texto)), QString::fromLatin1(c.resultado))
            << c.texto;
}

TEST_F(Despacho, UnaFilaPorTextoYComprobante) {
    // The same voucher built twice on top: its dispatch row is written once.
    Generar(QStringLiteral("FC"), QStringLiteral("000500000001B"));
    // The true flag builds on top of the first run's rows. The counts show that the XX row for
    // this voucher and batch is still written only once.
    Generar(QStringLiteral("FC"), QStringLiteral("000500000001B"), true);
    EXPECT_EQ(Filas(QStringLiteral("SELECT Tipo, COUNT(*) FROM AUX_MV_CPTE WHERE Tipo IN ('IN', 'XX', 'ZZ') "
                                   "GROUP BY Tipo ORDER BY Tipo")),
              (QStringList{"IN|6", "XX|1", "ZZ|2"}));
    // Another voucher with the same batch gets its own.
    Ejecutar(QStringLiteral("UPDATE V_MV_CpteInsumos SET Nro_Lote = 'L2025-010', Nro_Serie = NULL "
                            "WHERE IDCOMPROBANTE = '000500000002A'"));
    // A second voucher with the same batch gets its own XX row with the same text. Rows are
    // therefore unique per text and voucher, not per text alone.
    Generar(QStringLiteral("FC"), QStringLiteral("000500000002A"), true);
    EXPECT_EQ(Filas(QStringLiteral("SELECT IdComprobante, Seccion FROM AUX_MV_CPTE WHERE Tipo = 'XX' ORDER BY ID")),
              (QStringList{"000500000001B|L2025-010 - 2 Orig.Despacho 25001IC04000789C",
                           "000500000002A|L2025-010 - 2 Orig.Despacho 25001IC04000789C"}));
}

}  // namespace
