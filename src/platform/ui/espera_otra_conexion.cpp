/*
 * Implements the wait: EsperaOtraConexion measures time since `inicio_` on the application's
 * clock, and Seguir decides each round whether to go on and how long to pause. After kMomentoMs a
 * Ventana appears, and its "Cancelar" sets cancelada_ through a callback. While the window lives,
 * it holds the input restriction and the in-progress operation. The destructor removes the window
 * before ending the application's lock-wait state.
 */
#include "platform/ui/espera_otra_conexion.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/entrada_restringida.h"
#include "platform/ui/operacion_en_curso.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QProgressBar>
#include <QPushButton>
#include <QVBoxLayout>
#include <functional>

namespace ui {

namespace {

// Truncates to whole seconds. For example, 1999 ms gives "1 segundo" and 0 ms gives "0 segundos".
QString Segundos(qint64 ms) {
    const qint64 s = ms / 1000;
    return QString::number(s) + (s == 1 ? QStringLiteral(" segundo") : QStringLiteral(" segundos"));
}

}  // namespace

class EsperaOtraConexion::Ventana : public QDialog {
public:
    explicit Ventana(std::function<void()> cancelar) : cancelar_(std::move(cancelar)) {
        setObjectName(QStringLiteral("EsperaOtraConexion"));
        setWindowTitle(QStringLiteral("Base de datos ocupada"));
        setWindowModality(Qt::ApplicationModal);
        setWindowFlag(Qt::WindowContextHelpButtonHint, false);
        setWindowFlag(Qt::WindowCloseButtonHint, false);
        auto* aviso = new QLabel(QStringLiteral("Otra conexión tiene bloqueada la base de datos.\n"
                                                "Se espera a que la libere para seguir."),
                                 this);
        texto_ = new QLabel(this);
        barra_ = new QProgressBar(this);
        barra_->setTextVisible(false);
        boton_ = new QPushButton(QStringLiteral("Cancelar"), this);
        boton_->setObjectName(QStringLiteral("Cancelar"));
        // The callback only sets cancelada_. The window stays until the wait object is destroyed.
        connect(boton_, &QPushButton::clicked, this, [this] { cancelar_(); });
        auto* abajo = new QHBoxLayout;
        abajo->addStretch();
        abajo->addWidget(boton_);
        auto* columna = new QVBoxLayout(this);
        columna->addWidget(aviso);
        columna->addWidget(barra_);
        columna->addWidget(texto_);
        columna->addLayout(abajo);
        setMinimumWidth(380);
        // Over the window the operator was using, not wherever the system puts it.
        if (const QWidget* activa = QApplication::activeWindow()) {
            adjustSize();
            // adjustSize() comes first so that rect() is the final size when the window is centred
            // over the active window's frame.
            move(activa->frameGeometry().center() - rect().center());
        }
        // The operation's hourglass does not cover the button.
        QGuiApplication::setOverrideCursor(Qt::ArrowCursor);
        show();
        boton_->setFocus();
    }
    ~Ventana() override { QGuiApplication::restoreOverrideCursor(); }

    // The bar counts tenths of a second so that long limits fit in an int. For example, with a
    // limit of 30000 ms and 12345 ms waited, the range is 0 to 300, the value is 123 and the text
    // reads "Esperó 12 de 30 segundos.". With no limit, a range of 0 to 0 shows a busy bar.
    void Mostrar(qint64 esperadoMs, qint64 limiteMs) {
        if (limiteMs > 0) {
            barra_->setRange(0, int(limiteMs / 100));
            barra_->setValue(int(qMin(esperadoMs, limiteMs) / 100));
            texto_->setText(QStringLiteral("Esperó ") + QString::number(esperadoMs / 1000) + QStringLiteral(" de ") +
                            Segundos(limiteMs) + QLatin1Char('.'));
        } else {
            barra_->setRange(0, 0);
            texto_->setText(QStringLiteral("Esperó ") + Segundos(esperadoMs) + QLatin1Char('.'));
        }
    }

    // Esc and closing the window are "Cancelar" too; the wait hides it.
    void reject() override { cancelar_(); }

private:
    std::function<void()> cancelar_;
    // Made before the window shows, which is then the one that takes input;
    // closing another window meanwhile is "Cancelar", and it closes after.
    EntradaRestringida entrada_;
    // Closing another window during the operation cancels just like the button does.
    OperacionEnCurso operacion_{[this] { cancelar_(); }};
    QLabel* texto_ = nullptr;
    QProgressBar* barra_ = nullptr;
    QPushButton* boton_ = nullptr;
};

// A negative limit becomes 0, meaning no time-out.
EsperaOtraConexion::EsperaOtraConexion(qint64 limiteMs, bool aLaVista)
    : limiteMs_(qMax<qint64>(limiteMs, 0)), aLaVista_(aLaVista), inicio_(app().Ahora()) {
    if (aLaVista_) app().EsperaBloqueo(true);
}

// The window goes first, restoring its cursor and lifting the input restriction before the lock
// wait is ended.
EsperaOtraConexion::~EsperaOtraConexion() {
    ventana_.reset();
    if (aLaVista_) app().EsperaBloqueo(false);
}

// Restarts only the clock; a cancellation and the window remain.
void EsperaOtraConexion::Reanudar() { inicio_ = app().Ahora(); }

bool EsperaOtraConexion::Seguir(int pausaMs) {
    Aplicacion& a = app();
    const qint64 esperado = inicio_.msecsTo(a.Ahora());
    // For example, with a 5000 ms limit, a round at 5000 ms waited ends. Once cancelled, every
    // later round ends too.
    if (cancelada_ || (limiteMs_ > 0 && esperado >= limiteMs_)) return false;
    // Only a program with windows can show one.
    if (aLaVista_ && esperado >= kMomentoMs && qobject_cast<QApplication*>(QCoreApplication::instance())) {
        // Built once on the first visible round, then reused.
        if (!ventana_) ventana_ = std::make_unique<Ventana>([this] { cancelada_ = true; });
        ventana_->Mostrar(esperado, limiteMs_);
        // Pumps events so that a click on "Cancelar" lands now and is checked straight away.
        a.ProcesarEventos();
        if (cancelada_) return false;
        pausaMs = qMin(pausaMs, kPausaVisibleMs);
    }
    // Never sleeps past the limit. For example, with a limit of 5000 ms, 4980 ms waited and a
    // pause of 100 ms, it sleeps 20 ms.
    if (limiteMs_ > 0) pausaMs = int(qMin<qint64>(pausaMs, limiteMs_ - esperado));
    // At least 1 ms, even when `pausaMs` is zero or negative.
    a.Pausa(qMax(pausaMs, 1));
    return true;
}

}  // namespace ui
