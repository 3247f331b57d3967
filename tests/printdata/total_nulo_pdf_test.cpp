// A voucher's total as figures and as words on its printed page: the
// print-data builder, the voucher printer and the report engine, read back
// from the PDF. Both say the same thing, even when no total is stored.
#include "platform/report/apoyo_comprobantes.h"
#include "printdata/reimpresion.h"

#include <QDir>
#include <QRegularExpression>

namespace {

class TotalImpreso : public prueba::ComprobantesConDemo {};

// What follows a label on its own line of the page, up to the line's end.
QString Cifra(const QString& texto, const QString& rotulo) {
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?m)") + QRegularExpression::escape(rotulo) + QStringLiteral("[ \\t]*(.*)$"))
            .match(texto);
    return m.hasMatch() ? m.captured(1).trimmed() : QStringLiteral("<sin rótulo>");
}

TEST_F(TotalImpreso, LasCifrasYLasLetrasDicenLoMismo) {
    struct Caso {
        const char* que;
        const char* importe;      // the stored total and net amount
        const char* netoSinIva;
        QString total;            // the figures printed beside "Total:" and "IVA:"
        QString iva;
        QString letras;           // the words, empty when none may show
    } const casos[] = {
        {"sin total guardado", "NULL", "1000", QString(), QString(), QString()},
        {"total cero", "0", "0", QStringLiteral("0,00"), QStringLiteral("0,00"), QStringLiteral("cero Pesos con 00/100")},
        {"total", "1210", "1000", QStringLiteral("1.210,00"), QStringLiteral("210,00"),
         QStringLiteral("un mil doscientos diez Pesos con 00/100")},
    };
    const QString id = Columna(QStringLiteral("SELECT IdComprobante FROM V_MV_CPTE WHERE TC = '  FC' AND IdComprobante "
                                              "LIKE '%A' AND (Moneda IS NULL OR TRIM(Moneda) IN ('', '1')) ORDER BY ID"))
                           .value(0);
    ASSERT_FALSE(id.isEmpty());
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET Importe = %1, Importe_S_IVA = %2 WHERE TC = '  FC' AND "
                                "IdComprobante = '%3'")
                     .arg(QLatin1String(c.importe), QLatin1String(c.netoSinIva), id));
        QDir(CarpetaPdf()).removeRecursively();
        entorno().Dialogos().preguntas.clear();
        QString tipo = QStringLiteral("  FC");
        printdata::ReimprimirComprobante(tipo, id, QString());
        EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty()) << qPrintable(entorno().Dialogos().preguntas.value(0).texto);
        ASSERT_EQ(Pdfs().size(), 1);
        const QString texto = TextoPdf(QDir(CarpetaPdf()).filePath(Pdfs()[0]));
        EXPECT_EQ(Cifra(texto, QStringLiteral("Total:")), c.total) << qPrintable(texto);
        EXPECT_EQ(Cifra(texto, QStringLiteral("IVA:")), c.iva) << qPrintable(texto);
        if (c.letras.isEmpty()) {
            EXPECT_FALSE(texto.contains(QStringLiteral("/100"))) << qPrintable(texto);
            EXPECT_FALSE(texto.contains(QStringLiteral("cero"))) << qPrintable(texto);
        } else {
            EXPECT_TRUE(texto.simplified().contains(QStringLiteral("Son: ") + c.letras)) << qPrintable(texto);
        }
    }
}

}  // namespace
