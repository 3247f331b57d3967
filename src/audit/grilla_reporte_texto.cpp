/*
 * Measures and draws cell text for printing. Text with no line break that fits the width goes
 * straight through QFontMetrics and QPainter::drawText; anything else goes through a QTextLayout
 * wrapped to the width. AltoTextoImpreso and DibujarTextoImpreso agree only when both are given
 * the same width.
 */
#include "audit/grilla_reporte_texto.h"

#include <QPainter>
#include <QTextLayout>
#include <cmath>

namespace audit {

namespace {

// A line break of the value is a line of its own.
QString Lineas(QString texto) {
    // CR LF is replaced before the single characters, so the pair becomes one separator instead of
    // two with an empty line between them.
    texto.replace(QLatin1String("\r\n"), QString(QChar::LineSeparator));
    texto.replace(QLatin1Char('\n'), QChar::LineSeparator);
    texto.replace(QLatin1Char('\r'), QChar::LineSeparator);
    return texto;
}

bool EnUnaLinea(const QString& texto, const QFontMetrics& medidas, int ancho) {
    return !texto.contains(QLatin1Char('\n')) && !texto.contains(QLatin1Char('\r')) &&
           medidas.horizontalAdvance(texto) <= ancho;
}

// Lays `texto` out in lines of `ancho`; returns its height.
qreal Disponer(QTextLayout& capa, int ancho) {
    QTextOption opcion(Qt::AlignLeft);
    opcion.setWrapMode(QTextOption::WrapAtWordBoundaryOrAnywhere);
    capa.setTextOption(opcion);
    qreal alto = 0;
    capa.beginLayout();
    for (QTextLine linea = capa.createLine(); linea.isValid(); linea = capa.createLine()) {
        // A cell of zero or negative width still gets lines one unit wide.
        linea.setLineWidth(std::max(1, ancho));
        // Each line is placed under the previous one, and the running total becomes the height the
        // caller receives.
        linea.setPosition(QPointF(0, alto));
        alto += linea.height();
    }
    capa.endLayout();
    return alto;
}

}  // namespace

int AltoTextoImpreso(const QString& texto, const QFont& fuente, const QFontMetrics& medidas, int ancho) {
    if (EnUnaLinea(texto, medidas, ancho)) return medidas.height();
    QTextLayout capa(Lineas(texto), fuente);
    // The result is never shorter than one line of the font, and the layout's fractional height is
    // rounded up.
    return std::max(medidas.height(), int(std::ceil(Disponer(capa, ancho))));
}

void DibujarTextoImpreso(QPainter& p, const QRect& celda, const QString& texto, const QFont& fuente,
                         const QFontMetrics& medidas) {
    if (texto.isEmpty()) return;
    if (EnUnaLinea(texto, medidas, celda.width())) {
        p.setFont(fuente);
        p.drawText(celda, Qt::AlignLeft | Qt::AlignTop, texto);
        return;
    }
    QTextLayout capa(Lineas(texto), fuente);
    Disponer(capa, celda.width());
    capa.draw(&p, celda.topLeft());
}

}  // namespace audit
