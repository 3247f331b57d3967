#include "platform/report/trabajo_cups.h"

#include "platform/report/razones_ipp.h"
#include "platform/ui/conexion_cups.h"

#include <cups/cups.h>

#include <algorithm>
#include <cerrno>
#include <iterator>
#include <mutex>
#include <unistd.h>

namespace report {

namespace {

std::mutex& mutexObservador() {
    static std::mutex m;
    return m;
}

ObservadorEnvio& observador() {
    static ObservadorEnvio o;
    return o;
}

void Anunciar(EtapaEnvio etapa, int trabajo) {
    ObservadorEnvio o;
    {
        const std::lock_guard<std::mutex> l(mutexObservador());
        o = observador();
    }
    if (o) o(etapa, trabajo);
}

// The state of job `trabajo` as the spooler keeps it; false when it did not say.
bool LeerEstado(ui::ConexionCups& conexion, int trabajo, RespuestaTrabajo& r) {
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, "/jobs/%d", trabajo);
    ipp_t* pedido = ippNewRequest(IPP_OP_GET_JOB_ATTRIBUTES);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "job-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    static const char* const atributos[] = {"job-state", "job-state-reasons"};
    ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes", int(std::size(atributos)),
                  nullptr, atributos);
    ipp_t* respuesta = conexion.Pedir(pedido);
    ipp_attribute_t* estado =
        respuesta && ippGetStatusCode(respuesta) <= IPP_STATUS_OK_EVENTS_COMPLETE
            ? ippFindAttribute(respuesta, "job-state", IPP_TAG_ENUM)
            : nullptr;
    if (estado) {
        r.estadoLeido = true;
        r.estado = ipp_jstate_t(ippGetInteger(estado, 0));
        r.razones = RazonesIpp(ippFindAttribute(respuesta, "job-state-reasons", IPP_TAG_KEYWORD));
    }
    ippDelete(respuesta);
    return estado != nullptr;
}

// Asks the spooler to make the job (its document follows); its id, 0 when
// none was made. The request the client's own job creation sends, without
// the two lookups of the printer it makes first (the queue was just asked).
int CrearTrabajo(ui::ConexionCups& conexion, const QByteArray& nombre, const QByteArray& titulo,
                 const OpcionesTrabajo& opciones) {
    const QByteArray recurso = "/printers/" + nombre;
    char uri[HTTP_MAX_URI];
    httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", ippPort(), "%s",
                     recurso.constData());
    ipp_t* pedido = ippNewRequest(IPP_OP_CREATE_JOB);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
    ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "requesting-user-name", nullptr, cupsUser());
    if (!titulo.isEmpty()) ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_NAME, "job-name", nullptr, titulo.constData());
    cups_option_t* lista = nullptr;
    int cantidad = 0;
    for (const auto& [opcion, valor] : opciones)
        cantidad = cupsAddOption(opcion.constData(), valor.constData(), cantidad, &lista);
    cupsEncodeOptions2(pedido, cantidad, lista, IPP_TAG_OPERATION);
    cupsEncodeOptions2(pedido, cantidad, lista, IPP_TAG_JOB);
    cupsFreeOptions(cantidad, lista);
    ipp_t* respuesta = conexion.Pedir(pedido, recurso.constData());
    ipp_attribute_t* id = respuesta && ippGetStatusCode(respuesta) <= IPP_STATUS_OK_EVENTS_COMPLETE
                              ? ippFindAttribute(respuesta, "job-id", IPP_TAG_INTEGER)
                              : nullptr;
    const int trabajo = id ? std::max(0, ippGetInteger(id, 0)) : 0;
    ippDelete(respuesta);
    return trabajo;
}

bool Terminado(ipp_jstate_t estado) { return estado == IPP_JSTATE_CANCELED || estado == IPP_JSTATE_ABORTED; }

}  // namespace

ObservadorEnvio ObservarEnvio(ObservadorEnvio nuevo) {
    const std::lock_guard<std::mutex> l(mutexObservador());
    return std::exchange(observador(), std::move(nuevo));
}

RespuestaTrabajo EnviarTrabajo(const QString& cola, const QByteArray& titulo, const OpcionesTrabajo& opciones,
                               int descriptor, qint64 tamano) {
    RespuestaTrabajo r;
    ui::ConexionCups conexion;
    http_t* http = conexion.Http();
    if (!http) return r;
    // A printer's instance ("cola/instancia") prints on its printer's queue.
    const QByteArray nombre = cola.section(QLatin1Char('/'), 0, 0).toUtf8();
    Anunciar(EtapaEnvio::Conectado, 0);

    r.trabajo = CrearTrabajo(conexion, nombre, titulo, opciones);
    if (r.trabajo == 0) {
        const ipp_status_t codigo = cupsLastError();
        if (conexion.SinRespuesta() || codigo == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE) return r;
        r.fin = RespuestaTrabajo::Fin::Rechazado;
        r.motivo = QString::fromUtf8(cupsLastErrorString()).trimmed();
        // Why, as the queue tells it now: gone, or refusing with its reason.
        r.cola = PreguntarCola(conexion, cola);
        return r;
    }
    Anunciar(EtapaEnvio::Creado, r.trabajo);

    bool entero = cupsStartDocument(http, nombre.constData(), r.trabajo, titulo.constData(), CUPS_FORMAT_PDF, 1) ==
                  HTTP_STATUS_CONTINUE;
    QByteArray bloque(64 * 1024, Qt::Uninitialized);
    for (qint64 desde = 0; entero && desde < tamano;) {
        const ssize_t leidos =
            ::pread(descriptor, bloque.data(), size_t(std::min<qint64>(bloque.size(), tamano - desde)), desde);
        if (leidos < 0 && errno == EINTR) continue;
        entero = leidos > 0 && cupsWriteRequestData(http, bloque.constData(), size_t(leidos)) == HTTP_STATUS_CONTINUE;
        desde += std::max<ssize_t>(leidos, 0);
    }
    if (!entero) {
        r.fin = RespuestaTrabajo::Fin::Incompleto;
        if (!conexion.SinRespuesta()) r.motivo = QString::fromUtf8(cupsLastErrorString()).trimmed();
        // Half a document is no printout: the job goes, on a connection of
        // its own (this one is in the middle of a request).
        ui::ConexionCups otra;
        if (otra.Http()) {
            const ipp_status_t cancelacion = cupsCancelJob2(otra.Http(), nombre.constData(), r.trabajo, 0);
            r.cancelado = !otra.SinRespuesta() && (cancelacion <= IPP_STATUS_OK_EVENTS_COMPLETE ||
                                                  (LeerEstado(otra, r.trabajo, r) && Terminado(r.estado)));
        }
        return r;
    }
    Anunciar(EtapaEnvio::DocumentoEnviado, r.trabajo);

    const ipp_status_t final = cupsFinishDocument(http, nombre.constData());
    const bool respondio = !conexion.SinRespuesta() && final != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE;
    if (final > IPP_STATUS_OK_EVENTS_COMPLETE) r.motivo = QString::fromUtf8(cupsLastErrorString()).trimmed();
    // Asked on this connection while it answers, else on a new one (a
    // spooler that came back tells what it kept).
    const auto preguntar = [&](const auto& pedido) {
        if (respondio) return pedido(conexion);
        ui::ConexionCups otra;
        return pedido(otra);
    };
    // The job by its id.
    const bool leido = preguntar([&](ui::ConexionCups& c) { return LeerEstado(c, r.trabajo, r); });
    // Its client may tell a request it gave up as a success: only an answer
    // read says the job was taken.
    if (!leido && (!respondio || final > IPP_STATUS_OK_EVENTS_COMPLETE)) {
        r.fin = RespuestaTrabajo::Fin::Incierto;
        return r;
    }
    r.fin = RespuestaTrabajo::Fin::Entregado;
    // A job in line may be kept by a stopped queue: the queue says which.
    if (r.estadoLeido && (r.estado == IPP_JSTATE_PENDING || r.estado == IPP_JSTATE_HELD ||
                          r.estado == IPP_JSTATE_STOPPED)) {
        r.cola = preguntar([&](ui::ConexionCups& c) { return PreguntarCola(c, cola); });
    }
    return r;
}

}  // namespace report
