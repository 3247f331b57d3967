#include "audit/barra_reporte.h"

#include <QHBoxLayout>
#include <QIcon>
#include <QPainter>
#include <QPixmap>
#include <QShortcut>
#include <QStyle>
#include <QToolButton>

namespace audit {

namespace {

struct DefinicionBoton {
    const char* comando;
    const char* texto;
    const char* ayuda;
    QStyle::StandardPixmap icono;
    int tecla;
};

constexpr DefinicionBoton kBotones[] = {
    {"PANTALLA", "Pantalla", "Ver el reporte en pantalla (F5)", QStyle::SP_FileDialogContentsView, Qt::Key_F5},
    {"IMPRESORA", "Impresora", "Imprimir el reporte (F6)", QStyle::SP_CustomBase, Qt::Key_F6},
    {"CONSULTAR", "Consultar", "Consultar los valores del campo (F3)", QStyle::SP_FileDialogDetailedView, Qt::Key_F3},
    {"CERRAR", "Cerrar", "Cerrar la ventana (F10)", QStyle::SP_DialogCloseButton, Qt::Key_F10},
};

// The style has no printer among its icons (its save icon reads as "save"):
// the theme's, else a printer drawn in the window's colours.
QIcon IconoImpresora(const QPalette& paleta) {
    const QIcon tema = QIcon::fromTheme(QStringLiteral("document-print"));
    if (!tema.isNull()) return tema;
    QPixmap dibujo(64, 64);
    dibujo.fill(Qt::transparent);
    QPainter p(&dibujo);
    p.setRenderHint(QPainter::Antialiasing);
    p.setPen(QPen(paleta.color(QPalette::WindowText), 3));
    p.setBrush(Qt::white);
    p.drawRect(QRectF(18, 6, 28, 20));                          // the paper going in
    p.setBrush(paleta.color(QPalette::Mid));
    p.drawRoundedRect(QRectF(5, 22, 54, 26), 6, 6);             // the body
    p.setBrush(Qt::white);
    p.drawRect(QRectF(15, 38, 34, 21));                         // the printed sheet
    p.drawLine(QPointF(21, 46), QPointF(43, 46));
    p.drawLine(QPointF(21, 52), QPointF(37, 52));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(60, 170, 60));
    p.drawEllipse(QPointF(50, 30), 3, 3);                       // the power light
    return QIcon(dibujo);
}

}  // namespace

BarraReporte::BarraReporte(QWidget* parent) : QWidget(parent) {
    setObjectName(QStringLiteral("TBarRep"));
    auto* fila = new QHBoxLayout(this);
    // The forms place the bar a little past their left and right edges.
    fila->setContentsMargins(12, 2, 12, 2);
    fila->setSpacing(2);
    QToolButton** destinos[] = {&pantalla_, &impresora_, &consultar_, &cerrar_};
    for (int i = 0; i < 4; ++i) {
        const DefinicionBoton& d = kBotones[i];
        auto* b = new QToolButton(this);
        b->setObjectName(QString::fromLatin1(d.comando));
        b->setText(QString::fromUtf8(d.texto));
        b->setToolTip(QString::fromUtf8(d.ayuda));
        b->setIcon(d.icono == QStyle::SP_CustomBase ? IconoImpresora(palette()) : style()->standardIcon(d.icono));
        b->setIconSize(QSize(20, 20));
        b->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
        b->setAutoRaise(true);
        b->setFocusPolicy(Qt::NoFocus);   // the focus stays on the form's field
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        const QString comando = QString::fromLatin1(d.comando);
        connect(b, &QToolButton::clicked, this, [this, comando] { emit Comando(comando); });
        // The command's key anywhere in the form, the user box and the
        // action list included (their keys do not reach ProcesarTecla).
        auto* atajo = new QShortcut(QKeySequence(d.tecla), this, nullptr, nullptr, Qt::WindowShortcut);
        connect(atajo, &QShortcut::activated, this, [this, b, comando] {
            if (b->isEnabled()) emit Comando(comando);
        });
        fila->addWidget(b);
        *destinos[i] = b;
    }
    consultar_->setEnabled(false);
}

void BarraReporte::SetHabilitarConsulta(bool habilitar) { consultar_->setEnabled(habilitar); }

bool BarraReporte::HabilitarConsulta() const { return consultar_->isEnabled(); }

bool BarraReporte::ProcesarTecla(int tecla) {
    for (const DefinicionBoton& d : kBotones) {
        if (d.tecla != tecla) continue;
        QToolButton* b = Boton(QString::fromLatin1(d.comando));
        if (b && b->isEnabled()) emit Comando(QString::fromLatin1(d.comando));
        return true;
    }
    return false;
}

QToolButton* BarraReporte::Boton(const QString& comando) const {
    for (QToolButton* b : {pantalla_, impresora_, consultar_, cerrar_})
        if (b->objectName().compare(comando, Qt::CaseInsensitive) == 0) return b;
    return nullptr;
}

}  // namespace audit
