// A program that prints to a file through the program's own windows and
// starts as the program starts (its start-up step first), so that a test can
// run it under a file-size limit and see what a user under "ulimit -f" sees:
// the test sets the limit in this child and leaves SIGXFSZ at its default
// here. Every message the program tells is written to the standard output as
// "mensaje: <text>", then "fin".
//   vq_impresor_limitado [--sin-inicio] previa-reporte <carpeta del programa> <archivo>
//   vq_impresor_limitado [--sin-inicio] previa-grilla <archivo>
//   vq_impresor_limitado [--sin-inicio] dialogo-grilla <archivo>
// previa-reporte: the access report's preview (the program folder holds the
// demo database and layouts), its print button, "print to file";
// previa-grilla: the same from the report grid's preview; dialogo-grilla:
// the report grid's printer question answered with a file. --sin-inicio
// leaves the start-up step out, as a program that forgot it.
#include "audit/grilla_reporte.h"
#include "platform/ado/connection.h"
#include "platform/kit/dll_print.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/limite_archivo.h"
#include "platform/ui/regional.h"
#include "support/aplicacion_prueba.h"
#include "support/dialogos_guionados.h"
#include "support/entorno_prueba.h"
#include "support/vista_previa_qt.h"

#include <QApplication>
#include <QDir>
#include <QPrintDialog>
#include <QPrintPreviewDialog>

#include <cstdio>
#include <cstring>
#include <memory>

namespace {

// The preview's print button, its printer dialog answered with "print to
// file" to `ruta`; then the preview is closed. False when either did not open.
bool ImprimirDesdeVistaPrevia(QPrintPreviewDialog* previa, const QString& ruta) {
    const bool impreso = prueba::PulsarYResponder<QPrintDialog>(
        prueba::BotonDeVistaPrevia(*previa, "Print"), [&](QPrintDialog* p) { prueba::ImprimirEnArchivo(p, ruta); });
    previa->reject();
    return impreso;
}

QPrintPreviewDialog* VistaPreviaAbierta() {
    for (QWidget* w : QApplication::topLevelWidgets())
        if (auto* d = qobject_cast<QPrintPreviewDialog*>(w); d && d->isVisible()) return d;
    return nullptr;
}

bool PreviaReporte(const QString& carpeta, const QString& ruta) {
    ado::Connection cnn;
    if (!cnn.Open(prueba::EntornoPrueba::CadenaConexion())) {
        std::fprintf(stderr, "%s\n", qPrintable(cnn.errors().Item(0).Description));
        return false;
    }
    report::InstalarProveedorConexion([&cnn] { return &cnn; });
    kit::InstalarMotorReportes(std::make_unique<report::MotorQt>());
    kit::DLL_Print dll;
    dll.pPathSistema = carpeta + QLatin1Char('/');
    dll.Destino = kit::DLL_Print::DestinoPantalla;
    if (!dll.ImprimirReporte(QStringLiteral("rp_cn069"), {QString()}, QString(), QStringLiteral("DSN=Demo"))) {
        std::fprintf(stderr, "%s\n", qPrintable(dll.ErrorDescripcion));
        return false;
    }
    QApplication::processEvents();
    QPrintPreviewDialog* previa = VistaPreviaAbierta();
    const bool impreso = previa && ImprimirDesdeVistaPrevia(previa, ruta);
    report::InstalarProveedorConexion({});
    return impreso;
}

// Rows enough for many pages: a PDF past a limit of some tens of kilobytes.
void Llenar(audit::GrillaReporte& g) {
    g.AgregarColumna(0, QStringLiteral("N"), 60, true);
    g.AgregarColumna(1, QStringLiteral("Texto"), 200, true);
    for (int i = 0; i < 3000; ++i) {
        audit::RegistroReporte& r = g.AgregarRegistro();
        r.AgregarElemento(i);
        r.AgregarElemento(QStringLiteral("fila %1").arg(i));
    }
    g.Poblar();
}

bool PreviaGrilla(ui::DialogosGuionados& dialogos, const QString& ruta) {
    audit::GrillaReporte g;
    Llenar(g);
    bool impreso = false;
    // The preview window shown for real, as the program shows it.
    dialogos.Responder(ui::DialogosGuionados::Calculada([&](const ui::Pregunta& p) {
        AlAparecer<QPrintPreviewDialog> previa([&](QPrintPreviewDialog* d) { impreso = ImprimirDesdeVistaPrevia(d, ruta); },
                                               60000);
        return p.ventana(p.datos);
    }));
    g.VistaPreviaImpresion(true, 0, 0, 800, 600);
    return impreso;
}

bool DialogoGrilla(ui::DialogosGuionados& dialogos, const QString& ruta) {
    audit::GrillaReporte g;
    Llenar(g);
    dialogos.Responder(QVariantMap{{QStringLiteral("archivo"), ruta}});
    g.Imprimir(0);
    return true;
}

}  // namespace

int main(int argc, char** argv) {
    const bool sinInicio = argc > 1 && std::strcmp(argv[1], "--sin-inicio") == 0;
    if (!sinInicio) ui::IgnorarSenalLimiteArchivo();
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(sinInicio ? 2 : 1);
    const QString modo = args.value(0);
    const int necesarios = modo == QLatin1String("previa-reporte") ? 3 : 2;
    if (args.size() != necesarios) {
        std::fprintf(stderr, "uso: vq_impresor_limitado [--sin-inicio] previa-reporte|previa-grilla|dialogo-grilla ...\n");
        return 2;
    }
    auto prueba = std::make_unique<ui::AplicacionPrueba>();
    prueba->carpetaPrograma = modo == QLatin1String("previa-reporte") ? args.at(1) : QDir::currentPath();
    prueba->ahora = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
    ui::AplicacionInstalada instalada(std::move(prueba));
    auto guionados = std::make_unique<ui::DialogosGuionados>();
    ui::DialogosGuionados& dialogos = *guionados;
    ui::DialogosInstalados instalados(std::move(guionados));
    ui::EstablecerRegional(ui::Regional{});

    const QString ruta = args.last();
    bool hecho = false;
    if (modo == QLatin1String("previa-reporte"))
        hecho = PreviaReporte(args.at(1), ruta);
    else if (modo == QLatin1String("previa-grilla"))
        hecho = PreviaGrilla(dialogos, ruta);
    else if (modo == QLatin1String("dialogo-grilla"))
        hecho = DialogoGrilla(dialogos, ruta);
    else {
        std::fprintf(stderr, "modo desconocido: %s\n", qPrintable(modo));
        return 2;
    }
    for (const ui::Pregunta& p : dialogos.preguntas)
        if (p.tipo == QLatin1String("Mensaje")) std::printf("mensaje: %s\n", p.texto.toUtf8().constData());
    std::printf("%s\n", hecho ? "fin" : "sin imprimir");
    return hecho ? 0 : 1;
}
