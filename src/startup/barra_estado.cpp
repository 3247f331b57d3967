#include "startup/barra_estado.h"

#include "platform/ui/aplicacion.h"

#include <QPainter>
#include <QtMath>

namespace startup {

namespace {

const char* const kClaves[BarraEstado::kPaneles] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO",
                                                    "CAJA", "", "MENSAJE"};
constexpr int kPorcentajes[BarraEstado::kPaneles] = {5, 15, 15, 15, 10, 10, 30};

float gUltimoValor = 0.0f;

}  // namespace

BarraEstado::BarraEstado(QWidget* padre) : QStatusBar(padre) {
    setObjectName(QStringLiteral("sbStatusBar"));
    setSizeGripEnabled(false);
    for (int i = 0; i < kPaneles; ++i) {
        auto* p = new QLabel(this);
        const QString clave = QString::fromLatin1(kClaves[i]);
        p->setObjectName(clave.isEmpty() ? QStringLiteral("FECHA") : clave);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        if (clave.isEmpty())
            p->setText(ui::app().Ahora().date().toString(QStringLiteral("dd/MM/yyyy")));
        addWidget(p, i == kPaneles - 1 ? 1 : 0);
        paneles_[i] = p;
    }
}

QLabel* BarraEstado::Panel(const QString& clave) const {
    if (clave.trimmed().isEmpty()) return nullptr;
    for (int i = 0; i < kPaneles; ++i)
        if (clave.trimmed().compare(QLatin1String(kClaves[i]), Qt::CaseInsensitive) == 0) return paneles_[i];
    return nullptr;
}

QLabel* BarraEstado::Panel(int posicion) const {
    return posicion >= 1 && posicion <= kPaneles ? paneles_[posicion - 1] : nullptr;
}

QList<int> AnchosPaneles(int ancho) {
    QList<int> anchos;
    for (int p : kPorcentajes) anchos.append(qRound(ancho * p / 100.0));
    return anchos;
}

QString TextoVersion(const QString& version) {
    const QStringList partes = version.split(QLatin1Char('.'));
    auto numero = [&partes](int i) { return QString::number(partes.value(i).trimmed().toInt()); };
    return QStringLiteral("V.") + numero(0) + QLatin1Char('.') + numero(1) + QLatin1Char('.') + numero(2);
}

int PorcentajeProgreso(float fraccion, bool permitirExtremos) {
    int porcentaje = static_cast<int>(qFloor(fraccion * 100.0f + 0.5f));
    if (!permitirExtremos) {
        if (porcentaje == 0) porcentaje = 1;
        if (porcentaje == 100) porcentaje = 99;
    }
    return porcentaje;
}

void DibujarProgreso(QLabel* imagen, float valor, float maximo, bool permitirExtremos,
                     const QString& texto) {
    float fraccion = 0.0f;
    if (valor == -1.0f) {
        fraccion = maximo != 0.0f ? gUltimoValor / maximo : 0.0f;
    } else {
        gUltimoValor = valor;
        fraccion = maximo != 0.0f ? valor / maximo : 0.0f;
    }
    const QColor tinta(0, 0, 128);
    const QColor fondo(Qt::white);
    const QString leyenda = texto + QLatin1Char(' ') +
                            QString::number(PorcentajeProgreso(fraccion, permitirExtremos)) +
                            QLatin1Char('%');

    // Each drawing starts from the back colour, so a redraw never inverts
    // the bar drawn before it.
    QImage lienzo(imagen->size(), QImage::Format_RGB32);
    lienzo.fill(fondo);
    {
        QPainter p(&lienzo);
        p.setFont(imagen->font());
        const QFontMetrics m(imagen->font());
        const int ancho = m.horizontalAdvance(leyenda);
        const int alto = m.height();
        const QRect caja(qRound(lienzo.width() / 2.0 - ancho / 2.0),
                         qRound(lienzo.height() / 2.0 - alto / 2.0), ancho, alto);
        p.fillRect(caja, fondo);
        p.setPen(tinta);
        p.drawText(caja, Qt::AlignLeft | Qt::AlignTop, leyenda);
        // Not-xor with the ink: white turns to ink and the ink of the caption
        // to white where the bar covers it.
        if (fraccion > 0.0f) {
            p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            p.fillRect(QRect(0, 0, qRound(lienzo.width() * qMin(fraccion, 1.0f)), lienzo.height()), tinta);
        }
    }
    imagen->setPixmap(QPixmap::fromImage(lienzo));
    imagen->repaint();
}

bool MostrarProgreso(double, const QString& texto, const QVariant&, QWidget* formulario) {
    if (!formulario) return true;
    auto* caja = formulario->findChild<QLabel*>(QStringLiteral("picStatus"));
    if (!caja) return false;
    DibujarProgreso(caja, -1.0f, 100.0f, false, texto);
    return true;
}

float UltimoValorProgreso() { return gUltimoValor; }
void ReiniciarProgreso() { gUltimoValor = 0.0f; }

}  // namespace startup
