#pragma once
// Reading back a PDF a test printed: its text with pdftotext -layout ("\f"
// between pages), its words where they stand (pdftotext -bbox), the images
// placed on its pages (pdfimages -list), its page count and page size
// (pdfinfo), and an amount as the default regional settings print it.
#include "platform/ui/numero_regional.h"

#include <QProcess>
#include <QRectF>
#include <QRegularExpression>
#include <QString>
#include <QStringList>
#include <QVector>
#include <algorithm>

namespace prueba {

// Empty when pdftotext fails (`error`, when given, says why).
inline QString TextoDePdf(const QString& ruta, QString* error = nullptr) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) {
        if (error) *error = QString::fromLocal8Bit(p.readAllStandardError());
        return {};
    }
    return QString::fromUtf8(p.readAllStandardOutput());
}

// -1 when pdfimages fails.
inline int ImagenesDePdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdfimages"), {QStringLiteral("-list"), ruta});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    const QStringList lineas = QString::fromUtf8(p.readAllStandardOutput()).split(QLatin1Char('\n'), Qt::SkipEmptyParts);
    return int(lineas.filter(QRegularExpression(QStringLiteral("^\\s*\\d+\\s+\\d+\\s+image"))).size());
}

// A word of a PDF as pdftotext -bbox places it: its page (from 1) and its box
// in points from the page's top left corner.
struct PalabraPdf {
    QString texto;
    int pagina = 0;
    QRectF caja;
};

// Empty when pdftotext fails.
inline QVector<PalabraPdf> PalabrasDePdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {QStringLiteral("-bbox"), ruta, QStringLiteral("-")});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    static const QRegularExpression marca(
        QStringLiteral("<page |<word xMin=\"([\\d.]+)\" yMin=\"([\\d.]+)\" xMax=\"([\\d.]+)\" yMax=\"([\\d.]+)\">([^<]*)</word>"));
    QVector<PalabraPdf> palabras;
    int pagina = 0;
    for (auto it = marca.globalMatch(QString::fromUtf8(p.readAllStandardOutput())); it.hasNext();) {
        const QRegularExpressionMatch m = it.next();
        if (m.captured(0).startsWith(QLatin1String("<page"))) {
            ++pagina;
            continue;
        }
        QString texto = m.captured(5);
        texto.replace(QLatin1String("&lt;"), QLatin1String("<")).replace(QLatin1String("&gt;"), QLatin1String(">"));
        texto.replace(QLatin1String("&quot;"), QLatin1String("\"")).replace(QLatin1String("&apos;"), QLatin1String("'"));
        texto.replace(QLatin1String("&amp;"), QLatin1String("&"));
        palabras.append({texto, pagina,
                         QRectF(QPointF(m.captured(1).toDouble(), m.captured(2).toDouble()),
                                QPointF(m.captured(3).toDouble(), m.captured(4).toDouble()))});
    }
    return palabras;
}

// The words of page `pagina` whose middle lies in `caja` (points), line by
// line from the top and left to right, joined by blanks.
inline QString TextoEnCajaPdf(const QVector<PalabraPdf>& palabras, int pagina, const QRectF& caja) {
    QVector<PalabraPdf> dentro;
    for (const PalabraPdf& w : palabras)
        if (w.pagina == pagina && caja.contains(w.caja.center())) dentro.append(w);
    std::stable_sort(dentro.begin(), dentro.end(),
                     [](const PalabraPdf& a, const PalabraPdf& b) { return a.caja.center().y() < b.caja.center().y(); });
    // A line: the words whose middle is within half a word's height of its first's.
    QStringList textos;
    for (qsizetype i = 0; i < dentro.size();) {
        qsizetype fin = i + 1;
        while (fin < dentro.size() &&
               dentro.at(fin).caja.center().y() - dentro.at(i).caja.center().y() < dentro.at(i).caja.height() / 2)
            ++fin;
        std::stable_sort(dentro.begin() + i, dentro.begin() + fin,
                         [](const PalabraPdf& a, const PalabraPdf& b) { return a.caja.left() < b.caja.left(); });
        for (; i < fin; ++i) textos << dentro.at(i).texto;
    }
    return textos.join(QLatin1Char(' '));
}

// The page count pdfinfo reads from a whole PDF; -1 when it cannot read it.
inline int PaginasDePdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {ruta});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return -1;
    const QRegularExpressionMatch m =
        QRegularExpression(QStringLiteral("(?m)^Pages:\\s+(\\d+)")).match(QString::fromUtf8(p.readAllStandardOutput()));
    return m.hasMatch() ? m.captured(1).toInt() : -1;
}

// The first page's size in points as pdfinfo reads it, rounded ("842x595");
// empty when it cannot read it.
inline QString TamanoPaginaPdf(const QString& ruta) {
    QProcess p;
    p.start(QStringLiteral("pdfinfo"), {ruta});
    if (!p.waitForFinished(60000) || p.exitCode() != 0) return {};
    const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("(?m)^Page size:\\s+([\\d.]+) x ([\\d.]+)"))
                                          .match(QString::fromUtf8(p.readAllStandardOutput()));
    if (!m.hasMatch()) return {};
    return QStringLiteral("%1x%2").arg(qRound(m.captured(1).toDouble())).arg(qRound(m.captured(2).toDouble()));
}

// A voucher id as the demo layouts print it: "0002-00000014", the letter apart.
inline QString NumeroImpreso(const QString& id) { return id.left(4) + QLatin1Char('-') + id.mid(4, 8); }

// 18.035,00: "." thousands, "," decimals, two decimals.
inline QString ImporteRegional(double v) { return ui::NumeroRegional(v, 2, {.miles = true}, ui::Regional{}); }

}  // namespace prueba
