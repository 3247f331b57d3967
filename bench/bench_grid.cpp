// The paged grid on the demo audit table with 1 000 000 rows: loading (count,
// page list, first page of 4000 rows shown), moving to the first, the middle
// and the last page, a search over all pages in one column and in every
// column ("Todos"), through the real control offscreen. Beside each, plain
// SQLite on a connection of its own reads the same rows in its best form
// (a page along the sort column's index from the nearer end; a load or a
// search as its count and its first page), and both must give the same keys
// in the same order. Also the first, middle and last pages of a saved view
// with criteria, beside its deep pages as written. Prints each figure with
// its ratio and goal, and the peak RSS.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing;
//                  default <temp>/vq_bench_grid_<rows>)
//   VQ_BENCH_FILAS audit rows (default 1000000)
//   VQ_BENCH_VUELTAS timed passes of each figure (default 10)
#include "db/db_dll.h"
#include "demo/generador.h"
#include "grid/modelo_grilla.h"
#include "grid/texto_paginado.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/sql/consulta.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QComboBox>
#include <QLineEdit>
#include <QDate>
#include <QDir>
#include <QFileInfo>
#include "bench/sqlite_plano.h"
#include "startup/frm_acceso.h"
#include "support/aplicacion_prueba.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <algorithm>
#include <cstdio>
#include <ctime>
#include <functional>
#include <map>
#include <vector>
#include <memory>
#include <string>

namespace {

// The machine is shared with other builds: each figure is the CPU time of
// the thread that does the work (the control runs on one thread, as plain
// SQLite does here), so waiting for a core counts on neither side.
class RelojCpu {
public:
    RelojCpu() { clock_gettime(CLOCK_THREAD_CPUTIME_ID, &desde_); }
    double Segundos() const {
        timespec ahora{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ahora);
        return double(ahora.tv_sec - desde_.tv_sec) + double(ahora.tv_nsec - desde_.tv_nsec) / 1e9;
    }

private:
    timespec desde_{};
};

QString gCarpeta;
int gVueltas = 10;
std::map<std::string, double> gSegundos;   // mean seconds per iteration
std::map<std::string, qint32> gPaginasCarga;   // pages of each of the window's loads
// A search as the search box writes it for one column.
const QString kBusqueda = QStringLiteral("[Usuario] LIKE '%AN%'");
// A text searched in every column: a voucher type, found in a few columns.
const QString kTextoTodos = QStringLiteral("FC");

// VQ_BENCH_ESCRITOR=1: another connection, as another workstation of the
// suite, appends one audit row of ANA at the table's last date right before
// every timed load and move, so the grid reads what it learnt of a table
// appended to since; nothing commits between the grid's reading and plain
// SQLite's check of the same rows.
//
// Without it, the same connection commits a row to a table of its own before
// every timed load and every load a move starts from, as other workstations'
// work elsewhere in the database does: a load after any commit counts its
// rows again, and that count is the one the figures compare with plain
// SQLite's (a load with nothing committed since answers with the count it
// kept).
sqlite3* gEscritor = nullptr;
bool gAgrega = false;

void Ejecutar(const char* sql) {
    char* error = nullptr;
    if (sqlite3_exec(gEscritor, sql, nullptr, nullptr, &error) != SQLITE_OK) {
        std::fprintf(stderr, "escritor: %s\n", error);
        sqlite3_free(error);
    }
}

void Tocar() {
    if (gEscritor && !gAgrega) Ejecutar("INSERT INTO vq_bench_toque DEFAULT VALUES");
}

void Escribir() {
    if (!gEscritor || !gAgrega) return;
    Ejecutar("INSERT INTO ss_auditoria (fechaHora, Usuario, Equipo, Programa, Accion, menu) "
             "SELECT max(fechaHora), 'ANA', 'OTRA', 'vqescritor', 'Alta', max(menu) + 1 FROM ss_auditoria");
}

void Abrir() {
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true, startup::VentanaAcceso);
}

const QString kTabla = QStringLiteral("select * from ss_auditoria order by fechaHora");
// A saved view with criteria, as the audit window runs it with its stored order.
const QString kVista = QStringLiteral("SELECT * FROM [VTP_vqauditoria_Altasybajas]  order by  fechaHora  asc");
QString gVistaMedia, gVistaUltima;
qint32 gPaginasVista = 0;   // the view's pages: with fewer than three its middle page is its first or last   // the view's page statements as the control wrote them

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
// the figure as the program keeps its own, with the engine's settings as the
// program's (its defaults).
class SqlitePlano {
public:
    SqlitePlano() : conexion_(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite"))) {}

    // Seconds of one pass of a statement in SQLite's own words, every column
    // of every row read as text (`comoTexto`; else as the engine gives it);
    // the values of its column "menu" in `claves`.
    double Pasada(const QString& sqlite, QVector<qint64>* claves, bool comoTexto = true) {
        const RelojCpu reloj;
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = sqlite.toUtf8();
        if (sqlite3_prepare_v2(conexion_.Base(), sql.constData(), -1, &st, nullptr) != SQLITE_OK) return -1;
        int menu = -1;
        for (int c = 0; c < sqlite3_column_count(st); ++c)
            if (qstricmp(sqlite3_column_name(st, c), "menu") == 0) menu = c;
        QVector<qint64> leidas;
        while (sqlite3_step(st) == SQLITE_ROW) {
            if (comoTexto)
                LeerFila(st);
            else
                LeerValores(st);
            if (menu >= 0) leidas.append(sqlite3_column_int64(st, menu));
        }
        sqlite3_finalize(st);
        const double t = reloj.Segundos();
        if (claves) *claves = std::move(leidas);
        return t;
    }
    // The first row of a statement as texts (untimed look-ups).
    QStringList Fila(const QString& sqlite) {
        sqlite3_stmt* st = nullptr;
        const QByteArray sql = sqlite.toUtf8();
        QStringList r;
        if (sqlite3_prepare_v2(conexion_.Base(), sql.constData(), -1, &st, nullptr) == SQLITE_OK && sqlite3_step(st) == SQLITE_ROW)
            for (int c = 0; c < sqlite3_column_count(st); ++c)
                r << QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c)));
        sqlite3_finalize(st);
        return r;
    }
    static void LeerValores(sqlite3_stmt* st) {
        quint64 suma = 0;
        for (int c = 0; c < sqlite3_column_count(st); ++c) {
            sqlite3_value* v = sqlite3_column_value(st, c);
            switch (sqlite3_value_type(v)) {
            case SQLITE_INTEGER: suma += quint64(sqlite3_value_int64(v)); break;
            case SQLITE_FLOAT: suma += quint64(sqlite3_value_double(v)); break;
            case SQLITE_NULL: break;
            default: suma += quint64(sqlite3_value_bytes(v)) + quintptr(sqlite3_value_text(v));
            }
        }
        benchmark::DoNotOptimize(suma);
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

// The keys of the rows the grid shows, in their order.
QVector<qint64> ClavesDeLaGrilla(const grid::VqDbGrid& g) {
    QVector<qint64> claves;
    const int col = g.IndexColGrid(QStringLiteral("menu"));
    for (int r = 1; r < g.Grilla().Rows() && col < g.Grilla().Cols(); ++r)
        claves.append(g.Grilla().TextMatrix(r, col).toLongLong());
    return claves;
}

// Both sides gave the same keys in the same order; else the first
// difference is printed.
bool MismasClaves(const QVector<qint64>& plano, const QVector<qint64>& grilla) {
    if (plano == grilla) return true;
    qsizetype i = 0;
    while (i < plano.size() && i < grilla.size() && plano[i] == grilla[i]) ++i;
    std::fprintf(stderr, "filas: SQLite %lld, grilla %lld; primera diferencia en la fila %lld: %lld y %lld\n",
                 qint64(plano.size()), qint64(grilla.size()), qint64(i), qint64(plano.value(i, -1)),
                 qint64(grilla.value(i, -1)));
    return false;
}

// A statement in SQL Server's words as the engine adapts it.
QString Adaptada(const QString& sqlServer) {
    const ado::sqlite::Adaptacion a = ado::sqlite::AdaptarSqlServer(sqlServer);
    return a.sentencias.isEmpty() ? QString() : a.sentencias.first().sql;
}

// The select list of the grid's statement `sentencia` as the engine adapts
// it (its columns and the conversions it asks for), and the same list with
// each converted column by its name (its alias), cut on the tokenizer's
// tokens; empty when there is none.
struct ListaPlana {
    QString convertida, sinConvertir;
};
ListaPlana ListasDe(const QString& sentencia) {
    const ado::sql::Consulta escrita(sentencia);
    if (escrita.select < 0 || escrita.top >= 0 || escrita.from <= escrita.select) return {};
    const ado::sql::Consulta c(Adaptada(QStringLiteral("SELECT ") + escrita.Tramo(escrita.select + 1, escrita.from) +
                                        QStringLiteral(" FROM ss_auditoria")));
    if (c.select < 0 || c.from <= c.select || c.items.isEmpty()) return {};
    QStringList desnudas;
    for (const ado::sql::ItemSelect& i : c.items)
        desnudas.append(i.alias >= 0 ? c.Tramo(i.alias, i.alias + 1) : c.Tramo(i.expresion, i.finExpresion));
    return {c.Tramo(c.select + 1, c.from), QLatin1Char(' ') + desnudas.join(QStringLiteral(", ")) + QLatin1Char(' ')};
}

// What the conversions of the grid's select list add to plain SQLite's
// read of a page, "SELECT *" and then `resto` (its sort named by table, as
// the list may give a column's name to its conversion), in seconds: after
// that read, the rows through the list less the rows through the list
// without its conversions, their values taken as the engine gives them; 0
// when either cannot run or they do not give the same rows.
double ConversionPlana(SqlitePlano& plano, const ListaPlana& lista, const QString& resto) {
    if (lista.convertida.isEmpty() || resto.isEmpty()) return 0;
    const QString con = QStringLiteral("SELECT ") + lista.convertida + resto,
                  sin = QStringLiteral("SELECT ") + lista.sinConvertir + resto;
    // In turn, each first once, so that neither reads the rows warmer; the
    // median of a few rounds. Every read must give the same rows.
    std::vector<double> rondas;
    QVector<qint64> primeras;
    for (int r = 0; r < 5; ++r) {
        double segundos = 0;
        for (const auto& [sql, signo] : {std::pair{sin, -1}, {con, 1}, {con, 1}, {sin, -1}}) {
            QVector<qint64> claves;
            const double t = plano.Pasada(sql, &claves, false);
            if (t < 0 || claves.isEmpty()) return 0;
            if (primeras.isEmpty()) primeras = claves;
            if (claves != primeras) return 0;
            segundos += signo * t;
        }
        rondas.push_back(segundos / 2);
    }
    std::nth_element(rondas.begin(), rondas.begin() + 2, rondas.end());
    return rondas[2];
}

// Plain SQLite's read of page `pagina` (of `tam` rows) of the table in the
// grid's order, along the sort column's index (the date, then the row id).
// Where that row is, is found first, untimed: the figure is the reading of
// the page's rows, as a reader that knows where each page starts does it.
// What follows its "SELECT *" in `resto`.
double PaginaPlana(SqlitePlano& plano, qint64 pagina, qint64 tam, QVector<qint64>* claves, QString* resto = nullptr) {
    const QStringList inicio = plano.Fila(QStringLiteral("SELECT fechaHora, rowid FROM ss_auditoria ORDER BY fechaHora, "
                                                         "rowid LIMIT 1 OFFSET %1")
                                              .arg((pagina - 1) * tam));
    if (inicio.size() != 2) return -1;
    const QString desde = QLatin1Char('\'') + QString(inicio[0]).replace(QLatin1Char('\''), QStringLiteral("''")) +
                          QLatin1Char('\'');
    const QString antes = plano.Fila(QStringLiteral("SELECT count(*) FROM ss_auditoria WHERE fechaHora = %1 AND rowid < %2")
                                         .arg(desde, inicio[1]))
                              .value(0);
    const QString despues = QStringLiteral(" FROM ss_auditoria WHERE fechaHora >= %1 ORDER BY ss_auditoria.fechaHora, "
                                           "ss_auditoria.rowid LIMIT %2 OFFSET %3")
                                .arg(desde)
                                .arg(tam)
                                .arg(antes);
    if (resto) *resto = despues;
    return plano.Pasada(QStringLiteral("SELECT *") + despues, claves);
}

// Plain SQLite's count and first page of the table under a condition in SQL
// Server's words (adapted as the engine adapts it); the first page's keys in
// `claves`.
double CuentaYPrimeraPlana(SqlitePlano& plano, const QString& condicion, qint64 tam, QVector<qint64>* claves) {
    const QString donde = condicion.trimmed().isEmpty() ? QString() : QStringLiteral(" WHERE ") + condicion;
    const double cuenta = plano.Pasada(Adaptada(QStringLiteral("SELECT COUNT(*) FROM ss_auditoria") + donde), nullptr);
    const double pagina = plano.Pasada(
        Adaptada(QStringLiteral("SELECT * FROM ss_auditoria") + donde + QStringLiteral(" ORDER BY fechaHora, rowid")) +
            QStringLiteral(" LIMIT ") + QString::number(tam),
        claves);
    return cuenta < 0 || pagina < 0 ? -1 : cuenta + pagina;
}

void Anotar(benchmark::State& estado, const std::string& nombre, double total) {
    gSegundos[nombre] = total / double(estado.iterations());
    estado.counters["pico_rss_MB"] = double(bench::PicoRssKb()) / 1024.0;
}

// The audit window keeps its grid and its connection for the session and
// loads each view into them: one grid on one connection, warmed by a load
// before the timed ones. After each load, plain SQLite runs the statements
// the control ran (its count and its first page as written), so that both
// figures of a ratio are taken under the same load of the machine and the
// ratio shows what the control adds to its statements; both must show the
// same rows. The seconds are kept under `clave` and `clavePlano`; the
// grid's pages are returned.
qint32 MedirCargas(benchmark::State& estado, qint32 tam, const QString& sql, const std::string& clave,
                   const std::string& clavePlano) {
    Abrir();
    auto g = NuevaGrilla(tam, sql);
    g->LoadVqDBGrid();
    QApplication::processEvents();
    SqlitePlano plano;
    plano.Pasada(Adaptada(g->UltimaSentencia()), nullptr);
    double total = 0, totalPlano = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        Tocar();
        Escribir();
        // The grid's count lies between SQLite's before and after the load
        // (of the same statement every time).
        const QString cuenta = Adaptada(grid::ConsultaCuenta(g->SQLConteo()));
        const qint64 antes = plano.Fila(cuenta).value(0).toLongLong();
        g->SetSQL(sql);
        estado.ResumeTiming();
        const RelojCpu reloj;
        g->LoadVqDBGrid();
        QApplication::processEvents();
        total += reloj.Segundos();
        estado.PauseTiming();
        db::gDB().gCnn->EsperarPaginas();
        QVector<qint64> claves;
        totalPlano += plano.Pasada(cuenta, nullptr) + plano.Pasada(Adaptada(g->UltimaSentencia()), &claves);
        if (!MismasClaves(claves, ClavesDeLaGrilla(*g))) {
            estado.SkipWithError("la carga no muestra las filas de SQLite");
            break;
        }
        // The grid's count, which may have been read with its page starts,
        // is one SQLite gives.
        if (g->TotalRegistros() < antes || g->TotalRegistros() > plano.Fila(cuenta).value(0).toLongLong()) {
            estado.SkipWithError("la carga no cuenta las filas de SQLite");
            break;
        }
        estado.ResumeTiming();
    }
    Anotar(estado, clave, total);
    gSegundos[clavePlano] = totalPlano / double(estado.iterations());
    return g->UltimaPagina();
}

void BM_ControlCarga(benchmark::State& estado) {
    const qint32 tam = qint32(estado.range(0));
    MedirCargas(estado, tam, kTabla, "control_carga_" + std::to_string(tam), "sqlite_carga_" + std::to_string(tam));
}

// From a loaded grid of pages of `tam` rows (on its last page when
// `desdeUltima`), the time of `mover`; `llego` tells whether it got there.
// With `comoPlano`, plain SQLite reads the same rows after each move (its
// seconds; the keys of the rows it read, which must be the grid's; what the
// grid's conversions add to that read, where it tells).
using Plano = std::function<double(grid::VqDbGrid&, SqlitePlano&, QVector<qint64>*, double*)>;
void IrAlUltimo(grid::VqDbGrid& g) { g.cmdUltimo_Click(); }
void IrAPagina(grid::VqDbGrid& g, qint32 pagina) { g.cboPagSelect->setCurrentIndex(pagina - 1); }
qint32 PaginaMedia(const grid::VqDbGrid& g) { return (g.UltimaPagina() + 1) / 2; }

// The events a load or a move left, and those they post in turn (a layout
// asks for its painting only once it is done): else the painting of one
// is paid by the next.
void Asentar() {
    QApplication::processEvents();
    QApplication::processEvents();
}

// Where a page's time went, added up over the passes: the grid's own phases,
// the painting that follows (the events processed after the move) and the
// whole move.
struct Desglose {
    grid::VqDbGrid::FasesPagina fases;
    double conversion = 0;   // plain SQLite's, of the same rows (seconds, one page)
    double pintar = 0;
    double total = 0;
    int pasadas = 0;
};
std::map<std::string, Desglose> gDesglose;

// `preparar` runs untimed after the load, before the move.
void MoverPagina(benchmark::State& estado, const std::string& nombre,
                 const std::function<void(grid::VqDbGrid&)>& preparar,
                 const std::function<void(grid::VqDbGrid&)>& mover, const std::function<bool(grid::VqDbGrid&)>& llego,
                 const QString& sql = kTabla, const Plano& comoPlano = {}) {
    const qint32 tam = qint32(estado.range(0));
    SqlitePlano plano;
    double total = 0, totalPlano = 0;
    // One grid on one connection for every pass, as the start-up window keeps
    // its own: each pass loads it afresh (the view run again), and every load
    // (its count) starts what the record layer knows of the source afresh. A
    // first load, untimed, as the supervisor's earlier one in the run: the
    // count of the next learns where the pages start in the order it showed.
    Abrir();
    auto g = NuevaGrilla(tam, sql);
    g->LoadVqDBGrid();
    for (auto _ : estado) {
        estado.PauseTiming();
        Tocar();
        g->SetSQL(sql);
        g->LoadVqDBGrid();
        if (preparar) preparar(*g);
        Asentar();
        Escribir();
        estado.ResumeTiming();
        Desglose& d = gDesglose[nombre + "_" + std::to_string(tam)];
        g->MedirFases(&d.fases);
        const RelojCpu reloj;
        mover(*g);
        const double antesDePintar = reloj.Segundos();
        Asentar();
        const double segundos = reloj.Segundos();
        total += segundos;
        estado.PauseTiming();
        g->MedirFases(nullptr);
        d.pintar += segundos - antesDePintar;
        d.total += segundos;
        ++d.pasadas;
        if (!llego(*g) || g->Grilla().Rows() < 2) {
            estado.SkipWithError("no llegó a la página");
            break;
        }
        if (comoPlano) {
            // Plain SQLite reads with no pass of the record layer running beside it.
            db::gDB().gCnn->EsperarPaginas();
            QVector<qint64> claves;
            // What the conversions add is read after the last pass only:
            // the reads it takes would come before the next pass's move.
            const bool ultima = d.pasadas == estado.max_iterations;
            double conversion = 0;
            totalPlano += comoPlano(*g, plano, &claves, ultima ? &conversion : nullptr);
            if (ultima) d.conversion = conversion;
            if (!MismasClaves(claves, ClavesDeLaGrilla(*g))) {
                estado.SkipWithError("la grilla y SQLite no muestran las mismas filas");
                break;
            }
        }
        estado.ResumeTiming();
    }
    Anotar(estado, nombre + "_" + std::to_string(tam), total);
    if (comoPlano) gSegundos["sqlite_" + nombre.substr(nombre.find('_') + 1) + "_" + std::to_string(tam)] =
        totalPlano / double(estado.iterations());
}

// The breakdown of the pages named, in ms per page, beside plain SQLite's
// read of the same rows. The statement's conversions (`conversión`, part
// of it) are what the select list's adds to plain SQLite's read of the rows.
void ImprimirDesglose(const std::vector<std::pair<std::string, std::string>>& paginas) {
    std::printf("  %-24s %9s %10s %8s %8s %8s %8s %8s %8s | %8s %6s\n", "página (ms)", "sentencia", "conversión",
                "colocar", "ajustar", "vestir", "pintar", "resto", "total", "SQLite", "razón");
    for (const auto& [rotulo, clave] : paginas) {
        const auto d = gDesglose.find(clave);
        if (d == gDesglose.end() || d->second.pasadas == 0) continue;
        const Desglose& x = d->second;
        const double n = x.pasadas / 1000.0;
        const double fases = x.fases.sentencia + x.fases.colocar + x.fases.ajustar + x.fases.vestir;
        const double plano = gSegundos["sqlite_" + clave.substr(clave.find('_') + 1)] * 1000.0;
        const double total = x.total / n;
        std::printf("  %-24s %9.2f %10.2f %8.2f %8.2f %8.2f %8.2f %8.2f %8.2f | %8.2f %6.2f\n", rotulo.c_str(),
                    x.fases.sentencia / n, x.conversion * 1000.0, x.fases.colocar / n, x.fases.ajustar / n,
                    x.fases.vestir / n, x.pintar / n,
                    (x.total - x.pintar - fases) / n, total, plano, plano > 0 ? total / plano : 0.0);
    }
}

// The page the grid shows, read by plain SQLite along the sort column's index.
double PaginaComoLaGrilla(grid::VqDbGrid& g, SqlitePlano& plano, QVector<qint64>* claves, double* conversion) {
    QString resto;
    const double segundos = PaginaPlana(plano, g.PaginaActual(), g.PageSize(), claves, &resto);
    if (segundos >= 0 && conversion) *conversion = ConversionPlana(plano, ListasDe(g.UltimaSentencia()), resto);
    return segundos;
}

// Untimed: until the record layer, on another thread, has learnt where each
// page starts (a pass that waits for its time starts at once); how long
// that took (wall clock, seconds, summed over the passes) is kept under
// `nombre`.
std::map<std::string, double> gEsperaAparte;
std::function<void(grid::VqDbGrid&)> EsperarInicios(const std::string& nombre) {
    return [nombre](grid::VqDbGrid&) {
        QElapsedTimer reloj;
        reloj.start();
        db::gDB().gCnn->EsperarPaginas();
        gEsperaAparte[nombre] += double(reloj.nsecsElapsed()) / 1e9;
    };
}

// The first and last pages once the pass that learns where pages start,
// started by the load, is over: the page's own reading, nothing beside it.
void BM_ControlPrimeraPagina(benchmark::State& estado) {
    const auto esperar = EsperarInicios("primera");
    MoverPagina(
        estado, "control_primera",
        [esperar](grid::VqDbGrid& g) {
            IrAlUltimo(g);
            esperar(g);
        },
        [](grid::VqDbGrid& g) { g.cmdPrimero_Click(); },
        [](grid::VqDbGrid& g) { return g.PaginaActual() == 1; }, kTabla, PaginaComoLaGrilla);
}

// Plain SQLite's own middle page where nothing tells where it starts, as the
// grid's right after the load: the row ids of `LIMIT n OFFSET s` along the
// index from the start (the nearer end for the middle page), then each row
// by its id (`SELECT *` with the same LIMIT and OFFSET fetches the table's
// row of every row it skips, twice the time). It runs after the page as
// PaginaComoLaGrilla reads it (the figure's own, taken as for every other
// page), right after another connection's commit, which drops its cache as
// it drops the grid's; summed under "sqlite_media_escrita_4000". Both must
// be the grid's rows.
double MediaComoEscrita(grid::VqDbGrid& g, SqlitePlano& plano, QVector<qint64>* claves, double* conversion) {
    const double segundos = PaginaComoLaGrilla(g, plano, claves, conversion);
    Ejecutar("INSERT INTO vq_bench_toque DEFAULT VALUES");
    QVector<qint64> escritas;
    const double escrita =
        plano.Pasada(QStringLiteral("SELECT t.* FROM (SELECT rowid AS r FROM ss_auditoria ORDER BY fechaHora, rowid "
                                    "LIMIT %1 OFFSET %2) AS k CROSS JOIN ss_auditoria AS t ON t.rowid = k.r")
                         .arg(g.PageSize())
                         .arg(qint64(g.PaginaActual() - 1) * g.PageSize()),
                     &escritas);
    // Both reads must give the grid's rows: rows of its own (or none, where it
    // did not run) leave none to compare, which stops the bench.
    if (escrita < 0 || escritas != *claves) claves->clear();
    gSegundos["sqlite_media_escrita_4000"] += escrita;
    return segundos;
}

// The middle page right after the load: the pass that learns where pages
// start may still run on another thread; the page is a slice.
void BM_ControlPaginaMedia(benchmark::State& estado) {
    gSegundos["sqlite_media_escrita_4000"] = 0;
    MoverPagina(
        estado, "control_media", {},
        [](grid::VqDbGrid& g) { g.cboPagSelect->setCurrentIndex((g.UltimaPagina() + 1) / 2 - 1); },
        [](grid::VqDbGrid& g) { return g.PaginaActual() == (g.UltimaPagina() + 1) / 2; }, kTabla, MediaComoEscrita);
    gSegundos["sqlite_media_escrita_4000"] /= double(std::max<qint64>(1, estado.iterations()));
}

// The middle page once the pages' starts were learnt: a seek.
void BM_ControlPaginaMediaAprendida(benchmark::State& estado) {
    MoverPagina(
        estado, "control_media_aprendida", EsperarInicios("control"),
        [](grid::VqDbGrid& g) { IrAPagina(g, PaginaMedia(g)); },
        [](grid::VqDbGrid& g) { return g.PaginaActual() == PaginaMedia(g); }, kTabla, PaginaComoLaGrilla);
}

void BM_ControlUltimaPagina(benchmark::State& estado) {
    MoverPagina(
        estado, "control_ultima", EsperarInicios("ultima"), [](grid::VqDbGrid& g) { g.cmdUltimo_Click(); },
        [](grid::VqDbGrid& g) { return g.PaginaActual() == g.UltimaPagina(); }, kTabla, PaginaComoLaGrilla);
}

// Its first and last pages, as the table's, once the pass is over.
void BM_VistaPrimeraPagina(benchmark::State& estado) {
    const auto esperar = EsperarInicios("vista_primera");
    MoverPagina(
        estado, "vista_primera",
        [esperar](grid::VqDbGrid& g) {
            IrAlUltimo(g);
            esperar(g);
        },
        [](grid::VqDbGrid& g) { g.cmdPrimero_Click(); },
        [](grid::VqDbGrid& g) { return g.PaginaActual() == 1; }, kVista);
}

void BM_VistaPaginaMedia(benchmark::State& estado) {
    MoverPagina(
        estado, "vista_media", {},
        [](grid::VqDbGrid& g) { g.cboPagSelect->setCurrentIndex((g.UltimaPagina() + 1) / 2 - 1); },
        [](grid::VqDbGrid& g) {
            gVistaMedia = g.UltimaSentencia();
            gPaginasVista = g.UltimaPagina();
            return g.PaginaActual() == (g.UltimaPagina() + 1) / 2;
        },
        kVista);
}

// The same middle page once the record layer has learnt, on another thread,
// where each page of the view starts.
void BM_VistaPaginaMediaAprendida(benchmark::State& estado) {
    MoverPagina(
        estado, "vista_media_aprendida", EsperarInicios("vista"),
        [](grid::VqDbGrid& g) { IrAPagina(g, PaginaMedia(g)); },
        [](grid::VqDbGrid& g) { return g.PaginaActual() == PaginaMedia(g); }, kVista);
}

void BM_VistaUltimaPagina(benchmark::State& estado) {
    MoverPagina(
        estado, "vista_ultima", EsperarInicios("vista_ultima"), [](grid::VqDbGrid& g) { g.cmdUltimo_Click(); },
        [](grid::VqDbGrid& g) {
            gVistaUltima = g.UltimaSentencia();
            return g.PaginaActual() == g.UltimaPagina();
        },
        kVista);
}

// A search over all pages: the new count, the page list and the first page;
// plain SQLite counts the rows under the same condition and reads its first
// page after each.
double BusquedaPlana(grid::VqDbGrid& g, SqlitePlano& plano, QVector<qint64>* claves, double*) {
    return CuentaYPrimeraPlana(plano, g.FiltroBusqueda(), g.PageSize(), claves);
}

bool EnLaPrimeraConFiltro(grid::VqDbGrid& g) { return g.TotalRegistros() > 0 && g.PaginaActual() == 1; }

void BM_ControlBusqueda(benchmark::State& estado) {
    MoverPagina(
        estado, "control_busqueda", {}, [](grid::VqDbGrid& g) { g.FiltrarTodasLasPaginas(kBusqueda); },
        EnLaPrimeraConFiltro, kTabla, BusquedaPlana);
}

// The same in every column ("Todos"), typed in the search box as a user does.
void BM_ControlBusquedaTodos(benchmark::State& estado) {
    MoverPagina(
        estado, "control_todos", {},
        [](grid::VqDbGrid& g) {
            g.CboFiltroCampo->setCurrentIndex(0);
            g.txtBuscar->setText(kTextoTodos);
            g.Toolbar1_ButtonClick(QStringLiteral("BUSCAR"));
        },
        EnLaPrimeraConFiltro, kTabla, BusquedaPlana);
}

// The start-up window's own loads: a span of dates (a month, a year), the
// user box, a saved view with criteria, and their mixes, each written as the
// window writes it. Plain SQLite reads the same rows in its best form:
// a page of the table as 4000 rows along the best index from the page's
// first row (found beforehand, untimed), the seek written first, so that the
// engine starts the index there rather than at the span's first date (the
// window's conditions are SQLite's words as written); a view's page as its
// LIMIT and OFFSET (checked, not a reference: a view's first page is the
// reference for its others).
struct CargaVentana {
    std::string nombre;
    QString origen;       // the table or the saved view
    QString condicion;    // in SQL Server's words, as the window joins it
    bool descendente = false;
    bool vista = false;
};
std::vector<CargaVentana> gCargas;

QString Literal(const QString& texto) { return QLatin1Char('\'') + QString(texto).replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\''); }

QString SentenciaVentana(const CargaVentana& c) {
    return QStringLiteral("select * from [") + c.origen + QStringLiteral("] where ") + c.condicion +
           QStringLiteral(" order by fechaHora") + (c.descendente ? QStringLiteral(" desc") : QString());
}

// The window's date filter from `desde` to `hasta` (dd/MM/yyyy).
QString Fechas(const QDate& desde, const QDate& hasta) {
    return QStringLiteral("(fechaHora >= '") + desde.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" 00:00:00'  and fechaHora <=   '") + hasta.toString(QStringLiteral("dd/MM/yyyy")) +
           QStringLiteral(" 23:59:59')");
}

void PrepararCargas() {
    SqlitePlano plano;
    const QDate ultimo = QDate::fromString(plano.Fila(QStringLiteral("SELECT max(fechaHora) FROM ss_auditoria")).value(0).left(10),
                                           QStringLiteral("yyyy-MM-dd"));
    const QString mes = Fechas(QDate(ultimo.year(), ultimo.month(), 1), ultimo);
    const QString anio = Fechas(ultimo.addYears(-1).addDays(1), ultimo);
    const QString ana = QStringLiteral("(Usuario =  'ANA')");
    const QString tabla = QStringLiteral("ss_auditoria");
    gCargas = {
        {"mes", tabla, mes},
        {"anio", tabla, anio},
        {"completa_anio", tabla, anio, true},
        {"ana_mes", tabla, ana + QStringLiteral(" AND ") + mes},
        {"ana_anio", tabla, ana + QStringLiteral(" AND ") + anio},
        {"altas_anio", QStringLiteral("VTP_vqauditoria_Altasybajas"), anio, false, true},
        {"altas_ana_anio", QStringLiteral("VTP_vqauditoria_Altasybajas"), ana + QStringLiteral(" AND ") + anio, false, true},
    };
}

// The rows of a load's page `pagina` read by plain SQLite (see above); what
// follows its "SELECT *" in `resto`.
double PaginaPlanaVentana(const CargaVentana& c, SqlitePlano& plano, qint64 pagina, qint64 tam, QVector<qint64>* claves,
                          QString* resto) {
    const QString dir = c.descendente ? QStringLiteral(" DESC") : QString();
    // Named by its source: a select list may give a column's name to its conversion.
    const QString fuente = c.vista ? QLatin1Char('"') + c.origen + QLatin1Char('"') : QStringLiteral("ss_auditoria");
    const QString orden = QStringLiteral(" ORDER BY ") + fuente + QStringLiteral(".fechaHora") + dir + QStringLiteral(", ") +
                          fuente + (c.vista ? QStringLiteral(".menu") : QStringLiteral(".rowid")) + dir;
    if (c.vista) {
        const ado::sql::Consulta donde(Adaptada(QStringLiteral("SELECT * FROM [") + c.origen + QStringLiteral("] WHERE (") +
                                                c.condicion + QStringLiteral(")")));
        if (donde.from < 0) return -1;
        *resto = QLatin1Char(' ') + donde.Tramo(donde.from, donde.Cantidad()) + orden +
                 QStringLiteral(" LIMIT %1 OFFSET %2").arg(tam).arg((pagina - 1) * tam);
        return plano.Pasada(QStringLiteral("SELECT *") + *resto, claves);
    }
    const QStringList inicio = plano.Fila(Adaptada(QStringLiteral("SELECT fechaHora, rowid FROM ss_auditoria WHERE (") +
                                                   c.condicion + QStringLiteral(")")) +
                                          orden + QStringLiteral(" LIMIT 1 OFFSET %1").arg((pagina - 1) * tam));
    if (inicio.size() != 2) return -1;
    const QString mayor = c.descendente ? QStringLiteral(" <= ") : QStringLiteral(" >= ");
    *resto = QStringLiteral(" FROM ss_auditoria WHERE (fechaHora, rowid)") + mayor + QLatin1Char('(') +
             Literal(inicio[0]) + QStringLiteral(", ") + inicio[1] + QStringLiteral(") AND likelihood(fechaHora") + mayor +
             Literal(inicio[0]) + QStringLiteral(", 0.0001) AND (") + c.condicion + QLatin1Char(')') + orden +
             QStringLiteral(" LIMIT %1").arg(tam);
    return plano.Pasada(QStringLiteral("SELECT *") + *resto, claves);
}

// The load (count, page list, first page), as the table's.
void BM_VentanaCarga(benchmark::State& estado, const CargaVentana* c) {
    gPaginasCarga[c->nombre] =
        MedirCargas(estado, 4000, SentenciaVentana(*c), "ventana_" + c->nombre + "_carga", "plano_" + c->nombre + "_carga");
}

// A page of a load: the first (from the last), the middle right after the
// load, the middle and the last once the pass that learns the pages' starts
// is over.
void BM_VentanaPagina(benchmark::State& estado, const CargaVentana* c, int cual) {
    static const char* const kNombres[] = {"primera", "media", "media_aprendida", "ultima"};
    const auto esperar = EsperarInicios(c->nombre + "_" + kNombres[cual]);
    const std::function<void(grid::VqDbGrid&)> preparar = [cual, esperar](grid::VqDbGrid& g) {
        if (cual == 0) IrAlUltimo(g);
        if (cual != 1) esperar(g);
    };
    const auto destino = [cual](const grid::VqDbGrid& g) {
        return cual == 0 ? 1 : cual == 3 ? g.UltimaPagina() : PaginaMedia(g);
    };
    const CargaVentana carga = *c;
    MoverPagina(
        estado, "ventana_" + c->nombre + "_" + kNombres[cual], preparar,
        [destino](grid::VqDbGrid& g) { IrAPagina(g, destino(g)); },
        [destino](grid::VqDbGrid& g) { return g.PaginaActual() == destino(g); }, SentenciaVentana(*c),
        [carga](grid::VqDbGrid& g, SqlitePlano& plano, QVector<qint64>* claves, double* conversion) {
            QString resto;
            const double segundos = PaginaPlanaVentana(carga, plano, g.PaginaActual(), g.PageSize(), claves, &resto);
            if (segundos >= 0 && conversion) *conversion = ConversionPlana(plano, ListasDe(g.UltimaSentencia()), resto);
            return segundos;
        });
}

// Plain SQLite: a statement the control wrote, run as written.
void BM_SqlitePlano(benchmark::State& estado, const std::string& nombre, const QString* sentencia) {
    SqlitePlano plano;
    double total = 0;
    for (auto _ : estado) {
        const double t = plano.Pasada(Adaptada(*sentencia), nullptr);
        if (t < 0) {
            estado.SkipWithError("la sentencia no corre");
            break;
        }
        total += t;
    }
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

    // A database made before the demo's audit table kept its mark gets it.
    {
        QString error;
        if (!demo::SeguirAuditoria(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")), &error))
            std::fprintf(stderr, "%s\n", qPrintable(error));
    }

    {
        const QByteArray archivo = QFile::encodeName(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")));
        if (sqlite3_open(archivo.constData(), &gEscritor) != SQLITE_OK) return 1;
        ado::sqlite::RegistrarColaciones(gEscritor);
        sqlite3_busy_timeout(gEscritor, 5000);
        gAgrega = qEnvironmentVariableIntValue("VQ_BENCH_ESCRITOR") > 0;
        Ejecutar("CREATE TABLE IF NOT EXISTS vq_bench_toque (n INTEGER PRIMARY KEY)");
    }

    // VQ_BENCH_VENTANA=1: the start-up window's loads only; with
    // VQ_BENCH_ESCRITOR=1, another connection appends an audit row before
    // every timed load and move (Escribir).
    if (qEnvironmentVariableIntValue("VQ_BENCH_VENTANA") > 0) {
        PrepararCargas();
        const bool conEscritor = gAgrega;
        for (const CargaVentana& c : gCargas) {
            benchmark::RegisterBenchmark(("ventana/" + c.nombre + "/carga").c_str(), BM_VentanaCarga, &c)
                ->Iterations(gVueltas)->Unit(benchmark::kMillisecond);
            for (int cual = 0; cual < 4; ++cual)
                benchmark::RegisterBenchmark(("ventana/" + c.nombre + "/pagina" + std::to_string(cual)).c_str(),
                                             BM_VentanaPagina, &c, cual)
                    ->Arg(4000)->Iterations(gVueltas)->Unit(benchmark::kMillisecond);
        }
        benchmark::Initialize(&argc, argv);
        benchmark::RunSpecifiedBenchmarks();
        benchmark::Shutdown();
        sqlite3_close(gEscritor);
        gEscritor = nullptr;
        auto g = [](const std::string& clave) { return gSegundos[clave]; };
        auto razon = [](double a, double b) { return b > 0 ? a / b : 0.0; };
        // The rows the database holds (VQ_BENCH_FILAS only says how many to make).
        const QString enLaBase = SqlitePlano().Fila(QStringLiteral("SELECT count(*) FROM ss_auditoria")).value(0);
        std::printf("\nCargas de la ventana sobre %s filas de auditoría, páginas de 4000%s:\n", qPrintable(enLaBase),
                    conEscritor ? ", con otra conexión que agrega una fila antes de cada carga y cada página"
                                : ", con otra conexión que escribe en otra tabla antes de cada carga");
        std::printf("  %-15s %6s %22s %22s %22s %22s %22s %8s %8s\n", "carga", "págs", "carga (÷plano)",
                    "primera (÷plano)", "media (÷plano ÷1ª)", "aprendida (÷pl ÷1ª)", "última (÷plano ÷1ª)", "peor÷1ª",
                    "peor÷pl");
        for (const CargaVentana& c : gCargas) {
            const std::string n = c.nombre;
            const double carga = g("ventana_" + n + "_carga"), pCarga = g("plano_" + n + "_carga");
            const double primera = g("ventana_" + n + "_primera_4000");
            double peorPrimera = 0, peorPlano = 0;
            std::string texto;
            for (const char* f : {"primera", "media", "media_aprendida", "ultima"}) {
                const double v = g("ventana_" + n + "_" + f + "_4000"), p = g("sqlite_" + n + "_" + f + "_4000");
                char celda[64];
                std::snprintf(celda, sizeof celda, "%7.1f ms %5.2f %5.2f", v * 1000, razon(v, p), razon(v, primera));
                texto += celda;
                peorPrimera = std::max(peorPrimera, razon(v, primera));
                if (!c.vista) peorPlano = std::max(peorPlano, razon(v, p));
            }
            std::printf("  %-15s %6d %7.1f ms %5.2f  %s %8.2f %8.2f\n", n.c_str(), gPaginasCarga[n], carga * 1000,
                        razon(carga, pCarga), texto.c_str(), peorPrimera, c.vista ? 0.0 : peorPlano);
        }
        std::printf("  (metas: cada página ≤ 2 × su primera; tabla y usuario con fechas ≤ 2.5 × SQLite, la media recién\n"
                    "   cargada ≤ 5; carga ≤ 1.5 × SQLite)\n");
        std::printf("  desglose de una página de la ventana:\n");
        std::vector<std::pair<std::string, std::string>> paginas;
        for (const CargaVentana& c : gCargas)
            for (const char* f : {"primera", "media", "media_aprendida", "ultima"})
                paginas.emplace_back(c.nombre + " " + f, "ventana_" + c.nombre + "_" + f + "_4000");
        ImprimirDesglose(paginas);
        std::printf("  pico de memoria (RSS): %.1f MB\n", double(bench::PicoRssKb()) / 1024.0);
        return 0;
    }

    // The smaller page first, so the peak RSS shows the growth with the page.
    auto registrar = [](const char* nombre, void (*f)(benchmark::State&)) {
        return benchmark::RegisterBenchmark(nombre, f)->Iterations(gVueltas)->Unit(benchmark::kMillisecond);
    };
    registrar("control/carga", BM_ControlCarga)->Arg(400)->Arg(4000);
    registrar("control/primera_pagina", BM_ControlPrimeraPagina)->Arg(4000);
    registrar("control/pagina_media", BM_ControlPaginaMedia)->Arg(4000);
    registrar("control/pagina_media_aprendida", BM_ControlPaginaMediaAprendida)->Arg(4000);
    registrar("control/ultima_pagina", BM_ControlUltimaPagina)->Arg(4000);
    registrar("control/busqueda", BM_ControlBusqueda)->Arg(4000);
    registrar("control/busqueda_todos", BM_ControlBusquedaTodos)->Arg(4000);
    registrar("vista/primera_pagina", BM_VistaPrimeraPagina)->Arg(4000);
    registrar("vista/pagina_media", BM_VistaPaginaMedia)->Arg(4000);
    registrar("vista/pagina_media_aprendida", BM_VistaPaginaMediaAprendida)->Arg(4000);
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
    sqlite3_close(gEscritor);
    gEscritor = nullptr;

    auto razon = [](double a, double b) { return b > 0 ? a / b : 0.0; };
    auto meta = [](double r, double tope) { return r > 0 && r <= tope ? "cumplida" : "NO cumplida"; };
    auto g = [](const char* clave) { return gSegundos[clave]; };
    std::printf("\nGrilla sobre %d filas de auditoría, páginas de 4000, con otra conexión que escribe en otra tabla "
                "antes de cada carga:\n", filas);
    std::printf("  página a través del control ÷ SQLite leyendo sus filas por el índice del orden (meta ≤ 2.5; la media\n"
                "  recién cargada, ≤ 5):\n");
    for (const char* p : {"primera", "media", "ultima"}) {
        const double c = g(("control_" + std::string(p) + "_4000").c_str());
        const double s = g(("sqlite_" + std::string(p) + "_4000").c_str());
        const double tope = std::string(p) == "media" ? 5 : 2.5;
        std::printf("    %-8s control %.4f s, SQLite %.4f s, razón %.2f  %s\n", p, c, s, razon(c, s),
                    meta(razon(c, s), tope));
    }
    const double primera = g("control_primera_4000"), media = g("control_media_4000"), ultima = g("control_ultima_4000");
    const double mediaEscrita = g("sqlite_media_escrita_4000");
    std::printf("  página media recién cargada ÷ SQLite leyéndola sin saber dónde empieza (los ids de LIMIT/OFFSET por\n"
                "  el índice, luego cada fila por su id):\n"
                "    control %.4f s, SQLite %.4f s, razón %.2f; SQLite así ÷ SQLite por el índice desde su primera fila: %.2f\n",
                media, mediaEscrita, razon(media, mediaEscrita), razon(mediaEscrita, g("sqlite_media_4000")));
    std::printf("  página media ÷ primera: %.2f  %s (meta ≤ 2); última ÷ primera: %.2f\n", razon(media, primera),
                meta(razon(media, primera), 2), razon(ultima, primera));
    const double aprendida = g("control_media_aprendida_4000"), planoAprendida = g("sqlite_media_aprendida_4000");
    std::printf("  página media con los inicios de página aprendidos aparte (pasada aparte de %.3f s):\n"
                "    control %.4f s, SQLite %.4f s, razón %.2f  %s (meta ≤ 2.5); ÷ primera: %.2f  %s (meta ≤ 2)\n",
                gEsperaAparte["control"] / gVueltas, aprendida, planoAprendida, razon(aprendida, planoAprendida),
                meta(razon(aprendida, planoAprendida), 2.5), razon(aprendida, primera), meta(razon(aprendida, primera), 2));
    std::printf("  desglose de una página del control:\n");
    ImprimirDesglose({{"primera", "control_primera_4000"},
                      {"media recién cargada", "control_media_4000"},
                      {"media aprendida", "control_media_aprendida_4000"},
                      {"última", "control_ultima_4000"}});
    const double carga = g("control_carga_4000"), planoCarga = g("sqlite_carga_4000");
    std::printf("  carga (conteo, lista, primera página): control %.4f s, SQLite %.4f s, razón %.2f  %s (meta ≤ 1.5)\n",
                carga, planoCarga, razon(carga, planoCarga), meta(razon(carga, planoCarga), 1.5));
    const double busqueda = g("control_busqueda_4000"), planoBusqueda = g("sqlite_busqueda_4000");
    std::printf("  búsqueda en todas las páginas, [Usuario]: control %.4f s, SQLite %.4f s, razón %.2f\n", busqueda,
                planoBusqueda, razon(busqueda, planoBusqueda));
    const double todos = g("control_todos_4000"), planoTodos = g("sqlite_todos_4000");
    std::printf("  búsqueda en todas las páginas, \"Todos\": control %.4f s, SQLite %.4f s, razón %.2f  %s (meta ≤ 1.5)\n",
                todos, planoTodos, razon(todos, planoTodos), meta(razon(todos, planoTodos), 1.5));
    const double vPrimera = g("vista_primera_4000"), vMedia = g("vista_media_4000"), vUltima = g("vista_ultima_4000");
    std::printf("  vista guardada con criterios (%d páginas): primera %.4f s; media %.4f s (razón %.2f  %s, meta ≤ 2); "
                "última %.4f s (razón %.2f)\n",
                gPaginasVista, vPrimera, vMedia, razon(vMedia, vPrimera),
                gPaginasVista < 3 ? "sin página media" : meta(razon(vMedia, vPrimera), 2), vUltima, razon(vUltima, vPrimera));
    if (gPaginasVista >= 3) {
        const double vAprendida = g("vista_media_aprendida_4000");
        std::printf("    media con los inicios de página aprendidos aparte (pasada aparte de %.3f s): %.4f s "
                    "(razón %.2f  %s, meta ≤ 2)\n",
                    gEsperaAparte["vista"] / gVueltas, vAprendida, razon(vAprendida, vPrimera),
                    meta(razon(vAprendida, vPrimera), 2));
    }
    std::printf("    escritas, SQLite: media %.4f s, última %.4f s\n", g("sqlite_vista_media"), g("sqlite_vista_ultima"));
    std::printf("  pico de memoria (RSS): %.1f MB\n", double(bench::PicoRssKb()) / 1024.0);
    return 0;
}
