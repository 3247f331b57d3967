#include "platform/report/motor_reportes.h"

#include "platform/ado/connection.h"
#include "platform/kit/dialogo_comun.h"
#include "platform/kit/ruta.h"
#include "platform/report/consulta_reporte.h"
#include "platform/report/dibujo_reporte.h"
#include "platform/report/diseno_reporte.h"
#include "platform/report/envio_cola.h"
#include "platform/report/impresora_sistema.h"
#include "platform/report/vista_previa_arriba.h"
#include "platform/report/vista_previa_impresion.h"
#include "platform/report/ubicacion_reporte.h"
#include "platform/ui/conexion_cups.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/escritura_pdf.h"
#include "platform/ui/instalacion.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QPdfWriter>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <optional>

namespace report {

namespace {

ProveedorConexion& proveedor() {
    static ProveedorConexion p;
    return p;
}

void PreviaQt(const Impreso& impreso) {
    // Not modal: the form that asked stays usable. The dialog owns its
    // printer (looked up with the spooler's waits bounded) and everything
    // the painting needs.
    QPrintPreviewDialog* dialogo = [] {
        const ui::EsperaCupsAcotada espera;
        return new QPrintPreviewDialog();
    }();
    dialogo->setAttribute(Qt::WA_DeleteOnClose);
    PrepararVistaPrevia(*dialogo, impreso);
    dialogo->setWindowTitle(impreso.titulo);
    PrepararPantallaCompleta(*dialogo);
    dialogo->show();
}

VistaPrevia& vistaPrevia() {
    static VistaPrevia v = PreviaQt;
    return v;
}

// Everything a print needs, kept alive by the preview while it paints.
struct Trabajo {
    DisenoReporte diseno;
    QVector<SeccionPreparada> secciones;
    OpcionesDibujo opciones;   // opciones.pagina: the page chosen, invalid for the layout's
    QString nombre;
    QString titulo;            // the caller's
    int paginas = 0;           // counted on opciones.pagina by Revisar before the print

    // The report's title, as the preview's window and the spooler's job show it.
    QString Titulo() const {
        if (!titulo.trimmed().isEmpty()) return titulo.trimmed();
        return diseno.principal.titulo.isEmpty() ? nombre : diseno.principal.titulo;
    }
    // The page it prints on.
    QPageLayout Pagina() const { return PaginaImpresa(diseno, opciones); }

    // The pages counted afresh for `pagina`, in `cuenta`.
    bool Contar(const QPageLayout& pagina, int& cuenta, QString& error) const {
        ado::Connection* cnn = Conexion(error);
        OpcionesDibujo o = opciones;
        o.pagina = pagina;
        return cnn && ContarPaginasReporte(diseno, Propias(), *cnn, o, cuenta, error);
    }
    // Counts the pages once and holds the range against them, before any
    // file, folder or job is made: false with the message when it holds none.
    bool Revisar(QString& error) {
        if (paginas <= 0 && !Contar(Pagina(), paginas, error)) return false;
        const QString sin = opciones.paginas.SinPaginas(paginas);
        if (sin.isEmpty()) return true;
        error = sin;
        return false;
    }
    // Draws on `pagina` the pages of `rango` of the `cuenta` counted there (0:
    // counted here).
    bool Dibujar(QPagedPaintDevice& dispositivo, const RangoPaginas& rango, const QPageLayout& pagina, int cuenta,
                 QString& error) const {
        ado::Connection* cnn = Conexion(error);
        if (!cnn) return false;
        OpcionesDibujo o = opciones;
        o.paginas = rango;
        o.pagina = pagina;
        return DibujarReporte(diseno, Propias(), *cnn, o, dispositivo, cuenta, error);
    }
    bool Dibujar(QPagedPaintDevice& dispositivo, QString& error) const {
        return Dibujar(dispositivo, opciones.paginas, Pagina(), paginas, error);
    }

private:
    static ado::Connection* Conexion(QString& error) {
        ado::Connection* cnn = proveedor() ? proveedor()() : nullptr;
        if (cnn && cnn->State() == ado::adStateOpen) return cnn;
        error = QStringLiteral("No hay una conexión abierta con la base de datos.");
        return nullptr;
    }
    // The sections pointing into this job's own layout.
    QVector<SeccionPreparada> Propias() const {
        QVector<SeccionPreparada> propias = secciones;
        for (SeccionPreparada& s : propias)
            s.seccion = s.seccion->nombre.isEmpty() ? &diseno.principal : diseno.Subreporte(s.seccion->nombre);
        return propias;
    }
};

// What the preview shows and its print button prints: the report laid out
// on the page asked there.
Impreso ImpresoDe(const std::shared_ptr<Trabajo>& t) {
    Impreso i;
    i.titulo = t->Titulo();
    i.pagina = t->Pagina();
    i.rango = t->opciones.paginas;
    i.contar = [t](const QPageLayout& pagina, int& paginas, QString& error) {
        return t->Contar(pagina, paginas, error);
    };
    i.dibujar = [t](QPagedPaintDevice& dispositivo, const QPageLayout& pagina, const RangoPaginas& rango,
                    QString& error) {
        int paginas = 0;
        return t->Contar(pagina, paginas, error) && t->Dibujar(dispositivo, rango, pagina, paginas, error);
    };
    return i;
}

// A new PDF file <nombre>_<yyyyMMdd_HHmmss>.pdf, then _2, _3, ...: never
// one that exists.
std::function<QString(int)> NombresPdf(const QString& carpeta, const QString& nombre) {
    const QString base = QDir(carpeta).filePath(nombre + QLatin1Char('_') +
                                                ui::app().Ahora().toString(QStringLiteral("yyyyMMdd_HHmmss")));
    return [base](int i) {
        if (i > 1000) return QString();
        return base + (i == 1 ? QString() : QStringLiteral("_%1").arg(i)) + QStringLiteral(".pdf");
    };
}

// A PDF drawn into a temporary file beside its name, which it takes only
// when published: every byte reached the disk, and the print it goes with was
// made. One not published leaves no file.
class PdfPendiente {
public:
    explicit PdfPendiente(std::function<QString(int)> nombres) : nombres_(std::move(nombres)), archivo_(nombres_(1)) {}

    bool Dibujar(const Trabajo& t, QString& error) {
        const QString carpeta = QFileInfo(nombres_(1)).absolutePath();
        if (!QDir().mkpath(carpeta)) {
            error = QStringLiteral("No se pudo crear la carpeta de PDF %1.").arg(QDir::toNativeSeparators(carpeta));
            return false;
        }
        QString motivo;
        if (!archivo_.Crear(&motivo)) {
            error = QStringLiteral("No se pudo crear el PDF en %1: %2").arg(QDir::toNativeSeparators(carpeta), motivo);
            return false;
        }
        if (ui::DibujarPdf(archivo_, t.Titulo(), [&](QPdfWriter& pdf) { return t.Dibujar(pdf, error); }, &motivo))
            return true;
        if (!motivo.isEmpty()) error = Fallo(motivo);
        return false;
    }
    // Takes `nombres(1)`, replacing a file there, or with `nuevo` the first
    // of the names that is free; `ruta` gets the name taken.
    bool Publicar(bool nuevo, QString& ruta, QString& error) {
        QString motivo;
        if (nuevo ? archivo_.ConfirmarNuevo(nombres_, &ruta, &motivo) : archivo_.Confirmar(&motivo)) {
            if (!nuevo) ruta = nombres_(1);
            return true;
        }
        error = Fallo(motivo);
        return false;
    }

private:
    QString Fallo(const QString& motivo) const {
        return QStringLiteral("No se pudo escribir el PDF %1: %2.").arg(QDir::toNativeSeparators(nombres_(1)), motivo);
    }

    std::function<QString(int)> nombres_;
    ui::ArchivoProvisional archivo_;
};

// The PDF of a print, published at once.
bool EscribirPdf(const Trabajo& t, const std::function<QString(int)>& nombres, bool nuevo, QString& ruta,
                 QString& error) {
    PdfPendiente pdf(nombres);
    return pdf.Dibujar(t, error) && pdf.Publicar(nuevo, ruta, error);
}

// A new PDF in the installation's PDF folder.
bool EscribirPdfEnCarpeta(const Trabajo& t, const QString& carpeta, QString& ruta, QString& error) {
    return EscribirPdf(t, NombresPdf(carpeta, t.nombre), true, ruta, error);
}

bool Fallar(qint32& numero, QString& descripcion, qint32 n, const QString& texto) {
    numero = n;
    descripcion = texto;
    return false;
}

// The printer destination. The printer is settled before anything is drawn:
// a refusal or a cancel leaves no PDF and sends no job, and the PDF of a job
// its queue did not take is not kept either.
bool ImprimirEnImpresora(const kit::SolicitudReporte& s, Trabajo& t, const QString& carpetaPdf, QString& ultimoPdf,
                         qint32& numero, QString& descripcion) {
    int copias = std::max(1, s.copias);
    QString impresora = !s.impresora.trimmed().isEmpty() ? s.impresora.trimmed() : s.impresoraReporte.trimmed();
    QString archivo = s.archivo.trimmed();   // "print to file"
    QString error;
    kit::DialogoComun dialogo;
    dialogo.OpcionDialogo(true);
    const auto preguntar = [&]() {
        dialogo.Pagina = t.Pagina();
        dialogo.MostrarImpresora();
        if (dialogo.Cancelado) return false;
        copias = std::max(1, dialogo.Copias);
        t.opciones.paginas = {dialogo.PaginaDesde, dialogo.PaginaHasta};
        // Its page is counted again.
        t.opciones.pagina = dialogo.Pagina;
        t.paginas = 0;
        archivo = dialogo.Archivo.trimmed();
        if (!dialogo.Impresora.trimmed().isEmpty()) impresora = dialogo.Impresora.trimmed();
        return true;
    };
    // Every failure of a copy says how many of its round printed before.
    const auto fallar = [&](qint32 n, const QString& texto) {
        return Fallar(numero, descripcion, n, RondaImpresion::Explicar(texto));
    };
    const auto cancelado = [&] {
        return fallar(kit::DLL_Print::kErrorCancelado, QStringLiteral("El usuario ha cancelado el reporte"));
    };
    const auto aArchivo = [&] {
        QString escrito;
        if ((carpetaPdf.isEmpty() || EscribirPdfEnCarpeta(t, carpetaPdf, ultimoPdf, error)) &&
            EscribirPdf(t, [archivo](int i) { return i == 1 ? archivo : QString(); }, false, escrito, error))
            return true;
        RondaImpresion::AnotarFallo();
        return fallar(kit::DLL_Print::kErrorImpresion, error);
    };
    const auto sinPaginas = [&] { return fallar(kit::DLL_Print::kErrorImpresion, error); };
    const bool preguntado = s.pedirImpresora;
    if (preguntado && !preguntar()) return cancelado();
    if (!t.Revisar(error)) return sinPaginas();
    if (!archivo.isEmpty()) return aArchivo();
    ImpresoraSistema destino = BuscarImpresora(impresora);
    // No printer named and no default one: the operator chooses.
    if (destino.estado == ImpresoraSistema::Estado::SinPredeterminada && !preguntado) {
        if (!preguntar()) return cancelado();
        if (!t.Revisar(error)) return sinPaginas();
        if (!archivo.isEmpty()) return aArchivo();
        destino = BuscarImpresora(impresora);
    }
    // A workstation without printers, or whose spooler does not answer,
    // prints to its PDF folder only, unless a printer was named.
    const bool soloPdf = (destino.estado == ImpresoraSistema::Estado::SinImpresoras ||
                          (destino.estado == ImpresoraSistema::Estado::SinServicio && impresora.isEmpty())) &&
                         !carpetaPdf.isEmpty();
    if (soloPdf) {
        if (EscribirPdfEnCarpeta(t, carpetaPdf, ultimoPdf, error)) return true;
        RondaImpresion::AnotarFallo();
        return fallar(kit::DLL_Print::kErrorImpresion, error);
    }
    if (!destino.Encontrada()) {
        RondaImpresion::AnotarFallo();
        // A spooler that does not answer is a queue that takes no job, as it
        // is when it stops answering at the send.
        return fallar(destino.estado == ImpresoraSistema::Estado::SinServicio ? kit::DLL_Print::kErrorColaNoAcepta
                                                                               : kit::DLL_Print::kErrorImpresion,
                      destino.error);
    }
    const QString cola = destino.info.printerName();
    QPrinter printer(destino.info, QPrinter::HighResolution);
    printer.setCopyCount(copias);
    printer.setDocName(t.Titulo());
    // The folder's PDF is drawn first (a PDF that cannot be written sends no
    // job, and ends the round: it would fail alike for every copy) and named
    // only once the queue has the job.
    std::optional<PdfPendiente> pdf;
    if (!carpetaPdf.isEmpty()) {
        pdf.emplace(NombresPdf(carpetaPdf, t.nombre));
        if (!pdf->Dibujar(t, error)) {
            RondaImpresion::AnotarFallo();
            return fallar(kit::DLL_Print::kErrorImpresion, error);
        }
    }
    const EnvioCola envio = EnviarACola(printer, cola, [&](QPagedPaintDevice& p, QString& e) { return t.Dibujar(p, e); });
    RondaImpresion::Anotar(envio);
    if (envio.resultado == EnvioCola::Resultado::NoDibujado)
        return fallar(kit::DLL_Print::kErrorImpresion, envio.mensaje);
    if (envio.resultado == EnvioCola::Resultado::Incierto)
        return fallar(kit::DLL_Print::kErrorResultadoIncierto, envio.mensaje);
    // A queue gone is a printer the workstation does not have, whenever it went.
    if (!envio.Enviado())
        return fallar(envio.colaAusente ? kit::DLL_Print::kErrorImpresion : kit::DLL_Print::kErrorColaNoAcepta,
                      envio.mensaje);
    // The job is in the queue: a PDF that cannot take its name now is told,
    // as a print asked again would print twice.
    if (pdf && !pdf->Publicar(true, ultimoPdf, error))
        ui::dialogos().Mensaje(QStringLiteral("Se imprimió en la impresora \"%1\", pero no se guardó su PDF. %2")
                                   .arg(cola, error),
                               ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Imprimir"));
    if (envio.resultado == EnvioCola::Resultado::EnEspera && RondaImpresion::AvisarEspera(cola))
        ui::dialogos().Mensaje(envio.mensaje, ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Imprimir"));
    return true;
}

}  // namespace

QString CarpetaPdf() {
    QString carpeta = ui::Instalacion().Valor(QStringLiteral("Informes"), QStringLiteral("CarpetaPDF")).trimmed();
    if (carpeta.isEmpty()) return {};
    carpeta.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (QDir::isRelativePath(carpeta)) carpeta = QDir(ui::app().CarpetaPrograma()).filePath(carpeta);
    return kit::RutaReal(carpeta);
}

void InstalarProveedorConexion(ProveedorConexion p) { proveedor() = std::move(p); }

VistaPrevia InstalarVistaPrevia(VistaPrevia vista) {
    VistaPrevia anterior = std::move(vistaPrevia());
    vistaPrevia() = vista ? std::move(vista) : VistaPrevia(PreviaQt);
    return anterior;
}

bool MotorQt::Imprimir(const kit::SolicitudReporte& s, qint32& numero, QString& descripcion) {
    ultimoPdf_.clear();
    QString error;
    const std::optional<QString> ruta = UbicarReporte(s.reporte, s.carpeta, error);
    if (!ruta) return Fallar(numero, descripcion, kErrorArchivoReporte, error);
    std::optional<DisenoReporte> diseno = CargarDiseno(*ruta, error);
    if (!diseno) return Fallar(numero, descripcion, kErrorDisenoReporte, error);
    for (const QString& f : s.formulas) diseno->AsignarFormula(f);

    auto trabajo = std::make_shared<Trabajo>();
    trabajo->diseno = std::move(*diseno);
    trabajo->nombre = NombreSalida(*ruta);
    trabajo->titulo = s.titulo;
    trabajo->opciones.impresion = ui::app().Ahora();
    trabajo->opciones.pagina = s.pagina;
    trabajo->opciones.carpetaReporte = QFileInfo(*ruta).path();
    // Layout images are read, as the layout itself, only inside the report
    // and program folders; the drawing takes the checked real path.
    for (ImagenDiseno& im : trabajo->diseno.imagenes) {
        if (im.archivo.isEmpty()) continue;
        QString motivo;
        im.archivo = kit::RutaImagenPermitida(im.archivo, trabajo->opciones.carpetaReporte, s.carpeta, &motivo);
        if (!motivo.isEmpty())
            return Fallar(numero, descripcion, kErrorDisenoReporte, ErrorDeLinea(*ruta, im.linea, motivo));
    }
    const DisenoReporte& d = trabajo->diseno;
    QVector<const SeccionDatos*> secciones{&d.principal};
    for (const QString& nombre : s.subreportes) {
        if (nombre.trimmed().isEmpty()) continue;
        const SeccionDatos* sub = d.Subreporte(nombre);
        if (!sub)
            return Fallar(numero, descripcion, kErrorSubreporte,
                          QStringLiteral("El reporte \"%1\" no tiene el subreporte \"%2\".")
                              .arg(QFileInfo(*ruta).fileName(), nombre.trimmed()));
        secciones << sub;
    }

    ado::Connection* cnn = proveedor() ? proveedor()() : nullptr;
    if (!cnn || cnn->State() != ado::adStateOpen)
        return Fallar(numero, descripcion, kErrorSinConexion,
                      QStringLiteral("No hay una conexión abierta con la base de datos para el reporte \"%1\".")
                          .arg(QFileInfo(*ruta).fileName()));
    for (const SeccionDatos* sec : secciones) {
        FalloConsulta fallo = FalloConsulta::Ninguno;
        const std::optional<ConsultaReporte> q =
            ArmarConsulta(d, *sec, *cnn, s.formulaSeleccion, s.camposOrden, error, fallo);
        if (!q)
            return Fallar(numero, descripcion,
                          fallo == FalloConsulta::Formula  ? kErrorFormula
                          : fallo == FalloConsulta::Diseno ? kErrorDisenoReporte
                                                           : kit::DLL_Print::kErrorImpresion,
                          error);
        trabajo->secciones.append({sec, *q});
    }

    if (s.exigeFilas) {
        const std::optional<bool> hay = TieneFilas(trabajo->secciones.first().consulta, *cnn, error);
        if (!hay) return Fallar(numero, descripcion, kit::DLL_Print::kErrorImpresion, error);
        if (!*hay)
            return Fallar(numero, descripcion, kit::DLL_Print::kErrorSinFilas,
                          QStringLiteral("El reporte \"%1\" no encuentra nada que imprimir.")
                              .arg(QFileInfo(*ruta).fileName()));
    }

    const QString carpetaPdf = CarpetaPdf();
    trabajo->opciones.paginas = {s.paginaDesde, s.paginaHasta};
    // The printer's road holds the range once its dialog has answered.
    if ((s.destino == kit::DLL_Print::DestinoPantalla || s.destino == kit::DLL_Print::DestinoCorreo) &&
        !trabajo->Revisar(error))
        return Fallar(numero, descripcion, kit::DLL_Print::kErrorImpresion, error);

    switch (s.destino) {
    case kit::DLL_Print::DestinoPantalla: {
        // The report asked for is the one on screen: a copy in the folder
        // that cannot be written is told with its own reason, and the
        // report shows all the same.
        if (!carpetaPdf.isEmpty() && !EscribirPdfEnCarpeta(*trabajo, carpetaPdf, ultimoPdf_, error))
            ui::dialogos().Mensaje(QStringLiteral("El reporte se muestra en pantalla, pero no se guardó su copia en "
                                                  "PDF. %1")
                                       .arg(error),
                                   ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("Reporte"));
        vistaPrevia()(ImpresoDe(trabajo));
        return true;
    }
    case kit::DLL_Print::DestinoImpresora:
        return ImprimirEnImpresora(s, *trabajo, carpetaPdf, ultimoPdf_, numero, descripcion);
    case kit::DLL_Print::DestinoCorreo: {
        if (carpetaPdf.isEmpty())
            return Fallar(numero, descripcion, kit::DLL_Print::kErrorImpresion,
                          QStringLiteral("No está configurada la carpeta de PDF ([Informes] CarpetaPDF en "
                                         "vqauditoria.ini)."));
        if (!EscribirPdfEnCarpeta(*trabajo, carpetaPdf, ultimoPdf_, error))
            return Fallar(numero, descripcion, kit::DLL_Print::kErrorImpresion, error);
        return true;
    }
    default:
        return Fallar(numero, descripcion, kit::DLL_Print::kErrorImpresion,
                      QStringLiteral("Destino de impresión desconocido: %1.").arg(s.destino));
    }
}

QPageLayout PaginaDeReporte(const QString& reporte, const QString& carpeta) {
    QString error;
    const std::optional<QString> ruta = UbicarReporte(reporte, carpeta, error);
    const std::optional<DisenoReporte> diseno = ruta ? CargarDiseno(*ruta, error) : std::nullopt;
    return diseno ? PaginaDeDiseno(*diseno) : QPageLayout();
}

void InstalarMotor() { kit::InstalarMotorReportes(std::make_unique<MotorQt>()); }

}  // namespace report
