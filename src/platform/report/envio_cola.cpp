#include "platform/report/envio_cola.h"

#include "platform/report/impresora_sistema.h"
#include "platform/report/razones_ipp.h"

#include <QPrinter>
#include <QVector>
#include <iterator>
#include <optional>
#include <utility>
#include <cups/cups.h>

namespace report {

namespace {

// One job of this user in a queue, as the spooler keeps it.
struct TrabajoPropio {
    int id = 0;
    ipp_jstate_t estado = IPP_JSTATE_PENDING;
    QString razones;
};

// Every job of this user in `cola`, done ones too (a job may be printed
// before it is looked for); nullopt when the spooler did not give them.
std::optional<QVector<TrabajoPropio>> TrabajosPropios(const QString& cola) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/printers/%s",
                     cola.toUtf8().constData());
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOBS);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    ippAddBoolean(pedido, IPP_TAG_OPERATION, "my-jobs", 1);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "which-jobs", nullptr, "all");
    static const char* const atributos[] = {"job-id", "job-state", "job-state-reasons"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(atributos)),
                  nullptr, atributos);
    ipp_t* respuesta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
    if (!respuesta || ippGetStatusCode(respuesta) > IPP_STATUS_OK_EVENTS_COMPLETE) {
        ippDelete(respuesta);
        return std::nullopt;
    }
    QVector<TrabajoPropio> trabajos;
    TrabajoPropio actual;
    const auto cerrar = [&] {
        if (actual.id > 0) trabajos.append(actual);
        actual = {};
    };
    for (ipp_attribute_t* a = ippFirstAttribute(respuesta); a; a = ippNextAttribute(respuesta)) {
        // A nameless attribute, or another group, ends a job's attributes.
        if (ippGetGroupTag(a) != IPP_TAG_JOB || !ippGetName(a)) {
            cerrar();
            continue;
        }
        const char* nombre = ippGetName(a);
        if (qstrcmp(nombre, "job-id") == 0 && ippGetValueTag(a) == IPP_TAG_INTEGER)
            actual.id = ippGetInteger(a, 0);
        else if (qstrcmp(nombre, "job-state") == 0 && ippGetValueTag(a) == IPP_TAG_ENUM)
            actual.estado = ipp_jstate_t(ippGetInteger(a, 0));
        else if (qstrcmp(nombre, "job-state-reasons") == 0)
            actual.razones = RazonesIpp(a);
    }
    cerrar();
    ippDelete(respuesta);
    return trabajos;
}

int MayorId(const QVector<TrabajoPropio>& trabajos) {
    int mayor = 0;
    for (const TrabajoPropio& t : trabajos) mayor = std::max(mayor, t.id);
    return mayor;
}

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

// What became of the job `trabajo`, just sent to `cola`.
EnvioCola Destino(const QString& cola, const TrabajoPropio& trabajo) {
    const QString motivo = trabajo.razones.isEmpty() ? QString() : QStringLiteral(" (%1)").arg(trabajo.razones);
    switch (trabajo.estado) {
    case IPP_JSTATE_PROCESSING:
    case IPP_JSTATE_COMPLETED: return Resultado(EnvioCola::Resultado::Tomado);
    case IPP_JSTATE_PENDING: {
        // In line for a printer that prints, or kept by a stopped one.
        const EstadoCola estado = PreguntarCola(cola);
        if (estado.situacion != EstadoCola::Situacion::Detenida) return Resultado(EnvioCola::Resultado::Tomado);
        return Resultado(EnvioCola::Resultado::EnEspera, Detenida(cola, estado.motivo));
    }
    case IPP_JSTATE_HELD:
    case IPP_JSTATE_STOPPED: {
        const EstadoCola estado = PreguntarCola(cola);
        if (estado.situacion == EstadoCola::Situacion::Detenida)
            return Resultado(EnvioCola::Resultado::EnEspera, Detenida(cola, estado.motivo));
        return Resultado(EnvioCola::Resultado::EnEspera,
                         QStringLiteral("El trabajo quedó retenido en la cola de la impresora \"%1\"%2: se imprimirá "
                                        "cuando lo liberen.")
                             .arg(cola, motivo));
    }
    case IPP_JSTATE_CANCELED:
    case IPP_JSTATE_ABORTED: break;
    }
    return Resultado(EnvioCola::Resultado::NoEnviado,
                     QStringLiteral("La impresora \"%1\" no imprimió el trabajo%2: no se imprimió nada.").arg(cola, motivo));
}

}  // namespace

EnvioCola EnviarACola(QPrinter& impresora, const DibujoEnvio& dibujar) {
    const QString cola = impresora.printerName();
    const EstadoCola antes = PreguntarCola(cola);
    if (const QString no = ColaSinRecepcion(cola, antes); !no.isEmpty()) return Resultado(EnvioCola::Resultado::NoEnviado, no);
    // The jobs there were: the one this print adds is the one after them.
    const std::optional<QVector<TrabajoPropio>> previos = TrabajosPropios(cola);
    if (!previos) {
        // A spooler that keeps its jobs to itself: its answer to the send is
        // all there is. The queue asked again leaves no earlier error to be
        // read as that answer.
        const EstadoCola ahora = PreguntarCola(cola);
        if (const QString no = ColaSinRecepcion(cola, ahora); !no.isEmpty())
            return Resultado(EnvioCola::Resultado::NoEnviado, no);
    }
    QString error;
    const bool dibujado = dibujar(impresora, error);
    // Qt's send is the only request since the last one of ours: its answer.
    const ipp_status_t respuesta = cupsLastError();
    const QString motivoRespuesta = QString::fromUtf8(cupsLastErrorString()).trimmed();

    QVector<TrabajoPropio> nuevos;
    if (previos) {
        const std::optional<QVector<TrabajoPropio>> despues = TrabajosPropios(cola);
        const int desde = MayorId(*previos);
        for (const TrabajoPropio& t : despues.value_or(QVector<TrabajoPropio>{}))
            if (t.id > desde) nuevos.append(t);
    }
    if (!dibujado) {
        // What a failed drawing handed over is no printout.
        for (const TrabajoPropio& t : nuevos) cupsCancelJob2(CUPS_HTTP_DEFAULT, cola.toUtf8().constData(), t.id, 0);
        return Resultado(EnvioCola::Resultado::NoDibujado, error);
    }
    if (!nuevos.isEmpty()) {
        const TrabajoPropio* ultimo = &nuevos.first();
        for (const TrabajoPropio& t : nuevos)
            if (t.id > ultimo->id) ultimo = &t;
        return Destino(cola, *ultimo);
    }
    // No job of this user came: why, as the spooler tells it now, else as it
    // answered the send.
    const EstadoCola ahora = PreguntarCola(cola);
    if (const QString no = ColaSinRecepcion(cola, ahora); !no.isEmpty()) return Resultado(EnvioCola::Resultado::NoEnviado, no);
    // A queue that takes jobs, and a send answered as taken: a job this user
    // is not shown (a spooler that lists it under another name) is still
    // the spooler's to print, and printing it again would print it twice.
    if (respuesta <= IPP_STATUS_OK_EVENTS_COMPLETE) return Resultado(EnvioCola::Resultado::Tomado);
    return Resultado(EnvioCola::Resultado::NoEnviado, NoRecibido(cola, motivoRespuesta));
}

QString ColaAusente(const QString& cola) {
    const EstadoCola estado = PreguntarCola(cola);
    if (estado.situacion != EstadoCola::Situacion::NoExiste && estado.situacion != EstadoCola::Situacion::SinServicio)
        return {};
    return ColaSinRecepcion(cola, estado);
}

namespace {
RondaImpresion*& RondaActual() {
    static RondaImpresion* ronda = nullptr;
    return ronda;
}
}  // namespace

RondaImpresion::RondaImpresion() : anterior_(std::exchange(RondaActual(), this)) {}

RondaImpresion::~RondaImpresion() { RondaActual() = anterior_; }

void RondaImpresion::Anotar(bool enviado) {
    if (RondaImpresion* r = RondaActual()) r->noEnviado_ = !enviado;
}

bool RondaImpresion::AvisarEspera(const QString& cola) {
    RondaImpresion* r = RondaActual();
    if (!r) return true;
    if (r->avisadas_.contains(cola, Qt::CaseInsensitive)) return false;
    r->avisadas_.append(cola);
    return true;
}

}  // namespace report
