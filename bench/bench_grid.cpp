// The paged grid on the demo audit table with 1 000 000 rows: loading (count,
// page list, first page of 4000 rows shown), moving to the first, the middle
// and the last page, and a search over all pages, through the real control
// offscreen, each load and search followed by plain SQLite running the same
// count statement and the first page as written; the first, middle and last
// pages of a saved view with criteria, beside its deep pages as written.
// Prints the figures, the ratios and peak RSS.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing;
//                  default <temp>/vq_bench_grid_<rows>)
//   VQ_BENCH_FILAS audit rows (default 1000000)
//   VQ_BENCH_VUELTAS timed passes of each figure (default 10)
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
#include <QComboBox>
#include <QElapsedTimer>
#include <QDir>
#include <QFileInfo>
#include "bench/sqlite_plano.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <functional>
#include <map>
#include <memory>
#include <string>

namespace {

QString gCarpeta;
int gVueltas = 10;
std::map<std::string, double> gSegundos;   // mean seconds per iteration
// A search as the search box writes it for one column.
const QString kBusqueda = QStringLiteral("[Usuario] LIKE '%AN%'");

void Abrir() {
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true);
}

const QString kTabla = QStringLiteral("select * from ss_auditoria order by fechaHora");
// A saved view with criteria, as the audit window runs it with its stored order.
const QString kVista = QStringLiteral("SELECT * FROM [VTP_vqauditoria_Altasybajas]  order by  fechaHora  asc");
QString gVistaMedia, gVistaUltima;   // the view's page statements as the control wrote them

std::unique_ptr<grid::VqDbGrid> NuevaGrilla(qint32 tam, const QString& sql = kTabla) {
    auto g = std::make_unique<grid::VqDbGrid>();
    g->resize(1000, 600);
    g->show();
    g->SetPageSize(tam);
    g->SetPrimaryKey(QStringLiteral("menu"));
    g->SetSQL(sql);
    return g;
}

// Plain SQLite on a connection of its own to the same file, kept open for
// the figure as the program keeps its own.
class SqlitePlano {
public:
    SqlitePlano() : conexion_(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite"))) {}

    // Seconds of one pass of each statement, every column of every row read as text.
    double Pasadas(const QStringList& sentencias) {
        double total = 0;
        for (const QString& s : sentencias) total += bench::CorrerPlano(conexion_.Base(), s, LeerFila);
        return total;
    }
    static void LeerFila(sqlite3_stmt* st) {
        size_t bytes = 0;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            bytes += size_t(sqlite3_column_bytes(st, c)) + (sqlite3_column_text(st, c) ? 1 : 0);
        benchmark::DoNotOptimize(bytes);
    }

private:
    bench::ConexionPlana conexion_;
};

void Anotar(benchmark::State& estado, const std::string& nombre, double total) {
    gSegundos[nombre] = total / double(estado.iterations());
    estado.counters["pico_rss_MB"] = double(bench::PicoRssKb()) / 1024.0;
}

// The audit window keeps its grid and its connection for the session and
// loads each view into them: one grid on one connection, warmed by a load
// before the timed ones. After each load, plain SQLite runs the statements
// the control ran (its count and its first page as written), so that both
// figures of a ratio are taken under the same load of the machine.
void BM_ControlCarga(benchmark::State& estado) {
    const qint32 tam = qint32(estado.range(0));
    Abrir();
    auto g = NuevaGrilla(tam);
    g->LoadVqDBGrid();
    QApplication::processEvents();
    SqlitePlano plano;
    plano.Pasadas({grid::ConsultaCuenta(g->SQLConteo()), g->UltimaSentencia()});
    double total = 0, totalPlano = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        g->SetSQL(kTabla);
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        g->LoadVqDBGrid();
        QApplication::processEvents();
        total += double(reloj.nsecsElapsed()) / 1e9;
        estado.PauseTiming();
        if (g->Grilla().Rows() - 1 != std::min<qint64>(tam, g->TotalRegistros())) estado.SkipWithError("página incompleta");
        totalPlano += plano.Pasadas({grid::ConsultaCuenta(g->SQLConteo()), g->UltimaSentencia()});
        estado.ResumeTiming();
    }
    Anotar(estado, "control_carga_" + std::to_string(tam), total);
    gSegundos["sqlite_carga_" + std::to_string(tam)] = totalPlano / double(estado.iterations());
}

// From a loaded grid of pages of `tam` rows (on its last page when
// `desdeUltima`), the time of `mover`; `llego` tells whether it got there.
// With `comoPlano`, plain SQLite runs the statements it names for the grid
// after each move.
void MoverPagina(benchmark::State& estado, const std::string& nombre, bool desdeUltima,
                 const std::function<void(grid::VqDbGrid&)>& mover, const std::function<bool(grid::VqDbGrid&)>& llego,
                 const QString& sql = kTabla,
                 const std::function<QStringList(grid::VqDbGrid&)>& comoPlano = {}) {
    const qint32 tam = qint32(estado.range(0));
    SqlitePlano plano;
    double total = 0, totalPlano = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        Abrir();
        auto g = NuevaGrilla(tam, sql);
        g->LoadVqDBGrid();
        if (desdeUltima) g->cmdUltimo_Click();
        QApplication::processEvents();
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        mover(*g);
        QApplication::processEvents();
        total += double(reloj.nsecsElapsed()) / 1e9;
        estado.PauseTiming();
        if (!llego(*g) || g->Grilla().Rows() < 2) estado.SkipWithError("no llegó a la página");
        if (comoPlano) totalPlano += plano.Pasadas(comoPlano(*g));
        g.reset();
        estado.ResumeTiming();
    }
    Anotar(estado, nombre + "_" + std::to_string(tam), total);
    if (comoPlano) gSegundos["sqlite_" + nombre.substr(nombre.find('_') + 1) + "_" + std::to_string(tam)] =
        totalPlano / double(estado.iterations());
}

void BM_ControlPrimeraPagina(benchmark::State& estado) {
    MoverPagina(estado, "control_primera", true, [](grid::VqDbGrid& g) { g.cmdPrimero_Click(); },
                [](grid::VqDbGrid& g) { return g.PaginaActual() == 1; });
}

void BM_ControlPaginaMedia(benchmark::State& estado) {
    MoverPagina(estado, "control_media", false,
                [](grid::VqDbGrid& g) { g.cboPagSelect->setCurrentIndex((g.UltimaPagina() + 1) / 2 - 1); },
                [](grid::VqDbGrid& g) { return g.PaginaActual() == (g.UltimaPagina() + 1) / 2; });
}

void BM_ControlUltimaPagina(benchmark::State& estado) {
    MoverPagina(estado, "control_ultima", false, [](grid::VqDbGrid& g) { g.cmdUltimo_Click(); },
                [](grid::VqDbGrid& g) { return g.PaginaActual() == g.UltimaPagina(); });
}

void BM_VistaPrimeraPagina(benchmark::State& estado) {
    MoverPagina(
        estado, "vista_primera", true, [](grid::VqDbGrid& g) { g.cmdPrimero_Click(); },
        [](grid::VqDbGrid& g) { return g.PaginaActual() == 1; }, kVista);
}

void BM_VistaPaginaMedia(benchmark::State& estado) {
    MoverPagina(
        estado, "vista_media", false,
        [](grid::VqDbGrid& g) { g.cboPagSelect->setCurrentIndex((g.UltimaPagina() + 1) / 2 - 1); },
        [](grid::VqDbGrid& g) {
            gVistaMedia = g.UltimaSentencia();
            return g.PaginaActual() == (g.UltimaPagina() + 1) / 2;
        },
        kVista);
}

void BM_VistaUltimaPagina(benchmark::State& estado) {
    MoverPagina(
        estado, "vista_ultima", false, [](grid::VqDbGrid& g) { g.cmdUltimo_Click(); },
        [](grid::VqDbGrid& g) {
            gVistaUltima = g.UltimaSentencia();
            return g.PaginaActual() == g.UltimaPagina();
        },
        kVista);
}

// A search over all pages: the new count, the page list and the first page;
// plain SQLite runs the same count and first page after each.
void BM_ControlBusqueda(benchmark::State& estado) {
    MoverPagina(
        estado, "control_busqueda", false, [](grid::VqDbGrid& g) { g.FiltrarTodasLasPaginas(kBusqueda); },
        [](grid::VqDbGrid& g) { return g.TotalRegistros() > 0 && g.PaginaActual() == 1; }, kTabla,
        [](grid::VqDbGrid& g) { return QStringList{grid::ConsultaCuenta(g.SQLConteo()), g.UltimaSentencia()}; });
}

// Plain SQLite: a statement the control wrote, run as written.
void BM_SqlitePlano(benchmark::State& estado, const std::string& nombre, const QString* sentencia) {
    const double total = bench::PasadasPlano(estado, QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")), *sentencia,
                                             SqlitePlano::LeerFila);
    Anotar(estado, nombre, total);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int filas = qEnvironmentVariableIsSet("VQ_BENCH_FILAS") ? qEnvironmentVariableIntValue("VQ_BENCH_FILAS") : 1000000;
    gCarpeta = qEnvironmentVariable("VQ_BENCH_DIR", QDir::tempPath() + QStringLiteral("/vq_bench_grid_") +
                                                        QString::number(filas));
    QDir().mkpath(gCarpeta);
    if (qEnvironmentVariableIntValue("VQ_BENCH_VUELTAS") > 0) gVueltas = qEnvironmentVariableIntValue("VQ_BENCH_VUELTAS");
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
    auto registrar = [](const char* nombre, void (*f)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(nombre, f)->Iterations(gVueltas)->Unit(benchmark::kMillisecond);
    };
    registrar("control/carga", BM_ControlCarga)->Arg(400)->Arg(4000);
    registrar("control/primera_pagina", BM_ControlPrimeraPagina)->Arg(4000);
    registrar("control/pagina_media", BM_ControlPaginaMedia)->Arg(4000);
    registrar("control/ultima_pagina", BM_ControlUltimaPagina)->Arg(4000);
    registrar("control/busqueda", BM_ControlBusqueda)->Arg(4000);
    registrar("vista/primera_pagina", BM_VistaPrimeraPagina)->Arg(4000);
    registrar("vista/pagina_media", BM_VistaPaginaMedia)->Arg(4000);
    registrar("vista/ultima_pagina", BM_VistaUltimaPagina)->Arg(4000);
    const auto plano = [](const char* nombre, const std::string& clave, const QString* sentencia) {
        benchmark::RegisterBenchmark(nombre, BM_SqlitePlano, clave, sentencia)->Iterations(gVueltas)->Unit(benchmark::kMillisecond);
    };
    // The view's deep pages as written, the way they ran before.
    plano("sqlite/vista_media_escrita", "sqlite_vista_media", &gVistaMedia);
    plano("sqlite/vista_ultima_escrita", "sqlite_vista_ultima", &gVistaUltima);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    auto razon = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    const double carga = gSegundos["control_carga_4000"], primera = gSegundos["control_primera_4000"];
    const double media = gSegundos["control_media_4000"], ultima = gSegundos["control_ultima_4000"];
    const double busqueda = gSegundos["control_busqueda_4000"];
    const double planoCarga = gSegundos["sqlite_carga_4000"];
    const double planoBusqueda = gSegundos["sqlite_busqueda_4000"];
    std::printf("\nGrilla sobre %d filas de auditoría, páginas de 4000:\n", filas);
    std::printf("  primera página: %.3f s; media %.3f s (razón %.2f); última %.3f s (razón %.2f)\n", primera, media,
                razon(media, primera), ultima, razon(ultima, primera));
    std::printf("  carga (conteo, lista, primera página): control %.3f s, SQLite %.3f s, razón %.2f\n", carga,
                planoCarga, razon(carga, planoCarga));
    std::printf("  búsqueda en todas las páginas:         control %.3f s, SQLite %.3f s, razón %.2f\n", busqueda,
                planoBusqueda, razon(busqueda, planoBusqueda));
    const double vPrimera = gSegundos["vista_primera_4000"], vMedia = gSegundos["vista_media_4000"];
    const double vUltima = gSegundos["vista_ultima_4000"];
    std::printf("  vista guardada con criterios: primera %.3f s; media %.3f s (razón %.2f); última %.3f s (razón %.2f)\n",
                vPrimera, vMedia, razon(vMedia, vPrimera), vUltima, razon(vUltima, vPrimera));
    std::printf("    escritas, SQLite: media %.3f s, última %.3f s\n", gSegundos["sqlite_vista_media"],
                gSegundos["sqlite_vista_ultima"]);
    std::printf("  pico de memoria (RSS): %.1f MB\n", double(bench::PicoRssKb()) / 1024.0);
    return 0;
}
