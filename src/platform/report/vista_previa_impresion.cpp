#include "platform/report/vista_previa_impresion.h"

#include "platform/report/envio_cola.h"
#include "platform/ui/conexion_cups.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/escritura_pdf.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/pagina_en_dialogos.h"
#include "platform/ui/pagina_impresora.h"

#include <QAction>
#include <QCoreApplication>
#include <QDir>
#include <QPageSetupDialog>
#include <QPdfWriter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <memory>

namespace report {

namespace {

struct Estado {
    Impreso impreso;          // impreso.pagina: the page asked, as the user chooses it
    QPageLayout puesta;       // what the printer took for it (margins no narrower than its edges)
    RangoPaginas rangoImpreso;   // the pages of the print under way
    QString colaAusente;      // the preview's queue, told gone

    void Poner(QPrinter& impresora, const QPageLayout& pagina) {
        impreso.pagina = pagina;
        puesta = ui::PonerPagina(impresora, pagina);
    }
    // The user chose `pagina`: it is asked from now on.
    void Elegir(QPrinter& impresora, const QPageLayout& pagina) {
        Poner(impresora, pagina);
        if (impreso.elegida) impreso.elegida(impreso.pagina);
    }
    // A dialog over the printer may have left another page on it.
    void TomarDeImpresora(QPrinter& impresora) {
        if (!impresora.pageLayout().isEquivalentTo(puesta)) Elegir(impresora, impresora.pageLayout());
    }
};

// One of the preview's own buttons, by the text Qt gave it (translated as
// the preview's were).
QAction* Accion(const QPrintPreviewDialog& dialogo, const char* texto) {
    const QString buscado = QCoreApplication::translate("QPrintPreviewDialog", texto);
    for (QAction* a : dialogo.findChildren<QAction*>())
        if (a->text() == buscado) return a;
    return nullptr;
}

// The pages the printer dialog chose, else the printout's own.
RangoPaginas RangoElegido(const QPrinter& impresora, const RangoPaginas& propio) {
    if (impresora.printRange() == QPrinter::PageRange) return {impresora.fromPage(), impresora.toPage()};
    return propio;
}

void Avisar(const QString& texto, int icono = ui::kIconoExclamacion) {
    ui::dialogos().Mensaje(texto, ui::kSoloAceptar + icono, QStringLiteral("Imprimir"));
}

// The preview's pages to the printer, or to the file of "print to file".
// The file is written as every file of the program is: it takes its name
// only once whole, and a write that fails leaves the file there as it was.
// The queue goes the one road of every print to a queue (envio_cola.h).
// True when the job is in the queue (printed, or waiting there: then told);
// false once told why not.
bool Imprimir(QPrinter& impresora, const Estado& estado) {
    const Impreso& impreso = estado.impreso;
    const QString destino =
        impresora.outputFormat() == QPrinter::PdfFormat ? impresora.outputFileName() : QString();
    QString error;
    if (destino.isEmpty()) {
        const EnvioCola envio = EnviarACola(impresora, impresora.printerName(), [&](QPagedPaintDevice& p, QString& e) {
            return impreso.dibujar(p, impreso.pagina, estado.rangoImpreso, e);
        });
        if (!envio.mensaje.isEmpty())
            Avisar(envio.mensaje, envio.Enviado() ? ui::kIconoInformacion : ui::kIconoExclamacion);
        return envio.Enviado();
    }
    ui::ArchivoProvisional archivo(destino);
    QString motivo;
    bool grabado = archivo.Crear(&motivo);
    if (grabado) {
        grabado = ui::DibujarPdf(archivo, impresora.docName(), [&](QPdfWriter& pdf) {
            return impreso.dibujar(pdf, impreso.pagina, estado.rangoImpreso, error);
        }, &motivo);
        if (grabado) grabado = archivo.Confirmar(&motivo);
    }
    if (grabado) return true;
    if (motivo.isEmpty() && !error.isEmpty()) {
        Avisar(error);
        return false;
    }
    if (motivo.isEmpty()) motivo = QStringLiteral("no se pudo dibujar");
    Avisar(QStringLiteral("No se pudo imprimir en el archivo %1: %2.").arg(QDir::toNativeSeparators(destino), motivo));
    return false;
}

}  // namespace

void PrepararVistaPrevia(QPrintPreviewDialog& dialogo, Impreso impreso) {
    QPrinter* impresora = dialogo.printer();
    impresora->setDocName(impreso.titulo);
    auto estado = std::make_shared<Estado>();
    estado->impreso = std::move(impreso);
    estado->Poner(*impresora, estado->impreso.pagina);
    auto* vista = dialogo.findChild<QPrintPreviewWidget*>();
    QAction* vertical = Accion(dialogo, "Portrait");
    QAction* apaisada = Accion(dialogo, "Landscape");
    // The orientation buttons show the page's (they were marked when the
    // preview was made, before its page was).
    const auto marcar = [estado, vertical, apaisada] {
        QAction* a = estado->impreso.pagina.orientation() == QPageLayout::Landscape ? apaisada : vertical;
        if (a) a->setChecked(true);
    };
    const auto mostrar = [vista, marcar] {
        marcar();
        if (vista) vista->updatePreview();
    };
    marcar();

    // What cannot be drawn leaves the preview empty; printing it tells why.
    QObject::connect(&dialogo, &QPrintPreviewDialog::paintRequested, &dialogo, [estado](QPrinter* p) {
        QString error;
        if (p) estado->impreso.dibujar(*p, estado->impreso.pagina, estado->impreso.rango, error);
    });

    // Turning the page keeps its paper and margins; the printer's edges are
    // kept clear on either side.
    for (auto [boton, orientacion] : {std::pair{vertical, QPageLayout::Portrait},
                                      std::pair{apaisada, QPageLayout::Landscape}}) {
        if (!boton) continue;
        if (vista) boton->disconnect(vista);
        QObject::connect(boton, &QAction::triggered, &dialogo, [&dialogo, estado, orientacion, mostrar] {
            QPageLayout pagina = estado->impreso.pagina;
            pagina.setOrientation(orientacion);
            estado->Elegir(*dialogo.printer(), pagina);
            mostrar();
        });
    }

    if (QAction* pagina = Accion(dialogo, "Page setup")) {
        pagina->disconnect(&dialogo);
        QObject::connect(pagina, &QAction::triggered, &dialogo, [&dialogo, estado, mostrar] {
            QPageSetupDialog configuracion(dialogo.printer(), &dialogo);
            if (!ui::ElegirPagina(configuracion)) return;
            estado->TomarDeImpresora(*dialogo.printer());
            mostrar();
        });
    }

    if (QAction* imprimir = Accion(dialogo, "Print")) {
        imprimir->disconnect(&dialogo);
        QObject::connect(imprimir, &QAction::triggered, &dialogo, [&dialogo, estado, mostrar] {
            QPrinter* p = dialogo.printer();
            // The queue the preview was opened on may be gone since, or its
            // spooler silent: Qt's dialog would put its print to a file in its
            // place, as if chosen. Told once; the next print asks as usual.
            if (p->outputFormat() == QPrinter::NativeFormat && p->printerName() != estado->colaAusente) {
                if (const QString ausente = ColaAusente(p->printerName()); !ausente.isEmpty()) {
                    estado->colaAusente = p->printerName();
                    Avisar(ausente + QStringLiteral(" Vuelva a imprimir para elegir otra impresora o un archivo."));
                    return;
                }
            }
            // The dialog asks the spooler for its printers while it is open.
            const ui::EsperaCupsAcotada espera;
            QPrintDialog pregunta(p, &dialogo);
            pregunta.setOption(QAbstractPrintDialog::PrintPageRange, true);
            pregunta.setMinMax(1, 9999);
            if (ui::PedirImpresion(pregunta) != QDialog::Accepted) return;
            // A page chosen in the printer's properties.
            const bool otraPagina = !p->pageLayout().isEquivalentTo(estado->puesta);
            estado->TomarDeImpresora(*p);
            const RangoPaginas rango = RangoElegido(*p, estado->impreso.rango);
            int paginas = 0;
            QString error;
            if (estado->impreso.contar(estado->impreso.pagina, paginas, error)) error = rango.SinPaginas(paginas);
            if (!error.isEmpty()) {
                Avisar(error);
                if (otraPagina) mostrar();
                return;
            }
            estado->rangoImpreso = rango;
            if (Imprimir(*p, *estado)) dialogo.accept();
        });
    }
}

}  // namespace report
