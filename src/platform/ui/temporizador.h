#pragma once
// A repeating timer on the application's clock, so a test moves the clock on
// instead of waiting: each round is programmed through ui::app().
#include <QObject>

namespace ui {

class Temporizador : public QObject {
    Q_OBJECT
public:
    explicit Temporizador(QObject* padre = nullptr) : QObject(padre) {}

    void setInterval(int ms) { intervalo_ = ms; }
    int interval() const { return intervalo_; }
    bool isActive() const { return activo_; }
    // From now, every interval; a new start begins the count again.
    void start();
    void stop();

signals:
    void timeout();

private:
    void ProgramarRonda();

    int intervalo_ = 0;
    bool activo_ = false;
    // A round programmed before the last start or stop finds a newer one and does nothing.
    quint64 ronda_ = 0;
};

}  // namespace ui
