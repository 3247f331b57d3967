// The spreadsheet export of the demo audit table (1 000 000 rows): the grid's
// own export (`ExportarExcelPorRsOSCX` to a named file, with the total of
// Importe) beside a plain loop that reads the rows with the sqlite3 API and
// writes the same sheet with libxlsxwriter in constant memory: the same
// cells, formats, fills, total and column widths. Each pass runs in its own
// process (a process's peak RSS never goes down), the two alternating, and
// each reports the digest of its sheet1.xml and styles.xml: the ratio is
// printed only when both wrote the same ones. Prints every pass (wall and
// CPU time), the median ratios and the peak RSS against the goals.
// `bench_exportar cancelar` times "Cancelar carga..." instead, pressed at 97 %
// of the rows and one second into the packing: from the press to the bar
// saying it stops and to the message (see CorrerCancelacion).
//   VQ_BENCH_DIR     folder of the benchmark database (made when missing)
//   VQ_BENCH_FILAS   audit rows (default 1000000)
//   VQ_BENCH_VUELTAS rounds of the two passes (default 3)
//   VQ_BENCH_CONSERVAR set: the workbooks stay in the folder (grilla.xlsx, plano.xlsx)
#include "bench/carpeta_bench.h"
#include "bench/sqlite_plano.h"
#include "db/db_dll.h"
#include "grid/exportar_excel.h"
#include "platform/ui/trabajo_aparte.h"
#include "grid/vq_db_grid.h"
#include "startup/frm_acceso.h"
#include "support/dialogos_guionados.h"

#include <QApplication>
#include <QCryptographicHash>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTimer>
#include <xlsxwriter.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <ctime>
#include <functional>
#include <string>
#include <vector>

namespace {

const QString kConsulta = QStringLiteral("SELECT * FROM ss_auditoria");
const char* const kTotal = "Importe";
QString gCarpeta;
constexpr double kMetaRazon = 1.15, kMetaRssMb = 150;

// A line of /proc/self/status in MB ("VmHWM", "VmRSS").
double MemoriaMb(const char* clave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefijo = QByteArray(clave) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(prefijo)) return linea.mid(prefijo.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The digest of one part of a workbook, read from `unzip` as it streams.
QByteArray Digesto(const QString& libro, const QString& parte) {
    QProcess p;
    p.start(QStringLiteral("unzip"), {QStringLiteral("-p"), libro, parte});
    QCryptographicHash h(QCryptographicHash::Sha256);
    qint64 bytes = 0;
    while (p.waitForReadyRead(-1) || p.bytesAvailable() > 0) {
        const QByteArray trozo = p.readAll();
        bytes += trozo.size();
        h.addData(trozo);
    }
    p.waitForFinished(-1);
    return bytes > 0 ? h.result().toHex().left(16) : QByteArray("vacío");
}

// The grid's export, as its "Excel" button runs it, to a named file.
bool ExportarGrilla(const QString& archivo) {
    static grid::VqDbGrid* grilla = nullptr;   // made before the clock starts
    if (!archivo.isEmpty()) {
        grilla->ExportarExcelPorRsOSCX(kConsulta, false, QString(), QString(), archivo, grilla->PicMsg, 0,
                                       QString::fromLatin1(kTotal));
        return QFile::exists(archivo);
    }
    grilla = new grid::VqDbGrid;   // lives until the process ends
    return true;
}

// ---- a cancel near the end --------------------------------------------------------------------

// The grid's export to a named file, "Cancelar carga..." pressed as a click
// posted to the window (as the window system delivers it): once the progress
// shows `alPorCiento` % of the rows read, or `enElEmpaque` ms after the
// packing began (alPorCiento 0). Prints, in ms from the press: the bar
// saying it stops, the message asked, the export's return; and when the
// packing left aside ended (-1: none was left). Real clock, real events.
int CorrerCancelacion(int alPorCiento, int enElEmpaque) {
    auto& app = static_cast<ui::AplicacionPrueba&>(ui::app());
    app.alProcesarEventos = [] { QCoreApplication::processEvents(); };
    auto guionados = std::make_unique<ui::DialogosGuionados>();
    ui::DialogosGuionados& dialogos = *guionados;
    const ui::DialogosInstalados instalados(std::move(guionados));
    const QString archivo = QDir(gCarpeta).filePath(QStringLiteral("cancelado.xlsx"));
    QFile::remove(archivo);
    // A grid loaded, as the window has it: its button takes clicks then.
    grid::VqDbGrid grilla;
    grilla.resize(1200, 400);
    grilla.SetPageSize(4000);
    grilla.SetPrimaryKey(QStringLiteral("menu"));
    grilla.SetSQL(kConsulta);
    grilla.show();
    grilla.LoadVqDBGrid();
    QElapsedTimer reloj;
    qint64 pulsada = -1, parando = -1, mensaje = -1;
    const auto pulsar = [&] {
        if (pulsada >= 0) return;
        pulsada = reloj.nsecsElapsed();
        QMetaObject::invokeMethod(grilla.CmdCancel, &QPushButton::click, Qt::QueuedConnection);
    };
    QObject filtro;
    bool empaqueVisto = false;
    struct Vigia : QObject {
        std::function<void()> alPintar;
        bool eventFilter(QObject*, QEvent* e) override {
            if (e->type() == QEvent::Paint) alPintar();
            return false;
        }
    } vigia;
    vigia.alPintar = [&] {
        const QString t = grilla.PicMsg->accessibleName();
        if (pulsada >= 0 && parando < 0 && (t.contains(QStringLiteral("Cancelando")) || t.contains(QStringLiteral("CANCELADO"))))
            parando = reloj.nsecsElapsed();
        if (pulsada >= 0) return;
        if (alPorCiento > 0) {
            const QRegularExpressionMatch m = QRegularExpression(QStringLiteral("Leidos: (\\d+) DE (\\d+)")).match(t);
            if (m.hasMatch() && m.captured(1).toLongLong() * 100 >= m.captured(2).toLongLong() * alPorCiento) pulsar();
        } else if (t.contains(QStringLiteral("Grabando")) && !empaqueVisto) {
            empaqueVisto = true;
            QTimer::singleShot(enElEmpaque, &filtro, pulsar);
        }
    };
    grilla.PicMsg->installEventFilter(&vigia);
    dialogos.Responder(ui::DialogosGuionados::Calculada([&](const ui::Pregunta&) {
        mensaje = reloj.nsecsElapsed();
        return QVariant(ui::kAceptar);
    }));
    reloj.start();
    grilla.ExportarExcelPorRsOSCX(kConsulta, false, QString(), QString(), archivo, grilla.PicMsg, 0,
                                  QString::fromLatin1(kTotal));
    const qint64 vuelta = reloj.nsecsElapsed();
    const bool aparte = ui::TrabajosAbandonados() > 0;
    ui::EsperarTrabajosAbandonados();
    const qint64 fin = reloj.nsecsElapsed();
    const auto ms = [&](qint64 t) { return t < 0 || pulsada < 0 ? -1.0 : double(t - pulsada) / 1e6; };
    const bool bien = pulsada >= 0 && mensaje >= 0 && !QFile::exists(archivo) &&
                      dialogos.preguntas.value(0).texto.startsWith(QStringLiteral("Se canceló"));
    std::printf("%.1f %.1f %.1f %.1f %.1f\n", double(pulsada) / 1e9, ms(parando), ms(mensaje), ms(vuelta),
                aparte ? ms(fin) : -1.0);
    return bien ? 0 : 1;
}

// ---- the plain loop ---------------------------------------------------------------------------

enum Clase { kGeneral, kMoneda, kTexto, kFecha, kFechaHora, kClases };
enum Columna { kColTexto, kColEntero, kColMoneda, kColFecha };

bool Blanco(unsigned char c) { return c == ' ' || (c >= '\t' && c <= '\r'); }

int Digitos(double x) {
    int d = 1;
    for (long long n = std::llround(std::fabs(x)); n >= 10; n /= 10) ++d;
    return d;
}

struct Plano {
    lxw_workbook* libro = nullptr;
    lxw_worksheet* hoja = nullptr;
    lxw_format* formato[kClases][2] = {};
    lxw_format* negrita = nullptr;
    lxw_format* encabezadoFormato = nullptr;
    int n = 0;
    std::vector<Columna> tipos;
    std::vector<double> base, sumas;
    std::vector<int> largos, formateados, claseFecha;
    std::string recorte;
    int total = -1;
    lxw_row_t fila = 0;   // 0-based sheet row of the header, then of the last record

    void Formatos() {
        static const char* const patrones[kClases] = {"General", "#,##0.00", "@", "dd/mm/yyyy", "dd/mm/yyyy hh:mm:ss"};
        for (int c = 0; c < kClases; ++c)
            for (int f = 0; f < 2; ++f) {
                lxw_format* x = workbook_add_format(libro);
                format_set_num_format(x, patrones[c]);
                if (f) {
                    format_set_pattern(x, LXW_PATTERN_SOLID);
                    format_set_bg_color(x, 0xC0C0C0);
                }
                formato[c][f] = x;
            }
        lxw_format* titulo = workbook_add_format(libro);   // unused here, but part of the same styles
        format_set_font_color(titulo, 0xFF0000);
        format_set_font_size(titulo, 16);
        format_set_bold(titulo);
        lxw_format* encabezado = workbook_add_format(libro);
        format_set_border(encabezado, LXW_BORDER_THIN);
        format_set_pattern(encabezado, LXW_PATTERN_SOLID);
        format_set_bg_color(encabezado, 0x0000FF);
        format_set_font_color(encabezado, 0xFFFFFF);
        format_set_bold(encabezado);
        negrita = workbook_add_format(libro);
        format_set_bold(negrita);
        encabezadoFormato = encabezado;
    }

    void Encabezado(sqlite3_stmt* st) {
        n = sqlite3_column_count(st);
        for (int c = 0; c < n; ++c) {
            const char* nombre = sqlite3_column_name(st, c);
            const char* d = sqlite3_column_decltype(st, c);
            const std::string decl = d ? d : "";
            Columna t = kColTexto;
            if (decl.rfind("DATETIME", 0) == 0) t = kColFecha;
            else if (decl.rfind("DECIMAL", 0) == 0) t = kColMoneda;
            else if (decl == "INT") t = kColEntero;
            // The declared length, the long texts' as the widest; 500 at least.
            long largo = 0;
            if (const size_t abre = decl.find('('); abre != std::string::npos) largo = std::atol(decl.c_str() + abre + 1);
            if (decl.rfind("NTEXT", 0) == 0) largo = 2147483647L;
            tipos.push_back(t);
            base.push_back(std::min(double(std::max(largo, 500L)) / 90.0, 255.0));
            largos.push_back(int(std::strlen(nombre)));
            if (std::strcmp(nombre, kTotal) == 0) total = c;
            worksheet_write_string(hoja, 0, lxw_col_t(c), nombre, encabezadoFormato);
            worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), base.back(), nullptr);
        }
        sumas.assign(size_t(n), 0.0);
        formateados.assign(size_t(n), 0);
        claseFecha.assign(size_t(n), -1);
    }

    void Medir(int c, int largo, bool formateado) {
        largos[size_t(c)] = std::max(largos[size_t(c)], largo);
        if (formateado) formateados[size_t(c)] = std::max(formateados[size_t(c)], largo);
    }

    void Fila(sqlite3_stmt* st) {
        if (n == 0) Encabezado(st);
        ++fila;
        const int relleno = (fila + 1) % 2;   // odd sheet rows (1-based) are grey
        for (int c = 0; c < n; ++c) {
            const lxw_col_t col = lxw_col_t(c);
            const Columna t = tipos[size_t(c)];
            if (sqlite3_column_type(st, c) == SQLITE_NULL) {
                // An empty cell is never a text one, whatever its column holds.
                worksheet_write_blank(hoja, fila, col, formato[t == kColMoneda ? kMoneda : kGeneral][relleno]);
                continue;
            }
            switch (t) {
            case kColEntero: case kColMoneda: {
                const double v = t == kColEntero ? double(sqlite3_column_int64(st, c)) : sqlite3_column_double(st, c);
                worksheet_write_number(hoja, fila, col, v, formato[t == kColEntero ? kGeneral : kMoneda][relleno]);
                const int d = Digitos(v);
                Medir(c, d + (d - 1) / 3 + 4, true);
                sumas[size_t(c)] += v;
                break;
            }
            case kColFecha: {
                // "yyyy-MM-dd HH:mm:ss", as the engine stores dates.
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                const auto num = [p](int desde, int cifras) {
                    int v = 0;
                    for (int k = desde; k < desde + cifras; ++k) v = v * 10 + (p[k] - '0');
                    return v;
                };
                lxw_datetime d{num(0, 4), num(5, 2), num(8, 2), num(11, 2), num(14, 2), double(num(17, 2))};
                const Clase clase = d.hour || d.min || d.sec != 0 ? kFechaHora : kFecha;
                worksheet_write_datetime(hoja, fila, col, &d, formato[clase][relleno]);
                claseFecha[size_t(c)] = clase;
                Medir(c, clase == kFechaHora ? 19 : 10, true);
                break;
            }
            case kColTexto: {
                const char* p = reinterpret_cast<const char*>(sqlite3_column_text(st, c));
                int i = 0, j = sqlite3_column_bytes(st, c);
                const int largo = j;
                while (i < j && Blanco(static_cast<unsigned char>(p[i]))) ++i;
                while (j > i && Blanco(static_cast<unsigned char>(p[j - 1]))) --j;
                int caracteres = 0;
                for (int k = i; k < j; ++k) {
                    const unsigned char b = static_cast<unsigned char>(p[k]);
                    if ((b & 0xC0) != 0x80) caracteres += b >= 0xF0 ? 2 : 1;
                }
                Medir(c, caracteres, false);
                const char* texto = p + i;
                if (j < largo) {
                    recorte.assign(p + i, size_t(j - i));
                    texto = recorte.c_str();
                }
                worksheet_write_string(hoja, fila, col, texto, formato[kGeneral][relleno]);
                break;
            }
            }
        }
    }

    void Cerrar() {
        if (total >= 0) {
            const std::string l(1, char('A' + total));
            const std::string formula = "=SUM(" + l + "2:" + l + std::to_string(fila + 1) + ")";
            worksheet_write_formula_num(hoja, fila + 1, lxw_col_t(total), formula.c_str(), negrita,
                                        sumas[size_t(total)]);
        }
        bool conFechas = false;
        for (int c : claseFecha) conFechas = conFechas || c >= 0;
        for (int c = 0; c < n; ++c) {
            double ancho = base[size_t(c)];
            if (conFechas) ancho = std::max(ancho, double(std::min(largos[size_t(c)] + 2, 60)));
            if (formateados[size_t(c)] > 0) ancho = std::max(ancho, double(formateados[size_t(c)] + 2));
            lxw_format* f = claseFecha[size_t(c)] >= 0 ? formato[claseFecha[size_t(c)]][0] : nullptr;
            if (ancho != base[size_t(c)] || f) worksheet_set_column(hoja, lxw_col_t(c), lxw_col_t(c), ancho, f);
        }
    }
};

bool BuclePlano(const QString& archivo) {
    if (archivo.isEmpty()) return true;
    const bench::ConexionPlana conexion(QDir(gCarpeta).filePath(QStringLiteral("DEMO.sqlite")));
    Plano p;
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    p.libro = workbook_new_opt(QFile::encodeName(archivo).constData(), &opciones);
    p.hoja = workbook_add_worksheet(p.libro, "Hoja1");
    workbook_add_worksheet(p.libro, "Hoja2");
    p.Formatos();
    const bool leido = bench::CorrerPlano(conexion.Base(), kConsulta, [&p](sqlite3_stmt* st) { p.Fila(st); }) >= 0;
    p.Cerrar();
    return workbook_close(p.libro) == LXW_NO_ERROR && leido;
}

// ---- the passes --------------------------------------------------------------------------------

struct Pasada {
    const char* nombre;
    const char* descripcion;
    std::function<bool(const QString&)> correr;   // an empty name: get ready, untimed
};

const Pasada kPasadas[] = {
    {"grilla", "exportación de la grilla", ExportarGrilla},
    {"plano", "bucle plano sqlite3 → libxlsxwriter", BuclePlano},
};

// CPU seconds of this process (user and system): on a shared machine they
// count the pass's own work, which its wall time does not.
double SegundosCpu() {
    timespec t{};
    clock_gettime(CLOCK_PROCESS_CPUTIME_ID, &t);
    return double(t.tv_sec) + double(t.tv_nsec) / 1e9;
}

// One pass in this process; prints "wall-seconds cpu-seconds peak-MB
// sheet-digest styles-digest".
int CorrerPasada(const Pasada& p, const QString& carpeta) {
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true, startup::VentanaAcceso);
    const QString archivo = QDir(carpeta).filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(p.nombre)));
    QFile::remove(archivo);
    p.correr(QString());
    QElapsedTimer reloj;
    reloj.start();
    const double cpuAntes = SegundosCpu();
    const bool bien = p.correr(archivo);
    const double segundos = double(reloj.nsecsElapsed()) / 1e9;
    const double cpu = SegundosCpu() - cpuAntes;
    const double pico = MemoriaMb("VmHWM");
    const QByteArray hoja = Digesto(archivo, QStringLiteral("xl/worksheets/sheet1.xml"));
    const QByteArray estilos = Digesto(archivo, QStringLiteral("xl/styles.xml"));
    if (!qEnvironmentVariableIsSet("VQ_BENCH_CONSERVAR")) QFile::remove(archivo);
    std::printf("%.3f %.3f %.1f %s %s\n", segundos, cpu, pico, hoja.constData(), estilos.constData());
    return bien ? 0 : 1;
}

struct Medida {
    double segundos = -1, cpu = -1, picoMb = -1;
    QByteArray hoja, estilos;
};

Medida CorrerHijo(const Pasada& p) {
    QProcess hijo;
    hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
    hijo.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(p.nombre)});
    hijo.waitForFinished(-1);
    const QList<QByteArray> partes = hijo.readAllStandardOutput().trimmed().split('\n').last().split(' ');
    Medida m;
    if (hijo.exitCode() != 0 || partes.size() != 5) return m;
    m.segundos = partes[0].toDouble();
    m.cpu = partes[1].toDouble();
    m.picoMb = partes[2].toDouble();
    m.hoja = partes[3];
    m.estilos = partes[4];
    return m;
}

double Mediana(std::vector<double> v) {
    std::sort(v.begin(), v.end());
    return v.empty() ? 0 : v.size() % 2 ? v[v.size() / 2] : (v[v.size() / 2 - 1] + v[v.size() / 2]) / 2;
}

double Carga() {
    double carga[1] = {0};
    return getloadavg(carga, 1) == 1 ? carga[0] : -1;
}

// Each cancel in a process of its own, VQ_BENCH_VUELTAS rounds.
int Cancelaciones() {
    const int vueltas = qEnvironmentVariableIntValue("VQ_BENCH_VUELTAS") > 0
                            ? qEnvironmentVariableIntValue("VQ_BENCH_VUELTAS")
                            : 3;
    const struct {
        const char* nombre;
        const char* porCiento;
        const char* enElEmpaque;
    } casos[] = {{"al 97 %", "97", "0"}, {"empaquetando, a 1 s", "0", "1000"}};
    std::printf("Cancelar la exportación de %s (%s), %d vueltas; ms desde la pulsación:\n", qPrintable(kConsulta),
                qPrintable(gCarpeta), vueltas);
    for (int v = 1; v <= vueltas; ++v)
        for (const auto& c : casos) {
            const double carga = Carga();
            QProcess hijo;
            hijo.setProcessChannelMode(QProcess::ForwardedErrorChannel);
            hijo.start(QCoreApplication::applicationFilePath(),
                       {QStringLiteral("cancelar-en"), QString::fromLatin1(c.porCiento),
                        QString::fromLatin1(c.enElEmpaque)});
            hijo.waitForFinished(-1);
            const QList<QByteArray> p = hijo.readAllStandardOutput().trimmed().split('\n').last().split(' ');
            if (hijo.exitCode() != 0 || p.size() != 5) {
                std::fprintf(stderr, "la cancelación %s falló\n", c.nombre);
                return 1;
            }
            std::printf("  vuelta %d (carga %.1f), %s: pulsada a los %s s; la barra dice que para %s, mensaje %s, "
                        "vuelta %s; lo dejado aparte terminó %s\n",
                        v, carga, c.nombre, p[0].constData(), p[1].constData(), p[2].constData(), p[3].constData(),
                        p[4] == "-1.0" ? "(ninguno)" : p[4].constData());
            std::fflush(stdout);
        }
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    bench::CarpetaBench carpeta(QStringLiteral("vq_bench_exportar"), bench::FilasBench(1000000));
    if (!carpeta.Valida()) return 1;
    gCarpeta = carpeta.Ruta();
    if (argc > 1 && std::strcmp(argv[1], "cancelar-en") == 0 && argc > 3) {
        db::ReiniciarInstanciasDB();
        db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false,
                                  true, startup::VentanaAcceso);
        return CorrerCancelacion(std::atoi(argv[2]), std::atoi(argv[3]));
    }
    if (argc > 1 && std::strcmp(argv[1], "cancelar") == 0) return Cancelaciones();
    if (argc > 1) {
        for (const Pasada& p : kPasadas)
            if (std::strcmp(argv[1], p.nombre) == 0) return CorrerPasada(p, carpeta.Ruta());
        std::fprintf(stderr, "pasada desconocida: %s\n", argv[1]);
        return 2;
    }
    const int vueltas = qEnvironmentVariableIntValue("VQ_BENCH_VUELTAS") > 0
                            ? qEnvironmentVariableIntValue("VQ_BENCH_VUELTAS")
                            : 3;
    std::printf("Exportación de %s a .xlsx (%s), %d vueltas:\n", qPrintable(kConsulta), qPrintable(carpeta.Ruta()),
                vueltas);
    std::vector<double> razones, razonesCpu, picos;
    bool iguales = true;
    for (int v = 1; v <= vueltas; ++v) {
        const double carga = Carga();
        const Medida g = CorrerHijo(kPasadas[0]);
        const Medida p = CorrerHijo(kPasadas[1]);
        if (g.segundos < 0 || p.segundos < 0) {
            std::fprintf(stderr, "una pasada falló\n");
            return 1;
        }
        const bool igual = g.hoja == p.hoja && g.estilos == p.estilos;
        iguales = iguales && igual;
        std::printf("  vuelta %d (carga %.1f): grilla %6.2f s (CPU %6.2f s), %5.1f MB; plano %6.2f s (CPU %6.2f s), "
                    "%5.1f MB; ",
                    v, carga, g.segundos, g.cpu, g.picoMb, p.segundos, p.cpu, p.picoMb);
        if (!igual) {
            std::printf("LIBROS DISTINTOS (hoja %s / %s, estilos %s / %s)\n", g.hoja.constData(), p.hoja.constData(),
                        g.estilos.constData(), p.estilos.constData());
            continue;
        }
        razones.push_back(g.segundos / p.segundos);
        razonesCpu.push_back(g.cpu / p.cpu);
        picos.push_back(g.picoMb);
        std::printf("razón %.3f, en CPU %.3f (hoja %s)\n", razones.back(), razonesCpu.back(), g.hoja.constData());
        std::fflush(stdout);
    }
    if (!iguales) {
        std::printf("Los dos lados no escribieron la misma hoja: no hay razón que comparar.\n");
        return 1;
    }
    const double razon = Mediana(razones), razonCpu = Mediana(razonesCpu);
    const double pico = *std::max_element(picos.begin(), picos.end());
    const auto meta = [](bool cumplida) { return cumplida ? "cumplida" : "NO cumplida"; };
    std::printf("Mediana de la razón: %.3f en tiempo real (meta <= %.2f: %s), %.3f en CPU (%s)\n", razon, kMetaRazon,
                meta(razon <= kMetaRazon), razonCpu, meta(razonCpu <= kMetaRazon));
    std::printf("Pico RSS de la grilla: %.1f MB (meta <= %.0f MB: %s)\n", pico, kMetaRssMb, meta(pico <= kMetaRssMb));
    return 0;
}
