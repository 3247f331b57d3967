// Every voucher family of the demo reprinted through the dispatcher, the real
// print-data builders, the voucher printer and its output, drawn by the real
// report engine into the preview's PDF: the demo's layouts show each voucher
// whole.
#include "platform/kit/texto.h"
#include "platform/report/apoyo_comprobantes.h"
#include "platform/report/diseno_reporte.h"
#include "printdata/generador_comprobantes.h"
#include "printdata/reimpresion.h"

#include <QDir>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>
#include <optional>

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
        // What the voucher must also have for the case to hold.
        const char* ademas = "";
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
        // Items for the kitchen (items of groups 1 and 2 at the central
        // unit) and for the bar (group 3): one print for each.
        {"  NP", "X", "Nota de Pedido", "NP-X", Renglones::Articulos, false, 3,
         "AND a.unegocio = '   1' AND EXISTS (SELECT 1 FROM V_MV_CpteInsumos b JOIN V_MA_ARTICULOS c ON "
         "b.IDARTICULO = c.IDARTICULO WHERE b.TC = a.TC AND b.IDCOMPROBANTE = a.IDCOMPROBANTE AND "
         "b.IDCOMPLEMENTO = a.IDCOMPLEMENTO AND c.idrubro IN ('   1', '   2')) AND EXISTS (SELECT 1 FROM "
         "V_MV_CpteInsumos b JOIN V_MA_ARTICULOS c ON b.IDARTICULO = c.IDARTICULO WHERE b.TC = a.TC AND "
         "b.IDCOMPROBANTE = a.IDCOMPROBANTE AND b.IDCOMPLEMENTO = a.IDCOMPLEMENTO AND c.idrubro = '   3')"},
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
                           "e.IdComprobante = a.IdComprobante AND e.Fecha_CPTE >= '2021-03-01')) %4 ORDER BY a.ID")
                .arg(tc, QString::fromLatin1(c.letra), c.qr ? QString() : QStringLiteral("1 = 1 OR"),
                     QString::fromLatin1(c.ademas)));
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
        // Each print goes by the voucher's type and number.
        const QString descripcion =
            Unico(QStringLiteral("SELECT DESCRIPCION FROM V_TA_CPTE WHERE TRIM(CODIGO) = '%1'").arg(tc.trimmed()));
        EXPECT_EQ(previas_, QStringList(c.impresiones, (descripcion.isEmpty() ? tc.trimmed() : descripcion) +
                                                           QLatin1Char(' ') + prueba::NumeroImpreso(id)));
        ASSERT_EQ(Pdfs().size(), c.impresiones);
        EXPECT_TRUE(Pdfs()[0].startsWith(QString::fromLatin1(c.archivo) + QLatin1Char('_'))) << qPrintable(Pdfs()[0]);

        // The whole voucher's print is the first.
        const QString texto = TextoPdf(QDir(CarpetaPdf()).filePath(Pdfs()[0]));
        EXPECT_TRUE(texto.contains(QString::fromUtf8(c.titulo)));
        EXPECT_TRUE(texto.contains(QStringLiteral("O'Higgins "))) << qPrintable(texto);
        // The number as customers read it.
        EXPECT_TRUE(texto.contains(prueba::NumeroImpreso(id))) << qPrintable(texto);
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
            EXPECT_FALSE(texto.contains(QChar(0x2026))) << "no text of the voucher is cut short\n" << qPrintable(texto);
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
        // Every amount prints whole as an amount, the lines' as the totals:
        // its thousands grouped and two decimals.
        const QStringList importes = c.renglones == Renglones::MediosDePago
                                         ? QStringList{"COLUMNA9", "COLUMNA3", "COLUMNA11", "COLUMNA8"}
                                         : QStringList{"Columna5", "Columna6"};
        for (const QString& columna : importes) {
            for (const QString& valor :
                 Columna(QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE Usuario = '%2' AND TRIM(%1) <> ''")
                             .arg(columna, kPuesto))) {
                if (const std::optional<double> v = kit::Texto().Numero(valor)) {
                    EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("(^|\\s)") +
                                                                  QRegularExpression::escape(prueba::ImporteRegional(*v)) +
                                                                  QStringLiteral("(\\s|$)"))))
                        << qPrintable(columna + QStringLiteral(" ") + valor);
                }
            }
        }
        static const QRegularExpression sinMiles(QStringLiteral("(?<![\\d.])\\d{4,},\\d"));
        EXPECT_FALSE(texto.contains(sinMiles)) << qPrintable(texto);
        static const QRegularExpression rotulado(
            QStringLiteral("(Comprobantes|Aplicado|Saldo|Ret\\. Ganancias|Ret\\. IVA|Ret\\. IIBB|Ret\\. SUSS|"
                           "Descuentos|Total pagado|TOTAL|Anticipo|Neto gravado|IVA|Total):\\s+(\\S+)"));
        static const QRegularExpression importe(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d{2}$"));
        int rotulos = 0;
        for (auto m = rotulado.globalMatch(texto); m.hasNext(); ++rotulos) {
            const QRegularExpressionMatch r = m.next();
            EXPECT_TRUE(importe.match(r.captured(2)).hasMatch()) << qPrintable(r.captured(0));
        }
        EXPECT_GE(rotulos, 1);
        if (c.qr) {
            EXPECT_GE(ImagenesUltimoPdf(), 1);
        }
        // Electronic vouchers print their authorisation code and its expiry.
        const QString cae = Unico(QStringLiteral("SELECT TRIM(CAE) || ' Vto. ' || strftime('%d/%m/%Y', VtoCAE) FROM "
                                                 "V_MV_CPTE_ELECTRONICOS WHERE TC = '%1' AND IDCOMPROBANTE = '%2'")
                                      .arg(tc, id));
        const bool nota = QStringList{QStringLiteral("FC"), QStringLiteral("NC"), QStringLiteral("ND")}.contains(tc.trimmed());
        EXPECT_EQ(cae.isEmpty(), !nota || QLatin1String(c.letra) == QLatin1String("X"));
        if (!cae.isEmpty()) {
            EXPECT_TRUE(texto.simplified().contains(QStringLiteral("CAE N° ") + cae)) << qPrintable(cae) << "\n"
                                                                                   << qPrintable(texto);
        }
    }
}

// The amount in words prints whole inside its box, at long totals, at the
// largest the words allow and in every other currency of the demo.
TEST_F(ComprobantesPdf, ElImporteEnLetrasSaleEnteroEnSuCaja) {
    struct Caso {
        QString tc, id;
        QString importe, moneda;   // written into the voucher first, when given
    };
    const QString fc = QStringLiteral("  FC");
    const QString a = QStringLiteral("000500000001A");
    QVector<Caso> casos = {
        {fc, a, QStringLiteral("777777.77"), QString()},
        {fc, a, QStringLiteral("1777777.77"), QString()},
        {fc, a, QStringLiteral("999999999999.99"), QString()},
        // Each group of three spelled as long as it can be, in dollars.
        {fc, a, QStringLiteral("454454454454.54"), QStringLiteral("2")},
    };
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT TC, IdComprobante FROM V_MV_CPTE WHERE TRIM(TC) IN ('FC', 'NC', 'ND') AND "
                                       "TRIM(Moneda) NOT IN ('', '1') ORDER BY ID"),
                        cnn_));
    ASSERT_FALSE(rs.Eof());
    for (; !rs.Eof(); rs.MoveNext()) casos.append({rs.Valor(0).toString(), rs.Valor(1).toString(), QString(), QString()});
    rs.Close();
    for (const Caso& c : casos) {
        SCOPED_TRACE(qPrintable(c.tc + QLatin1Char('/') + c.id + QLatin1Char(' ') + c.importe));
        if (!c.importe.isEmpty())
            Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET Importe = %1%2 WHERE TC = '%3' AND IdComprobante = '%4'")
                         .arg(c.importe,
                              c.moneda.isEmpty() ? QString() : QStringLiteral(", Moneda = '%1'").arg(c.moneda), c.tc,
                              c.id));
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        QString tipo = c.tc;
        printdata::ReimprimirComprobante(tipo, c.id, QString());
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        ASSERT_EQ(Pdfs().size(), 1);
        const QString letras =
            Unico(QStringLiteral("SELECT IMPORTEENLETRAS FROM AUX_MV_CPTE WHERE Usuario = '%1'").arg(kPuesto));
        ASSERT_FALSE(letras.isEmpty());
        if (c.importe.startsWith(QLatin1String("454"))) {
            EXPECT_TRUE(letras.endsWith(QStringLiteral("Dólares estadounidenses con 54/100"))) << qPrintable(letras);
        }
        // The box the voucher's layout gives the words, in the PDF's points.
        const QString diseno = Pdfs()[0].section(QLatin1Char('_'), 0, 0) + QStringLiteral(".rpt");
        QString error;
        const auto d = report::CargarDiseno(entorno().Ruta(diseno), error);
        ASSERT_TRUE(d.has_value()) << qPrintable(error);
        const auto campo = std::find_if(d->campos.begin(), d->campos.end(), [](const report::CampoFijo& f) {
            return f.contenido.columna.compare(QLatin1String("IMPORTEENLETRAS"), Qt::CaseInsensitive) == 0;
        });
        ASSERT_NE(campo, d->campos.end()) << qPrintable(diseno);
        const auto puntos = [](double mm) { return (10 + mm) * 72 / 25.4; };
        const QRectF caja(QPointF(puntos(campo->x), puntos(campo->y)),
                          QPointF(puntos(campo->x + campo->ancho), puntos(campo->y + campo->alto)));
        const QVector<prueba::PalabraPdf> palabras = prueba::PalabrasDePdf(QDir(CarpetaPdf()).filePath(Pdfs()[0]));
        EXPECT_EQ(prueba::TextoEnCajaPdf(palabras, 1, caja).toStdString(), letras.simplified().toStdString());
    }
}

// The delivery notes made from orders of branch 0005 print their header and
// their own line, also the one whose order had nothing left pending and the
// one whose order has no lines.
TEST_F(ComprobantesPdf, RemitosDePedidosMuestranCabeceraYRenglones) {
    struct Caso {
        const char* id;
        const char* renglon;   // an item line the note must show
    };
    const Caso casos[] = {
        {"000500000001R", "Yerba mate 1 kg"},
        {"000500000002R", nullptr},
        {"000500000003R", nullptr},
    };
    for (const Caso& c : casos) {
        const QString id = QString::fromLatin1(c.id);
        SCOPED_TRACE(c.id);
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        QString tipo = QStringLiteral("RM");
        printdata::ReimprimirComprobante(tipo, id, QString());
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        ASSERT_EQ(Pdfs().size(), 1);
        const QString texto = TextoPdf(QDir(CarpetaPdf()).filePath(Pdfs()[0]));
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Número:\\s+") + prueba::NumeroImpreso(id))))
            << qPrintable(texto);
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Fecha:\\s+03/03/2025 10:30"))));
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Tipo:\\s+RM\\s"))));
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Cliente:\\s+Supermercados del Litoral S.A."))));
        EXPECT_FALSE(texto.contains(QStringLiteral("No hay registros para mostrar.")));
        if (c.renglon) {
            EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("0005\\s+") + QString::fromUtf8(c.renglon) +
                                                          QStringLiteral("\\s+UN\\s+6\\s+3.500,00\\s+21.000,00"))))
                << qPrintable(texto);
        }
    }
}

// A voucher whose form finds none of its rows prints nothing, not even an
// empty form, and the operator is told once why, whatever its copies.
TEST_F(ComprobantesPdf, ComprobanteSinNadaQueImprimirSeAvisa) {
    struct Caso {
        const char* tc;
        const char* id;
        const char* quitar;    // what the voucher lacks
        const char* aviso;     // the message
    };
    const Caso casos[] = {
        // Three copies; its form finds it by its stock movement too.
        {"RM", "000500000001R", "DELETE FROM V_MV_STOCK WHERE TC = '  RM' AND IDCOMPROBANTE = '000500000001R'",
         "Remito 0005-00000001: el formulario RM-R.rpt no encuentra nada que imprimir (el comprobante no tiene su "
         "movimiento de stock). No se imprime."},
        // Two copies of an electronic invoice; its lines gone once built.
        {"FC", "000500000001A", "DELETE FROM AUX_MV_CPTE",
         "Factura 0005-00000001: el formulario FC-A.rpt no encuentra nada que imprimir. No se imprime."},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.id);
        const QString quitar = QString::fromLatin1(c.quitar);
        printdata::ConstructoresReimpresion sinLineas;
        sinLineas.comprobantes = [&](QString& TC, QString& Sucursal, QString& Numero, QString& Letra, QString& Desde,
                                     qint16& Lineas, QString& HS, QString& HN, QString& HL, QString& HC,
                                     QList<qint64>& Ids, QStringList& Lista, QString& Tarea, QVariant& Acumular) {
            printdata::GeneraAuxiliarComprobantes(TC, Sucursal, Numero, Letra, Desde, Lineas, HS, HN, HL, HC, Ids, Lista,
                                                  Tarea, Acumular);
            Ejecutar(quitar);
        };
        const printdata::ConstructoresReimpresion anteriores = printdata::InstalarConstructoresReimpresion(sinLineas);
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        previas_.clear();
        QString tipo = QString::fromLatin1(c.tc);
        printdata::ReimprimirComprobante(tipo, QString::fromLatin1(c.id), QString());
        printdata::InstalarConstructoresReimpresion(anteriores);
        ASSERT_EQ(entorno().Dialogos().preguntas.size(), 1);
        EXPECT_EQ(entorno().Dialogos().preguntas[0].texto.toStdString(), std::string(c.aviso));
        EXPECT_EQ(entorno().Dialogos().preguntas[0].titulo, QStringLiteral("Aviso al operador"));
        EXPECT_TRUE(Pdfs().isEmpty());
        EXPECT_TRUE(previas_.isEmpty());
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

// A voucher of the second business unit: the QR a reader finds on the
// printed page names the issuer the page prints, with its authorisation code.
TEST_F(ComprobantesPdf, ElQRImpresoNombraAlEmisorImpresoYSuCAE) {
    const QString id = Unico(QStringLiteral(
        "SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  FC' AND UNegocio = '   2' AND IdComprobante LIKE '%A' "
        "AND Fecha >= '2021-03-01' ORDER BY ID LIMIT 1"));
    ASSERT_FALSE(id.isEmpty());
    QDir(CarpetaPdf()).removeRecursively();
    QString tipo = QStringLiteral("  FC");
    printdata::ReimprimirComprobante(tipo, id, QString());
    ASSERT_EQ(Pdfs().size(), 1);
    const QString pdf = QDir(CarpetaPdf()).filePath(Pdfs()[0]);
    const QString texto = TextoPdf(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("O'Higgins Norte S.R.L."))) << qPrintable(texto);
    EXPECT_TRUE(texto.contains(QStringLiteral("CUIT:30798765432"))) << qPrintable(texto);

    // The page's images as a reader scans them.
    const QString carpeta = entorno().Ruta(QStringLiteral("imagenes_pdf"));
    QDir().mkpath(carpeta);
    QProcess extraer;
    extraer.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), pdf, QDir(carpeta).filePath(QStringLiteral("img"))});
    ASSERT_TRUE(extraer.waitForFinished(60000) && extraer.exitCode() == 0);
    QString leido;
    for (const QString& png : QDir(carpeta).entryList({QStringLiteral("*.png")}, QDir::Files)) {
        QProcess zbar;
        zbar.start(QStringLiteral("zbarimg"), {QStringLiteral("--quiet"), QStringLiteral("--raw"), QDir(carpeta).filePath(png)});
        if (zbar.waitForFinished(60000) && zbar.exitCode() == 0) leido = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
        if (!leido.isEmpty()) break;
    }
    const QString prefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
    ASSERT_TRUE(leido.startsWith(prefijo)) << qPrintable(leido);
    const QString json = QString::fromUtf8(QByteArray::fromBase64(leido.mid(prefijo.size()).toLatin1()));
    EXPECT_TRUE(json.contains(QStringLiteral("\"cuit\":30798765432,"))) << qPrintable(json);
    EXPECT_TRUE(json.contains(QStringLiteral("\"ptoVta\":2,"))) << qPrintable(json);
    const QString cae =
        Unico(QStringLiteral("SELECT TRIM(CAE) FROM V_MV_CPTE_ELECTRONICOS WHERE TC = '  FC' AND IDCOMPROBANTE = '%1'").arg(id));
    ASSERT_FALSE(cae.isEmpty());
    EXPECT_TRUE(json.contains(QStringLiteral("\"codAut\":") + cae + QLatin1Char('}'))) << qPrintable(json);
    EXPECT_TRUE(texto.contains(QStringLiteral("CAE N° ") + cae));
}

// The demo's own receipts and payment orders, not only the fixed ones: each
// prints the vouchers it settles beside its means of payment, none cut short.
TEST_F(ComprobantesPdf, RecibosDeLaDemoMuestranLoQueAplicanYComoSePago) {
    for (const char* tc : {"  CB", " OPG"}) {
        SCOPED_TRACE(tc);
        const QString id = Unico(QStringLiteral("SELECT a.IdComprobante FROM V_MV_CPTE a WHERE a.TC = '%1' AND "
                                                "a.IdComprobante NOT LIKE '0007%' AND EXISTS (SELECT 1 FROM MV_APLICACION m "
                                                "WHERE m.TC = a.TC AND m.IdComprobante = a.IdComprobante) ORDER BY a.ID")
                                     .arg(QLatin1String(tc)));
        ASSERT_FALSE(id.isEmpty());
        QDir(CarpetaPdf()).removeRecursively();
        QString tipo = QString::fromLatin1(tc);
        printdata::ReimprimirComprobante(tipo, id, QString());
        ASSERT_EQ(Pdfs().size(), 1);
        const QString texto = TextoPdf(QDir(CarpetaPdf()).filePath(Pdfs()[0]));
        const QStringList aplicados = Columna(
            QStringLiteral("SELECT COLUMNA2 FROM AUX_MV_CPTE WHERE Usuario = '%1' AND TRIM(COLUMNA2) <> ''").arg(kPuesto));
        const QStringList medios = Columna(
            QStringLiteral("SELECT COLUMNA4 FROM AUX_MV_CPTE WHERE Usuario = '%1' AND TRIM(COLUMNA4) <> ''").arg(kPuesto));
        ASSERT_FALSE(aplicados.isEmpty());
        ASSERT_FALSE(medios.isEmpty());
        for (const QString& m : medios) EXPECT_TRUE(texto.contains(m.trimmed().left(20))) << qPrintable(m);
        // The settled voucher, its date and the banks print whole.
        for (const char* columna : {"COLUMNA1", "COLUMNA2", "COLUMNA6"})
            for (const QString& v : Columna(QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE Usuario = '%2' AND "
                                                           "TRIM(%1) <> ''")
                                                .arg(QLatin1String(columna), kPuesto)))
                EXPECT_TRUE(texto.contains(v.trimmed())) << columna << ' ' << qPrintable(v) << "\n" << qPrintable(texto);
    }
}

// An invoice whose TA_REPORTES row is gone (the type stored right-aligned,
// "  FC"): its layout is its type and letter, "FC-A.rpt", and it prints as
// with the row, without a word about a missing layout.
TEST_F(ComprobantesPdf, SinSuFilaDeReportesUnaFacturaTomaElDisenoDeSuTipoYLetra) {
    const QString id = Unico(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  FC' AND IdComprobante "
                                            "LIKE '%A' ORDER BY ID"));
    ASSERT_FALSE(id.isEmpty());
    const auto imprimir = [&] {
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        QString tipo = QStringLiteral("  FC");
        printdata::ReimprimirComprobante(tipo, id, QString());
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        EXPECT_EQ(Pdfs().size(), 1);
        return TextoUltimoPdf();
    };
    const QString conFila = imprimir();
    ASSERT_FALSE(conFila.isEmpty());
    Ejecutar(QStringLiteral("DELETE FROM TA_REPORTES WHERE NOMBRE LIKE '%FC-A'"));
    EXPECT_EQ(imprimir(), conFila);
    EXPECT_TRUE(Pdfs().value(0).startsWith(QStringLiteral("FC-A_"))) << qPrintable(Pdfs().value(0));
}

}  // namespace
