#pragma once
// Plain SQLite beside the program's layers: a statement adapted as the
// engine adapts it, stepped through on a read-only handle with the program's
// collations and functions, each row handed to the caller; and the peak RSS.
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/funciones.h"

#include <QElapsedTimer>
#include <QString>
#include <benchmark/benchmark.h>
#include <functional>
#include <string>
#include <sqlite3.h>
#include <sys/resource.h>

namespace bench {

inline long PicoRssKb() {
    rusage uso{};
    getrusage(RUSAGE_SELF, &uso);
    return uso.ru_maxrss;
}

// Seconds of one pass of `sentencia`; -1 when it cannot run.
template <class LeerFila>
double CorrerPlano(sqlite3* base, const QString& sentencia, LeerFila leerFila) {
    const ado::sqlite::Adaptacion a = ado::sqlite::AdaptarSqlServer(sentencia);
    if (!a.error.isEmpty() || a.sentencias.isEmpty()) return -1;
    QElapsedTimer reloj;
    reloj.start();
    sqlite3_stmt* st = nullptr;
    const QByteArray sql = a.sentencias.first().sql.toUtf8();
    if (sqlite3_prepare_v2(base, sql.constData(), -1, &st, nullptr) != SQLITE_OK) return -1;
    while (sqlite3_step(st) == SQLITE_ROW) leerFila(st);
    sqlite3_finalize(st);
    return double(reloj.nsecsElapsed()) / 1e9;
}

// A read-only connection to the file `ruta` with the program's collations and
// functions, closed with the object.
class ConexionPlana {
public:
    explicit ConexionPlana(const QString& ruta) {
        const QByteArray r = ruta.toUtf8();
        sqlite3_open_v2(r.constData(), &base_, SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr);
        ado::sqlite::RegistrarColaciones(base_);
        ado::sqlite::RegistrarFunciones(base_, nullptr);
    }
    ~ConexionPlana() { sqlite3_close(base_); }
    ConexionPlana(const ConexionPlana&) = delete;
    ConexionPlana& operator=(const ConexionPlana&) = delete;
    sqlite3* Base() const { return base_; }

private:
    sqlite3* base_ = nullptr;
};

// Every iteration of `estado` runs one pass on the file `ruta`, after
// `empezar` (untimed, when given); the total seconds.
template <class LeerFila>
double PasadasPlano(benchmark::State& estado, const QString& ruta, const QString& sentencia, LeerFila leerFila,
                    const std::function<void()>& empezar = {}) {
    const ConexionPlana conexion(ruta);
    sqlite3* base = conexion.Base();
    double total = 0;
    for (auto _ : estado) {
        if (empezar) empezar();
        const double s = CorrerPlano(base, sentencia, leerFila);
        if (s < 0) {
            estado.SkipWithError(sqlite3_errmsg(base));
            break;
        }
        total += s;
    }
    return total;
}

// Runs a script of statements on the file `ruta` with the program's
// collations (to write a benchmark's own data); false with the engine's
// message in `error`.
inline bool EjecutarPlano(const QString& ruta, const std::string& sql, QString* error) {
    sqlite3* base = nullptr;
    const QByteArray r = ruta.toUtf8();
    if (sqlite3_open(r.constData(), &base) != SQLITE_OK) {
        if (error) *error = QString::fromUtf8(sqlite3_errmsg(base));
        sqlite3_close(base);
        return false;
    }
    ado::sqlite::RegistrarColaciones(base);
    char* msg = nullptr;
    const bool ok = sqlite3_exec(base, sql.c_str(), nullptr, nullptr, &msg) == SQLITE_OK;
    if (!ok && error) *error = QString::fromUtf8(msg);
    sqlite3_free(msg);
    sqlite3_close(base);
    return ok;
}

}  // namespace bench
