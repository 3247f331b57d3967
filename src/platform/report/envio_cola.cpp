/*
 * Sends a drawn report to a CUPS queue and tells the user what became of it. EnviarACola first
 * asks the queue whether it can receive, then draws the job into a randomly named PDF in the
 * temporary folder and checks that the file ends in "%%EOF". It then gathers the print options
 * from the QPrinter, sends the file with EnviarTrabajo through ui::AparteSinEntrada, and Juzgar
 * turns the reply into a result and a Spanish message. RondaImpresion keeps a stack of nested
 * rounds through one static pointer. Its static methods act on the innermost round, or do nothing
 * and return the plain answer when no round exists.
 */
#include "platform/report/envio_cola.h"

#include "platform/report/impresora_sistema.h"
#include "platform/report/trabajo_cups.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/opciones_cups.h"
#include "platform/ui/registro_provisional.h"
#include "platform/ui/escritura_pdf.h"
#include "platform/ui/trabajo_aparte.h"

#include <QDir>
#include <QPdfWriter>
#include <QPrintEngine>
#include <QPrinter>
#include <utility>

#include <sys/stat.h>
#include <unistd.h>

namespace report {

namespace {

// Sets only the result and the message; every other field of EnvioCola keeps its default.
EnvioCola Resultado(EnvioCola::Resultado resultado, const QString& mensaje = QString()) {
    EnvioCola e;
    e.resultado = resultado;
    e.mensaje = mensaje;
    return e;
}

QString NoRecibido(const QString& cola, const QString& motivo) {
    return motivo.isEmpty() ? QStringLiteral("La impresora \"%1\" no recibió el trabajo: no se imprimió nada.").arg(cola)
                            : QStringLiteral("La impresora \"%1\" no recibió el trabajo (%2): no se imprimió nada.")
                                  .arg(cola, motivo);
}

QString Detenida(const QString& cola, const QString& motivo) {
    return motivo.isEmpty()
               ? QStringLiteral("La impresora \"%1\" está detenida: el trabajo quedó en su cola y se imprimirá cuando "
                                "la reanuden.")
                     .arg(cola)
               : QStringLiteral("La impresora \"%1\" está detenida (%2): el trabajo quedó en su cola y se imprimirá "
                                "cuando la reanuden.")
                     .arg(cola, motivo);
}

// Names the temporary folder with the platform's separators, so the user can find the folder that
// failed.
QString NoPreparado(const QString& cola, const QString& motivo) {
    return QStringLiteral("No se imprimió nada en la impresora \"%1\": no se pudo escribir el trabajo en la carpeta "
                          "temporal %2: %3.")
        .arg(cola, QDir::toNativeSeparators(QDir::tempPath()), motivo);
}

// The options Qt's own print engine gives a job, from the printer's state
// once the job is drawn (the page is the last one set).
OpcionesTrabajo OpcionesDe(QPrinter& impresora) {
    OpcionesTrabajo o;
    const QPageLayout pagina = impresora.pageLayout();
    o.append({QByteArrayLiteral("media"), pagina.pageSize().key().toLocal8Bit()});
    // Copies and collation are sent only for more than one copy; a single copy adds neither
    // option.
    if (const int copias = impresora.copyCount(); copias > 1) {
        o.append({QByteArrayLiteral("copies"), QByteArray::number(copias)});
        if (impresora.collateCopies()) o.append({QByteArrayLiteral("Collate"), QByteArrayLiteral("True")});
    }
    const bool vertical = pagina.orientation() == QPageLayout::Portrait;
    switch (impresora.duplex()) {
    case QPrinter::DuplexNone: o.append({QByteArrayLiteral("sides"), QByteArrayLiteral("one-sided")}); break;
    // With automatic duplex, the binding edge follows the orientation: a landscape page gives
    // "two-sided-short-edge".
    case QPrinter::DuplexAuto:
        o.append({QByteArrayLiteral("sides"),
                  vertical ? QByteArrayLiteral("two-sided-long-edge") : QByteArrayLiteral("two-sided-short-edge")});
        break;
    case QPrinter::DuplexLongSide: o.append({QByteArrayLiteral("sides"), QByteArrayLiteral("two-sided-long-edge")}); break;
    case QPrinter::DuplexShortSide:
        o.append({QByteArrayLiteral("sides"), QByteArrayLiteral("two-sided-short-edge")});
        break;
    }
    // CUPS takes "landscape" as a flag, so its value is left empty.
    if (!vertical) o.append({QByteArrayLiteral("landscape"), QByteArray()});
    if (QPrintEngine* motor = impresora.printEngine()) {
        // The engine's property holds name/value pairs in one flat list, read two at a time. A
        // trailing name without a value is dropped: {"a","1","b"} yields only a=1.
        const QStringList propias = motor->property(ui::kOpcionesCups).toStringList();
        for (qsizetype i = 0; i + 1 < propias.size(); i += 2)
            o.append({propias.at(i).toLocal8Bit(), propias.at(i + 1).toLocal8Bit()});
    }
    return o;
}

// The size of the drawn job when it is a whole PDF (its end of file is
// there); -1 with the reason otherwise.
qint64 TamanoEntero(const ui::ArchivoProvisional& archivo, QString& motivo) {
    struct stat datos {};
    // Asks about the open descriptor, so the size is that of the file that was written, whatever
    // happens to its name.
    if (::fstat(archivo.Descriptor(), &datos) != 0) {
        motivo = ui::MotivoError(errno);
        return -1;
    }
    const qint64 tamano = datos.st_size;
    // Reads at most the last 1024 bytes. A 300-byte file is read whole from offset 0; a 5000-byte
    // file is read from offset 3976.
    QByteArray cola(qMin<qint64>(tamano, 1024), Qt::Uninitialized);
    // An empty file, a short read or a tail without "%%EOF" all give the same incomplete-PDF
    // reason.
    if (tamano <= 0 || ::pread(archivo.Descriptor(), cola.data(), size_t(cola.size()), tamano - cola.size()) !=
                           cola.size() ||
        !cola.contains("%%EOF")) {
        motivo = QStringLiteral("el PDF del trabajo quedó incompleto");
        return -1;
    }
    return tamano;
}

// What became of the job, as the user is told it.
EnvioCola Juzgar(const QString& cola, const RespuestaTrabajo& r) {
    using Fin = RespuestaTrabajo::Fin;
    // Carries its own leading blank and parentheses so it can be appended straight after the
    // queue's name; it is empty when CUPS gave no reasons.
    const QString razones = r.razones.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(r.razones);
    switch (r.fin) {
    // A bare state marked SinServicio lets ColaSinRecepcion word the outage exactly as it does
    // before a send.
    case Fin::SinServicio: {
        EstadoCola sin;
        sin.situacion = EstadoCola::Situacion::SinServicio;
        return Resultado(EnvioCola::Resultado::NoEnviado, ColaSinRecepcion(cola, sin));
    }
    case Fin::Rechazado: {
        // The queue's own reason where it has one: gone, or refusing jobs.
        EnvioCola e = Resultado(EnvioCola::Resultado::NoEnviado, ColaSinRecepcion(cola, r.cola));
        e.colaAusente = r.cola.situacion == EstadoCola::Situacion::NoExiste;
        // Used only when the queue's state gives no reason of its own.
        if (e.mensaje.isEmpty()) e.mensaje = NoRecibido(cola, r.motivo);
        return e;
    }
    case Fin::Incompleto: {
        const QString motivo = r.motivo.isEmpty()
                                   ? QStringLiteral("el servicio de impresión de este equipo (CUPS) dejó de responder")
                                   : r.motivo;
        // A job CUPS already cancelled needs nothing from the user. Otherwise the message asks
        // them to cancel job r.trabajo if it shows up.
        if (r.cancelado)
            return Resultado(EnvioCola::Resultado::NoEnviado,
                             QStringLiteral("La impresora \"%1\" no recibió el trabajo entero (%2): no se imprimió nada.")
                                 .arg(cola, motivo));
        return Resultado(EnvioCola::Resultado::NoEnviado,
                         QStringLiteral("La impresora \"%1\" no recibió el trabajo entero (%2): no se imprimió nada. Si "
                                        "el trabajo %3 aparece en su cola, cancélelo.")
                             .arg(cola, motivo)
                             .arg(r.trabajo));
    }
    case Fin::Incierto:
        // The first arg fills %1 (the queue) even though %2 appears first in the text, because arg
        // replaces the lowest-numbered marker.
        return Resultado(EnvioCola::Resultado::Incierto,
                         QStringLiteral("El servicio de impresión de este equipo (CUPS) dejó de responder cuando ya "
                                        "tenía el trabajo %2 de la impresora \"%1\": puede que se imprima. Revise su "
                                        "cola antes de volver a imprimir.")
                             .arg(cola)
                             .arg(r.trabajo));
    case Fin::Entregado: break;
    }
    // A delivered job whose state could not be read counts as taken.
    if (!r.estadoLeido) return Resultado(EnvioCola::Resultado::Tomado);
    const bool detenida = r.cola.situacion == EstadoCola::Situacion::Detenida;
    switch (r.estado) {
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_COMPLETED: return Resultado(EnvioCola::Resultado::Tomado);
    // A pending job counts as taken unless the queue is stopped; then it is reported as waiting.
    case IPP_JSTATE_PENDING:
        // In line for a printer that prints, or kept by a stopped one.
        if (!detenida) return Resultado(EnvioCola::Resultado::Tomado);
        return Resultado(EnvioCola::Resultado::EnEspera, Detenida(cola, r.cola.motivo));
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_STOPPED:
        // A stopped queue explains the wait. Otherwise the job itself is held, and its reasons are
        // shown.
        if (detenida) return Resultado(EnvioCola::Resultado::EnEspera, Detenida(cola, r.cola.motivo));
        return Resultado(EnvioCola::Resultado::EnEspera,
                         QStringLiteral("El trabajo quedó retenido en la cola de la impresora \"%1\"%2: se imprimirá "
                                        "cuando lo liberen.")
                             .arg(cola, razones));
    case IPP_JSTATE_CANCELED:
    // Cancelled and aborted jobs, and any state not listed, fall through to NoEnviado.
    case IPP_JSTATE_ABORTED: break;
    }
    return Resultado(EnvioCola::Resultado::NoEnviado,
                     QStringLiteral("La impresora \"%1\" no imprimió el trabajo%2: no se imprimió nada.").arg(cola, razones));
}

}  // namespace

EnvioCola EnviarACola(QPrinter& impresora, const QString& cola, const DibujoEnvio& dibujar) {
    // Checked before anything is drawn, so a missing or refusing queue costs no drawing.
    // colaAusente tells the caller the queue does not exist.
    const EstadoCola antes = PreguntarCola(cola);
    if (const QString no = ColaSinRecepcion(cola, antes); !no.isEmpty()) {
        EnvioCola e = Resultado(EnvioCola::Resultado::NoEnviado, no);
        e.colaAusente = antes.situacion == EstadoCola::Situacion::NoExiste;
        return e;
    }
    // The job in a file of the program's own, in the temporary folder: an
    // unnamed one goes with the program however it ends, a named one is
    // recorded and removed at the next start. The folder is everyone's: a
    // name no one can foresee is one no one can plant a link or a folder at.
    ui::ArchivoProvisional archivo(
        QDir(QDir::tempPath()).filePath(QStringLiteral("vqtrabajo-") + ui::TextoAzar() + QStringLiteral(".pdf")));
    // motivo holds a file or system reason; error holds the drawing callback's own message.
    QString motivo;
    QString error;
    if (!archivo.Crear(&motivo)) return Resultado(EnvioCola::Resultado::NoDibujado, NoPreparado(cola, motivo));
    // When DibujarPdf gives no file reason, the failure came from the callback, so its message is
    // shown as it is.
    if (!ui::DibujarPdf(archivo, impresora.docName(), [&](QPdfWriter& pdf) { return dibujar(pdf, error); }, &motivo,
                        &impresora))
        return Resultado(EnvioCola::Resultado::NoDibujado, motivo.isEmpty() ? error : NoPreparado(cola, motivo));
    const qint64 tamano = TamanoEntero(archivo, motivo);
    // Nothing goes to CUPS unless the file is a whole PDF.
    if (tamano < 0) return Resultado(EnvioCola::Resultado::NoDibujado, NoPreparado(cola, motivo));

    // Read after drawing, because the page the options describe is the last one set.
    const OpcionesTrabajo opciones = OpcionesDe(impresora);
    const QByteArray titulo = impresora.docName().toUtf8();
    RespuestaTrabajo respuesta;
    // The size passed is the one TamanoEntero checked, and the file is sent through its
    // descriptor.
    ui::AparteSinEntrada([&] { respuesta = EnviarTrabajo(cola, titulo, opciones, archivo.Descriptor(), tamano); });
    return Juzgar(cola, respuesta);
}

QString ColaAusente(const QString& cola) {
    const EstadoCola estado = PreguntarCola(cola);
    // Only a missing queue or a service that is down gives a message; a stopped or refusing queue
    // gives an empty one.
    if (estado.situacion != EstadoCola::Situacion::NoExiste && estado.situacion != EstadoCola::Situacion::SinServicio)
        return {};
    return ColaSinRecepcion(cola, estado);
}

namespace {
// Points to the innermost live round; null when no round exists.
RondaImpresion*& RondaActual() {
    static RondaImpresion* ronda = nullptr;
    return ronda;
}
}  // namespace

// Each round pushes itself on construction and restores the previous one on destruction, so rounds
// must end in the reverse order they began.
RondaImpresion::RondaImpresion() : anterior_(std::exchange(RondaActual(), this)) {}

RondaImpresion::~RondaImpresion() { RondaActual() = anterior_; }

// A copia of zero or less marks a round that is not printing copies: Anotar counts nothing and
// Explicar leaves messages unchanged.
void RondaImpresion::Copia(int copia, int copias) {
    copia_ = copia;
    copias_ = copias;
}

void RondaImpresion::Anotar(const EnvioCola& envio) {
    RondaImpresion* r = RondaActual();
    if (!r) return;
    // Reflects only the latest send; each call overwrites it.
    r->noEnviado_ = !envio.Enviado();
    if (envio.Enviado() && r->copia_ > 0) ++r->tomadas_;
}

void RondaImpresion::AnotarFallo() {
    if (RondaImpresion* r = RondaActual()) r->noEnviado_ = true;
}

// With copia_ 3, copias_ 5 and tomadas_ 2, "No se imprimió nada" becomes "No se imprimió la copia
// 3" and " Ya se habían impreso 2 de las 5 copias." is appended. Both the capitalised and the
// lowercase forms are replaced.
QString RondaImpresion::Explicar(QString mensaje) {
    const RondaImpresion* r = RondaActual();
    if (!r || r->copia_ <= 0 || r->tomadas_ == 0) return mensaje;
    const QString copia = QStringLiteral("la copia %1").arg(r->copia_);
    mensaje.replace(QStringLiteral("No se imprimió nada"), QStringLiteral("No se imprimió ") + copia)
        .replace(QStringLiteral("no se imprimió nada"), QStringLiteral("no se imprimió ") + copia);
    return mensaje + (r->tomadas_ == 1 ? QStringLiteral(" Ya se había impreso 1 de las %1 copias.").arg(r->copias_)
                                       : QStringLiteral(" Ya se habían impreso %1 de las %2 copias.")
                                             .arg(r->tomadas_)
                                             .arg(r->copias_));
}

// Answers true only the first time a queue waits within a round, comparing names without regard to
// case. With no round it always answers true.
bool RondaImpresion::AvisarEspera(const QString& cola) {
    RondaImpresion* r = RondaActual();
    if (!r) return true;
    if (r->avisadas_.contains(cola, Qt::CaseInsensitive)) return false;
    r->avisadas_.append(cola);
    return true;
}

}  // namespace report
