// 200 reprints in a row of the demo's invoices and notes to the printer
// queue of a private CUPS scheduler, as "Ver  Comprobante" prints with the
// printer destination (one copy each, the PDF folder unset): the time the
// program takes (dispatcher, voucher printer, report engine drawing the job,
// the spooler taking it), then the time until the scheduler has handed every
// job to its printer. Two runs compare only when they sent the same jobs: it
// prints how many reached the printer and their pages in all.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing)
//   VQ_BENCH_FILAS reprints (200)
#include "bench/carpeta_bench.h"
#include "db/db_dll.h"
#include "platform/ado/recordset.h"
#include "platform/kit/dll_print.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/dialogos.h"
#include "printdata/reimpresion.h"
#include "printing/impresion_comprobante.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "startup/inicio.h"
#include "support/dialogos_guionados.h"
#include "support/planificador_cups.h"
#include "support/pdf_leido.h"

#include <QApplication>
#include <QElapsedTimer>

#include <cstdio>
#include <utility>

namespace {

// Every demo invoice, credit and debit note of the letters the demo sets a
// printer for (A and B; a letter without one goes to the screen), by its
// type and id.
QList<std::pair<QString, QString>> Comprobantes(ado::Connection& cnn) {
    QList<std::pair<QString, QString>> r;
    ado::Recordset rs;
    if (!rs.Open(QStringLiteral("SELECT TC, IdComprobante FROM V_MV_CPTE WHERE TC IN ('  FC', '  NC', '  ND') AND "
                                "substr(IdComprobante, 13, 1) IN ('A', 'B') ORDER BY ID"),
                 cnn))
        return r;
    for (; !rs.Eof(); rs.MoveNext()) r.append({rs.Valor(0).toString(), rs.Valor(1).toString().trimmed()});
    return r;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const int reimpresiones = bench::FilasBench(200);
    bench::CarpetaBench carpeta(QStringLiteral("vq_bench_reimpresion_cola"));
    if (!carpeta.Valida()) return 1;
    const QString ruta = carpeta.Ruta();
    carpeta.App().ahora = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
    auto guion = std::make_unique<ui::DialogosGuionados>();
    ui::DialogosGuionados& dialogos = *guion;
    ui::DialogosInstalados instalados(std::move(guion));
    QString error;
    if (!demo::CopiarArchivosInstalacion(ruta, &error) || !bench::FijarCarpetaPdf(ruta, QString())) {
        std::fprintf(stderr, "No se pudo preparar la carpeta: %s\n", qPrintable(error));
        return 1;
    }
    prueba::PlanificadorCups cups;
    if (!cups.Motivo().isEmpty()) {
        std::fprintf(stderr, "Sin planificador CUPS: %s\n", qPrintable(cups.Motivo()));
        return 1;
    }
    startup::gSeccionPC = QStringLiteral("BENCH|REIMPRESION");
    startup::gCantidadDecimales = QStringLiteral("2");
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true,
                              startup::VentanaAcceso);
    if (!db::gDB().gOpenFlag) return 1;
    ado::Connection& cnn = *db::gDB().gCnn;
    const QString cola = QString::fromLatin1(prueba::PlanificadorCups::kCola);
    if (!cnn.Execute(QStringLiteral("UPDATE TA_CONFIG_IMP_CPTE SET Impresora = '%1|', CantCopias = 1, "
                                    "DestinoDefault = 'Impresora'")
                         .arg(cola)) ||
        !cnn.Execute(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '1' WHERE CLAVE = 'copias_efactura'"))) {
        std::fprintf(stderr, "No se pudo configurar la impresora de los comprobantes\n");
        return 1;
    }
    startup::gDLLPrint().pPathSistema = ruta + QLatin1Char('/');
    report::InstalarProveedorConexion([] { return db::gDB().gCnn.get(); });
    report::InstalarMotor();
    printdata::ConstructoresReimpresion hacia;
    hacia.imprimir = [](printing::ArgumentosImpresion& a) {
        a.destino = -1;   // the configured one: the printer
        printing::ImprimirComprobante(a);
    };
    printdata::InstalarConstructoresReimpresion(std::move(hacia));
    const QList<std::pair<QString, QString>> comprobantes = Comprobantes(cnn);
    if (comprobantes.isEmpty()) return 1;

    QElapsedTimer reloj;
    reloj.start();
    for (int i = 0; i < reimpresiones; ++i) {
        auto [tc, id] = comprobantes.at(i % comprobantes.size());
        printdata::ReimprimirComprobante(tc, id, QString());
    }
    const double programa = double(reloj.nsecsElapsed()) / 1e9;
    const QString espera = cups.EsperarTrabajos(reimpresiones, 600);
    const double cola_ = double(reloj.nsecsElapsed()) / 1e9;

    const QStringList trabajos = cups.Trabajos();
    int paginas = 0;
    for (const QString& t : trabajos) paginas += prueba::PaginasDePdf(t);
    std::printf("%d reimpresiones (%lld comprobantes distintos) a la cola %s:\n", reimpresiones,
                static_cast<long long>(comprobantes.size()), qPrintable(cola));
    std::printf("  el programa:                 %.2f s (%.1f ms cada una)\n", programa, 1000 * programa / reimpresiones);
    std::printf("  hasta que la cola imprimió:  %.2f s\n", cola_);
    std::printf("  trabajos impresos: %lld, páginas: %d, mensajes: %lld\n", static_cast<long long>(trabajos.size()),
                paginas, static_cast<long long>(dialogos.preguntas.size()));
    if (!espera.isEmpty()) std::fprintf(stderr, "%s\n", qPrintable(espera));
    return espera.isEmpty() && dialogos.preguntas.isEmpty() ? 0 : 1;
}
