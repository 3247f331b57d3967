/*
 * Builds the borderless banner window with three centred text lines, a twelve-frame spinner driven
 * by Timer1 and a cancel button. It exposes the window through Dll_Display and the map-driven
 * VentanaDisplay. Dll_Display creates the window lazily on any call and destroys it on
 * CartelCerrar, so the next call loads a fresh one with the cancel state reset. Cancellation lives
 * in the button's caption: a click swaps it to the aborted text, and Cancelado compares against
 * that text. The frames are drawn once into a shared static list.
 */
#include "startup/dll_display.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/twips.h"

#include <QCoreApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QPainter>
#include <QPushButton>
#include <QScreen>
#include <QtMath>

namespace startup {

namespace {

// Cancelado compares the caption with kAbortado, so these two captions are the cancel flag itself.
// Changing either text changes how a cancel is detected.
const QString kCancelar = QStringLiteral("&Cancelar");
const QString kAbortado = QStringLiteral("Abortado");
constexpr int kCuadros = 12;

// A ring of twelve dots; frame n lights the n-th dot and fades the ones behind it.
QPixmap DibujarCuadro(int numero) {
    QPixmap p(32, 32);
    p.fill(Qt::white);
    QPainter pintor(&p);
    pintor.setRenderHint(QPainter::Antialiasing);
    pintor.setPen(Qt::NoPen);
    for (int i = 0; i < kCuadros; ++i) {
        // atras counts how many steps dot i lies behind the lit dot. With numero 3, dot 2 gives 0,
        // dot 1 gives 1 and dot 3 gives 11.
        const int atras = (numero - 1 - i + kCuadros) % kCuadros;
        // The grey is capped at 220. For example, atras 4 gives 160, and atras 11 gives 370,
        // capped to 220.
        const int gris = qMin(220, 40 + atras * 30);
        // The four nearest dots are blue shades, from blue 248 at atras 0 down to 128 at atras 3.
        // Older dots are grey.
        pintor.setBrush(atras < 4 ? QColor(0, 0, 128 + (3 - atras) * 40) : QColor(gris, gris, gris));
        // Dot i sits at 30 degree steps starting from the top (-90 degrees), on a circle of radius
        // 11 around the pixmap's centre.
        const double angulo = (i * 30.0 - 90.0) * M_PI / 180.0;
        pintor.drawEllipse(QPointF(16 + 11 * qCos(angulo), 16 + 11 * qSin(angulo)), 3.0, 3.0);
    }
    return p;
}

}  // namespace

Lbf_CtrlDisplay::Lbf_CtrlDisplay()
    : QWidget(nullptr, Qt::Tool | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("Lbf_CtrlDisplay"));
    setWindowTitle(QStringLiteral("Procesando Datos"));
    // Sizes and positions in this constructor are given in twips and converted by ui::Twips.
    setFixedSize(ui::Twips(7845), ui::Twips(2790));
    setAutoFillBackground(true);
    QPalette fondo = palette();
    fondo.setColor(QPalette::Window, Qt::white);
    setPalette(fondo);

    QFont letra(QStringLiteral("MS Sans Serif"), 12);
    letra.setBold(true);
    // Top edges of the three labels, in twips.
    const int tops[3] = {120, 480, 840};
    for (int i = 0; i < 3; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("LblCtrol%1").arg(i));
        l->setGeometry(0, ui::Twips(tops[i]), ui::Twips(7815), ui::Twips(290));
        l->setAlignment(Qt::AlignCenter);
        l->setFont(letra);
        l->setAutoFillBackground(true);
        l->setPalette(fondo);
        lineas_[i] = l;
    }
    imagen_ = new QLabel(this);
    imagen_->setObjectName(QStringLiteral("Image1"));
    imagen_->setGeometry(ui::Twips(3480), ui::Twips(1320), ui::Twips(1095), ui::Twips(975));
    imagen_->setAlignment(Qt::AlignLeft | Qt::AlignTop);

    cancelar_ = new QPushButton(this);
    cancelar_->setObjectName(QStringLiteral("CmdDisplayCancelar"));
    cancelar_->setGeometry(ui::Twips(3120), ui::Twips(2400), ui::Twips(1695), ui::Twips(375));
    // A click only changes the caption. Pressing again after the first click changes nothing
    // further.
    connect(cancelar_, &QPushButton::clicked, this, [this] { cancelar_->setText(kAbortado); });

    timer_ = new ui::Temporizador(this);
    timer_->setObjectName(QStringLiteral("Timer1"));
    timer_->setInterval(100);
    connect(timer_, &ui::Temporizador::timeout, this, &Lbf_CtrlDisplay::Tick);

    // Load: centred, the cancel caption, picture 1, the animation running and
    // the window at 200 of 255 opacity.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.x() + (r.width() - width()) / 2, r.y() + (r.height() - height()) / 2);
    }
    cancelar_->setText(kCancelar);
    // Frame 1 is shown before the first tick. contador_ stays 0, so the first tick shows frame 1
    // again.
    MostrarCuadro(1);
    setWindowOpacity(200.0 / 255.0);
    timer_->start();
}

QLabel* Lbf_CtrlDisplay::LblCtrol(int indice) const {
    // Any index outside 0..2 gives nullptr. CartelMostrar uses only 0..2.
    return indice >= 0 && indice < 3 ? lineas_[indice] : nullptr;
}

bool Lbf_CtrlDisplay::Cancelado() const { return cancelar_->text() == kAbortado; }

const QList<QPixmap>& Lbf_CtrlDisplay::ImageList1() {
    // Built on the first call and shared by every window instance.
    static const QList<QPixmap> cuadros = [] {
        QList<QPixmap> l;
        for (int i = 1; i <= kCuadros; ++i) l.append(DibujarCuadro(i));
        return l;
    }();
    return cuadros;
}

void Lbf_CtrlDisplay::MostrarCuadro(int numero) {
    cuadro_ = numero;
    // value() gives an empty pixmap for a number outside 1..12.
    imagen_->setPixmap(ImageList1().value(numero - 1));
}

// The counter goes 1..12, and after frame 12 is shown it is reset to 0. The frames therefore cycle
// every twelve ticks.
void Lbf_CtrlDisplay::Tick() {
    ++contador_;
    MostrarCuadro(contador_);
    if (contador_ >= kCuadros) contador_ = 0;
}

// Deleting the window also deletes its child labels, button and timer.
void Dll_Display::Borrar::operator()(Lbf_CtrlDisplay* f) const {
    // A banner still loaded when the program ends outlives the application
    // object; the window system is gone by then and nothing is left to free.
    if (QCoreApplication::instance()) delete f;
}

Dll_Display::Dll_Display() = default;
Dll_Display::~Dll_Display() = default;

Lbf_CtrlDisplay& Dll_Display::Formulario() {
    // Lazy load, so every member that calls Formulario reloads the window after CartelCerrar.
    if (!form_) form_.reset(new Lbf_CtrlDisplay());
    return *form_;
}

void Dll_Display::CartelInicio(const QString& titulo, bool permiteCancelar) {
    Lbf_CtrlDisplay& f = Formulario();
    f.setWindowTitle(titulo);
    // The button is shown only when permiteCancelar is set. Its caption is reset only by loading a
    // new window.
    f.CmdDisplayCancelar()->setVisible(permiteCancelar);
    f.show();
}

void Dll_Display::CartelMostrar(bool& cancelado, const std::optional<QVariant>& l1,
                                const std::optional<QVariant>& l2,
                                const std::optional<QVariant>& l3) {
    Lbf_CtrlDisplay& f = Formulario();
    const std::optional<QVariant>* lineas[3] = {&l1, &l2, &l3};
    for (int i = 0; i < 3; ++i) {
        const std::optional<QVariant>& l = *lineas[i];
        if (!l) continue;
        // A null value empties the label; any other value goes through toString.
        f.LblCtrol(i)->setText(l->isNull() ? QString() : l->toString());
    }
    // The window is repainted at once, before events are processed, so the new lines show even
    // while the caller keeps the event loop busy.
    f.repaint();
    // The cancel state is read before ProcesarEventos. A click handled during that call is seen
    // only on the next CartelMostrar.
    cancelado = f.Cancelado();
    ui::app().ProcesarEventos();
}

void Dll_Display::CartelCerrar() {
    if (!form_) return;
    // The window is hidden first; the reset then deletes it through Borrar.
    form_->hide();
    form_.reset();
}

void Dll_Display::SetSiempreVisible(bool siempre) {
    Lbf_CtrlDisplay& f = Formulario();
    const bool visible = f.isVisible();
    // The position is saved and restored around the flag change.
    const QPoint lugar = f.pos();
    f.setWindowFlag(Qt::WindowStaysOnTopHint, siempre);
    f.move(lugar);
    // Changing the window flags hides a shown window.
    if (visible) f.show();
}

Dll_Display& gDisplay() {
    static Dll_Display display;
    return display;
}

QVariant VentanaDisplay(const QVariantMap& datos) {
    Dll_Display& d = gDisplay();
    // "Operacion" wins over "Accion". Names compare without case, and an unknown one does nothing
    // and answers false.
    const QString accion = datos.value(QStringLiteral("Operacion"), datos.value(QStringLiteral("Accion"))).toString();
    auto es = [&accion](const char* nombre) {
        return accion.compare(QLatin1String(nombre), Qt::CaseInsensitive) == 0;
    };
    bool cancelado = false;
    if (es("CartelInicio")) {
        d.CartelInicio(datos.value(QStringLiteral("Titulo")).toString(),
                       datos.value(QStringLiteral("PermiteCancelar")).toBool());
        // True only when an already loaded window's button still carries the aborted caption. A
        // freshly loaded window answers false.
        cancelado = d.Formulario().Cancelado();
    } else if (es("CartelMostrar")) {
        auto linea = [&datos](int n) -> std::optional<QVariant> {
            // "LineaN" wins over "LN". A key that is present with a null value empties its line;
            // an absent key keeps it.
            for (const QString& k : {QStringLiteral("Linea%1").arg(n), QStringLiteral("L%1").arg(n)})
                if (datos.contains(k)) return datos.value(k);
            return std::nullopt;
        };
        d.CartelMostrar(cancelado, linea(1), linea(2), linea(3));
    } else if (es("CartelCerrar")) {
        // Closing answers false, and the window is gone afterwards.
        d.CartelCerrar();
    } else if (es("Siempre_Visible")) {
        d.SetSiempreVisible(datos.value(QStringLiteral("Valor")).toBool());
        cancelado = d.Formulario().Cancelado();
    }
    return cancelado;
}

}  // namespace startup
