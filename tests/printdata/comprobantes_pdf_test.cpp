// Every voucher family of the demo reprinted through the dispatcher, the real
// print-data builders, the voucher printer and its output, drawn by the real
// report engine into the preview's PDF: the demo's layouts show each voucher
// whole.
#include "platform/report/apoyo_comprobantes.h"
#include "printdata/reimpresion.h"

#include <QDir>
#include <QFileInfo>
#include <QRegularExpression>

namespace {

const QString kPuesto = prueba::kPuestoComprobantes;

class ComprobantesPdf : public prueba::ComprobantesConDemo {
protected:
    QString Unico(const QString& sql) { return Columna(sql).value(0).trimmed(); }
};

// What a voucher's print must show besides its number and customer.
enum class Renglones { Articulos, MediosDePago, Ninguno };

TEST_F(ComprobantesPdf, CadaTipoDeLaDemoMuestraSuComprobanteEntero) {
    struct Caso {
        const char* tc;        // as stored
        const char* letra;
        const char* titulo;
        const char* archivo;   // the layout the choice must reach
        Renglones renglones;
        bool qr;               // an electronic invoice after the QR start date
        int impresiones = 1;   // the order note adds one print per preparation area
    };
    const Caso casos[] = {
        {"  FC", "A", "Factura A", "FC-A", Renglones::Articulos, true},
        {"  FC", "B", "Factura B", "FC-B", Renglones::Articulos, true},
        {"  FC", "C", "Factura C", "FC-C", Renglones::Articulos, false},
        {"  NC", "A", "Nota de Crédito A", "NC-A", Renglones::Articulos, false},
        {"  NC", "B", "Nota de Crédito B", "NC-B", Renglones::Articulos, false},
        {"  ND", "A", "Nota de Débito A", "ND-A", Renglones::Articulos, false},
        {"  ND", "B", "Nota de Débito B", "ND-B", Renglones::Articulos, false},
        {"  FP", "X", "Factura Proforma", "FP-X", Renglones::Articulos, false},
        {"  NP", "X", "Nota de Pedido", "NP-X", Renglones::Articulos, false, 3},
        {"  RM", "R", "Remito", "RM-R", Renglones::Articulos, false},
        {"  OT", "X", "Orden de Trabajo", "OT-X", Renglones::Ninguno, false},
        {"  CB", "X", "Cobranza", "CB-X", Renglones::MediosDePago, false},
        {"CBCT", "X", "Recibo de Cobranza", "CBCT", Renglones::MediosDePago, false},
        {"CBFP", "X", "Recibo de Proforma", "CBFP-X", Renglones::MediosDePago, false},
        {" OPG", "X", "Orden de Pago", "LiqOPG", Renglones::MediosDePago, false},
        {"  PG", "X", "Orden de Pago", "LiqOPG", Renglones::MediosDePago, false},
        {"PGFP", "X", "Orden de Pago", "LiqOPG", Renglones::MediosDePago, false},
    };
    for (const Caso& c : casos) {
        const QString tc = QString::fromLatin1(c.tc);
        // The first voucher of the type and letter with lines to print; an
        // electronic one when the case asks for its QR.
        const QString id = Unico(
            QStringLiteral("SELECT a.IdComprobante FROM V_MV_CPTE a WHERE a.TC = '%1' AND a.IdComprobante LIKE '%%2' "
                           "AND (%3 EXISTS (SELECT 1 FROM V_MV_CPTE_ELECTRONICOS e WHERE e.TC = a.TC AND "
                           "e.IdComprobante = a.IdComprobante AND e.Fecha_CPTE >= '2021-03-01')) ORDER BY a.ID")
                .arg(tc, QString::fromLatin1(c.letra), c.qr ? QString() : QStringLiteral("1 = 1 OR")));
        SCOPED_TRACE(qPrintable(tc + QLatin1Char('/') + id));
        ASSERT_FALSE(id.isEmpty());
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        previas_.clear();

        // Another workstation's QR row of the same voucher stays out of the print.
        Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTEQR (Usuario, TC, IdComprobante) VALUES ('OTRO|PUESTO', '%1', '%2')")
                     .arg(tc, id));
        QString tipo = tc;
        printdata::ReimprimirComprobante(tipo, id, QString());
        // No missing layout or failed print was reported on the way; the
        // preview opened once (the copies share their layout).
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        EXPECT_EQ(previas_, QStringList(c.impresiones, QString::fromUtf8(c.titulo)));
        ASSERT_EQ(Pdfs().size(), c.impresiones);
        EXPECT_TRUE(Pdfs()[0].startsWith(QString::fromLatin1(c.archivo) + QLatin1Char('_'))) << qPrintable(Pdfs()[0]);

        // The whole voucher's print is the first.
        const QString texto = TextoPdf(QDir(CarpetaPdf()).filePath(Pdfs()[0]));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(texto.contains(QStringLiteral("O'Higgins "))) << qPrintable(texto);
        EXPECT_TRUE(texto.contains(id));
        // Payment orders print without a copy label.
        const bool orden = tc.trimmed() == QLatin1String("OPG") || tc.trimmed() == QLatin1String("PG");
        EXPECT_EQ(texto.contains(QStringLiteral("ORIGINAL")), !orden);
        const QString cabecera =
            QStringLiteral("FROM V_MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'").arg(tc, id);
        const QString cliente = Unico(QStringLiteral("SELECT Nombre ") + cabecera);
        EXPECT_TRUE(texto.contains(cliente.left(30))) << qPrintable(cliente);

        if (c.renglones == Renglones::Articulos) {
            // Each item or other concept, the total and the amount in words.
            const QStringList articulos = Columna(
                QStringLiteral("SELECT DESCRIPCION FROM V_MV_CpteInsumos WHERE TC = '%1' AND IDCOMPROBANTE = '%2' "
                               "UNION ALL SELECT Observacion FROM V_MV_CPTE_Observ WHERE TC = '%1' AND "
                               "IDCOMPROBANTE = '%2' AND Tipo_Obs = 'OC'")
                    .arg(tc, id));
            EXPECT_FALSE(articulos.isEmpty());
            for (const QString& a : articulos)
                EXPECT_EQ(texto.count(a.trimmed().left(30)), articulos.count(a)) << qPrintable(a);
            // The foot shows the voucher's note, never an item's supplier code.
            for (const QString& codigo :
                 Columna(QStringLiteral("SELECT a.CodigoArtProveedor FROM V_MV_CpteInsumos i JOIN V_MA_ARTICULOS a ON "
                                        "a.idarticulo = i.IDARTICULO WHERE i.TC = '%1' AND i.IDCOMPROBANTE = '%2' AND "
                                        "TRIM(a.CodigoArtProveedor) <> ''")
                             .arg(tc, id)))
                EXPECT_FALSE(texto.contains(codigo.trimmed())) << qPrintable(codigo);
            const double total = Unico(QStringLiteral("SELECT Importe ") + cabecera).toDouble();
            EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total:\\s+") +
                                                          QRegularExpression::escape(prueba::ImporteRegional(total)))))
                << qPrintable(prueba::ImporteRegional(total)) << "\n" << qPrintable(texto);
            if (QLatin1String(c.letra) == QLatin1String("A")) {
                // Letter A shows the tax between the net amount and the total.
                const double iva = total - Unico(QStringLiteral("SELECT Importe_S_IVA ") + cabecera).toDouble();
                EXPECT_TRUE(texto.contains(QRegularExpression(
                    QStringLiteral("IVA:\\s+") + QRegularExpression::escape(prueba::ImporteRegional(iva)))))
                    << qPrintable(prueba::ImporteRegional(iva));
            }
            const QString letras = Unico(
                QStringLiteral("SELECT IMPORTEENLETRAS FROM AUX_MV_CPTE WHERE Usuario = '%1' AND IMPORTEENLETRAS <> ''")
                    .arg(kPuesto));
            ASSERT_FALSE(letras.isEmpty());
            EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Son:\\s+") +
                                                          QRegularExpression::escape(letras.left(25)))))
                << qPrintable(letras);
        } else if (c.renglones == Renglones::MediosDePago) {
            // Each means of payment the receipt builder wrote, and the amount in words.
            const QStringList medios = Columna(
                QStringLiteral("SELECT COLUMNA4 FROM AUX_MV_CPTE WHERE Usuario = '%1' AND TRIM(COLUMNA4) <> ''")
                    .arg(kPuesto));
            EXPECT_FALSE(medios.isEmpty());
            for (const QString& m : medios) EXPECT_TRUE(texto.contains(m.trimmed().left(20))) << qPrintable(m);
            EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Son:\\s+\\S"))));
        }
        if (c.qr) {
            EXPECT_GE(ImagenesUltimoPdf(), 1);
        }
    }
}

// With payments printed with their sub-report, a payment order lists its
// own means of payment once more under "Valores entregados", and none of
// another workstation's rows of the work table.
TEST_F(ComprobantesPdf, OrdenDePagoConSubreporteDeValores) {
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SI' WHERE CLAVE = 'ImpresionPagosConSubReporte'"));
    const QString id =
        Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = ' OPG' ORDER BY ID LIMIT 1"));
    ASSERT_FALSE(id.isEmpty());
    Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (Usuario, TC, IdComprobante, Columna4) "
                            "VALUES ('OTRO|PUESTO', 'OPG', '%1', 'VALOR DE OTRO PUESTO')")
                 .arg(id));
    QDir(CarpetaPdf()).removeRecursively();
    entorno().Dialogos().preguntas.clear();
    QString tipo = QStringLiteral(" OPG");
    printdata::ReimprimirComprobante(tipo, id, QString());
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
    ASSERT_EQ(Pdfs().size(), 1);
    const QString texto = TextoPdf(QDir(CarpetaPdf()).filePath(Pdfs()[0]));
    const qsizetype sub = texto.indexOf(QStringLiteral("Valores entregados"));
    ASSERT_GE(sub, 0) << qPrintable(texto);
    const QStringList medios = Columna(
        QStringLiteral("SELECT COLUMNA4 FROM AUX_MV_CPTE WHERE Usuario = '%1' AND TRIM(COLUMNA4) <> ''").arg(kPuesto));
    ASSERT_FALSE(medios.isEmpty());
    for (const QString& m : medios) EXPECT_TRUE(texto.mid(sub).contains(m.trimmed().left(20))) << qPrintable(m);
    EXPECT_FALSE(texto.contains(QStringLiteral("VALOR DE OTRO PUESTO")));
}

}  // namespace
