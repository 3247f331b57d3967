// "Ver  Comprobante" of an invoice B with 500 item lines, to the preview's PDF:
// the reprint dispatcher end to end (builder, voucher printer and its output,
// report engine), the print-data builder alone, and the report engine alone
// printing the same work-table rows with the same selection to PDF. Prints
// the three times and what the dispatcher adds to the other two.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing)
#include "bench/carpeta_bench.h"
#include "bench/sqlite_plano.h"
#include "db/db_dll.h"
#include "demo/generador.h"
#include "platform/kit/dll_print.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/dialogos.h"
#include "printdata/generador_comprobantes.h"
#include "printdata/reimpresion.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "startup/inicio.h"
#include "support/dialogos_guionados.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <benchmark/benchmark.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

// Item lines of the invoice; the same count bounds the recursive insert in CrearFactura and is
// printed in the final heading.
constexpr int kLineas = 500;
// The builder splits this id as branch left(4) "0007", number mid(4, 8) "00000500" and letter
// mid(12, 1) "B".
const QString kId = QStringLiteral("000700000500B");

QString gCarpeta;
// Mean seconds per pass, keyed by the name given to Medir; a skipped benchmark leaves no entry, so
// main reads 0 for it.
std::map<std::string, double> gSegundos;

// Deletes any earlier copy of this voucher from both tables before inserting, so a kept folder
// reruns without doubling lines. Line i gets article printf('%04d', i % 9 + 1) and quantity i % 7
// + 1: for i = 10, article '0002', quantity 4, total 700 * 4 = 2800. TC is stored as '  FC', with
// two spaces before FC.
bool CrearFactura(QString* error) {
    const std::string id = kId.toStdString();
    const std::string sql =
        "DELETE FROM V_MV_CPTE WHERE TC = '  FC' AND IdComprobante = '" + id + "';"
        "DELETE FROM V_MV_CpteInsumos WHERE TC = '  FC' AND IDCOMPROBANTE = '" + id + "';"
        "INSERT INTO V_MV_CPTE (TC, IdComprobante, IdComplemento, Fecha, CUENTA, Nombre, Importe, Importe_S_IVA, "
        "Moneda, UNegocio, CondicionIva) VALUES ('  FC', '" + id + "', 0, '2026-03-02 10:30:00', '000002', "
        "'Supermercados del Litoral S.A.', 1231650, 1017892.56, '1', '   1', '6');"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(kLineas) +
        ") INSERT INTO V_MV_CpteInsumos (TC, IDCOMPROBANTE, IDCOMPLEMENTO, IDARTICULO, DESCRIPCION, IdUnidad, "
        "CANTIDAD, IMPORTE, IMPORTE_S_IVA, Total, alicIva, PorcDto, Impuestos, ControladoPor, CantidadUD, "
        "IdUnidadBase, Equiv_UDBase, CANTIDAD_ORIGEN) SELECT '  FC', '" + id + "', 0, printf('%04d', i % 9 + 1), "
        "'Artículo de la línea ' || i, '  UN', i % 7 + 1, 700, 578.51, 700 * (i % 7 + 1), 21, 0, 0, '0', "
        "i % 7 + 1, '  UN', 1, i % 7 + 1 FROM n;";
    // Written through a connection of its own to DEMO.sqlite; main calls this before the database
    // object opens the file.
    return bench::EjecutarPlano(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")), sql, error);
}

QString CarpetaPdf() { return QDir(gCarpeta).filePath(QStringLiteral("pdf")); }

// Counts only .pdf files directly in the folder; Medir empties it before each pass, so 1 means
// that pass wrote exactly one file.
int PdfsEscritos() { return int(QDir(CarpetaPdf()).entryList({QStringLiteral("*.pdf")}, QDir::Files).size()); }

// The builder alone, given the type unpadded, while the dispatcher receives '  FC'.
void Generar() { printdata::GeneraAuxiliarUnComprobante(QStringLiteral("FC"), kId); }

// Times `paso` once per iteration, the PDF folder emptied untimed before it.
template <typename Paso>
void Medir(benchmark::State& estado, const char* nombre, Paso paso) {
    double total = 0;
    for (auto _ : estado) {
        // Emptying the PDF folder is left out of the benchmark's timing and out of the own clock,
        // which starts only after it.
        estado.PauseTiming();
        bench::VaciarPdf(CarpetaPdf());
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        // A false step ends the benchmark at once, before gSegundos is written, so its figure
        // prints as 0.
        if (!paso()) {
            estado.SkipWithError(nombre);
            return;
        }
        total += double(reloj.nsecsElapsed()) / 1e9;
    }
    gSegundos[nombre] = total / double(estado.iterations());
}

void BM_Despachador(benchmark::State& estado) {
    Medir(estado, "despachador", [] {
        QString tc = QStringLiteral("  FC");
        printdata::ReimprimirComprobante(tc, kId, QString());
        // Success only when the pass left exactly one PDF in the emptied folder.
        return PdfsEscritos() == 1;
    });
}

void BM_Armado(benchmark::State& estado) {
    Medir(estado, "armado", [] {
        Generar();
        return true;
    });
}

// The print the voucher printer makes of the first copy, on rows built once.
void BM_Motor(benchmark::State& estado) {
    // Built once and untimed: every engine pass reads the same work-table rows.
    Generar();
    // Picks this voucher's header with complement 0 and only this workstation's work-table rows;
    // gSeccionPC is read here, after main has set it to "BENCH|COMPROBANTE".
    const QString formula = QStringLiteral(" {V_MV_CPTE.TC} = '  FC' AND {V_MV_CPTE.IDCOMPROBANTE} = '%1' AND "
                                           "{V_MV_CPTE.IDCOMPLEMENTO} = 0 AND {Aux_MV_CPte.USUARIO} = '%2'")
                                .arg(kId, startup::gSeccionPC);
    Medir(estado, "motor", [&formula] {
        // A fresh printer object for each pass, given the same folder that main gives the global
        // one.
        kit::DLL_Print dll;
        dll.pPathSistema = gCarpeta + QLatin1Char('/');
        dll.Destino = kit::DLL_Print::DestinoCorreo;
        // The doubled quote keeps the apostrophe inside the quoted company name.
        dll.CargarFormulas({QStringLiteral("NombreEmpresa = 'Distribuidora O''Higgins S.A.'"), QString()}, 0);
        return dll.ImprimirReporte(QStringLiteral("FC-B"), {QString()}, formula, QString(), QString(), QString(),
                                   QString(), QStringLiteral("Encabezado = 'ORIGINAL'")) &&
               PdfsEscritos() == 1;
    });
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::CarpetaBench carpeta(QStringLiteral("vq_bench_comprobante"));
    if (!carpeta.Valida()) return 1;
    gCarpeta = carpeta.Ruta();
    // Fixes the application's current time, so every run sees the same moment.
    carpeta.App().ahora = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
    // A failure answers at once instead of waiting on a window.
    ui::DialogosInstalados dialogos(std::make_unique<ui::DialogosGuionados>());
    QString error;
    // Install files, then the invoice, then the PDF folder; the first failure stops the rest.
    if (!demo::CopiarArchivosInstalacion(gCarpeta, &error) || !CrearFactura(&error) ||
        !bench::FijarCarpetaPdf(gCarpeta, QStringLiteral("pdf"))) {
        std::fprintf(stderr, "No se pudo preparar la carpeta: %s\n", qPrintable(error));
        return 1;
    }
    startup::gSeccionPC = QStringLiteral("BENCH|COMPROBANTE");
    startup::gCantidadDecimales = QStringLiteral("2");
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true, startup::VentanaAcceso);
    if (!db::gDB().gOpenFlag) return 1;
    startup::gDLLPrint().pPathSistema = gCarpeta + QLatin1Char('/');
    // The provider reads the database object's connection each time the engine calls it.
    report::InstalarProveedorConexion([] { return db::gDB().gCnn.get(); });
    report::InstalarMotor();
    // The preview is the PDF the engine leaves in the installation's folder.
    report::InstalarVistaPrevia([](const report::Impreso&) {});

    // One untimed voucher warms the process and the file.
    QString tc = QStringLiteral("  FC");
    printdata::ReimprimirComprobante(tc, kId, QString());
    benchmark::RegisterBenchmark("despachador/factura_500_lineas_pdf", BM_Despachador)
        ->Iterations(5)
        ->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("armado/factura_500_lineas", BM_Armado)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("motor/factura_500_lineas_pdf", BM_Motor)->Iterations(5)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();

    const double despachador = gSegundos["despachador"], armado = gSegundos["armado"], motor = gSegundos["motor"];
    std::printf("\n\"Ver  Comprobante\" de una factura de %d líneas a PDF:\n", kLineas);
    std::printf("  despachador completo:   %.3f s\n", despachador);
    std::printf("  armado de datos solo:   %.3f s\n", armado);
    std::printf("  motor de reportes solo: %.3f s\n", motor);
    // Example: despachador 2.0 s, armado 0.5 s and motor 1.2 s give 0.3 s added, 15.0 % of the
    // total; the guard avoids dividing by a zero total.
    std::printf("  agregado del despachador: %.3f s (%.1f %% del total)\n", despachador - armado - motor,
                despachador > 0 ? 100.0 * (despachador - armado - motor) / despachador : 0.0);
    return 0;
}
