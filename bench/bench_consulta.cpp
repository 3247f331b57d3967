// The list lookup dialog over a 100 000-row table, offscreen: from the call
// until the first rows are shown, and a typed F5 search over those rows; each
// beside plain SQLite running the same statement and reading every row into
// the same texts. Also the type-ahead search of the loaded list. Prints the
// figures, the ratios and peak RSS.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing)
//   VQ_BENCH_FILAS rows of the lookup table (default 100000)
#include "db/db_dll.h"
#include "demo/generador.h"
#include "lookup/lib_frm_cons3.h"
#include "platform/ado/sqlite/adaptador.h"
#include "platform/ado/sqlite/colaciones.h"
#include "platform/ado/sqlite/funciones.h"
#include "platform/ado/cursor.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QKeyEvent>
#include "bench/carpeta_bench.h"
#include "bench/sqlite_plano.h"
#include "startup/frm_acceso.h"

#include <benchmark/benchmark.h>
#include <sqlite3.h>
#include <sys/resource.h>

#include <cstdio>
#include <map>
#include <memory>
#include <string>

namespace {

QString gCarpeta;
int gFilas = 100000;
std::map<std::string, double> gSegundos;
bool gDistintas = false;   // a plain pass did not give the dialog's rows
const QString kConsulta = QStringLiteral("SELECT CODIGO, DESCRIPCION, PRECIO FROM T_BENCH ");
const QString kBuscado = QStringLiteral("tornillo 7");

void Anotar(benchmark::State& estado, const std::string& nombre, double total) {
    gSegundos[nombre] = total / double(estado.iterations());
    estado.counters["pico_rss_MB"] = double(bench::PicoRssKb()) / 1024.0;
}

void Abrir() {
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true, startup::VentanaAcceso);
}

bool CrearTabla(QString* error) {
    const std::string sql =
        "DROP TABLE IF EXISTS T_BENCH;"
        "CREATE TABLE T_BENCH (CODIGO VARCHAR(10) COLLATE SQLSRV, DESCRIPCION VARCHAR(100) COLLATE SQLSRV, "
        "PRECIO NUMERIC(12,2));"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(gFilas) +
        ") INSERT INTO T_BENCH SELECT printf('C%06d', i), "
        "CASE i % 3 WHEN 0 THEN 'Tornillo ' WHEN 1 THEN 'Arandela ' ELSE 'Tuerca ' END || i, i * 1.25 FROM n;";
    return bench::EjecutarPlano(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")), sql, error);
}

std::unique_ptr<lookup::Lib_FrmCons3> NuevoDialogo() {
    auto d = std::make_unique<lookup::Lib_FrmCons3>();
    d->SQL = kConsulta;
    d->CampoDevuelto = QStringLiteral("CODIGO");
    d->CfgUsaConsultaLIKE = true;
    return d;
}

void F5(lookup::Lib_FrmCons3& d, int combo) {
    QKeyEvent e(QEvent::KeyPress, Qt::Key_F5, Qt::NoModifier);
    QApplication::sendEvent(d.CmbSearch(combo), &e);
}

// One load before the timed ones, so every figure is of a warm process (the
// plain passes run after the dialog's and are warm as well).
void Calentar() {
    Abrir();
    auto d = NuevoDialogo();
    d->Cargar();
    d->show();
    QApplication::processEvents();
}

// Every iteration: `preparar` untimed, `medir` timed, `despues` untimed; the
// total seconds.
template <class Preparar, class Medir, class Despues>
double Pasadas(benchmark::State& estado, Preparar preparar, Medir medir, Despues despues) {
    double total = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        preparar();
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        medir();
        total += double(reloj.nsecsElapsed()) / 1e9;
        estado.PauseTiming();
        despues();
        if (estado.error_occurred()) break;
        estado.ResumeTiming();
    }
    return total;
}

// Plain SQLite on a connection of its own, kept open for the figure: the
// same statement, every column read into a trimmed text as the list holds
// it. Runs right after each pass of the dialog, so both figures of a ratio
// share the machine's load.
class SqlitePlano {
public:
    SqlitePlano() : conexion_(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite"))) {}

    // Seconds of one pass; its texts stay in Textos() until the next one.
    double Correr(const QString& sentencia) {
        textos_ = QVector<QString>();
        columnas_ = 0;
        return bench::CorrerPlano(conexion_.Base(), sentencia, [this](sqlite3_stmt* st) {
            columnas_ = sqlite3_column_count(st);
            for (int c = 0; c < columnas_; ++c)
                textos_.append(
                    QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, c))).trimmed());
        });
    }
    // Whether the dialog's list holds the rows of the last pass (code and
    // description of each, in order; the price is shown in regional form).
    bool MismasFilas(const lookup::Lib_FrmCons3& d) const {
        if (columnas_ == 0 || textos_.size() / columnas_ != d.CantidadFilas()) return false;
        for (int f = 0; f < d.CantidadFilas(); ++f)
            for (int c = 0; c < 2; ++c)
                if (d.Celda(f + 1, c + 1) != textos_.at(f * columnas_ + c)) return false;
        return true;
    }

private:
    bench::ConexionPlana conexion_;
    QVector<QString> textos_;
    int columnas_ = 0;
};

void BM_Carga(benchmark::State& estado) {
    Calentar();
    SqlitePlano plano;
    double totalPlano = 0;
    std::unique_ptr<lookup::Lib_FrmCons3> d;
    const double total = Pasadas(
        estado, [] { Abrir(); },
        [&d] {
            d = NuevoDialogo();
            d->Cargar();
            d->show();
            QApplication::processEvents();
        },
        [&] {
            const double segundos = plano.Correr(kConsulta);
            totalPlano += qMax(segundos, 0.0);
            if (segundos < 0 || d->CantidadFilas() != gFilas || !plano.MismasFilas(*d)) {
                gDistintas = true;
                estado.SkipWithError("el diálogo y SQLite no dieron las mismas filas");
            }
            d.reset();
        });
    Anotar(estado, "dialogo_carga", total);
    Anotar(estado, "sqlite_carga", totalPlano);
}

// The record layer alone: the same statement through the database object's
// forward-only cursor, every value read (the floor under the dialog's load).
void BM_Cursor(benchmark::State& estado) {
    qint64 n = 0;
    const double total = Pasadas(
        estado, [] { Abrir(); },
        [&n] {
            ado::Cursor rs;
            db::gDB().AbrirCursor(kConsulta, rs);
            for (; !rs.Eof(); rs.MoveNext())
                for (int i = 0; i < rs.FieldCount(); ++i) n += rs.Valor(i).isValid();
        },
        [] {});
    benchmark::DoNotOptimize(n);
    Anotar(estado, "capa_cursor", total);
}

void BM_BusquedaF5(benchmark::State& estado) {
    SqlitePlano plano;
    double totalPlano = 0;
    std::unique_ptr<lookup::Lib_FrmCons3> d;
    const double total = Pasadas(
        estado,
        [&d] {
            Abrir();
            d = NuevoDialogo();
            d->Cargar();
            d->show();
            QApplication::processEvents();
            d->CmbSearch(1)->setEditText(kBuscado);
        },
        [&d] {
            F5(*d, 1);
            QApplication::processEvents();
        },
        [&] {
            const double segundos = plano.Correr(d->SQL);
            totalPlano += qMax(segundos, 0.0);
            if (segundos < 0 || d->CantidadFilas() == 0) estado.SkipWithError("la búsqueda no halló filas");
            if (!plano.MismasFilas(*d)) {
                gDistintas = true;
                estado.SkipWithError("el diálogo y SQLite no dieron las mismas filas");
            }
            d.reset();
        });
    Anotar(estado, "dialogo_busqueda", total);
    Anotar(estado, "sqlite_busqueda", totalPlano);
}

void BM_EscrituraEnLista(benchmark::State& estado) {
    Abrir();
    auto d = NuevoDialogo();
    d->Cargar();
    d->show();
    QApplication::processEvents();
    // The last "Tuerca" row (i % 3 == 2).
    const QString ultimo = QStringLiteral("Tuerca %1").arg(gFilas - ((gFilas - 2) % 3 + 3) % 3);
    const double total = Pasadas(
        estado, [] {}, [&] { d->CmbSearch(1)->setEditText(ultimo); },
        [&] {
            if (d->Celda(d->FilaSeleccionada(), 2) != ultimo) estado.SkipWithError("no llegó a la fila buscada");
            d->CmbSearch(1)->setEditText(QString());
        });
    Anotar(estado, "dialogo_escritura", total);
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gFilas = bench::FilasBench(gFilas);
    bench::CarpetaBench carpeta(QStringLiteral("vq_bench_consulta"));
    if (!carpeta.Valida()) return 1;
    gCarpeta = carpeta.Ruta();
    QString error;
    if (!CrearTabla(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }

    benchmark::RegisterBenchmark("dialogo/carga", BM_Carga)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("capa/cursor", BM_Cursor)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("dialogo/busqueda_f5", BM_BusquedaF5)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("dialogo/escritura_en_lista", BM_EscrituraEnLista)->Iterations(20)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    if (gDistintas) {
        std::printf("\nEl diálogo y SQLite no dieron las mismas filas: no hay razón que comparar.\n");
        return 1;
    }
    const double carga = gSegundos["dialogo_carga"], busqueda = gSegundos["dialogo_busqueda"];
    const double planoCarga = gSegundos["sqlite_carga"], planoBusqueda = gSegundos["sqlite_busqueda"];
    std::printf("\nConsulta de lista sobre %d filas:\n", gFilas);
    std::printf("  carga hasta ver las filas: diálogo %.3f s, SQLite %.3f s, razón %.2f\n", carga, planoCarga,
                planoCarga > 0 ? carga / planoCarga : 0.0);
    std::printf("  (el cursor de la capa de registros solo: %.3f s)\n", gSegundos["capa_cursor"]);
    std::printf("  búsqueda F5 \"%s\":     diálogo %.3f s, SQLite %.3f s, razón %.2f\n", qPrintable(kBuscado),
                busqueda, planoBusqueda, planoBusqueda > 0 ? busqueda / planoBusqueda : 0.0);
    std::printf("  búsqueda al escribir (última fila): %.2f ms\n", gSegundos["dialogo_escritura"] * 1000);
    std::printf("  pico de memoria (RSS): %.1f MB\n", double(bench::PicoRssKb()) / 1024.0);
    return 0;
}
