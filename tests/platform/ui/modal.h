#pragma once
// Drives a modal dialog from inside its own event loop: polls for the first
// visible top-level widget of type T and runs an action on it. A watchdog
// rejects any modal dialog left open, so a failing test never hangs.
#include <QApplication>
#include <QDialog>
#include <QElapsedTimer>
#include <QTimer>
#include <functional>

template <class T>
class AlAparecer {
public:
    explicit AlAparecer(std::function<void(T*)> accion, int limiteMs = 5000) : accion_(std::move(accion)) {
        sondeo_.setInterval(10);
        QObject::connect(&sondeo_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* t = qobject_cast<T*>(w);
                if (t && t->isVisible()) {
                    sondeo_.stop();
                    visto = true;
                    accion_(t);
                    return;
                }
            }
        });
        vigia_.setSingleShot(true);
        vigia_.setInterval(limiteMs);
        QObject::connect(&vigia_, &QTimer::timeout, [this] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* d = qobject_cast<QDialog*>(w);
                if (d && d->isVisible()) {
                    d->reject();
                    cerradoPorVigia = true;
                }
            }
        });
        sondeo_.start();
        vigia_.start();
    }

    bool visto = false;
    bool cerradoPorVigia = false;

private:
    std::function<void(T*)> accion_;
    QTimer sondeo_;
    QTimer vigia_;
};
