#include "platform/ui/trabajo_aparte.h"

#include "platform/ui/aplicacion.h"

#include <QAbstractEventDispatcher>
#include <QEventLoop>
#include <QObject>
#include <algorithm>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

namespace ui {

namespace {

// What the work's thread and the window share.
struct Estado {
    std::mutex m;
    QEventLoop* bucle = nullptr;   // the window's wait, while it waits
    bool hecho = false;
};

// The works given up, joined once ended, and at the latest when the program
// ends: a thread still packing then must not outlive what it uses.
class Abandonados {
public:
    ~Abandonados() { Esperar(); }

    void Agregar(std::thread hilo, std::shared_ptr<Estado> estado) {
        const std::lock_guard<std::mutex> l(m_);
        Recoger();
        lista_.push_back({std::move(hilo), std::move(estado)});
    }
    int Pendientes() {
        const std::lock_guard<std::mutex> l(m_);
        Recoger();
        return int(lista_.size());
    }
    void Esperar() {
        std::vector<Abandonado> lista;
        {
            const std::lock_guard<std::mutex> l(m_);
            lista.swap(lista_);
        }
        Retener(false);
        for (Abandonado& a : lista) a.hilo.join();
    }

    void Retener(bool retener) {
        {
            const std::lock_guard<std::mutex> l(retencion_);
            retenidos_ = retener;
        }
        soltar_.notify_all();
    }
    void EsperarSiRetenidos() {
        std::unique_lock<std::mutex> l(retencion_);
        soltar_.wait(l, [this] { return !retenidos_; });
    }

private:
    struct Abandonado {
        std::thread hilo;
        std::shared_ptr<Estado> estado;
    };
    // Joins the ones that have ended (their thread only returns now).
    void Recoger() {
        const auto fin = std::partition(lista_.begin(), lista_.end(), [](Abandonado& a) {
            const std::lock_guard<std::mutex> l(a.estado->m);
            return !a.estado->hecho;
        });
        for (auto it = fin; it != lista_.end(); ++it) it->hilo.join();
        lista_.erase(fin, lista_.end());
    }

    std::mutex m_;
    std::vector<Abandonado> lista_;
    std::mutex retencion_;
    std::condition_variable soltar_;
    bool retenidos_ = false;
};

Abandonados& abandonados() {
    static Abandonados a;
    return a;
}

}  // namespace

namespace {

bool Aparte(std::function<void()> trabajo, const std::function<void()>& latido, const std::function<bool()>& abandonar,
            int msLatido, QEventLoop::ProcessEventsFlags eventos) {
    Abandonados& registro = abandonados();
    const auto estado = std::make_shared<Estado>();
    QEventLoop bucle;
    {
        const std::lock_guard<std::mutex> l(estado->m);
        estado->bucle = &bucle;
    }
    std::thread hilo;
    try {
        hilo = std::thread([estado, trabajo, &registro]() mutable {
            registro.EsperarSiRetenidos();
            trabajo();
            // What the work holds goes here, on its own thread, when the
            // window no longer waits for it.
            trabajo = nullptr;
            const std::lock_guard<std::mutex> l(estado->m);
            estado->hecho = true;
            if (estado->bucle) QMetaObject::invokeMethod(estado->bucle, &QEventLoop::quit, Qt::QueuedConnection);
        });
    } catch (const std::system_error&) {
        trabajo();   // no thread to be had: the window waits
        return true;
    }
    {
        QObject vigente;   // the beats and the watch end with it
        const auto mirar = [&] {
            if (abandonar()) bucle.quit();
        };
        // A cancel is seen once the window has handled the click (before it
        // waits, or at its next turn while events keep coming), not at the
        // next beat.
        if (QAbstractEventDispatcher* despachador = QAbstractEventDispatcher::instance()) {
            QObject::connect(despachador, &QAbstractEventDispatcher::aboutToBlock, &vigente, mirar);
            QObject::connect(despachador, &QAbstractEventDispatcher::awake, &vigente, mirar);
        }
        std::function<void()> latir;
        latir = [&] {
            latido();
            mirar();
            ui::app().Programar(msLatido, &vigente, latir);
        };
        ui::app().Programar(msLatido, &vigente, latir);
        bucle.exec(eventos);
    }
    bool hecho = false;
    {
        const std::lock_guard<std::mutex> l(estado->m);
        estado->bucle = nullptr;
        hecho = estado->hecho;
    }
    // A loop ended from outside (the program closing) still waits for the work.
    if (hecho || !abandonar()) {
        hilo.join();
        return true;
    }
    registro.Agregar(std::move(hilo), estado);
    return false;
}

}  // namespace

bool AparteMientrasSigueLaVentana(std::function<void()> trabajo, const std::function<void()>& latido,
                                  const std::function<bool()>& abandonar, int msLatido) {
    return Aparte(std::move(trabajo), latido, abandonar, msLatido, QEventLoop::AllEvents);
}

void AparteSinEntrada(std::function<void()> trabajo) {
    Aparte(std::move(trabajo), [] {}, [] { return false; }, 100, QEventLoop::ExcludeUserInputEvents);
}

void SoltarAparte(std::function<void()> trabajo) {
    const auto estado = std::make_shared<Estado>();
    try {
        std::thread hilo([estado, trabajo = std::move(trabajo)]() mutable {
            trabajo();
            trabajo = nullptr;
            const std::lock_guard<std::mutex> l(estado->m);
            estado->hecho = true;
        });
        abandonados().Agregar(std::move(hilo), estado);
    } catch (const std::system_error&) {
        // The work went with the thread that could not start.
    }
}

int TrabajosAbandonados() { return abandonados().Pendientes(); }

void EsperarTrabajosAbandonados() { abandonados().Esperar(); }

void RetenerTrabajos(bool retener) { abandonados().Retener(retener); }

}  // namespace ui
