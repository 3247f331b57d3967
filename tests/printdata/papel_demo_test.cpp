// Paper shows what is stored: every demo voucher printed through the
// dispatcher, the real builders, the voucher printer and the report engine
// into PDF and read back; the order note's per-area prints; the QR's rate of a
// foreign-currency invoice; the amount in words beside its figures.
#include "platform/kit/texto.h"
#include "platform/report/apoyo_comprobantes.h"
#include "platform/report/dibujo_reporte.h"
#include "platform/report/diseno_reporte.h"
#include "printdata/generador_comprobantes.h"
#include "printdata/reimpresion.h"

#include <QDir>
#include <QJsonDocument>
#include <QJsonObject>
#include <QProcess>
#include <QRegularExpression>
#include <algorithm>

namespace {

const QString kPuesto = prueba::kPuestoComprobantes;

class PapelDemo : public prueba::ComprobantesConDemo {
protected:
    QString Unico(const QString& sql) { return Columna(sql).value(0).trimmed(); }

    // Prints one voucher as "Ver  Comprobante" does; the PDFs' texts in order.
    QStringList Imprimir(const QString& tc, const QString& id) {
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        QString tipo = tc;
        printdata::ReimprimirComprobante(tipo, id, QString());
        QStringList textos;
        for (const QString& pdf : Pdfs()) textos << TextoPdf(QDir(CarpetaPdf()).filePath(pdf));
        return textos;
    }
    QStringList Avisos() {
        QStringList r;
        for (const auto& p : entorno().Dialogos().preguntas) r << p.texto;
        return r;
    }
    // The work-table columns the first PDF's layout prints as text.
    QStringList ColumnasDeTexto() {
        QString error;
        const auto d = report::CargarDiseno(entorno().Ruta(Pdfs().value(0).section(QLatin1Char('_'), 0, 0) +
                                                           QStringLiteral(".rpt")),
                                            error);
        EXPECT_TRUE(d.has_value()) << qPrintable(error);
        QStringList r;
        if (!d) return r;
        for (const report::ColumnaDiseno& c : d->principal.columnas)
            if (c.formato == report::Formato::Texto &&
                c.contenido.tabla.compare(QLatin1String("AUX_MV_CPTE"), Qt::CaseInsensitive) == 0)
                r << c.contenido.columna;
        return r;
    }
    // The page's QR as a reader scans it, decoded; empty when none reads.
    QJsonObject QrDelPdf() {
        const QString carpeta = entorno().Ruta(QStringLiteral("imagenes_qr"));
        QDir(carpeta).removeRecursively();
        QDir().mkpath(carpeta);
        QProcess extraer;
        extraer.start(QStringLiteral("pdfimages"), {QStringLiteral("-png"), QDir(CarpetaPdf()).filePath(Pdfs().value(0)),
                                                    QDir(carpeta).filePath(QStringLiteral("img"))});
        if (!extraer.waitForFinished(60000) || extraer.exitCode() != 0) return {};
        const QString prefijo = QStringLiteral("https://www.afip.gob.ar/fe/qr/?p=");
        for (const QString& png : QDir(carpeta).entryList({QStringLiteral("*.png")}, QDir::Files)) {
            QProcess zbar;
            zbar.start(QStringLiteral("zbarimg"),
                       {QStringLiteral("--quiet"), QStringLiteral("--raw"), QDir(carpeta).filePath(png)});
            if (!zbar.waitForFinished(60000) || zbar.exitCode() != 0) continue;
            const QString leido = QString::fromUtf8(zbar.readAllStandardOutput()).trimmed();
            if (leido.startsWith(prefijo))
                return QJsonDocument::fromJson(QByteArray::fromBase64(leido.mid(prefijo.size()).toLatin1())).object();
        }
        return {};
    }
};

// Every demo voucher but the kitchen orders (they go to the ticket printer):
// no cell is cut short, every word the work table holds for the layout's text
// columns is on paper, a rich-text note prints as its text, and no print is
// an empty form. An item description as long as its column holds takes part.
TEST_F(PapelDemo, CadaComprobanteDeLaDemoMuestraLoGuardado) {
    const QString larga = QStringLiteral(
        "Juego de sillas plegables de aluminio reforzado con tapizado impermeable gris oscuro modelo PX-4400A");
    ASSERT_EQ(larga.size(), 100);
    Ejecutar(QStringLiteral("UPDATE V_MV_CpteInsumos SET DESCRIPCION = '%1' WHERE ID = (SELECT MIN(ID) FROM "
                            "V_MV_CpteInsumos WHERE TC = '  FC')")
                 .arg(larga));
    ado::Recordset rs;
    ASSERT_TRUE(rs.Open(QStringLiteral("SELECT TC, IdComprobante FROM V_MV_CPTE WHERE LTRIM(TC) NOT LIKE 'PE%' ORDER BY ID"),
                        cnn_));
    QList<QPair<QString, QString>> comprobantes;
    for (; !rs.Eof(); rs.MoveNext()) comprobantes.append({rs.Valor(0).toString(), rs.Valor(1).toString()});
    rs.Close();
    ASSERT_GE(comprobantes.size(), 250);

    static const QRegularExpression controlRtf(QStringLiteral("\\\\[A-Za-z]+|\\{\\\\rtf"), QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression blancos(QStringLiteral("\\s+"));
    int largasVistas = 0, ricas = 0, areas = 0, partidas = 0;
    for (const auto& [tc, id] : comprobantes) {
        SCOPED_TRACE(qPrintable(tc + QLatin1Char('/') + id));
        const QStringList textos = Imprimir(tc, id);
        ASSERT_FALSE(textos.isEmpty());
        const QString todo = textos.join(QLatin1Char('\f'));
        QString seguido = todo;
        seguido.remove(blancos);
        EXPECT_FALSE(todo.contains(QChar(0x2026))) << qPrintable(todo);
        EXPECT_FALSE(todo.contains(controlRtf)) << qPrintable(todo);
        EXPECT_FALSE(todo.contains(QStringLiteral("No hay registros para mostrar."))) << qPrintable(todo);
        // Only an order note's area without items is told.
        for (const QString& aviso : Avisos())
            EXPECT_TRUE(aviso.contains(QStringLiteral("la nota no tiene artículos del área"))) << qPrintable(aviso);

        const QStringList columnas = ColumnasDeTexto();
        if (!columnas.isEmpty()) {
            ado::Recordset filas;
            ASSERT_TRUE(filas.Open(QStringLiteral("SELECT %1 FROM AUX_MV_CPTE WHERE Usuario = '%2' ORDER BY ID")
                                       .arg(columnas.join(QStringLiteral(", ")), kPuesto),
                                   cnn_));
            for (; !filas.Eof(); filas.MoveNext()) {
                for (int i = 0; i < filas.FieldCount(); ++i) {
                    const QString guardado = filas.Valor(i).toString();
                    const QString impreso = report::TextoCelda(filas.Valor(i), report::Formato::Texto, 2);
                    if (guardado.contains(QStringLiteral("{\\rtf"), Qt::CaseInsensitive)) ++ricas;
                    if (impreso.size() > 30) ++largasVistas;
                    // A word longer than its column goes on, broken, on the next line.
                    for (const QString& palabra : impreso.split(blancos, Qt::SkipEmptyParts)) {
                        const bool entera = todo.contains(palabra);
                        if (!entera) ++partidas;
                        EXPECT_TRUE(entera || seguido.contains(palabra))
                            << qPrintable(columnas.at(i) + QStringLiteral(": ") + palabra) << "\n" << qPrintable(todo);
                    }
                }
            }
        }
        // An order note's area prints show the note's header and items.
        for (qsizetype k = 1; k < textos.size(); ++k) {
            ++areas;
            EXPECT_TRUE(textos.at(k).contains(prueba::NumeroImpreso(id))) << qPrintable(textos.at(k));
            EXPECT_TRUE(textos.at(k).contains(QRegularExpression(QStringLiteral("\\n\\s+\\d{4}\\s+\\S"))))
                << qPrintable(textos.at(k));
        }
    }
    // What the table is about was met on the way.
    EXPECT_GE(largasVistas, 50);
    EXPECT_GE(ricas, 2);
    EXPECT_GE(areas, 50);
    EXPECT_GE(partidas, 1);
}

// The note's areas of the demo, and the ones that find none of its items: a
// category it has none of, and a work table whose rows do not carry the item
// code (as a table of another installation might not) are not printed, and
// the operator is told once, in one box.
TEST_F(PapelDemo, AreasDeLaNotaDePedido) {
    const QString id = Unico(QStringLiteral(
        "SELECT a.IdComprobante FROM V_MV_CPTE a WHERE a.TC = '  NP' AND a.unegocio = '   1' AND EXISTS (SELECT 1 FROM "
        "V_MV_CpteInsumos b JOIN V_MA_ARTICULOS c ON b.IDARTICULO = c.IDARTICULO WHERE b.TC = a.TC AND "
        "b.IDCOMPROBANTE = a.IDCOMPROBANTE AND c.idrubro IN ('   1', '   2')) AND EXISTS (SELECT 1 FROM "
        "V_MV_CpteInsumos b JOIN V_MA_ARTICULOS c ON b.IDARTICULO = c.IDARTICULO WHERE b.TC = a.TC AND "
        "b.IDCOMPROBANTE = a.IDCOMPROBANTE AND c.idrubro = '   3') ORDER BY a.ID"));
    ASSERT_FALSE(id.isEmpty());
    const auto items = [&](const char* rubros) {
        return Columna(QStringLiteral("SELECT b.DESCRIPCION FROM V_MV_CpteInsumos b JOIN V_MA_ARTICULOS c ON "
                                      "b.IDARTICULO = c.IDARTICULO WHERE b.TC = '  NP' AND b.IDCOMPROBANTE = '%1' AND "
                                      "c.idrubro IN (%2)")
                           .arg(id, QLatin1String(rubros)));
    };
    const QStringList cocina = items("'   1', '   2'");
    const QStringList barra = items("'   3'");
    ASSERT_FALSE(cocina.isEmpty());
    ASSERT_FALSE(barra.isEmpty());
    const QString aviso = QStringLiteral("Nota de Pedido %1: la nota no tiene artículos del área %2. No se imprime "
                                         "para esa área.");
    const QString numero = prueba::NumeroImpreso(id);

    // An area the note has nothing of.
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR, VALORAUX) VALUES "
                            "('NPS_IMPRESION_POSTRES', 'POSTRES|Comandera postres', '9|')"));
    const QStringList textos = Imprimir(QStringLiteral("  NP"), id);
    EXPECT_EQ(Avisos(), QStringList{aviso.arg(numero, QStringLiteral("POSTRES"))});
    ASSERT_EQ(textos.size(), 3);
    // Which print is whose: the bar's holds the bar's items.
    const bool barraPrimero = textos.at(1).contains(barra.first().trimmed());
    const QString deCocina = textos.at(barraPrimero ? 2 : 1);
    const QString deBarra = textos.at(barraPrimero ? 1 : 2);
    for (const QString& t : {deCocina, deBarra}) {
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Número:\\s+") + numero))) << qPrintable(t);
        EXPECT_TRUE(t.contains(QRegularExpression(QStringLiteral("Tipo:\\s+NP")))) << qPrintable(t);
        EXPECT_TRUE(t.contains(QStringLiteral("ORIGINAL")));
    }
    for (const QString& i : cocina) {
        EXPECT_TRUE(deCocina.contains(i.trimmed())) << qPrintable(i);
        EXPECT_FALSE(deBarra.contains(i.trimmed())) << qPrintable(i);
    }
    for (const QString& i : barra) {
        EXPECT_TRUE(deBarra.contains(i.trimmed())) << qPrintable(i);
        EXPECT_FALSE(deCocina.contains(i.trimmed())) << qPrintable(i);
    }

    // The rows without their item code: no area finds its items.
    printdata::ConstructoresReimpresion sinCodigo;
    sinCodigo.comprobantes = [&](QString& TC, QString& Sucursal, QString& Numero, QString& Letra, QString& Desde,
                                 qint16& Lineas, QString& HS, QString& HN, QString& HL, QString& HC,
                                 QList<qint64>& Ids, QStringList& Lista, QString& Tarea, QVariant& Acumular) {
        printdata::GeneraAuxiliarComprobantes(TC, Sucursal, Numero, Letra, Desde, Lineas, HS, HN, HL, HC, Ids, Lista,
                                              Tarea, Acumular);
        Ejecutar(QStringLiteral("UPDATE AUX_MV_CPTE SET IDARTICULO = NULL"));
    };
    const printdata::ConstructoresReimpresion anteriores = printdata::InstalarConstructoresReimpresion(sinCodigo);
    const QStringList solo = Imprimir(QStringLiteral("  NP"), id);
    printdata::InstalarConstructoresReimpresion(anteriores);
    EXPECT_EQ(solo.size(), 1);
    ASSERT_EQ(Avisos().size(), 1);
    for (const char* area : {"COCINA", "BARRA", "POSTRES"})
        EXPECT_TRUE(Avisos().first().contains(aviso.arg(numero, QLatin1String(area)))) << qPrintable(Avisos().first());
}

// A foreign-currency invoice with its authorisation: its QR carries the
// rate the voucher was made at; the day's quotation only stands in for a
// voucher without one, and 1 without either.
TEST_F(PapelDemo, ElQRLlevaLaCotizacionDelComprobante) {
    const QString fila = Columna(QStringLiteral(
        "SELECT a.TC || '|' || a.IdComprobante || '|' || a.Cotizacion || '|' || strftime('%Y-%m-%d', a.Fecha) FROM "
        "V_MV_CPTE a JOIN V_MV_CPTE_ELECTRONICOS e ON e.TC = a.TC AND e.IdComprobante = a.IdComprobante WHERE "
        "TRIM(a.TC) = 'FC' AND TRIM(a.Moneda) NOT IN ('', '0', '1') AND a.Cotizacion > 0 AND a.Fecha >= '2021-03-01' "
        "AND EXISTS (SELECT 1 FROM TA_COTIZACION c WHERE date(c.FECHA_HORA) = date(a.Fecha) AND c.MONEDA2 <> "
        "a.Cotizacion) ORDER BY a.ID")).value(0);
    ASSERT_FALSE(fila.isEmpty()) << "la demo no tiene una factura en dólares con CAE y cotización propia";
    const QStringList partes = fila.split(QLatin1Char('|'));
    const QString tc = partes[0], id = partes[1], dia = partes[3];
    const double propia = partes[2].toDouble();
    const double delDia = Unico(QStringLiteral("SELECT MONEDA2 FROM TA_COTIZACION WHERE date(FECHA_HORA) = '%1' "
                                               "ORDER BY ID DESC LIMIT 1")
                                    .arg(dia))
                              .toDouble();
    ASSERT_NE(propia, delDia);
    struct Caso {
        const char* que;
        const char* cambio;
        double ctz;
    } const casos[] = {
        {"su propia cotización", nullptr, propia},
        {"sin cotización propia", "UPDATE V_MV_CPTE SET Cotizacion = NULL WHERE TC = '%1' AND IdComprobante = '%2'", delDia},
        {"cotización cero", "UPDATE V_MV_CPTE SET Cotizacion = 0 WHERE TC = '%1' AND IdComprobante = '%2'", delDia},
        {"sin ninguna", "DELETE FROM TA_COTIZACION", 1},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        if (c.cambio) Ejecutar(QString::fromLatin1(c.cambio).arg(tc, id));
        Imprimir(tc, id);
        ASSERT_EQ(Pdfs().size(), 1);
        const QJsonObject qr = QrDelPdf();
        ASSERT_FALSE(qr.isEmpty());
        EXPECT_EQ(qr.value(QStringLiteral("moneda")).toString(), QStringLiteral("DOL"));
        EXPECT_DOUBLE_EQ(qr.value(QStringLiteral("ctz")).toDouble(), c.ctz);
    }
}

// The words say the figures' amount, rounded to cents as the figures are;
// a debt above -1 keeps its "menos"; an amount too long for words prints its
// figures without words, and the operator is told once.
TEST_F(PapelDemo, ElImporteEnLetrasDiceLoQueDicenLasCifras) {
    const QString id = QStringLiteral("000500000001A");
    struct Caso {
        const char* importe;   // as stored: MONEY keeps four decimals
        const char* cifras;
        const char* letras;    // empty: none, and told
    } const casos[] = {
        {"0.005", "0,01", "cero Pesos con 01/100"},
        {"1234.565", "1.234,57", "un mil doscientos treinta y cuatro Pesos con 57/100"},
        {"99.995", "100,00", "cien Pesos con 00/100"},
        {"-0.5", "-0,50", "menos cero Pesos con 50/100"},
        {"-0.004", "0,00", "cero Pesos con 00/100"},
        {"-21.5", "-21,50", "menos veintiun Pesos con 50/100"},
        {"1500", "1.500,00", "un mil quinientos Pesos con 00/100"},
        {"1234567890123.45", "1.234.567.890.123,45", ""},
    };
    const QString titulo = Unico(QStringLiteral("SELECT DESCRIPCION FROM V_TA_CPTE WHERE TRIM(CODIGO) = 'FC'")) +
                           QLatin1Char(' ') + prueba::NumeroImpreso(id);
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.importe);
        Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET Importe = %1, Moneda = '1' WHERE TC = '  FC' AND IdComprobante = '%2'")
                     .arg(QLatin1String(c.importe), id));
        const QStringList textos = Imprimir(QStringLiteral("  FC"), id);
        ASSERT_EQ(textos.size(), 1);
        const QString texto = textos.first();
        EXPECT_TRUE(texto.contains(QRegularExpression(QStringLiteral("Total:\\s+") +
                                                      QRegularExpression::escape(QLatin1String(c.cifras)) +
                                                      QStringLiteral("(\\s|$)"))))
            << qPrintable(texto);
        if (*c.letras) {
            EXPECT_TRUE(Avisos().isEmpty()) << qPrintable(Avisos().value(0));
            EXPECT_TRUE(texto.simplified().contains(QStringLiteral("Son: ") + QString::fromUtf8(c.letras)))
                << qPrintable(texto);
        } else {
            EXPECT_EQ(Avisos(), QStringList{titulo + QStringLiteral(": el importe ") + QLatin1String(c.cifras) +
                                            QStringLiteral(" tiene más de doce cifras enteras y no se puede escribir "
                                                           "en letras. El comprobante se imprime sin el importe en "
                                                           "letras.")});
            EXPECT_EQ(Columna(QStringLiteral("SELECT DISTINCT IMPORTEENLETRAS FROM AUX_MV_CPTE WHERE Usuario = '%1'")
                                  .arg(kPuesto)),
                      QStringList{QStringLiteral(" ")});
        }
    }

    // A receipt whose payments make such an amount is told alike.
    const QString recibo = QStringLiteral("000700000001X");
    Ejecutar(QStringLiteral("UPDATE MV_ASIENTOS SET IMPORTE = IMPORTE * 10000000000 WHERE TC = '  CB' AND SUCURSAL = "
                            "'0007' AND NUMERO = '00000001'"));
    const QStringList textos = Imprimir(QStringLiteral("CB"), recibo);
    ASSERT_EQ(textos.size(), 1);
    ASSERT_EQ(Avisos().size(), 1);
    EXPECT_TRUE(Avisos().first().contains(QStringLiteral(" 0007-00000001: el importe ")));
    EXPECT_TRUE(Avisos().first().contains(QStringLiteral("tiene más de doce cifras enteras")));
    EXPECT_TRUE(textos.first().contains(QRegularExpression(QStringLiteral("Total pagado:\\s+\\d{1,3}(\\.\\d{3}){4},00"))))
        << qPrintable(textos.first());
}

}  // namespace
