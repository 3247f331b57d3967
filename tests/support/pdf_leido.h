#pragma once
// Reading back a PDF a test printed: its text with pdftotext -layout ("\f"
// between pages), the images placed on its pages (pdfimages -list), its page
// count and page size (pdfinfo), and an amount as the default regional settings print it.
#include "platform/ui/numero_regional.h"

#include <QProcess>
#include <QRegularExpression>
#include <QString>
#include <QStringList>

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
