// The voucher print-data builder over one invoice of 200 and one of 2 000
// item lines (a third of them with batches, some with a dispatch record): the
// time of one build each, and their ratio, which a linear builder keeps near 10.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing)
#include "db/db_dll.h"
#include "demo/generador.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "printdata/generador_comprobantes.h"
#include "startup/estado_inicio.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFileInfo>

#include "bench/sqlite_plano.h"
#include "startup/frm_acceso.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"

#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Folder of the benchmark database, taken from VQ_BENCH_DIR or else a folder under the temp path.
QString gCarpeta;
// Mean seconds per build, keyed by line count (200 or 2000).
std::map<int, double> gSegundos;

// The count is padded to eight digits between branch 0007 and letter B: 200 gives "000700000200B".
QString IdFactura(int lineas) { return QStringLiteral("0007%1B").arg(lineas, 8, 10, QLatin1Char('0')); }

// Invoices B of branch 0007 with `lineas` item lines each, written once.
bool CrearFacturas(QString* error) {
    // Removes every voucher whose id starts with 0007, headers and lines, so a rerun on a kept
    // folder starts from the same two invoices.
    std::string sql = "DELETE FROM V_MV_CPTE WHERE IdComprobante LIKE '0007%';"
                      "DELETE FROM V_MV_CpteInsumos WHERE IDCOMPROBANTE LIKE '0007%';";
    // Line i gets lot 'L2024-001|L-' || i and series '1|2' when i % 3 is 0, lot 'L2025-010' alone
    // when it is 1, and neither when it is 2; i = 3 gives 'L2024-001|L-3'. IMPORTE_S_IVA
    // alternates 700 and 578.51 by parity.
    for (int lineas : {200, 2000}) {
        const std::string id = IdFactura(lineas).toStdString();
        sql += "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Importe, Importe_S_IVA, Moneda, UNegocio, "
               "CondicionIva) VALUES ('  FC', '" + id + "', 0, 123456.78, 102030.4, '1', '   1', '6');"
               "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(lineas) +
               ") INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IdUnidad, "
               "CANTIDAD, IMPORTE, IMPORTE_S_IVA, Total, alicIva, Nro_Lote, Nro_Serie, PorcDto, Impuestos, "
               "ControladoPor, CantidadUD, IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN) "
               "SELECT '  FC', '" + id + "', 0, printf('%04d', i % 9 + 1), 'Artículo ' || i, '  UN', i % 7 + 1, "
               "700, CASE i % 2 WHEN 0 THEN 700 ELSE 578.51 END, 700 * (i % 7 + 1), 21, "
               "CASE i % 3 WHEN 0 THEN 'L2024-001|L-' || i WHEN 1 THEN 'L2025-010' ELSE NULL END, "
               "CASE i % 3 WHEN 0 THEN '1|2' ELSE NULL END, 0, 0, '0', i % 7 + 1, '  UN', 1, i % 7 + 1 FROM n;";
    }
    // Written through a plain connection before the database object opens DEMO.sqlite.
    return bench::EjecutarPlano(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")), sql, error);
}

void Generar(int lineas) { printdata::GeneraAuxiliarUnComprobante(QStringLiteral("FC"), IdFactura(lineas)); }

// Counts the work table's 'IN' rows left by the last build, or gives -1 when the recordset did not
// open.
qint64 FilasEscritas() {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT COUNT(*) FROM AUX_MV_CPTE WHERE Tipo = 'IN'"), rs);
    return rs.State() == ado::adStateOpen ? rs.Valor(0).toLongLong() : -1;
}

void BM_Generar(benchmark::State& estado, int lineas) {
    Generar(lineas);   // one untimed build warms the process and the file
    double total = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        Generar(lineas);
        total += double(reloj.nsecsElapsed()) / 1e9;
    }
    // Checked once, after all iterations: the last build must leave one 'IN' row per item line.
    // The mean below is stored even when the benchmark is skipped.
    if (FilasEscritas() != lineas) estado.SkipWithError("faltan filas de insumos");
    gSegundos[lineas] = total / double(estado.iterations());
}

}  // namespace

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    gCarpeta = qEnvironmentVariable("VQ_BENCH_DIR", QDir::tempPath() + QStringLiteral("/vq_bench_datos"));
    QDir().mkpath(gCarpeta);
    // A test application whose program folder is the benchmark folder, installed until main
    // returns.
    auto prueba = std::make_unique<ui::AplicacionPrueba>();
    prueba->carpetaPrograma = gCarpeta;
    ui::AplicacionInstalada instalada(std::move(prueba));
    // A failure answers Abort at once instead of waiting on a window.
    ui::DialogosInstalados dialogos(std::make_unique<ui::DialogosGuionados>());
    QString error;
    // The database is made once, with 100 audit rows; later runs reuse it and only the invoices
    // are rewritten.
    if (!QFileInfo::exists(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")))) {
        demo::OpcionesDemo o;
        o.carpeta = gCarpeta;
        o.filasAuditoria = 100;
        if (!demo::CrearBasesDemo(o, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    if (!CrearFacturas(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    // Set before the database opens and before any build.
    startup::gSeccionPC = QStringLiteral("BENCH|DATOS");
    startup::gCantidadDecimales = QStringLiteral("2");
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true, startup::VentanaAcceso);

    // Ten timed builds of 200 lines and three of 2000.
    benchmark::RegisterBenchmark("generar/200_lineas", BM_Generar, 200)->Iterations(10)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("generar/2000_lineas", BM_Generar, 2000)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    // A linear builder gives about 10; for example, 0.050 s and 0.550 s give 11.00. The limit 12
    // is only printed, and the program returns 0 whatever the ratio.
    const double corto = gSegundos[200], largo = gSegundos[2000];
    std::printf("\nDatos de impresión de una factura: 200 líneas %.3f s, 2 000 líneas %.3f s, razón %.2f "
                "(lineal: 10, límite 12)\n",
                corto, largo, corto > 0 ? largo / corto : 0.0);
    return 0;
}
