// Sorting with the embedded engine's collations: SQLSRV over names and
// SQLFECHA over stored dates, against SQLite's own BINARY order. Names sort
// differently under the two (that figure is the collation's cost); the dates
// are all ISO-shaped and real, so both orders must give the same rows, which
// is checked before anything is timed.
#include "platform/ado/sqlite/colaciones.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <random>
#include <string>
#include <vector>

namespace {

struct Base {
    sqlite3* db = nullptr;
    explicit Base(int filas) {
        sqlite3_open(":memory:", &db);
        ado::sqlite::RegistrarColaciones(db);
        sqlite3_exec(db, "CREATE TABLE t (nombre TEXT, fecha TEXT)", nullptr, nullptr, nullptr);
        sqlite3_exec(db, "BEGIN", nullptr, nullptr, nullptr);
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(db, "INSERT INTO t VALUES (?1, ?2)", -1, &st, nullptr);
        std::mt19937 azar(7);
        const char* nombres[] = {"García", "garcia", "ÁLVAREZ", "Pérez", "pérez  ", "Núñez", "Zapata", "o'brien"};
        for (int i = 0; i < filas; ++i) {
            const std::string nombre = std::string(nombres[azar() % 8]) + std::to_string(azar() % 100000);
            char fecha[32];
            snprintf(fecha, sizeof fecha, "20%02u-%02u-%02u %02u:%02u:%02u", unsigned(azar() % 30),
                     unsigned(azar() % 12 + 1), unsigned(azar() % 28 + 1), unsigned(azar() % 24),
                     unsigned(azar() % 60), unsigned(azar() % 60));
            sqlite3_bind_text(st, 1, nombre.c_str(), -1, SQLITE_TRANSIENT);
            sqlite3_bind_text(st, 2, fecha, -1, SQLITE_TRANSIENT);
            sqlite3_step(st);
            sqlite3_reset(st);
        }
        sqlite3_finalize(st);
        sqlite3_exec(db, "COMMIT", nullptr, nullptr, nullptr);
    }
    ~Base() { sqlite3_close(db); }
};

Base& LaBase() {
    static Base base(1000000);
    return base;
}

std::vector<std::string> Filas(const char* sql) {
    std::vector<std::string> filas;
    sqlite3_stmt* st = nullptr;
    sqlite3_prepare_v2(LaBase().db, sql, -1, &st, nullptr);
    while (sqlite3_step(st) == SQLITE_ROW)
        filas.emplace_back(reinterpret_cast<const char*>(sqlite3_column_text(st, 0)));
    sqlite3_finalize(st);
    return filas;
}

void Ordenar(benchmark::State& estado, const char* sql) {
    for (auto _ : estado) {
        sqlite3_stmt* st = nullptr;
        sqlite3_prepare_v2(LaBase().db, sql, -1, &st, nullptr);
        // The first row is ready once the whole sort is done.
        benchmark::DoNotOptimize(sqlite3_step(st));
        sqlite3_finalize(st);
    }
}

}  // namespace

BENCHMARK_CAPTURE(Ordenar, Binario, "SELECT nombre FROM t ORDER BY nombre")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ordenar, SqlSrv, "SELECT nombre FROM t ORDER BY nombre COLLATE SQLSRV")
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ordenar, FechaBinario, "SELECT fecha FROM t ORDER BY fecha")->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(Ordenar, SqlFecha, "SELECT fecha FROM t ORDER BY fecha COLLATE SQLFECHA")
    ->Unit(benchmark::kMillisecond);

int main(int argc, char** argv) {
    const auto binario = Filas("SELECT fecha FROM t ORDER BY fecha");
    if (binario.size() != 1000000 || binario != Filas("SELECT fecha FROM t ORDER BY fecha COLLATE SQLFECHA")) {
        std::fprintf(stderr, "SQLFECHA y el orden de bytes no dieron las mismas fechas: no se mide.\n");
        return 1;
    }
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
