// The grid's paged statement on a demo database of 1 000 000 audit rows: the
// first and the last page, through our record-access layer and through the
// plain sqlite3 C API on the same file with the same collations and the
// statement the adapter makes. The counter "ratio" is layer time / plain time.
//
// The database is created once and kept in <temp>/vq_bench_<rows>/ (rows from
// VQ_BENCH_FILAS, default 1000000); delete the folder to create it again.
#include "demo/generador.h"

#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ui/aplicacion.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QVariant>
#include <QVector>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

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

QString Carpeta() { return QDir::tempPath() + QStringLiteral("/vq_bench_%1").arg(Filas()); }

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

// The same statement written for SQLite by hand.
QByteArray PaginaSqliteEscrita(int pagina) {
    const int salto = kTamanoPagina * pagina - kTamanoPagina;
    return QStringLiteral(
               "SELECT * FROM (SELECT * FROM ss_auditoria WHERE menu NOT IN (SELECT menu FROM ss_auditoria "
               "ORDER BY fechaHora LIMIT %1) ORDER BY fechaHora LIMIT %2) AS Paginacion ORDER BY fechaHora")
        .arg(salto)
        .arg(kTamanoPagina)
        .toUtf8();
}

// The statement the layer runs: the adapter's, else the hand-written one.
QByteArray PaginaSqlite(int pagina, sqlite3* db) {
    const ado::sqlite::Adaptacion a = ado::sqlite::AdaptarSqlServer(PaginaSqlServer(pagina));
    if (a.error.isEmpty() && a.sentencias.size() == 1) {
        const QByteArray adaptada = a.sentencias.first().sql.toUtf8();
        sqlite3_stmt* st = nullptr;
        const bool valida = sqlite3_prepare_v2(db, adaptada.constData(), -1, &st, nullptr) == SQLITE_OK;
        sqlite3_finalize(st);
        if (valida) return adaptada;
    }
    return PaginaSqliteEscrita(pagina);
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

// Opens, reads every value of every row, as the recordset does.
double PlanoSqlite(sqlite3* db, const QByteArray& sql, qint64* filas) {
    const auto inicio = std::chrono::steady_clock::now();
    sqlite3_stmt* st = nullptr;
    if (sqlite3_prepare_v2(db, sql.constData(), -1, &st, nullptr) != SQLITE_OK) {
        std::fprintf(stderr, "sqlite: %s\n", sqlite3_errmsg(db));
        return 0;
    }
    QVector<QVector<QVariant>> datos;
    const int columnas = sqlite3_column_count(st);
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
    *filas = datos.size();
    return Segundos(inicio);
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
    const QByteArray sqlite = PaginaSqlite(pagina, db);
    double tiempoAdo = 0, tiempoPlano = 0;
    qint64 filasAdo = 0, filasPlano = 0;
    for (auto _ : state) {
        const auto inicio = std::chrono::steady_clock::now();
        ado::Recordset rs;
        if (!rs.Open(sqlServer, cnn)) {
            state.SkipWithError(qPrintable(cnn.errors().Item(0).Description));
            break;
        }
        filasAdo = rs.RecordCount();
        const double t = Segundos(inicio);
        tiempoAdo += t;
        tiempoPlano += PlanoSqlite(db, sqlite, &filasPlano);
        state.SetIterationTime(t);
    }
    sqlite3_close(db);
    const double n = static_cast<double>(state.iterations() > 0 ? state.iterations() : 1);
    state.counters["filas"] = static_cast<double>(filasAdo);
    state.counters["filas_sqlite"] = static_cast<double>(filasPlano);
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
