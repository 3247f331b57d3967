// The demo's voucher layouts: every file loads, and vouchers built into the
// work table print with their header, lines, totals and images.
#include "apoyo_comprobantes.h"
#include "db/db_dll.h"
#include "platform/kit/texto.h"
#include "platform/report/diseno_reporte.h"
#include "printdata/generador_comprobantes.h"
#include "startup/estado_inicio.h"

#include <QBuffer>
#include <QDirIterator>
#include <QImage>
#include <QRegularExpression>

namespace {

// Workstation key that the builder writes into the work table's Usuario column. The selection
// formulas and the item and amount-in-words queries below filter on it, so rows written under any
// other key are kept out of both the print and the expected values.
const QString kPuesto = prueba::kPuestoComprobantes;

// Fixture for the demo's voucher layouts. It adds helpers to build, print and read single values
// on top of prueba::ComprobantesConDemo, whose dll_ printer, cnn_ connection and query helpers
// every test below uses.
class ComprobantesDemo : public prueba::ComprobantesConDemo {
protected:
    // Fills the work table for one voucher through the print-data builder. Callers pass the
    // trimmed code ("FC"), while the formulas and SQL below compare the four-character padded code
    // ("  FC").
    void Generar(const QString& tc, const QString& id) { printdata::GeneraAuxiliarUnComprobante(tc, id); }

    // The selection formula the voucher printer writes for a voucher of the builder.
    static QString FormulaComprobante(const QString& tc4, const QString& id) {
        // tc4 goes in verbatim, so it must keep its padding: for "  FC" and "000500000001A" the
        // view's TC must equal "  FC". The fixed IdComplemento 0 and the Usuario clause narrow the
        // rows to this workstation's copy of the main voucher.
        return QStringLiteral(" {V_MV_CPTE.TC} = '%1' AND {V_MV_CPTE.IDCOMPROBANTE} = '%2' AND "
                              "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%3'")
            .arg(tc4, id, kPuesto);
    }

    // Destino and the formula list are set on dll_ before ImprimirReporte because the printer
    // reads them as state when it prints. DestinoCorreo makes the print end in a PDF that
    // TextoUltimoPdf can read back. Formulas load from slot 0, and the default order is one empty
    // entry. The extra "Encabezado = 'ORIGINAL'" assignment is what puts ORIGINAL on the vouchers
    // checked below.
    bool ImprimirConFormulas(const QString& reporte, const QString& formula, const QStringList& formulas,
                             const QStringList& orden = {QString()}) {
        dll_.Destino = kit::DLL_Print::DestinoCorreo;
        dll_.CargarFormulas(formulas, 0);
        return dll_.ImprimirReporte(reporte, orden, formula, QStringLiteral("DSN=Demo"), QString(), QString(), QString(),
                                    QStringLiteral("Encabezado = 'ORIGINAL'"));
    }

    // First row's first column, trimmed of the padding that CHAR columns carry. A query with no
    // rows gives an empty string, because value(0) on an empty list returns a default QString;
    // callers assert against that.
    QString Unico(const QString& sql) { return Columna(sql).value(0).trimmed(); }
};

// Every layout of the demo loads and finds its tables and fields in the demo database.
TEST_F(ComprobantesDemo, TodosLosDisenosDeLaDemoCarganYArmanSuConsulta) {
    // Lists only the folder's own files: without the Subdirectories flag the iterator does not
    // descend.
    QDirIterator it(entorno().Carpeta(), {QStringLiteral("*.rpt")}, QDir::Files);
    QStringList archivos;
    while (it.hasNext()) archivos << it.next();
    // Sorting fixes the order in which layouts are tried, so a failing run reports the same file
    // first each time.
    archivos.sort();
    // The listing holds full paths, so each expected name is made into a path by entorno().Ruta
    // before comparing. A missing layout is reported by name, and the loop still checks the rest.
    for (const char* esperado : {"FC-A.rpt", "FC-B.rpt", "NC-A.rpt", "NC-B.rpt", "RM-R.rpt", "NP-X.rpt", "CBCT.rpt",
                                 "LiqOPG.rpt", "RETIGAN.rpt", "RETIBR.rpt", "RETIVA.rpt", "RETSUSS.rpt", "AutOT.rpt",
                                 "COMANDA.rpt"})
        EXPECT_TRUE(archivos.contains(entorno().Ruta(QString::fromLatin1(esperado)))) << esperado;
    for (const QString& ruta : archivos) {
        SCOPED_TRACE(ruta.toStdString());
        QString error;
        // Parsing is checked on its own first, so a layout that does not load reports the parser's
        // message and, through the ASSERT, ends the test there. The print then takes the bare
        // name: "FC-A.rpt" becomes "FC-A".
        const auto d = report::CargarDiseno(ruta, error);
        ASSERT_TRUE(d.has_value()) << error.toStdString();
        // Its query runs on the demo database: every declared table and field exists.
        EXPECT_TRUE(Imprimir(QFileInfo(ruta).completeBaseName())) << dll_.ErrorDescripcion.toStdString();
    }
}

// Vouchers built into the work table print their header, lines, totals and amount in words.
TEST_F(ComprobantesDemo, ComprobanteArmadoSeImprimeConCabeceraRenglonesYTotales) {
    // The credit note is looked up rather than fixed. It is the first NC voucher of letter A by
    // ID, with TC compared in its padded form "  NC".
    const QString notaCredito = Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  NC' "
                                                     "AND IdComprobante LIKE '%A' ORDER BY ID"));
    ASSERT_FALSE(notaCredito.isEmpty());
    struct Caso {
        QString tc4, id, reporte, titulo;
        bool conPie;   // the demo gave it a footer note
    };
    // Only FC-A is expected to carry the demo's footer text. The other two are still checked for a
    // footer if the work table gives them one.
    const Caso casos[] = {
        {QStringLiteral("  FC"), QStringLiteral("000500000001A"), QStringLiteral("FC-A"), QStringLiteral("Factura A"), true},
        {QStringLiteral("  FC"), QStringLiteral("000500000001B"), QStringLiteral("FC-B"), QStringLiteral("Factura B"), false},
        {QStringLiteral("  NC"), notaCredito, QStringLiteral("NC-A"), QStringLiteral("Nota de Crédito A"), false},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id.toStdString());
        // The voucher is built before the other workstation's row is added, so that row is in the
        // table during the print and only the Usuario clause can keep it out.
        Generar(c.tc4.trimmed(), c.id);
        // Another workstation's rows of the same voucher never reach the print.
        Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, Columna2) "
                                "VALUES ('%1', 'OTRO|PUESTO', 'IN', '%2', 0, 'RENGLON DE OTRO PUESTO')")
                     .arg(c.tc4, c.id));
        // The company name escapes its quote by doubling it, as the formula language does, and
        // must print as O'Brien with a single quote. An empty entry follows the two assignments.
        ASSERT_TRUE(ImprimirConFormulas(c.reporte, FormulaComprobante(c.tc4, c.id),
                                        {QStringLiteral("NombreEmpresa = 'Quesos O''Brien S.A.'"),
                                         QStringLiteral("Direccion = 'Av. Siempreviva 742'"), QString()}))
            << dll_.ErrorDescripcion.toStdString();
        const QString texto = TextoUltimoPdf();
        EXPECT_TRUE(texto.contains(c.titulo));
        EXPECT_TRUE(texto.contains(QStringLiteral("Quesos O'Brien S.A.")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Av. Siempreviva 742")));
        EXPECT_TRUE(texto.contains(QStringLiteral("ORIGINAL")));
        // The number is compared in the form prueba::NumeroImpreso gives it, not as the raw id.
        EXPECT_TRUE(texto.contains(prueba::NumeroImpreso(c.id)));
        const QString cliente = Unico(QStringLiteral("SELECT Nombre FROM V_MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'")
                                          .arg(c.tc4, c.id));
        EXPECT_TRUE(texto.contains(cliente)) << cliente.toStdString();
        // The date is read from the header in ISO form and expected after "Fecha:" as
        // day/month/year, so 2025-03-01T00:00:00 must print as 01/03/2025.
        const QDateTime fecha = QDateTime::fromString(
            Unico(QStringLiteral("SELECT Fecha FROM V_MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'").arg(c.tc4, c.id)),
            Qt::ISODate);
        ASSERT_TRUE(fecha.isValid());
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Fecha:\\s+") + fecha.toString(QStringLiteral("dd/MM/yyyy")))))
            << texto.toStdString();
        // Each item line with its code, description, quantity and amount (as
        // an amount) on one line.
        ado::Recordset rs;
        // Only this workstation's item rows (Tipo 'IN') are read, in insertion order. The other
        // workstation's 'IN' row added above is never among the expected lines.
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT Columna1, Columna2, Columna4, Columna6 FROM AUX_MV_CPTE WHERE Usuario = '%1' "
                                           "AND Tipo = 'IN' ORDER BY ID")
                                .arg(kPuesto),
                            cnn_));
        int items = 0;
        for (; !rs.Eof(); rs.MoveNext(), ++items) {
            // Each item must match within one printed line: its code, whitespace, the first 20
            // characters of its description, then the quantity as a separate word and the amount
            // in regional format at the line's end. Every piece is escaped. The amount is first
            // parsed from the work table's text, and text that does not parse becomes -1 before
            // formatting.
            const QString linea = QStringLiteral("%1\\s+%2.*\\s%3\\s.*\\s%4\\s*$")
                                      .arg(QRegularExpression::escape(rs.Valor(0).toString().trimmed()),
                                           QRegularExpression::escape(rs.Valor(1).toString().trimmed().left(20)),
                                           QRegularExpression::escape(rs.Valor(2).toString().trimmed()),
                                           QRegularExpression::escape(prueba::ImporteRegional(
                                               kit::Texto().Numero(rs.Valor(3).toString()).value_or(-1))));
            // MultilineOption makes $ match at the end of every line of the PDF text, not only at
            // its very end.
            EXPECT_TRUE(texto.contains(QRegularExpression(linea, QRegularExpression::MultilineOption))) << linea.toStdString();
        }
        // Keeps an empty recordset from passing the loop without checking anything.
        EXPECT_GT(items, 0);
        // Total of the header and the amount in words of the work table.
        const double importe = Unico(QStringLiteral("SELECT Importe FROM V_MV_CPTE WHERE TC = '%1' AND IdComprobante = '%2'")
                                         .arg(c.tc4, c.id))
                                   .toDouble();
        // The total is the header's Importe from the view, formatted the way the report formats
        // amounts, right after "Total:".
        EXPECT_TRUE(texto.contains(QRegularExpression(
            QStringLiteral("Total:\\s+") + QRegularExpression::escape(prueba::ImporteRegional(importe)))))
            << texto.toStdString();
        // Both sides are simplified, so line breaks the PDF puts into a long amount in words
        // compare equal to the single spaces in the work table.
        const QString letras = Unico(QStringLiteral("SELECT IMPORTEENLETRAS FROM AUX_MV_CPTE WHERE Usuario = '%1'").arg(kPuesto));
        ASSERT_FALSE(letras.isEmpty());
        EXPECT_TRUE(texto.simplified().contains(letras.simplified())) << letras.toStdString();
        // Shows that the formula's Usuario clause kept the other workstation's row out.
        EXPECT_FALSE(texto.contains(QStringLiteral("RENGLON DE OTRO PUESTO")));
        // The footer note, the voucher's last row, at the foot of the page.
        const QString pie = Unico(QStringLiteral("SELECT PieDePagina FROM AUX_MV_CPTE WHERE Usuario = '%1' AND Tipo = '' "
                                                 "AND PieDePagina IS NOT NULL")
                                      .arg(kPuesto));
        // For FC-A the footer must be the demo's exact text. For the others the query may return
        // nothing, and an empty footer skips the page check.
        if (c.conPie) {
            EXPECT_EQ(pie, QStringLiteral("Gracias por su compra"));
        }
        if (!pie.isEmpty()) {
            // Paginas splits the text by page, and the note must be on the last one.
            EXPECT_TRUE(Paginas(texto).last().contains(pie)) << pie.toStdString();
        }
    }
}

// The QR and the company logo come from the work table's image columns; bytes
// that are no image leave their place empty and the voucher still prints.
TEST_F(ComprobantesDemo, ImagenesDelComprobanteSalenDeLaTablaDeTrabajo) {
    // The builder and the image row below both use this one voucher, the one FC-A prints.
    const QString id = QStringLiteral("000500000001A");
    Generar(QStringLiteral("FC"), id);
    // Builds a 40 by 40 single-colour PNG in memory through a QBuffer, so images reach the table
    // as bytes and never as files.
    const auto png = [](Qt::GlobalColor color) {
        QImage imagen(40, 40, QImage::Format_RGB32);
        imagen.fill(color);
        QByteArray bytes;
        QBuffer b(&bytes);
        b.open(QIODevice::WriteOnly);
        imagen.save(&b, "PNG");
        return bytes;
    };
    struct Caso {
        QByteArray qr, logo;
        int imagenes;
    };
    // Two valid images give two placed images. An empty logo leaves only the QR. Bytes that are no
    // image leave the QR's place empty while the logo still prints, so each of the last two cases
    // places one image.
    const Caso casos[] = {
        {png(Qt::black), png(Qt::red), 2},
        {png(Qt::black), QByteArray(), 1},
        {QByteArray("no es una imagen"), png(Qt::red), 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.imagenes);
        // The image table is emptied each round, so only the row added below exists when FC-A
        // prints.
        Ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTEQR"));
        ado::Recordset rs;
        // The false WHERE opens an empty recordset just to append one row. The keyset cursor with
        // optimistic locking is what lets AddNew and Update write it.
        ASSERT_TRUE(rs.Open(QStringLiteral("SELECT * FROM AUX_MV_CPTEQR WHERE 1 = 0"), cnn_, ado::adOpenKeyset,
                            ado::adLockOptimistic));
        rs.AddNew();
        rs.Fields(QStringLiteral("Usuario"))->SetValue(kPuesto);
        // The image row uses the padded code, as the view does.
        rs.Fields(QStringLiteral("TC"))->SetValue(QStringLiteral("  FC"));
        rs.Fields(QStringLiteral("IdComprobante"))->SetValue(id);
        rs.Fields(QStringLiteral("muestra_logo"))->SetValue(QStringLiteral("CE"));
        rs.Fields(QStringLiteral("QR_AFIP"))->SetValue(c.qr);
        // With no logo, the column is left unset rather than written as an empty value.
        if (!c.logo.isEmpty()) rs.Fields(QStringLiteral("LOGO_EMPRESA"))->SetValue(c.logo);
        ASSERT_TRUE(rs.Update());
        rs.Close();
        // Only an empty formula is passed; the selection formula alone picks the voucher.
        ASSERT_TRUE(ImprimirConFormulas(QStringLiteral("FC-A"), FormulaComprobante(QStringLiteral("  FC"), id), {QString()}))
            << dll_.ErrorDescripcion.toStdString();
        EXPECT_TRUE(TextoUltimoPdf().contains(prueba::NumeroImpreso(id)));
        // ImagenesUltimoPdf counts the images placed in the last PDF, which must equal the case's
        // count.
        EXPECT_EQ(ImagenesUltimoPdf(), c.imagenes);
    }
}

// A receipt and a payment order as the receipt builder leaves them: paired
// lines of settled vouchers and means of payment, totals as report formulas.
TEST_F(ComprobantesDemo, ReciboYOrdenDePagoMuestranRenglonesYFormulas) {
    // saldo is both the name of the layout's balance formula and the label expected before its
    // value. formula is the selection that layout needs.
    struct Caso {
        QString tc, reporte, titulo, saldo, formula;
    };
    // TC values are padded to four characters: 'CBCT' fills them, while ' OPG' has one leading
    // space.
    const QString reciboId = Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = 'CBCT' ORDER BY ID"));
    const QString pagoId = Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = ' OPG' ORDER BY ID"));
    ASSERT_FALSE(reciboId.isEmpty());
    ASSERT_FALSE(pagoId.isEmpty());
    // The receipt layout selects through the work table's own columns. The payment order selects
    // through the view's TC and id plus the work table's Usuario.
    const Caso casos[] = {
        {QStringLiteral("CBCT"), QStringLiteral("CBCT"), QStringLiteral("Recibo de Cobranza"), QStringLiteral("TOTAL"),
         QStringLiteral(" {AUX_MV_CPTE.TC} = 'CBCT' AND  {AUX_MV_CPTE.IDCOMPROBANTE} = '%1' AND {AUX_MV_CPTE.IDCOMPLEMENTO} = 0"
                        " AND  {AUX_MV_CPTE.USUARIO} = '%2'")
             .arg(reciboId, kPuesto)},
        {QStringLiteral("OPG"), QStringLiteral("LiqOPG"), QStringLiteral("Orden de Pago"), QStringLiteral("Anticipo"),
         QStringLiteral("{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '%1' and {AUX_MV_CPTE.USUARIO} = '%2'")
             .arg(pagoId, kPuesto)},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tc.toStdString());
        const QString id = c.tc == QLatin1String("OPG") ? pagoId : reciboId;
        // The whole work table is cleared, so only the rows written here reach the print.
        Ejecutar(QStringLiteral("DELETE FROM AUX_MV_CPTE"));
        // Each '#' in the template is replaced by the row number after the arguments are filled.
        // For i = 2 the row holds date 2025-03-02, voucher "  FC-000100000002A", COLUMNA3 200,00,
        // COLUMNA9 2500,00 and COLUMNA8 2000.00 written with a point. The check below expects
        // "02/03/2025 00:00  FC-000100000002A  2.500,00  200,00  0,00  Efectivo 2  2.000,00", so
        // the mixed separators print in one format.
        for (int i = 1; i <= 3; ++i) {
            const QString n = QString::number(i);
            Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, COLUMNA1, "
                                    "COLUMNA2, COLUMNA3, COLUMNA4, COLUMNA8, COLUMNA9, COLUMNA11) VALUES ('%1', '%2', '1', "
                                    "'%3', 0, '2025-03-0#', '  FC-00010000000#A', '#00,00', 'Efectivo #', '#000.00', "
                                    "'#500,00', '0,00')")
                         .arg(c.tc, kPuesto, id)
                         .replace(QLatin1Char('#'), n));
        }
        // A fourth row carries only the keys and a blank COLUMNA4. The line checks below look only
        // for the three filled rows.
        Ejecutar(QStringLiteral("INSERT INTO AUX_MV_CPTE (TC, Usuario, Tipo, IdComprobante, IdComplemento, COLUMNA4) "
                                "VALUES ('%1', '%2', '1', '%3', 0, '  ')")
                     .arg(c.tc, kPuesto, id));
        // The list starts with an empty entry. The applied amount is written with a point,
        // '600.00', and expected as 600,00. The last entry assigns the layout's own balance
        // formula, TOTAL or Anticipo.
        const QStringList formulas = {QString(),
                                      QStringLiteral("Prm_ImporteCpte = '13.500,00'"),
                                      QStringLiteral("Prm_ImporteAplicado = '600.00'"),
                                      QStringLiteral("Prm_ImporteEnLetras = 'Seis Mil Pesos'"),
                                      QStringLiteral("Prm_ImporteMP = '6.000,00'"),
                                      QStringLiteral("Prm_Concepto = 'Pago de facturas de marzo'"),
                                      c.saldo + QStringLiteral(" =  '5.400,00'")};
        ASSERT_TRUE(ImprimirConFormulas(c.reporte, c.formula, formulas)) << dll_.ErrorDescripcion.toStdString();
        const QString texto = TextoUltimoPdf();
        EXPECT_TRUE(texto.contains(c.titulo));
        EXPECT_TRUE(texto.contains(prueba::NumeroImpreso(id)));
        // LIKE with a leading % matches the padded code: "OPG" matches ' OPG', and "CBCT" matches
        // itself.
        const QString nombre = Unico(QStringLiteral("SELECT Nombre FROM V_MV_CPTE WHERE IdComprobante = '%1' AND TC LIKE '%%2'")
                                         .arg(id, c.tc));
        EXPECT_TRUE(texto.contains(nombre)) << nombre.toStdString();
        // The lines' amounts print as amounts, however the work table wrote them.
        for (int i = 1; i <= 3; ++i)
            EXPECT_TRUE(texto.contains(QRegularExpression(
                QStringLiteral("0#/03/2025 00:00\\s+FC-00010000000#A\\s+#\\.500,00\\s+#00,00\\s+0,00\\s+Efectivo #\\s+#\\.000,00")
                    .replace(QLatin1Char('#'), QString::number(i)))))
                << texto.toStdString();
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Aplicado:\\s+600,00"))));
        EXPECT_TRUE(texto.contains(QStringLiteral("Seis Mil Pesos")));
        EXPECT_TRUE(texto.contains(QStringLiteral("Pago de facturas de marzo")));
        EXPECT_TRUE(texto.contains(QRegularExpression(c.saldo + QStringLiteral(":\\s+5.400,00"))));
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total pagado:\\s+6.000,00"))));
    }
}

// Each retention certificate of a payment order shows its own amount from the voucher header.
TEST_F(ComprobantesDemo, CertificadosDeRetencionMuestranSuImporte) {
    // The first payment order by ID is the one printed; the update below gives its header the
    // retention amounts.
    const QString id = Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = ' OPG' ORDER BY ID"));
    ASSERT_FALSE(id.isEmpty());
    // Each certificate reads its own column. 1111.5 is expected as 1.111,50, 222.25 as 222,25 and
    // 333 as 333,00.
    Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET RetGan_Importe = 1111.5, RETIBR_Importe = 222.25, RetIVA_importe = 333, "
                            "retsuss_importe = 44.75 WHERE TC = ' OPG' AND IdComprobante = '%1'")
                 .arg(id));
    struct Caso {
        const char* reporte;
        const char* titulo;
        const char* importe;
    };
    const Caso casos[] = {
        {"RETIGAN", "de Retención de Ganancias", "1.111,50"},
        {"RETIBR", "de Retención de Ingresos Brutos", "222,25"},
        {"RETIVA", "de Retención de IVA", "333,00"},
        {"RETSUSS", "de Retención de SUSS", "44,75"},
    };
    const QString nombre = Unico(QStringLiteral("SELECT Nombre FROM V_MV_CPTE WHERE TC = ' OPG' AND IdComprobante = '%1'").arg(id));
    // A second payment order must exist, or the check that its id is absent would prove nothing
    // about the selection.
    const QString otra = Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = ' OPG' AND IdComprobante <> '%1'").arg(id));
    ASSERT_FALSE(otra.isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.reporte);
        // Every PDF is deleted first, so the text read back belongs to this certificate alone.
        for (const QString& pdf : Pdfs()) QFile::remove(QDir(CarpetaPdf()).filePath(pdf));
        // The selection names the voucher only by TC and id, with no Usuario clause.
        ASSERT_TRUE(ImprimirConFormulas(QString::fromLatin1(c.reporte),
                                        QStringLiteral("{V_MV_CPTE.TC} = ' OPG' AND  {V_MV_CPTE.IDCOMPROBANTE} = '%1'").arg(id),
                                        {QString()}))
            << dll_.ErrorDescripcion.toStdString();
        const QString texto = TextoUltimoPdf();
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(texto.contains(id));
        // Only the first 20 characters of the name are required in the text.
        EXPECT_TRUE(texto.contains(nombre.left(20))) << nombre.toStdString();
        // The row's retention and the total below it; one voucher only.
        EXPECT_EQ(texto.count(QRegularExpression(QStringLiteral("\\s") + QRegularExpression::escape(QString::fromLatin1(c.importe)) +
                                                 QStringLiteral("\\s*$"),
                                                 QRegularExpression::MultilineOption)),
                  2)
            << texto.toStdString();
        // Together with the count of two above, this shows the selection kept the other payment
        // order out.
        EXPECT_FALSE(texto.contains(otra)) << otra.toStdString();
    }
}

}  // namespace
