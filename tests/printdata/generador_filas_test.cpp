// The whole row sequence the builder writes for the demo's fixed vouchers, as
// the dispatcher asks for one voucher (complement 0, three title lines).
#include "printdata/apoyo_generador.h"

namespace {

using Generador = prueba::GeneradorConDemo;

// The three rows of each title block, in kinds "3", "M", "3". Only the middle row has a "%2",
// which takes the section's title; "%1" takes the voucher id in all three.
const char* const kTitulos[] = {"  FC|%1|0|3|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~",
                                "  FC|%1|0|M|%2|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~",
                                "  FC|%1|0|3|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~"};

// Rows written with "%1" standing for the voucher id; a title block as "#<title>".
QStringList Esperado(const QString& id, std::initializer_list<const char*> filas) {
    // Rows are collected in the order given, so the expectation matches the builder's sequence row
    // for row.
    QStringList r;
    for (const char* f : filas) {
        const QString fila = QString::fromUtf8(f);
        // A "#" row becomes three title rows. For example, kInsumos yields "  FC|<id>|0|3|~…",
        // then "  FC|<id>|0|M|Insumos - Materiales Utilizados - Productos|~…", then another "3"
        // row.
        if (fila.startsWith(QLatin1Char('#'))) {
            // The two-argument arg fills "%1" and "%2" in one pass, so a title is never scanned
            // again for markers.
            for (const char* t : kTitulos) r << QString::fromLatin1(t).arg(id, fila.mid(1));
        } else {
            // replace changes only the literal "%1". Any other percent text in a data row is kept
            // as written, which arg would not do.
            r << QString(fila).replace(QStringLiteral("%1"), id);
        }
    }
    return r;
}

// The header-note row has an empty kind field, "0||~". The voucher-level values go in their own
// columns, which ColumnasComprobante checks.
const char* const kEncabezado = "  FC|%1|0||~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~";
// Expands to the item section's title block through Esperado's "#" rule.
const char* const kInsumos = "#Insumos - Materiales Utilizados - Productos";

TEST_F(Generador, FacturaAConNotasLoteDespachadoPesableYOtrosConceptos) {
    const QString id = QStringLiteral("000500000001A");
    // The type comes back padded to four characters: "FC" becomes "  FC".
    EXPECT_EQ(Generar(QStringLiteral("FC"), id), QStringLiteral("  FC"));
    EXPECT_EQ(Renglones(),
              Esperado(id, {kEncabezado, kInsumos,
                            // Letter A keeps the stored price; the batch kept by its amount carries its dispatch data.
                            "  FC|%1|0|IN|~|0001|Aceite de girasol 1,5 l|  UN|2|2850,00|5700,00|2355,37|"
                            "L2024-001 /1/Orig.Despacho 24001IC04000123A|20|0|0|1|2|  UN|1|Aceite de girasol 1,5 l|21|"
                            "PR-ACE-15|2",
                            "  FC|%1|0|IN|~|0004|Queso cremoso por kg|  KG|1,25|8900,00|11125,00|8054,30|||0|0|0|1,25|"
                            "  KG|1|Queso cremoso por kg|10.5|PR-QCR|1.25",
                            "  FC|%1|0|ZZ|L2024-001|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~",
                            "#Otros Conceptos - Observaciones - Comentarios",
                            "  FC|%1|0|OC|~||Flete a cargo del cliente|0|0|0|1000,00|1000,00|0|~|~|~|05/03/2025|V-120|"
                            "~|~|~|~|~|~",
                            "  FC|%1|0|OC|~||Seguro de la carga sin cargo|0|0|0|0,00|0,00|0|~|~|~|~|~|~|~|~|~|~|~",
                            "  FC|%1|0||~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|Gracias por su compra|~"}));
    // The first header note, apostrophe and all, on every row.
    EXPECT_EQ(ColumnasComprobante(id),
              QStringList{QStringLiteral("Entregar en O'Higgins 1230, portón 2|Contado - Transferencia bancaria - "
                                         "Tarjetas de crédito y débito| dieciocho mil treinta y cinco Pesos con "
                                         "00/100")});
}

TEST_F(Generador, FacturaBConIvaIncluidoSeriesTasaCeroYFilaDeDespacho) {
    const QString id = QStringLiteral("000500000001B");
    Generar(QStringLiteral("FC"), id);
    EXPECT_EQ(Renglones(),
              Esperado(id, {kEncabezado, kInsumos,
                            // Price equal to the price without tax: shown with the tax. Only the unfiltered batch
                            // names a dispatch record: it gets its own row.
                            "  FC|%1|0|IN|~|0006|Agua mineral 500 ml|  UN|3|847,00|2541,00|700,00|L2025-010||0|0|1|3|"
                            "  UN|1|Agua mineral 500 ml|21|PR-AGU-05|3",
                            "  FC|%1|0|XX|L2025-010 - 2 Orig.Despacho 25001IC04000789C|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|"
                            "~|~|~|~",
                            "  FC|%1|0|IN|~|0007|Gaseosa cola 2,25 l|  UN|1|2950,00|2950,00|2438,02|SN-001 SN-003|101|"
                            "0|0|1|1|  UN|1|Gaseosa cola 2,25 l|21|PR-GAS-225|1",
                            "  FC|%1|0|IN|~|0020|Dulce de leche 400 g clásico|  UN|1|2100,00|2100,00|2100,00|||0|0|0|1|"
                            "  UN|1|Dulce de leche 400 g clásico|0|PR-DDL-400|1",
                            "  FC|%1|0|ZZ|SN-001 SN-003|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~"}));
    // A single entry means every row of the voucher carries the same note, payment form and total
    // in words.
    EXPECT_EQ(ColumnasComprobante(id),
              QStringList{QStringLiteral(".|Cuenta corriente 30 días| siete mil ciento cincuenta Pesos con 50/100")});
}

TEST_F(Generador, FacturaEnDolaresConDespachoMasLargoQueSuColumna) {
    const QString id = QStringLiteral("000500000002A");
    Generar(QStringLiteral("FC"), id);
    // The text is 43 characters plus 229 "x", so 272 in all. Cutting it to 255 keeps 212 "x", and
    // the builder is expected to store exactly that cut text.
    const QString despacho =
        (QStringLiteral("D-LARGO - 3 Orig.Despacho 25001IC04000999D ") + QString(229, QLatin1Char('x'))).left(255);
    // Held as a named QByteArray so that constData stays valid through the Esperado call, which
    // reads it back with fromUtf8. It is not a "#" row, so only its "%1" is replaced.
    const QByteArray xx = (QStringLiteral("  FC|%1|0|XX|") + despacho +
                           QStringLiteral("|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~|~"))
                              .toUtf8();
    // The expected rows are the header, the item title block, the one wine row and its dispatch
    // row, with nothing after them.
    EXPECT_EQ(Renglones(),
              Esperado(id, {kEncabezado, kInsumos,
                            "  FC|%1|0|IN|~|0009|Vino tinto malbec 750 ml|  UN|1|1500,75|1500,75|1240,29|D-LARGO||0|0|1|"
                            "1|  UN|1|Vino tinto malbec 750 ml|21|PR-VIN-750|1",
                            xx.constData()}));
    // The dollar total spells its currency name in the words, not "Pesos".
    EXPECT_EQ(ColumnasComprobante(id),
              QStringList{QStringLiteral("Precios en dólares estadounidenses|Contado - Transferencia bancaria - "
                                         "Tarjetas de crédito y débito| un mil quinientos Dólares estadounidenses "
                                         "con 75/100")});
}

}  // namespace
