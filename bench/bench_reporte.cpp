// The user-access summary report ("rp_cn069") over 100 000 log-ins rendered
// to PDF by the report engine, beside plain SQLite reading the same rows and
// QPdfWriter drawing the same texts on the same pages. The ratio is printed
// only when pdftotext reads the same text from both PDFs. Prints the times,
// the ratio and the peak RSS before and after each pass.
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
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QProcess>
#include <QRegularExpression>
#include <benchmark/benchmark.h>
#include <sqlite3.h>

#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <algorithm>
#include <map>
#include <string>
#include <vector>

namespace {

// Renders the same user-access summary twice over a log-in table rebuilt at startup: once through
// the report engine into a PDF folder, once by reading the rows with sqlite3 and drawing them with
// QPdfWriter. main fills the table, opens the engine's connection and a separate read-only handle,
// then runs the engine pass before the plain pass, three iterations each. Both passes leave wall
// seconds, thread CPU seconds and a peak-RSS reading in the shared maps. Afterwards pdftotext must
// read identical text from both PDFs, and their page counts must match, before the ratios, machine
// load and memory are printed.
QString gCarpeta;
int gFilas = 100000;
int gPaginas = 0;        // pages of the engine's PDF
int gPaginasPlano = 0;   // pages of the plain PDF
QString gPdfMotor;       // the engine's last PDF
// Keyed "motor" and "plano"; each holds one pass's per-iteration average, read by main once both
// benchmarks have run.
std::map<std::string, double> gSegundos;
std::map<std::string, double> gCpu;   // CPU seconds of the pass: the machine is shared
std::map<std::string, double> gPicoMb;
ado::Connection gCnn;
sqlite3* gBase = nullptr;   // the plain pass's own read-only handle

// Sorting by NombreUsuario keeps each user's rows together, which Plano::Fila needs because it
// opens a new group whenever the name changes.
const char* const kSql =
    "SELECT NombreUsuario, Ingreso, Usuario, Maquina, Formulario, Tarea FROM Control_Acceso "
    "ORDER BY NombreUsuario, Ingreso";

double PicoMb() { return double(bench::PicoRssKb()) / 1024.0; }

// CLOCK_THREAD_CPUTIME_ID counts only the calling thread's CPU time, so work done on other threads
// is left out of these figures.
double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// Runs on every start: it deletes all rows, then the recursive CTE yields i = 1..gFilas. For i =
// 41 the machine is 'PC-001' (41 % 40, padded to three digits) and the user is 'MARTA' (41 % 6 = 5
// → ELSE 'LUIS'; i = 1 → 'MARTA'). Each row's Ingreso is 7·i minutes after the start. Usuario and
// NombreUsuario get the same name.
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
    // Sums wall seconds from the manual timer; the benchmark's own timing is reported separately.
    double total = 0;
    for (auto _ : estado) {
        // Emptying the pdf folder runs with timing paused, so only the report call is measured.
        estado.PauseTiming();
        bench::VaciarPdf(QDir(gCarpeta).filePath(QStringLiteral("pdf")));
        estado.ResumeTiming();
        QElapsedTimer reloj;
        reloj.start();
        const double cpu = SegundosCpu();
        kit::DLL_Print dll;
        dll.pPathSistema = gCarpeta;
        dll.Destino = kit::DLL_Print::DestinoCorreo;
        // The filter list holds one empty string, and the last argument carries the company text
        // that the plain pass draws as its subtitle.
        if (!dll.ImprimirReporte(QStringLiteral("rp_cn069"), {QString()}, QString(),
                                 QString(), QStringLiteral("EMPRESA = 'Empresa de prueba'"))) {
            estado.SkipWithError(dll.ErrorDescripcion.toStdString().c_str());
            return;
        }
        total += double(reloj.nsecsElapsed()) / 1e9;
        gCpu["motor"] += SegundosCpu() - cpu;
    }
    // Turns the summed CPU seconds into a per-iteration average; main fixes the count at three.
    gCpu["motor"] /= double(estado.iterations());
    // The pages the engine made.
    const QDir carpetaPdf(QDir(gCarpeta).filePath(QStringLiteral("pdf")));
    const QStringList pdfs = carpetaPdf.entryList({QStringLiteral("*.pdf")}, QDir::Files);
    if (!pdfs.isEmpty()) {
        // Takes the first *.pdf listed in the folder, which was emptied before the last pass.
        gPdfMotor = carpetaPdf.filePath(pdfs.first());
        QFile f(gPdfMotor);
        if (f.open(QIODevice::ReadOnly))
            gPaginas = int(QString::fromLatin1(f.readAll()).count(QRegularExpression(QStringLiteral("/Type\\s*/Page[^s]"))));
    }
    gSegundos["motor"] = total / double(estado.iterations());
    // Keeps the reading taken after this pass for the summary line, beside the one taken after the
    // plain pass.
    gPicoMb["motor"] = PicoMb();
    estado.counters["paginas"] = gPaginas;
    estado.counters["pico_rss_MB"] = PicoMb();
}

// Plain: a drawing written for this one report. The group sizes come from
// one GROUP BY, the pages are worked out from them, and the rows are read
// once with sqlite3 and drawn with the engine's fonts and geometry (A4, 10 mm
// margins, the layout's column widths), so that both PDFs hold the same
// texts on the same pages.
class Plano {
public:
    explicit Plano(QPdfWriter& pdf)
        : pdf_(pdf),
          titulo_(QStringLiteral("DejaVu Sans"), 14, QFont::Bold),
          subtitulo_(QStringLiteral("DejaVu Sans"), 11, QFont::Bold),
          negrita_(QStringLiteral("DejaVu Sans"), 8, QFont::Bold),
          cuerpo_(QStringLiteral("DejaVu Sans"), 8),
          pie_(QStringLiteral("DejaVu Sans"), 7) {
        // With 10 mm margins on A4, the paintable width is 190 mm, the sum of the five column
        // widths below.
        pdf.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait, QMarginsF(10, 10, 10, 10),
                                      QPageLayout::Millimeter));
        // Device units per millimetre. At QPdfWriter's default 1200 dpi this is about 47.24.
        mm_ = pdf.logicalDpiX() / 25.4;
        ancho_ = pdf.width();
        alto_ = pdf.height();
        // Each band height is the font's line height scaled by a spacing factor.
        const auto h = [&](const QFont& f, double k) { return QFontMetricsF(f, &pdf).height() * k; };
        hTitulo_ = h(titulo_, 1.3);
        hEncabezado_ = h(negrita_, 1.5);
        hFila_ = h(cuerpo_, 1.3);
        hPie_ = h(pie_, 1.6);
        hLinea_ = h(cuerpo_, 1.4);
        fecha_ = QStringLiteral("Fecha: ") +
                 ui::app().Ahora().toString(QStringLiteral("dd/MM/yyyy HH:mm"));
        anchoFecha_ = QFontMetricsF(cuerpo_, &pdf).horizontalAdvance(fecha_) + 2 * mm_;
        // The body starts below the title band and the company line, plus a 2 mm gap.
        inicio_ = std::max(hTitulo_ + hLinea_, 0.0) + 2 * mm_;
        // The footer band occupies the bottom hPie_ of the page; rows may not cross into it.
        limite_ = alto_ - hPie_;
        double x = 0;
        // Builds six column edges, in millimetres 0, 30, 70, 100, 128 and 190, so column c spans
        // x_[c] to x_[c+1].
        for (const double w : {30, 40, 30, 28, 62}) {
            x_.push_back(x);
            x += w * mm_;
        }
        x_.push_back(x);
    }

    // The pages the groups of these sizes take, as the drawing will break them.
    int ContarPaginas(const std::vector<qint64>& grupos) {
        dibujar_ = false;
        pagina_ = 0;
        Pagina();
        for (const qint64 n : grupos) {
            Reservar(hLinea_, hFila_);
            for (qint64 i = 0; i < n; ++i) Reservar(hFila_);
            Reservar(hLinea_);
        }
        Reservar(mm_, hLinea_);
        Reservar(hLinea_);
        return pagina_;
    }

    // Must follow ContarPaginas, because every footer prints "Página n de paginas". Restarting
    // pagina_ at 0 and beginning the painter lets Pagina draw the first page's header.
    void Empezar(int paginas) {
        paginas_ = paginas;
        dibujar_ = true;
        pagina_ = 0;
        p_.begin(&pdf_);
        Pagina();
    }
    // Expects rows already grouped. On a name change, the previous group's total is written first.
    // A group header reserves one row beyond its own height, so it is never left alone at the
    // bottom of a page.
    void Fila(const QString& grupo, const QString (&textos)[5]) {
        if (grupo != grupo_) {
            if (cantidad_ > 0) PieGrupo();
            grupo_ = grupo;
            const double y = Reservar(hLinea_, hFila_);
            Texto(QRectF(0, y, ancho_, hLinea_), QStringLiteral("Usuario: ") + grupo, negrita_);
        }
        const double y = Reservar(hFila_);
        for (int c = 0; c < 5; ++c)
            Texto(QRectF(x_[c] + mm_, y, x_[c + 1] - x_[c] - 2 * mm_, hFila_), textos[c], cuerpo_);
        ++cantidad_;
        ++total_;
    }
    // Closes the last group, then keeps the rule and the grand-total line together by reserving 1
    // mm plus one line. The rule is drawn half a millimetre above the new y_.
    void Terminar() {
        if (cantidad_ > 0) PieGrupo();
        Reservar(mm_, hLinea_);
        p_.drawLine(QPointF(0, y_ - 0.5 * mm_), QPointF(ancho_, y_ - 0.5 * mm_));
        const double y = Reservar(hLinea_);
        Texto(QRectF(0, y, ancho_, hLinea_), QStringLiteral("Total general: %1 registros").arg(total_), negrita_);
        p_.end();
    }

private:
    void Texto(const QRectF& r, const QString& t, const QFont& f, Qt::Alignment a = Qt::AlignLeft) {
        if (!dibujar_) return;
        // Comparing font addresses skips setFont for every cell drawn in the same font as the last
        // one.
        if (fuente_ != &f) {
            p_.setFont(f);
            fuente_ = &f;
        }
        p_.drawText(r, int(a | Qt::AlignVCenter), t);
    }
    void Pagina() {
        ++pagina_;
        // The writer already has a first page when painting begins, so newPage is needed only from
        // the second page on.
        if (dibujar_ && pagina_ > 1) pdf_.newPage();
        Texto(QRectF(0, 0, ancho_ - anchoFecha_, hTitulo_), QStringLiteral("Control de Acceso de Usuarios"), titulo_);
        Texto(QRectF(ancho_ - anchoFecha_, 0, anchoFecha_, hTitulo_), fecha_, cuerpo_, Qt::AlignRight);
        Texto(QRectF(0, hTitulo_, ancho_, hLinea_), QStringLiteral("Empresa de prueba"), subtitulo_);
        Texto(QRectF(0, limite_, ancho_, hPie_), QStringLiteral("Página %1 de %2").arg(pagina_).arg(paginas_), pie_,
              Qt::AlignHCenter);
        y_ = inicio_;
        static const char* const kEncabezados[] = {"Fecha y hora", "Usuario", "Máquina", "Formulario", "Tarea"};
        for (int c = 0; c < 5; ++c)
            Texto(QRectF(x_[c] + mm_, y_, x_[c + 1] - x_[c] - 2 * mm_, hEncabezado_),
                  QString::fromUtf8(kEncabezados[c]), negrita_);
        y_ += hEncabezado_;
        if (dibujar_) p_.drawLine(QPointF(0, y_), QPointF(ancho_, y_));
        y_ += 0.5 * mm_;
    }
    double Reservar(double alto, double reserva = 0) {
        // Breaks the page when the block plus its reserve would pass limite_. When y_ still sits
        // just under the column header and its rule (0.01 tolerance), no break occurs, so a block
        // taller than a page is placed rather than breaking pages endlessly.
        if (y_ + alto + reserva > limite_ && y_ > inicio_ + hEncabezado_ + 0.5 * mm_ + 0.01) Pagina();
        const double arriba = y_;
        y_ += alto;
        return arriba;
    }
    void PieGrupo() {
        const double y = Reservar(hLinea_);
        Texto(QRectF(0, y, ancho_, hLinea_),
              QStringLiteral("Total %1: %2 %3")
                  .arg(grupo_)
                  .arg(cantidad_)
                  .arg(cantidad_ == 1 ? QStringLiteral("registro") : QStringLiteral("registros")),
              negrita_);
        cantidad_ = 0;
    }

    QPdfWriter& pdf_;
    QPainter p_;
    const QFont titulo_, subtitulo_, negrita_, cuerpo_, pie_;
    const QFont* fuente_ = nullptr;
    double mm_ = 1, ancho_ = 0, alto_ = 0, limite_ = 0, inicio_ = 0, y_ = 0, anchoFecha_ = 0;
    double hTitulo_ = 0, hEncabezado_ = 0, hFila_ = 0, hPie_ = 0, hLinea_ = 0;
    std::vector<double> x_;
    QString fecha_, grupo_;
    bool dibujar_ = false;
    int pagina_ = 0, paginas_ = 0;
    qint64 cantidad_ = 0, total_ = 0;
};

double CargaMaquina() {
    // getloadavg returns how many samples it filled; anything other than one gives -1.
    double carga[1] = {0};
    return getloadavg(carga, 1) == 1 ? carga[0] : -1;
}

// sqlite3_column_text yields a null pointer for a NULL value, which reads as an empty string here.
QString Texto(sqlite3_stmt* st, int columna) {
    return QString::fromUtf8(reinterpret_cast<const char*>(sqlite3_column_text(st, columna)));
}

void BM_Plano(benchmark::State& estado) {
    const QString archivo = QDir(gCarpeta).filePath(QStringLiteral("plano.pdf"));
    double total = 0;
    for (auto _ : estado) {
        QElapsedTimer reloj;
        reloj.start();
        const double cpu = SegundosCpu();
        // Each iteration rewrites the same plano.pdf.
        QPdfWriter pdf(archivo);
        pdf.setTitle(QStringLiteral("Control de Acceso de Usuarios"));
        Plano plano(pdf);
        std::vector<qint64> grupos;
        // The group sizes are read first, because the footers need the total page count before any
        // row is drawn.
        const double g = bench::CorrerPlano(
            gBase, QStringLiteral("SELECT NombreUsuario, COUNT(*) FROM Control_Acceso GROUP BY NombreUsuario "
                                  "ORDER BY NombreUsuario"),
            [&](sqlite3_stmt* st) { grupos.push_back(sqlite3_column_int64(st, 1)); });
        gPaginasPlano = plano.ContarPaginas(grupos);
        plano.Empezar(gPaginasPlano);
        const double s = bench::CorrerPlano(gBase, QString::fromLatin1(kSql), [&](sqlite3_stmt* st) {
            // The stored text has the form 'YYYY-MM-DD HH:MM:00'; it is shown as day/month/year
            // hours:minutes.
            const QDateTime t = QDateTime::fromString(Texto(st, 1), Qt::ISODate);
            const QString textos[] = {t.toString(QStringLiteral("dd/MM/yyyy HH:mm")), Texto(st, 2), Texto(st, 3),
                                      Texto(st, 4), Texto(st, 5)};
            plano.Fila(Texto(st, 0), textos);
        });
        plano.Terminar();
        // Checked after Terminar so the painter is ended even when a query failed; CorrerPlano
        // signals failure with a negative value.
        if (g < 0 || s < 0) {
            estado.SkipWithError("la consulta no corrió");
            return;
        }
        total += double(reloj.nsecsElapsed()) / 1e9;
        gCpu["plano"] += SegundosCpu() - cpu;
    }
    gCpu["plano"] /= double(estado.iterations());
    gSegundos["plano"] = total / double(estado.iterations());
    gPicoMb["plano"] = PicoMb();
    estado.counters["paginas"] = gPaginasPlano;
    estado.counters["pico_rss_MB"] = PicoMb();
}

// The text of a PDF as pdftotext reads it; empty when it cannot.
QString TextoPdf(const QString& ruta) {
    // The "-" argument sends the text to standard output. A run that exceeds ten minutes (600000
    // ms) or exits non-zero yields empty text.
    QProcess p;
    p.start(QStringLiteral("pdftotext"), {ruta, QStringLiteral("-")});
    if (!p.waitForFinished(600000) || p.exitCode() != 0) return {};
    return QString::fromUtf8(p.readAllStandardOutput());
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    gFilas = bench::FilasBench(gFilas);
    bench::CarpetaBench carpeta(QStringLiteral("vq_bench_reporte"));
    if (!carpeta.Valida()) return 1;
    gCarpeta = carpeta.Ruta();
    // A fixed clock keeps the printed date identical between the two PDFs and between runs.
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
    // The engine reads through gCnn, the same connection main opened on the prepared file.
    report::InstalarProveedorConexion([] { return &gCnn; });
    report::InstalarMotor();
    const QByteArray ruta = QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")).toUtf8();
    // A second, read-only handle for the plain pass. It gets the same collations registered, so
    // both sides run the same statements.
    sqlite3_open_v2(ruta.constData(), &gBase, SQLITE_OPEN_READONLY, nullptr);
    ado::sqlite::RegistrarColaciones(gBase);

    // The engine first: the plain pass draws as many pages as it made.
    const double picoInicial = PicoMb();
    // Registration order is run order, so the engine pass runs first. Both passes are pinned to
    // three iterations so their averages are comparable.
    benchmark::RegisterBenchmark("motor/rp_cn069_pdf", BM_Motor)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::RegisterBenchmark("plano/sqlite_qpdfwriter", BM_Plano)->Iterations(3)->Unit(benchmark::kMillisecond);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    sqlite3_close(gBase);

    // Both sides must have drawn the same texts on the same pages.
    const QString planoPdf = QDir(gCarpeta).filePath(QStringLiteral("plano.pdf"));
    const QString textoMotor = TextoPdf(gPdfMotor), textoPlano = TextoPdf(planoPdf);
    // Only the plain PDF is removed; the engine's stays in the pdf folder.
    QFile::remove(planoPdf);
    // An empty engine text fails too, since two empty texts would otherwise compare equal.
    if (textoMotor.isEmpty() || textoMotor != textoPlano || gPaginas != gPaginasPlano) {
        std::fprintf(stderr, "Los dos PDF no tienen los mismos textos (páginas: motor %d, plano %d; pdftotext: %s).\n",
                     gPaginas, gPaginasPlano, textoMotor.isEmpty() ? "sin texto" : "distintos");
        return 1;
    }
    const double motor = gSegundos["motor"], plano = gSegundos["plano"];
    // The wall-time ratio is the figure held against the 1.5 goal; the CPU ratio is printed beside
    // it because the machine is shared.
    const double razon = plano > 0 ? motor / plano : 0.0;
    std::printf("\nResumen de ingresos (rp_cn069) sobre %d filas, %d páginas (los mismos textos en los dos PDF):\n",
                gFilas, gPaginas);
    const double cpuMotor = gCpu["motor"], cpuPlano = gCpu["plano"];
    const double razonCpu = cpuPlano > 0 ? cpuMotor / cpuPlano : 0.0;
    std::printf("  motor de reportes a PDF: %.3f s (CPU %.3f s)\n", motor, cpuMotor);
    std::printf("  SQLite + QPdfWriter:     %.3f s (CPU %.3f s)\n", plano, cpuPlano);
    std::printf("  razón: %.2f, de CPU %.2f (meta <= 1.5: %s)\n", razon, razonCpu,
                razon <= 1.5 ? "cumplida" : "no cumplida");
    std::printf("  carga de la máquina (1 minuto): %.1f\n", CargaMaquina());
    std::printf("  pico de memoria (RSS): al empezar %.1f MB, tras el motor %.1f MB, tras el plano %.1f MB\n",
                picoInicial, gPicoMb["motor"], gPicoMb["plano"]);
    return 0;
}
