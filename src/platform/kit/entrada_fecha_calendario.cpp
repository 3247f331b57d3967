// The date box's calendar button and the width a whole date needs beside it.
#include "platform/kit/entrada_fecha.h"
#include "platform/kit/texto.h"

#include <QAction>
#include <QFontMetrics>
#include <QIcon>
#include <QLineEdit>
#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kit {

namespace {

// A wall calendar's page in the box's colours: no icon theme has to be there.
QIcon IconoCalendario(const QPalette& paleta) {
    QPixmap dibujo(64, 64);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    const QColor tinta = paleta.color(QPalette::Text);
    const QRectF hoja(5, 9, 54, 50);
    QPainterPath borde;
    borde.addRoundedRect(hoja, 6, 6);
    p.fillPath(borde, paleta.color(QPalette::Base));
    // The month's band on top.
    p.save();
    p.setClipPath(borde);
    p.fillRect(QRectF(hoja.left(), hoja.top(), hoja.width(), 14), QColor(196, 52, 44));
    p.restore();
    p.setPen(QPen(tinta, 3.5));
    p.setBrush(Qt::NoBrush);
    p.drawPath(borde);
    // The rings it hangs from.
    p.setPen(QPen(tinta, 5, Qt::SolidLine, Qt::RoundCap));
    p.drawLine(QPointF(20, 4), QPointF(20, 15));
    p.drawLine(QPointF(44, 4), QPointF(44, 15));
    // The days.
    p.setPen(Qt::NoPen);
    p.setBrush(tinta);
    for (int fila = 0; fila < 3; ++fila)
        for (int columna = 0; columna < 4; ++columna)
            p.drawRect(QRectF(12 + columna * 11, 29 + fila * 9, 7, 6));
    return QIcon(dibujo);
}

}  // namespace

void EntradaFecha::CrearCalendario() {
    calendario_ = caja_->addAction(IconoCalendario(caja_->palette()), QLineEdit::TrailingPosition);
    calendario_->setObjectName(QStringLiteral("calendario"));
    calendario_->setText(QStringLiteral("Calendario"));
    calendario_->setToolTip(QStringLiteral("Elegir la fecha en el calendario"));
    connect(calendario_, &QAction::triggered, this, [this] {
        if (alPedirCalendario_)
            alPedirCalendario_();
        else
            ElegirEnCalendario();
    });
}

void EntradaFecha::AlPedirCalendario(std::function<void()> accion) { alPedirCalendario_ = std::move(accion); }

bool EntradaFecha::ElegirEnCalendario() {
    if (caja_->isReadOnly() || !caja_->isEnabled()) return false;
    Terminar();
    QString fecha = caja_->text();
    if (!Texto().ElegirFecha(fecha)) return false;
    Escribir(fecha, int(fecha.size()));
    cursorEsperado_ = -1;
    emit FechaElegida();
    return true;
}

int EntradaFecha::AnchoNecesario() const {
    const QFontMetrics medidas(caja_->font());
    QChar ancha = QLatin1Char('0');
    for (char c = '1'; c <= '9'; ++c)
        if (medidas.horizontalAdvance(QLatin1Char(c)) > medidas.horizontalAdvance(ancha)) ancha = QLatin1Char(c);
    // The layout written with the widest digit, measured whole (with the
    // font's kerning) and digit by digit, the wider.
    QString muestra = Formato().Patron();
    muestra.replace(QLatin1Char('9'), ancha);
    int porCaracter = 0;
    for (const QChar c : muestra) porCaracter += medidas.horizontalAdvance(c);
    const int texto = qMax(medidas.horizontalAdvance(muestra), porCaracter);
    // The frame, the margins and the button, as the box counts them for the
    // size it asks for (room for 17 "x").
    const int resto = caja_->sizeHint().width() - medidas.horizontalAdvance(QLatin1Char('x')) * 17;
    // And the cursor after the last digit.
    return resto + texto + 2;
}

}  // namespace kit
