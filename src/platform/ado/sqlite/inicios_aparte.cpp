/*
 * Runs LeerInicios on a thread of its own, over a connection of its own to the same file, and
 * hands the result back to the thread that asked. Empezar stores a request and either starts it at
 * once or schedules Arrancar on the layer's clock; ronda_ makes a scheduled start that a later
 * Empezar or Detener overtook do nothing. Both threads touch only the shared Pasada: the worker
 * publishes its result under the mutex and signals. Terminada, Tomar and Esperar read that result,
 * while Detener sets the cancel flag, interrupts the open connection and joins the thread.
 */
#include "platform/ado/sqlite/inicios_aparte.h"

#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/preparado.h"
#include "platform/ado/reloj_capa.h"

#include <QFile>

#include <condition_variable>
#include <mutex>

namespace ado::sqlite {

// The object and the thread's lambda both hold it through a shared_ptr, so it stays alive while
// the worker still writes to it.
struct IniciosAparte::Pasada {
    std::atomic<bool> cancelar{false};
    std::mutex m;
    std::condition_variable fin;
    bool terminada = false;                         // under m
    sqlite3* db = nullptr;                          // under m: what Detener interrupts
    IniciosLeidos resultado;                        // under m, once terminada
    std::optional<Marca> marca;                          // under m, once terminada

    void Correr(const QByteArray& archivo, QByteArray usuario, const QString& sql, qint64 filas, int terminos,
                const QString& tablaMarca) {
        std::optional<Marca> leida;
        IniciosLeidos r;
        // base stays null when the open is skipped or fails, and closing a null handle below does
        // nothing in SQLite.
        sqlite3* base = nullptr;
        // Read only, and without waiting for a lock: a pass that meets a
        // writer gives up, and the pages are read as slices.
        if (!cancelar && sqlite3_open_v2(archivo.constData(), &base, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX,
                                         SistemaConReloj()) == SQLITE_OK) {
            RegistrarColaciones(base);
            // false makes getdate fail here rather than read the application's clock from this
            // thread. usuario is this call's own copy, and it outlives base as RegistrarFunciones
            // requires.
            RegistrarFunciones(base, &usuario, false);
            // A stop asked for before the statement started is not lost:
            // a sort reads every row before the first one comes out.
            sqlite3_progress_handler(
                base, 1000, [](void* c) { return static_cast<std::atomic<bool>*>(c)->load() ? 1 : 0; }, &cancelar);
            {
                const std::lock_guard<std::mutex> l(m);
                // The handle is published only after setup, so Detener can interrupt it from the
                // other thread.
                db = base;
            }
            // The mark and the rows at one moment.
            const bool conMarca =
                !tablaMarca.isEmpty() && sqlite3_exec(base, "BEGIN", nullptr, nullptr, nullptr) == SQLITE_OK;
            if (conMarca) leida = LeerMarca(base, tablaMarca);
            // false means that what another connection answers otherwise, such as its user, also
            // keeps the starts from being learnt.
            if (!cancelar) r = LeerInicios(base, sql, filas, terminos, false, &cancelar);
            if (conMarca) sqlite3_exec(base, "COMMIT", nullptr, nullptr, nullptr);
        }
        const std::lock_guard<std::mutex> l(m);
        // The handle is cleared under the lock before the close, so Detener never interrupts a
        // connection that is being closed.
        db = nullptr;
        sqlite3_close_v2(base);
        resultado = std::move(r);
        marca = leida;
        // r is still Fallida when the open failed or a stop came first.
        terminada = true;
        fin.notify_all();
    }
};

IniciosAparte::~IniciosAparte() { Detener(); }

void IniciosAparte::Empezar(const QString& archivo, const QByteArray& usuario, const QString& sql, qint64 filas,
                            int terminos, int demoraMs, const QString& tablaMarca) {
    Detener();
    pedido_ = Pedido{QFile::encodeName(archivo), usuario, sql, tablaMarca, filas, terminos};
    if (demoraMs <= 0) return Arrancar();
    // The captured round tells whether this schedule is still the latest; guardia_ ties the
    // scheduled call to this object's life.
    ado::relojCapa().Programar(demoraMs, &guardia_, [this, ronda = ronda_] {
        if (ronda == ronda_) Arrancar();
    });
}

void IniciosAparte::Arrancar() {
    if (!pedido_) return;
    pasada_ = std::make_shared<Pasada>();
    // The request moves into the thread, and the thread shares the Pasada with this object.
    hilo_ = std::thread([p = pasada_, pedido = std::move(*pedido_)] {
        p->Correr(pedido.archivo, pedido.usuario, pedido.sql, pedido.filas, pedido.terminos, pedido.tablaMarca);
    });
    pedido_.reset();
}

bool IniciosAparte::Terminada() const {
    if (!pasada_) return false;
    const std::lock_guard<std::mutex> l(pasada_->m);
    return pasada_->terminada;
}

std::optional<IniciosLeidos> IniciosAparte::Tomar(std::optional<Marca>* marca) {
    if (!Terminada()) return std::nullopt;
    IniciosLeidos r = std::move(pasada_->resultado);
    if (marca) *marca = pasada_->marca;
    // This joins the finished thread and forgets the pass, so a second Tomar gives nothing.
    Detener();
    return r;
}

void IniciosAparte::Esperar() {
    // A waiting request starts now; with no request and no pass, it returns at once.
    Arrancar();
    if (!pasada_) return;
    std::unique_lock<std::mutex> l(pasada_->m);
    pasada_->fin.wait(l, [&] { return pasada_->terminada; });
}

void IniciosAparte::Detener() {
    // Any start scheduled before this point finds its round stale and does nothing.
    ++ronda_;
    pedido_.reset();
    if (pasada_) {
        // The flag stops a pass that has not opened yet or is between rows; the interrupt stops a
        // statement that is already stepping.
        pasada_->cancelar = true;
        const std::lock_guard<std::mutex> l(pasada_->m);
        if (pasada_->db) sqlite3_interrupt(pasada_->db);
    }
    // This waits for the worker, so pasada_ is released only after the worker has written its last
    // result.
    if (hilo_.joinable()) hilo_.join();
    pasada_.reset();
}

}  // namespace ado::sqlite
