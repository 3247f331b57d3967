// Journal entries of demo vouchers printed through the real report engine to
// PDF and read back as text: the demo's journal layouts and the selection
// formula of each entry.
#include "db/db_dll.h"
#include "platform/report/apoyo_reporte.h"
#include "printing/asientos_impresion.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "startup/inicio.h"

#include <QRegularExpression>

namespace {

// The PDF is produced by the real report engine and read back as text through Pdfs() and
// TextoUltimoPdf().
class AsientosPdf : public prueba::ReporteConDemo {
protected:
    void SetUp() override {
        ReporteConDemo::SetUp();
        // The startup state and the DB instances are reset before the demo is opened with the test
        // connection string. The test stops here if the connection did not open.
        startup::ReiniciarEstadoInicio();
        db::ReiniciarInstanciasDB();
        db::gDB().OpenServerADODB(false, 3, prueba::EntornoPrueba::CadenaConexion(), false, true, startup::VentanaAcceso);
        ASSERT_TRUE(db::gDB().gOpenFlag);
        startup::gDLLPrint().pPathSistema = entorno().Carpeta() + QStringLiteral("/");
    }
    void TearDown() override {
        db::ReiniciarInstanciasDB();
        ReporteConDemo::TearDown();
    }
    // Formats a table amount the way the regional settings print it, so it can be searched for in
    // the PDF text.
    QString Importe(const QString& valor) {
        return prueba::ImporteRegional(valor.toDouble());
    }
};

TEST_F(AsientosPdf, EachFormOfTheEntryShowsItsOwnLinesAndTheCompany) {
    // The first and last "  AS" vouchers by id. They are the same voucher when the demo has only
    // one.
    const QString id = Columna(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  AS' ORDER BY 1 LIMIT 1")).value(0);
    ASSERT_FALSE(id.isEmpty());
    const QString otro = Columna(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  AS' ORDER BY 1 DESC LIMIT 1")).value(0);
    const QStringList cuentas = Columna(QStringLiteral(
        "SELECT CUENTA FROM MV_ASIENTOS WHERE TC = '  AS' AND SUCURSAL || NUMERO || LETRA = '%1' ORDER BY ID").arg(id));
    // The first voucher's entry must have two lines. `total` is its first line's amount, and
    // `otraCuenta` is the first amount of the other voucher.
    ASSERT_EQ(cuentas.size(), 2);
    const QString total = Columna(QStringLiteral(
        "SELECT IMPORTE FROM MV_ASIENTOS WHERE TC = '  AS' AND SUCURSAL || NUMERO || LETRA = '%1' ORDER BY ID").arg(id)).value(0);
    const QString otraCuenta = Columna(QStringLiteral(
        "SELECT IMPORTE FROM MV_ASIENTOS WHERE TC = '  AS' AND SUCURSAL || NUMERO || LETRA = '%1' ORDER BY ID").arg(otro)).value(0);

    // Each form is printed into an emptied folder, so Pdfs() sees only that print.
    for (const bool centroCosto : {false, true}) {
        SCOPED_TRACE(centroCosto);
        QDir(CarpetaPdf()).removeRecursively();
        ASSERT_FALSE(printing::ImprimirAsientosComprobante(QStringLiteral("  AS"), id, QString(), centroCosto));
        ASSERT_EQ(Pdfs().size(), 1);
        EXPECT_TRUE(Pdfs()[0].startsWith(centroCosto ? QStringLiteral("AsientoCCosto") : QStringLiteral("Asientos")));
        const QString texto = TextoUltimoPdf();
        EXPECT_TRUE(texto.contains(QStringLiteral("Distribuidora O'Higgins S.A."))) << qPrintable(texto);
        for (const QString& c : cuentas) EXPECT_TRUE(texto.contains(c)) << qPrintable(c) << "\n" << qPrintable(texto);
        EXPECT_TRUE(texto.contains(Importe(total))) << qPrintable(Importe(total)) << "\n" << qPrintable(texto);
        if (centroCosto) {
            EXPECT_TRUE(texto.contains(QStringLiteral("Sueldos y jornales")));
        }
        // Debit and credit columns, the entry and the report closed by their
        // sums side by side; dates and names print whole.
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Debe\\s+Haber")))) << qPrintable(texto);
        EXPECT_FALSE(texto.contains(QChar(0x2026))) << qPrintable(texto);
        // The regionally formatted sum of the entry's debit ('D') or credit ('H') lines.
        const auto suma = [&](const char* lado) {
            return Importe(Columna(QStringLiteral("SELECT SUM(IMPORTE) FROM MV_ASIENTOS WHERE TC = '  AS' AND SUCURSAL "
                                                  "|| NUMERO || LETRA = '%1' AND [DEBE-HABER] = '%2'")
                                       .arg(id, QLatin1String(lado)))
                               .value(0));
        };
        // The debit sum, whitespace, then the credit sum at a line's end. It must match twice:
        // once under the entry and once at the report's end.
        const QRegularExpression sumas(QRegularExpression::escape(suma("D")) + QStringLiteral("\\s+") +
                                       QRegularExpression::escape(suma("H")) + QStringLiteral("\\s*$"),
                                       QRegularExpression::MultilineOption);
        EXPECT_EQ(texto.count(sumas), 2) << qPrintable(suma("D")) << "\n" << qPrintable(texto);
        // Only checked when a different voucher exists with a different amount; otherwise that
        // amount could rightly appear.
        if (otro != id && otraCuenta != total) {
            EXPECT_FALSE(texto.contains(Importe(otraCuenta))) << qPrintable(texto);
        }
    }

    // The 80 mm form of the same entry.
    QDir(CarpetaPdf()).removeRecursively();
    // One line's MES_OPERATIVO, entry number and PERIODO, joined with '|' and split back into
    // three parts.
    const QStringList entrada = Columna(QStringLiteral(
        "SELECT MES_OPERATIVO || '|' || [NUMERO ASIENTO] || '|' || PERIODO FROM MV_ASIENTOS WHERE TC = '  AS' AND "
        "SUCURSAL || NUMERO || LETRA = '%1' LIMIT 1").arg(id)).value(0).split(QLatin1Char('|'));
    ASSERT_EQ(entrada.size(), 3);
    // The id splits into branch (first 4 characters), number (next 8) and letter (last one). With
    // these flags the report used is named "Asientos_80mm".
    ASSERT_FALSE(printing::ImprimirAsiento(QStringLiteral("  AS"), id.left(4), id.mid(4, 8), id.right(1), entrada[0],
                                           entrada[1], entrada[2], false, true, true));
    ASSERT_EQ(Pdfs().size(), 1);
    EXPECT_TRUE(Pdfs()[0].startsWith(QStringLiteral("Asientos_80mm")));
    const QString texto = TextoUltimoPdf();
    for (const QString& c : cuentas) EXPECT_TRUE(texto.contains(c)) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(Importe(total)));
}

}  // namespace
