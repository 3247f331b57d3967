// The grid's paged statement on a demo database of 1 000 000 audit rows: the
// first and the last page, through our record-access layer, beside the plain
// sqlite3 C API on the same file with the same collations reading the same
// rows in its best form (along the sort column's index from the nearer end).
// Both must give the same keys in the same order; the counter "ratio" is
// layer time / plain time.
//
// The database is created once and kept in VQ_BENCH_DIR, else
// <temp>/vq_bench_<rows>/ (rows from VQ_BENCH_FILAS, default 1000000); delete
// the folder to create it again.
#include "demo/generador.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVariant>
#include <QVector>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <memory>

namespace {

constexpr int kTamanoPagina = 4000;

int Filas() {
    bool ok = false;
    const int n = qEnvironmentVariableIntValue("VQ_BENCH_FILAS", &ok);
    return ok && n > 0 ? n : 1000000;
}

QString Carpeta() {
    return qEnvironmentVariable("VQ_BENCH_DIR", QDir::tempPath() + QStringLiteral("/vq_bench_%1").arg(Filas()));
}

// The page statement as the grid writes it for "select * from ss_auditoria
// order by fechaHora " with the key menu: " FROM (SELECT TOP n *  FROM t WHERE
// k NOT IN (SELECT TOP skip k FROM t <where> <order>) <order>) AS Paginacion ".
QString PaginaSqlServer(int pagina) {
    const QString orden = QStringLiteral(" order by fechaHora ");
    const QString where;
    const int salto = kTamanoPagina * pagina - kTamanoPagina;
    const QString desde = QStringLiteral(
                              " FROM (SELECT TOP %1 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP %2 menu "
                              "FROM ss_auditoria ")
                              .arg(kTamanoPagina)
                              .arg(salto) +
                          where + QLatin1Char(' ') + orden + QStringLiteral(") ") + QLatin1Char(' ') + orden +
                          QStringLiteral(") AS Paginacion ");
    return QStringLiteral("SELECT ") + QStringLiteral("*") + QLatin1Char(' ') + desde + QLatin1Char(' ') + where +
           QLatin1Char(' ') + orden;
}

// Plain SQLite's best form of the same rows: the page read along the sort
// column's index, from the nearer end of the table (the rows of a page past
// the middle are read backwards and turned round in memory).
struct PaginaPlana {
    QByteArray sql;
    bool alReves = false;
};

int UltimaPagina();

PaginaPlana PaginaSqlitePlana(int pagina) {
    const qint64 salto = qint64(kTamanoPagina) * (pagina - 1);
    const qint64 filas = std::min<qint64>(kTamanoPagina, Filas() - salto);
    if (salto + filas > Filas() / 2) {
        const qint64 desdeElFin = Filas() - salto - filas;
        return {QStringLiteral("SELECT * FROM ss_auditoria ORDER BY fechaHora DESC, rowid DESC LIMIT %1 OFFSET %2")
                    .arg(filas)
                    .arg(desdeElFin)
                    .toUtf8(),
                true};
    }
    return {QStringLiteral("SELECT * FROM ss_auditoria ORDER BY fechaHora, rowid LIMIT %1 OFFSET %2")
                .arg(filas)
                .arg(salto)
                .toUtf8(),
            false};
}

int UltimaPagina() { return (Filas() + kTamanoPagina - 1) / kTamanoPagina; }

bool Preparar() {
    const QDir carpeta(Carpeta());
    if (QFile::exists(carpeta.filePath(QStringLiteral("listo"))) &&
        QFile::exists(carpeta.filePath(QStringLiteral("DEMO.sqlite"))))
        return true;
    std::fprintf(stderr, "Creando la base de %d filas en %s...\n", Filas(), qPrintable(carpeta.path()));
    demo::OpcionesDemo opciones;
    opciones.carpeta = carpeta.path();
    opciones.filasAuditoria = Filas();
    QString error;
    if (!demo::CrearBasesDemo(opciones, &error)) {
        std::fprintf(stderr, "No se pudo crear la base: %s\n", qPrintable(error));
        return false;
    }
    QFile marca(carpeta.filePath(QStringLiteral("listo")));
    return marca.open(QIODevice::WriteOnly);
}

double Segundos(std::chrono::steady_clock::time_point desde) {
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - desde).count();
}

// Opens, reads every value of every row, as the recordset does; the values of
// the key column "menu" in the page's order in `claves`.
double PlanoSqlite(sqlite3* db, const PaginaPlana& pagina, QVector<qint64>* claves) {
    const QByteArray& sql = pagina.sql;
    const auto inicio = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        return 0;
    }
    QVector<QVector<QVariant>> datos;
    const int columnas = sqlite3_column_count(st);
    int menu = -1;
    for (int i = 0; i < columnas; ++i)
        if (QString::fromUtf8(sqlite3_column_name(st, i)).compare(QLatin1String("menu"), Qt::CaseInsensitive) == 0)
            menu = i;
    while (sqlite3_step(st) == SQLITE_ROW) {
        QVector<QVariant> fila(columnas);
        for (int i = 0; i < columnas; ++i) {
            switch (sqlite3_column_type(st, i)) {
                case SQLITE_INTEGER: fila[i] = qint64(sqlite3_column_int64(st, i)); break;
                case SQLITE_FLOAT: fila[i] = sqlite3_column_double(st, i); break;
                case SQLITE_TEXT:
                    fila[i] = QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, i)),
                                                sqlite3_column_bytes(st, i));
                    break;
                default: break;
            }
        }
        datos.append(std::move(fila));
    }
    sqlite3_finalize(st);
    if (pagina.alReves) std::reverse(datos.begin(), datos.end());
    const double t = Segundos(inicio);
    claves->clear();
    for (const auto& f : datos) claves->append(menu >= 0 ? f[menu].toLongLong() : -1);
    return t;
}

void BM_PaginaDeAuditoria(benchmark::State& state) {
    const int pagina = state.range(0) == 0 ? 1 : UltimaPagina();
    // The layer finds DEMO.sqlite in the program folder.
    auto carpeta = std::make_unique<ui::AplicacionPrueba>();
    carpeta->carpetaPrograma = Carpeta();
    const ui::AplicacionInstalada instalada(std::move(carpeta));

    ado::Connection cnn;
    if (!cnn.Open(demo::CadenaConexionDemo(QStringLiteral("DEMO")))) {
        state.SkipWithError("No se pudo abrir la base con la capa de acceso");
        return;
    }
    sqlite3* db = nullptr;
    if (sqlite3_open_v2(QFile::encodeName(QDir(Carpeta()).filePath(QStringLiteral("DEMO.sqlite"))).constData(), &db,
                        SQLITE_OPEN_READONLY | SQLITE_OPEN_NOMUTEX, nullptr) != SQLITE_OK) {
        state.SkipWithError("No se pudo abrir la base con sqlite3");
        return;
    }
    const QByteArray usuario("sa");
    ado::sqlite::RegistrarColaciones(db);
    ado::sqlite::RegistrarFunciones(db, &usuario);

    const QString sqlServer = PaginaSqlServer(pagina);
    const PaginaPlana plana = PaginaSqlitePlana(pagina);
    double tiempoAdo = 0, tiempoPlano = 0;
    QVector<qint64> clavesAdo, clavesPlano;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        ado::Recordset rs;
        if (!rs.Open(sqlServer, cnn)) {
            state.SkipWithError(qPrintable(cnn.errors().Item(0).Description));
            break;
        }
        const double t = Segundos(inicio);
        tiempoAdo += t;
        state.PauseTiming();
        clavesAdo.clear();
        for (rs.MoveFirst(); !rs.Eof(); rs.MoveNext()) clavesAdo.append(rs.Fields(QStringLiteral("menu"))->Value().toLongLong());
        state.ResumeTiming();
        tiempoPlano += PlanoSqlite(db, plana, &clavesPlano);
        state.SetIterationTime(t);
    }
    sqlite3_close(db);
    // A ratio of two different pages would mean nothing.
    if (clavesAdo != clavesPlano) {
        state.SkipWithError("la capa y SQLite no dieron las mismas filas en el mismo orden");
        return;
    }
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["filas"] = static_cast<double>(clavesAdo.size());
    state.counters["ado_ms"] = tiempoAdo / n * 1000.0;
    state.counters["sqlite_ms"] = tiempoPlano / n * 1000.0;
    state.counters["ratio"] = tiempoPlano > 0 ? tiempoAdo / tiempoPlano : 0.0;
    state.SetLabel(pagina == 1 ? "primera pagina" : "ultima pagina");
}

BENCHMARK(BM_PaginaDeAuditoria)->Arg(0)->Arg(1)->UseManualTime()->Unit(benchmark::kMillisecond)->MinTime(2.0);

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    ::benchmark::Initialize(&argc, argv);
    if (::benchmark::ReportUnrecognizedArguments(argc, argv)) return 1;
    if (!Preparar()) return 1;
    ::benchmark::RunSpecifiedBenchmarks();
    ::benchmark::Shutdown();
    return 0;
}
