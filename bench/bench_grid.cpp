// The paged grid on the demo audit table with 1 000 000 rows: loading (count,
// page list, first page of 4000 rows shown) and moving to the last page,
// through the real control offscreen, beside plain SQLite running the same
// count and page statements. Prints the figures, the ratios and peak RSS.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing)
//   VQ_BENCH_FILAS audit rows (default 1000000)
#include "db/db_dll.h"
#include "demo/generador.h"
#include "grid/modelo_grilla.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include "bench/sqlite_plano.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QString gCarpeta;
std::map<std::string, double> gSegundos;   // mean seconds per iteration
QString gConteo, gPrimera, gUltima;         // the statements the control ran

void Abrir() {
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true);
}

std::unique_ptr<grid::VqDbGrid> NuevaGrilla(qint32 tam) {
    auto g = std::make_unique<grid::VqDbGrid>();
    g->resize(1000, 600);
    g->show();
    g->SetPageSize(tam);
    g->SetPrimaryKey(QStringLiteral("menu"));
    g->SetSQL(QStringLiteral("select * from ss_auditoria order by fechaHora"));
    return g;
}

void Anotar(benchmark::State& estado, const std::string& nombre, double total) {
    gSegundos[nombre] = total / double(estado.iterations());
    estado.counters["pico_rss_MB"] = double(bench::PicoRssKb()) / 1024.0;
}

void BM_ControlCarga(benchmark::State& estado) {
    const qint32 tam = qint32(estado.range(0));
    double total = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        Abrir();
        auto g = NuevaGrilla(tam);
        QApplication::processEvents();
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        g->LoadVqDBGrid();
        QApplication::processEvents();
        total += double(reloj.nsecsElapsed()) / 1e9;
        estado.PauseTiming();
        if (g->Grilla().Rows() - 1 != std::min<qint64>(tam, g->TotalRegistros())) estado.SkipWithError("página incompleta");
        gConteo = grid::ConsultaCuenta(g->SQLConteo());
        gPrimera = g->UltimaSentencia();
        g.reset();
        estado.ResumeTiming();
    }
    Anotar(estado, "control_carga_" + std::to_string(tam), total);
}

void BM_ControlUltimaPagina(benchmark::State& estado) {
    const qint32 tam = qint32(estado.range(0));
    double total = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        Abrir();
        auto g = NuevaGrilla(tam);
        g->LoadVqDBGrid();
        QApplication::processEvents();
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        g->cmdUltimo_Click();
        QApplication::processEvents();
        total += double(reloj.nsecsElapsed()) / 1e9;
        estado.PauseTiming();
        if (g->PaginaActual() != g->UltimaPagina()) estado.SkipWithError("no llegó a la última página");
        gUltima = g->UltimaSentencia();
        g.reset();
        estado.ResumeTiming();
    }
    Anotar(estado, "control_ultima_" + std::to_string(tam), total);
}

// Plain SQLite: the same statement, every column read as text.
void BM_SqlitePlano(benchmark::State& estado, const std::string& nombre, const QString* sentencia) {
    size_t bytes = 0;
    const double total = bench::PasadasPlano(estado, QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")), *sentencia,
                                             [&bytes](sqlite3_stmt* st) {
                                                 for (int c = 0; c < sqlite3_column_count(st); ++c)
                                                     bytes += size_t(sqlite3_column_bytes(st, c)) +
                                                              (sqlite3_column_text(st, c) ? 1 : 0);
                                             });
    benchmark::DoNotOptimize(bytes);
    Anotar(estado, nombre, total);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gCarpeta = qEnvironmentVariable("VQ_BENCH_DIR", QDir::tempPath() + QStringLiteral("/vq_bench_grid"));
    const int filas = qEnvironmentVariableIsSet("VQ_BENCH_FILAS") ? qEnvironmentVariableIntValue("VQ_BENCH_FILAS") : 1000000;
    QDir().mkpath(gCarpeta);
    auto prueba = std::make_unique<ui::AplicacionPrueba>();
    prueba->carpetaPrograma = gCarpeta;
    ui::AplicacionInstalada instalada(std::move(prueba));
    if (!QFileInfo::exists(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")))) {
        std::printf("Creando la base de %d filas en %s...\n", filas, qPrintable(gCarpeta));
        demo::OpcionesDemo o;
        o.carpeta = gCarpeta;
        o.filasAuditoria = filas;
        QString error;
        if (!demo::CrearBasesDemo(o, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }

    // The smaller page first, so the peak RSS shows the growth with the page.
    benchmark::RegisterBenchmark("control/carga", BM_ControlCarga)->Arg(400)->Arg(4000)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("control/ultima_pagina", BM_ControlUltimaPagina)->Arg(4000)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sqlite/conteo", BM_SqlitePlano, std::string("sqlite_conteo"), &gConteo)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sqlite/primera_pagina", BM_SqlitePlano, std::string("sqlite_primera"), &gPrimera)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("sqlite/ultima_pagina", BM_SqlitePlano, std::string("sqlite_ultima"), &gUltima)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double carga = gSegundos["control_carga_4000"], ultima = gSegundos["control_ultima_4000"];
    const double planoCarga = gSegundos["sqlite_conteo"] + gSegundos["sqlite_primera"];
    const double planoUltima = gSegundos["sqlite_ultima"];
    std::printf("\nGrilla sobre %d filas de auditoría, páginas de 4000:\n", filas);
    std::printf("  carga (conteo, lista, primera página): control %.3f s, SQLite %.3f s, razón %.2f\n", carga,
                planoCarga, planoCarga > 0 ? carga / planoCarga : 0.0);
    std::printf("  última página:                         control %.3f s, SQLite %.3f s, razón %.2f\n", ultima,
                planoUltima, planoUltima > 0 ? ultima / planoUltima : 0.0);
    std::printf("  pico de memoria (RSS): %.1f MB\n", double(bench::PicoRssKb()) / 1024.0);
    return 0;
}
