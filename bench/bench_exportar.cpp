// The spreadsheet export of the demo audit table (1 000 000 rows): the grid's
// own export, which streams the rows from a cursor to the workbook, beside
// the same workbook written from a recordset that holds every row first, and
// a plain libxlsxwriter loop over the cursor writing the same cells with no
// rules at all. Prints the time, the peak RSS of each pass and the RSS left
// once it ended. Each pass runs in its own process (the peak of a process
// never goes down): with no argument the program runs itself once per pass.
//   VQ_BENCH_DIR   folder of the benchmark database (made when missing)
//   VQ_BENCH_FILAS audit rows (default 1000000)
#include "db/db_dll.h"
#include "demo/generador.h"
#include "grid/exportar_excel.h"
#include "grid/vq_db_grid.h"
#include "platform/ado/cursor.h"
#include "platform/ado/recordset.h"
#include "platform/ui/aplicacion.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <xlsxwriter.h>

#include <cstdio>
#include <cstring>
#include <functional>
#include <memory>

namespace {

const QString kConsulta = QStringLiteral("SELECT * FROM ss_auditoria");

// A line of /proc/self/status in MB ("VmHWM", "VmRSS").
double MemoriaMb(const char* clave) {
    QFile f(QStringLiteral("/proc/self/status"));
    if (!f.open(QIODevice::ReadOnly)) return -1;
    const QByteArray prefijo = QByteArray(clave) + ':';
    for (const QByteArray& linea : f.readAll().split('\n'))
        if (linea.startsWith(prefijo)) return linea.mid(prefijo.size()).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return -1;
}

// The grid's export, as its "Excel" button runs it, to a named file.
bool ExportarGrilla(const QString& archivo) {
    grid::VqDbGrid g;
    g.ExportarExcelPorRsOSCX(kConsulta, false, QString(), QString(), archivo, g.PicMsg, 0,
                             QStringLiteral("Importe"));
    return QFile::exists(archivo);
}

// The same workbook from a recordset that reads every row before writing, as
// the export did before it streamed (the memory was not trimmed then).
bool ExportarMaterializado(const QString& archivo) {
    ado::Recordset rs;
    db::gDB().AbrirRecordset(kConsulta, rs);
    grid::OpcionesLibro o;
    o.archivo = archivo;
    o.camposTotaliza = QStringLiteral("Importe");
    const grid::ResultadoLibro r = grid::EscribirLibro(rs, o, [](qint64, qint64) { return false; });
    db::gDB().CierraRecordset(rs);
    return r.error.isEmpty() && r.filas > 0;
}

// Numbers, dates and texts straight from the values, from the cursor.
bool BucleSimple(const QString& archivo) {
    ado::Cursor c;
    db::gDB().AbrirCursor(kConsulta, c);
    if (c.State() != ado::adStateOpen) return false;
    lxw_workbook_options opciones{};
    opciones.constant_memory = LXW_TRUE;
    lxw_workbook* libro = workbook_new_opt(QFile::encodeName(archivo).constData(), &opciones);
    lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
    workbook_add_worksheet(libro, "Hoja2");
    lxw_format* fecha = workbook_add_format(libro);
    format_set_num_format(fecha, "dd/mm/yyyy hh:mm:ss");
    const int n = c.FieldCount();
    for (int i = 0; i < n; ++i)
        worksheet_write_string(hoja, 0, lxw_col_t(i), c.Fields(i)->Name().toUtf8().constData(), nullptr);
    for (lxw_row_t fila = 1; !c.Eof(); c.MoveNext(), ++fila) {
        for (int i = 0; i < n; ++i) {
            const QVariant v = c.Fields(i)->Value();
            switch (v.typeId()) {
            case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double:
                worksheet_write_number(hoja, fila, lxw_col_t(i), v.toDouble(), nullptr);
                break;
            case QMetaType::QDateTime: {
                const QDateTime t = v.toDateTime();
                lxw_datetime x{t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                               t.time().minute(), double(t.time().second())};
                worksheet_write_datetime(hoja, fila, lxw_col_t(i), &x, fecha);
                break;
            }
            default:
                if (!v.isNull())
                    worksheet_write_string(hoja, fila, lxw_col_t(i), v.toString().toUtf8().constData(), nullptr);
            }
        }
    }
    return workbook_close(libro) == LXW_NO_ERROR;
}

struct Pasada {
    const char* nombre;
    const char* descripcion;
    std::function<bool(const QString&)> correr;
};

const Pasada kPasadas[] = {
    {"grilla", "exportación de la grilla (cursor)", ExportarGrilla},
    {"materializado", "recordset con todas las filas", ExportarMaterializado},
    {"simple", "bucle simple de libxlsxwriter (cursor)", BucleSimple},
};

int CorrerPasada(const Pasada& p, const QString& carpeta) {
    db::ReiniciarInstanciasDB();
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true);
    const QString archivo = QDir(carpeta).filePath(QStringLiteral("%1.xlsx").arg(QLatin1String(p.nombre)));
    QFile::remove(archivo);
    const double antes = MemoriaMb("VmRSS");
    QElapsedTimer reloj;
    reloj.start();
    const bool bien = p.correr(archivo);
    const double segundos = double(reloj.elapsed()) / 1000.0;
    std::printf("  %-40s %7.2f s  pico RSS %7.1f MB  (antes %6.1f MB, después %6.1f MB)%s\n", p.descripcion, segundos,
                MemoriaMb("VmHWM"), antes, MemoriaMb("VmRSS"), bien ? "" : "  FALLÓ");
    QFile::remove(archivo);
    return bien ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    const QString carpeta =
        qEnvironmentVariable("VQ_BENCH_DIR", QDir::tempPath() + QStringLiteral("/vq_bench_exportar"));
    const int filas =
        qEnvironmentVariableIsSet("VQ_BENCH_FILAS") ? qEnvironmentVariableIntValue("VQ_BENCH_FILAS") : 1000000;
    QDir().mkpath(carpeta);
    auto prueba = std::make_unique<ui::AplicacionPrueba>();
    prueba->carpetaPrograma = carpeta;
    ui::AplicacionInstalada instalada(std::move(prueba));

    if (argc > 1) {
        for (const Pasada& p : kPasadas)
            if (std::strcmp(argv[1], p.nombre) == 0) return CorrerPasada(p, carpeta);
        std::fprintf(stderr, "pasada desconocida: %s\n", argv[1]);
        return 2;
    }
    if (!QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("DEMO.sqlite")))) {
        std::printf("Creando la base de %d filas en %s...\n", filas, qPrintable(carpeta));
        demo::OpcionesDemo o;
        o.carpeta = carpeta;
        o.filasAuditoria = filas;
        QString error;
        if (!demo::CrearBasesDemo(o, &error)) {
            std::fprintf(stderr, "%s\n", qPrintable(error));
            return 1;
        }
    }
    std::printf("Exportación de %s a .xlsx (%s):\n", qPrintable(kConsulta), qPrintable(carpeta));
    std::fflush(stdout);
    int resultado = 0;
    for (const Pasada& p : kPasadas) {
        QProcess hijo;
        hijo.setProcessChannelMode(QProcess::ForwardedChannels);
        hijo.start(QCoreApplication::applicationFilePath(), {QString::fromLatin1(p.nombre)});
        hijo.waitForFinished(-1);
        resultado |= hijo.exitCode();
    }
    return resultado;
}
