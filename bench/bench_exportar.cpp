// The spreadsheet export of 100 000 audit rows, beside a plain libxlsxwriter
// loop that writes the same cells with no rules at all.
#include "demo/generador.h"
#include "grid/exportar_excel.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/ui/aplicacion.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>
#include <benchmark/benchmark.h>
#include <xlsxwriter.h>

namespace {

constexpr int kFilas = 100000;

struct Datos {
    QTemporaryDir carpeta;
    std::unique_ptr<ui::AplicacionInstalada> app;
    ado::Connection cnn;
    ado::Recordset rs;
    bool listo = false;
    Datos() {
        auto prueba = std::make_unique<ui::AplicacionPrueba>();
        prueba->carpetaPrograma = carpeta.path();
        app = std::make_unique<ui::AplicacionInstalada>(std::move(prueba));
        QString error;
        if (!cnn.Open(demo::CadenaConexionDemo(QStringLiteral("BENCH")) + QStringLiteral("CREAR=SI;"))) return;
        if (!demo::CrearBaseDemo(cnn, kFilas, 7, &error)) return;
        // The grid exports its counting query: dates converted, as the select list writes them.
        listo = rs.Open(QStringLiteral("SELECT * FROM ss_auditoria"), cnn) && rs.RecordCount() == kFilas;
    }
    QString Archivo(const char* nombre) const { return carpeta.filePath(QString::fromLatin1(nombre)); }
};

Datos& datos() {
    static Datos d;
    return d;
}

void Exportar(benchmark::State& estado) {
    Datos& d = datos();
    if (!d.listo) {
        estado.SkipWithError("no se pudo crear la base de prueba");
        return;
    }
    grid::OpcionesLibro o;
    o.archivo = d.Archivo("grilla.xlsx");
    o.camposTotaliza = QStringLiteral("Importe");
    for (auto _ : estado) {
        d.rs.MoveFirst();
        const grid::ResultadoLibro r = grid::EscribirLibro(d.rs, o, [](qint64, qint64) { return false; });
        if (!r.error.isEmpty() || r.filas != kFilas) estado.SkipWithError("la exportación falló");
    }
    estado.counters["filas/s"] = benchmark::Counter(kFilas, benchmark::Counter::kIsIterationInvariantRate);
}

// The same cells straight from the values: numbers, dates and texts.
void BucleSimple(benchmark::State& estado) {
    Datos& d = datos();
    if (!d.listo) {
        estado.SkipWithError("no se pudo crear la base de prueba");
        return;
    }
    const QByteArray ruta = QFile::encodeName(d.Archivo("simple.xlsx"));
    for (auto _ : estado) {
        lxw_workbook_options opciones{};
        opciones.constant_memory = LXW_TRUE;
        lxw_workbook* libro = workbook_new_opt(ruta.constData(), &opciones);
        lxw_worksheet* hoja = workbook_add_worksheet(libro, "Hoja1");
        workbook_add_worksheet(libro, "Hoja2");
        lxw_format* fecha = workbook_add_format(libro);
        format_set_num_format(fecha, "dd/mm/yyyy hh:mm:ss");
        const int n = d.rs.FieldCount();
        for (int c = 0; c < n; ++c)
            worksheet_write_string(hoja, 0, lxw_col_t(c), d.rs.Fields(c)->Name().toUtf8().constData(), nullptr);
        lxw_row_t fila = 1;
        for (d.rs.MoveFirst(); !d.rs.Eof(); d.rs.MoveNext(), ++fila) {
            for (int c = 0; c < n; ++c) {
                const QVariant v = d.rs.Fields(c)->Value();
                switch (v.typeId()) {
                case QMetaType::Int: case QMetaType::LongLong: case QMetaType::Double:
                    worksheet_write_number(hoja, fila, lxw_col_t(c), v.toDouble(), nullptr);
                    break;
                case QMetaType::QDateTime: {
                    const QDateTime t = v.toDateTime();
                    lxw_datetime x{t.date().year(), t.date().month(), t.date().day(), t.time().hour(),
                                   t.time().minute(), double(t.time().second())};
                    worksheet_write_datetime(hoja, fila, lxw_col_t(c), &x, fecha);
                    break;
                }
                default:
                    if (!v.isNull()) worksheet_write_string(hoja, fila, lxw_col_t(c), v.toString().toUtf8().constData(), nullptr);
                }
            }
        }
        workbook_close(libro);
    }
    estado.counters["filas/s"] = benchmark::Counter(kFilas, benchmark::Counter::kIsIterationInvariantRate);
}

}  // namespace

BENCHMARK(Exportar)->Unit(benchmark::kMillisecond)->Iterations(3);
BENCHMARK(BucleSimple)->Unit(benchmark::kMillisecond)->Iterations(3);

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    benchmark::Initialize(&argc, argv);
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
