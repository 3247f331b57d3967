// The user-access summary report ("rp_cn069") over 100 000 log-ins rendered
// to PDF by the report engine, beside plain SQLite reading the same rows and
// QPdfWriter drawing the same texts on the same number of pages. Prints the
// times, the ratio and the peak RSS before and after each pass (the engine
// runs first: the plain pass draws as many pages as the engine made).
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing)
//   VQ_BENCH_FILAS log-in rows (default 100000)
#include "bench/carpeta_bench.h"
#include "bench/sqlite_plano.h"
#include "demo/generador.h"
#include "platform/ado/connection.h"
#include "platform/kit/dll_print.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QDateTime>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QFontMetricsF>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <map>
#include <string>

namespace {

QString gCarpeta;
int gFilas = 100000;
int gPaginas = 0;   // pages of the engine's PDF, drawn again by the plain pass
std::map<std::string, double> gSegundos;
std::map<std::string, double> gPicoMb;
ado::Connection gCnn;
sqlite3* gBase = nullptr;   // the plain pass's own read-only handle

const char* const kSql =
    "SELECT NombreUsuario, Ingreso, Usuario, Maquina, Formulario, Tarea FROM Control_Acceso "
    "ORDER BY NombreUsuario, Ingreso";

double PicoMb() { return double(bench::PicoRssKb()) / 1024.0; }

bool LlenarIngresos(QString* error) {
    const std::string sql =
        "DELETE FROM Control_Acceso;"
        "WITH RECURSIVE n(i) AS (SELECT 1 UNION ALL SELECT i + 1 FROM n WHERE i < " + std::to_string(gFilas) +
        ") INSERT INTO Control_Acceso (Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario) "
        "SELECT printf('PC-%03d', i % 40), u, CASE i % 4 WHEN 0 THEN 'FACTURACION' WHEN 1 THEN 'PEDIDOS' "
        "WHEN 2 THEN 'RECIBOS' ELSE 'VQAUDITORIA' END, printf('TAREA DEL INGRESO %d', i), "
        "strftime('%Y-%m-%d %H:%M:00', '2025-01-01', printf('+%d minutes', i * 7)), u "
        "FROM (SELECT i, CASE i % 6 WHEN 0 THEN 'ANA' WHEN 1 THEN 'MARTA' WHEN 2 THEN 'CARLOS' WHEN 3 THEN 'OBRIEN' "
        "WHEN 4 THEN 'ADMINISTRADOR' ELSE 'LUIS' END AS u FROM n);";
    return bench::EjecutarPlano(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")), sql, error);
}

// The engine: the report-printing object's call, destination PDF.
void BM_Motor(benchmark::State& estado) {
    double total = 0;
    for (auto _ : estado) {
        estado.PauseTiming();
        bench::VaciarPdf(QDir(gCarpeta).filePath(QStringLiteral("pdf")));
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        kit::DLL_Print dll;
        dll.pPathSistema = gCarpeta;
        dll.Destino = kit::DLL_Print::DestinoCorreo;
        if (!dll.ImprimirReporte(QStringLiteral("rp_cn069"), {QString()}, QString(),
                                 QString(), QStringLiteral("EMPRESA = 'Empresa de prueba'"))) {
            estado.SkipWithError(dll.ErrorDescripcion.toStdString().c_str());
            return;
        }
        total += double(reloj.nsecsElapsed()) / 1e9;
    }
    // The pages the engine made, for the plain pass.
    const QStringList pdfs =
        QDir(QDir(gCarpeta).filePath(QStringLiteral("pdf"))).entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (!pdfs.isEmpty()) {
        QFile f(QDir(QDir(gCarpeta).filePath(QStringLiteral("pdf"))).filePath(pdfs.first()));
        if (f.open(QIODevice::ReadOnly))
            gPaginas = int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }
    gSegundos["motor"] = total / double(estado.iterations());
    gPicoMb["motor"] = PicoMb();
    estado.counters["paginas"] = gPaginas;
    estado.counters["pico_rss_MB"] = PicoMb();
}

// Plain: the same rows read with sqlite3 and the same texts drawn, a page
// every so many rows, with the page's title and column headers.
void BM_Plano(benchmark::State& estado) {
    const int porPagina = gPaginas > 0 ? (gFilas + gPaginas - 1) / gPaginas : 60;
    const QString archivo = QDir(gCarpeta).filePath(QStringLiteral("plano.pdf"));
    double total = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        QPdfWriter pdf(archivo);
        pdf.setPageSize(QPageSize(QPageSize::A4));
        QPainter p(&pdf);
        const QFont fuente(QStringLiteral("DejaVu Sans"), 8);
        p.setFont(fuente);
        const QFontMetricsF fm(fuente, &pdf);
        const double alto = fm.height() * 1.3;
        const double ancho = pdf.width();
        const double columnas[] = {0, 0.16, 0.37, 0.53, 0.68, 1.0};
        int fila = 0, pagina = 1;
        const auto cabecera = [&]() {
            p.drawText(QRectF(0, 0, ancho, alto * 2), QStringLiteral("Control de Acceso de Usuarios"));
            p.drawText(QRectF(0, alto * 2, ancho, alto),
                       QStringLiteral("Fecha y hora   Usuario   Máquina   Formulario   Tarea"));
            p.drawText(QRectF(0, pdf.height() - alto, ancho, alto), Qt::AlignHCenter,
                       QStringLiteral("Página %1 de %2").arg(pagina).arg(gPaginas));
        };
        cabecera();
        const double s = bench::CorrerPlano(gBase, QString::fromLatin1(kSql),
                                            [&](sqlite3_stmt* st) {
            if (fila == porPagina) {
                pdf.newPage();
                ++pagina;
                fila = 0;
                cabecera();
            }
            const double y = alto * (4 + fila);
            const QDateTime t = QDateTime::fromString(
                QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 1))), Qt::ISODate);
            const QString textos[] = {t.toString(QStringLiteral("dd/MM/yyyy HH:mm")),
                                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 2))),
                                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 3))),
                                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 4))),
                                      QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, 5)))};
            for (int c = 0; c < 5; ++c)
                p.drawText(QRectF(ancho * columnas[c], y, ancho * (columnas[c + 1] - columnas[c]), alto), textos[c]);
            ++fila;
        });
        p.end();
        if (s < 0) {
            estado.SkipWithError("la consulta no corrió");
            return;
        }
        total += double(reloj.nsecsElapsed()) / 1e9;
    }
    QFile::remove(archivo);
    gSegundos["plano"] = total / double(estado.iterations());
    gPicoMb["plano"] = PicoMb();
    estado.counters["pico_rss_MB"] = PicoMb();
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gFilas = bench::FilasBench(gFilas);
    bench::CarpetaBench carpeta(QStringLiteral("vq_bench_reporte"));
    if (!carpeta.Valida()) return 1;
    gCarpeta = carpeta.Ruta();
    carpeta.App().ahora = QDateTime(QDate(2026, 3, 9), QTime(10, 0));
    QString error;
    if (!demo::CopiarArchivosInstalacion(gCarpeta, &error) || !LlenarIngresos(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    if (!bench::FijarCarpetaPdf(gCarpeta, QStringLiteral("pdf"))) return 1;
    if (!gCnn.Open(demo::CadenaConexionDemo(QStringLiteral("DEMO")))) {
        std::fprintf(stderr, "No se pudo abrir la base de prueba.\n");
        return 1;
    }
    report::InstalarProveedorConexion([] { return &gCnn; });
    report::InstalarMotor();
    const QByteArray ruta = QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")).toUtf8();
    sqlite3_open_v2(ruta.constData(), &gBase, SQLITE_OPEN_READONLY, nullptr);
    ado::sqlite::RegistrarColaciones(gBase);

    // The engine first: the plain pass draws as many pages as it made.
    const double picoInicial = PicoMb();
    benchmark::RegisterBenchmark("motor/rp_cn069_pdf", BM_Motor)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plano/sqlite_qpdfwriter", BM_Plano)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sqlite3_close(gBase);

    const double motor = gSegundos["motor"], plano = gSegundos["plano"];
    std::printf("\nResumen de ingresos (rp_cn069) sobre %d filas, %d páginas:\n", gFilas, gPaginas);
    std::printf("  motor de reportes a PDF: %.3f s\n", motor);
    std::printf("  SQLite + QPdfWriter:     %.3f s\n", plano);
    std::printf("  razón: %.2f\n", plano > 0 ? motor / plano : 0.0);
    std::printf("  pico de memoria (RSS): al empezar %.1f MB, tras el motor %.1f MB, tras el plano %.1f MB\n",
                picoInicial, gPicoMb["motor"], gPicoMb["plano"]);
    return 0;
}
