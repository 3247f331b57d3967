// A program that writes one of the program's files and stops at each step of
// the write, so a test can kill it there for real. At each step it writes the
// step's name and a line end to its standard output and waits for one byte on
// its standard input before it goes on; at the end it writes "fin" and the
// file's path ("error" and the reason when the write failed, exit code 1).
//   vq_escritor_archivos [--nombrado] bytes <destino> <reemplazar|nuevo> <texto>
//   vq_escritor_archivos [--nombrado] pdf <carpeta del programa>
//   vq_escritor_archivos [--nombrado] cola <carpeta del programa> <cola>
//   vq_escritor_archivos [--nombrado] libro <carpeta del programa> <destino>
//   vq_escritor_archivos [--nombrado] libro-cancelado <carpeta del programa> <destino>
//   vq_escritor_archivos [--nombrado] anchos <archivo> <tabla> <anchos>
// --nombrado writes through a named temporary, as on a file system without
// unnamed files. The program folder holds the demo databases and layouts.
// "cola" prints the access report to a queue of the spooler CUPS_SERVER
// names: its job's file is written (steps of the file) and sent (the steps
// Conectado, TrabajoCreado and DocumentoEnviado).
#include "grid/libro_excel.h"
#include "platform/ui/trabajo_aparte.h"
#include "lookup/lib_frm_cons3_anchos.h"
#include "platform/ado/connection.h"
#include "platform/ado/recordset.h"
#include "platform/kit/dll_print.h"
#include "platform/report/motor_reportes.h"
#include "platform/report/trabajo_cups.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/regional.h"
#include "support/aplicacion_prueba.h"
#include "support/dialogos_guionados.h"
#include "support/entorno_prueba.h"

#include <QApplication>
#include <QDir>

#include <unistd.h>

#include <cstdio>
#include <memory>

namespace {

void Anunciar(const char* etapa) {
    std::printf("%s\n", etapa);
    std::fflush(stdout);
    char c;
    // End of input: the test is gone; carry on to the end.
    while (::read(STDIN_FILENO, &c, 1) < 0 && errno == EINTR) {
    }
}

int Terminar(bool bien, const QString& texto) {
    std::printf("%s %s\n", bien ? "fin" : "error", qPrintable(texto));
    return bien ? 0 : 1;
}

int Bytes(const QStringList& a) {
    ui::ArchivoProvisional f(a.at(0));
    QString error, publicado = a.at(0);
    bool bien = f.Crear(&error) && f.Escribir(a.at(2).toUtf8(), &error);
    if (bien && a.at(1) == QLatin1String("nuevo"))
        bien = f.ConfirmarNuevo(
            [&a](int i) { return i == 1 ? a.at(0) : i > 9 ? QString() : a.at(0) + QStringLiteral("_%1").arg(i); },
            &publicado, &error);
    else if (bien)
        bien = f.Confirmar(&error);
    return Terminar(bien, bien ? publicado : error);
}

int Pdf(const QString& carpeta) {
    ado::Connection cnn;
    if (!cnn.Open(prueba::EntornoPrueba::CadenaConexion())) return Terminar(false, cnn.errors().Item(0).Description);
    report::InstalarProveedorConexion([&cnn] { return &cnn; });
    kit::InstalarMotorReportes(std::make_unique<report::MotorQt>());
    kit::DLL_Print dll;
    dll.pPathSistema = carpeta + QLatin1Char('\\');
    dll.Destino = kit::DLL_Print::DestinoCorreo;
    const bool bien = dll.ImprimirReporte(QStringLiteral("rp_cn069"), {QString()}, QString(),
                                          QStringLiteral("DSN=Demo; UID=sa; PWD=secreta"));
    return Terminar(bien, bien ? report::CarpetaPdf() : dll.ErrorDescripcion);
}

int Cola(const QString& carpeta, const QString& cola) {
    ado::Connection cnn;
    if (!cnn.Open(prueba::EntornoPrueba::CadenaConexion())) return Terminar(false, cnn.errors().Item(0).Description);
    report::InstalarProveedorConexion([&cnn] { return &cnn; });
    kit::InstalarMotorReportes(std::make_unique<report::MotorQt>());
    // Told on the thread that sends, which waits here as the window does.
    report::ObservarEnvio([](report::EtapaEnvio etapa, int) {
        Anunciar(etapa == report::EtapaEnvio::Conectado ? "Conectado"
                 : etapa == report::EtapaEnvio::Creado  ? "TrabajoCreado"
                                                        : "DocumentoEnviado");
    });
    kit::DLL_Print dll;
    dll.pPathSistema = carpeta + QLatin1Char('\\');
    dll.Destino = kit::DLL_Print::DestinoImpresora;
    dll.Impresora = cola;
    const bool bien = dll.ImprimirReporte(QStringLiteral("rp_cn069"), {QString()}, QString(),
                                          QStringLiteral("DSN=Demo; UID=sa; PWD=secreta"));
    return Terminar(bien, bien ? cola : dll.ErrorDescripcion);
}

int Libro(const QString& destino, bool cancelar) {
    ado::Connection cnn;
    if (!cnn.Open(prueba::EntornoPrueba::CadenaConexion())) return Terminar(false, cnn.errors().Item(0).Description);
    ado::Recordset rs;
    if (!rs.Open(QStringLiteral("SELECT * FROM ss_auditoria ORDER BY menu"), cnn))
        return Terminar(false, cnn.errors().Item(0).Description);
    grid::OpcionesLibro o;
    o.archivo = destino;
    // Cancelled while it packs: the packing, held at its start, is left to
    // end by itself; a step then, and another once it has ended.
    grid::CierreLibro cierre;
    if (cancelar)
        cierre.esperar = [](std::function<void()> empaquetar) {
            ui::RetenerTrabajos(true);
            return ui::AparteMientrasSigueLaVentana(std::move(empaquetar), [] {}, [] { return true; });
        };
    // A step while the rows are written.
    const grid::ResultadoLibro r = grid::EscribirLibro(
        rs, o,
        [](qint64 posicion, qint64) {
            if (posicion == 2) Anunciar("Filas");
            return false;
        },
        cierre);
    if (cancelar) {
        Anunciar("Apartado");
        ui::EsperarTrabajosAbandonados();
        Anunciar("Terminado");
        return Terminar(r.cancelado && r.error.isEmpty(), r.cancelado ? QStringLiteral("cancelado") : r.error);
    }
    return Terminar(r.error.isEmpty(), r.error.isEmpty() ? r.archivo : r.error);
}

int Anchos(const QStringList& a) {
    QString error;
    const bool bien = lookup::GrabarArchivoAnchos(a.at(0), a.at(1), a.at(2), &error);
    return Terminar(bien, bien ? a.at(0) : error);
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty() && args.first() == QLatin1String("--nombrado")) {
        ui::PermitirArchivosAnonimos(false);
        args.removeFirst();
    }
    const QString modo = args.value(0);
    const QStringList resto = args.mid(1);
    const bool libro = modo == QLatin1String("libro") || modo == QLatin1String("libro-cancelado");
    const bool cola = modo == QLatin1String("cola");
    const int necesarios = modo == QLatin1String("pdf") ? 1 : libro || cola ? 2 : 3;
    if (resto.size() != necesarios) {
        std::fprintf(stderr, "uso: vq_escritor_archivos [--nombrado] bytes|pdf|cola|libro|libro-cancelado|anchos ...\n");
        return 2;
    }
    auto prueba = std::make_unique<ui::AplicacionPrueba>();
    prueba->carpetaPrograma = modo == QLatin1String("pdf") || libro || cola ? resto.at(0) : QDir::currentPath();
    prueba->ahora = QDateTime(QDate(2026, 3, 9), QTime(14, 5, 7));
    ui::AplicacionInstalada instalada(std::move(prueba));
    ui::DialogosInstalados dialogos(std::make_unique<ui::DialogosGuionados>());
    ui::EstablecerRegional(ui::Regional{});
    ui::ObservarEtapas([](ui::EtapaArchivo etapa, const QString&) { Anunciar(ui::NombreEtapa(etapa)); });

    if (modo == QLatin1String("bytes")) return Bytes(resto);
    if (modo == QLatin1String("pdf")) return Pdf(resto.at(0));
    if (cola) return Cola(resto.at(0), resto.at(1));
    if (libro) return Libro(resto.at(1), modo == QLatin1String("libro-cancelado"));
    if (modo == QLatin1String("anchos")) return Anchos(resto);
    std::fprintf(stderr, "modo desconocido: %s\n", qPrintable(modo));
    return 2;
}
