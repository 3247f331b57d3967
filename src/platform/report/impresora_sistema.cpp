/*
 * Finds the spooler's printer that a print goes to, and asks CUPS directly about one queue's
 * state, turning each outcome into a Spanish message. BuscarImpresora relies on Qt's printer
 * lookups under a bounded wait and checks after each lookup whether the spooler stopped answering.
 * When a listed printer cannot be read, it falls back on PreguntarCola. PreguntarCola sends one
 * IPP attributes request per resource, first as a printer and then as a class, either on a
 * connection it opens aside or on the caller's. ColaSinRecepcion turns a queue state into the
 * message for a queue that cannot take a job.
 */
#include "platform/report/impresora_sistema.h"

#include "platform/report/razones_ipp.h"
#include "platform/ui/conexion_cups.h"
#include "platform/ui/trabajo_aparte.h"

#include <QStringList>
#include <iterator>
#include <cups/cups.h>

namespace report {

namespace {

// Quotes each name and joins them with commas: {A, B} gives "A", "B", for the printer lists inside
// messages.
QString Lista(const QStringList& nombres) {
    QStringList entre;
    for (const QString& n : nombres) entre << QLatin1Char('"') + n + QLatin1Char('"');
    return entre.join(QStringLiteral(", "));
}

// The printers the spooler has, sorted.
QStringList ImpresorasInstaladas() {
    QStringList nombres = QPrinterInfo::availablePrinterNames();
    nombres.sort(Qt::CaseInsensitive);
    return nombres;
}

// An empty queue name, as when no printer was named, leaves the printer out of the message.
QString SinServicio(const QString& cola) {
    if (cola.isEmpty())
        return QStringLiteral("No se imprimió nada: el servicio de impresión de este equipo (CUPS) no responde.");
    return QStringLiteral("No se imprimió nada en la impresora \"%1\": el servicio de impresión de este equipo "
                          "(CUPS) no responde.")
        .arg(cola);
}

// By the time this is called, instaladas may already have lost the asked name because its queue
// proved gone, so the list names only printers that remain.
QString NoInstalada(const QString& nombre, const QStringList& instaladas) {
    return instaladas.isEmpty()
               ? QStringLiteral("La impresora \"%1\" no está instalada en este equipo, que no tiene ninguna impresora.")
                     .arg(nombre)
               : QStringLiteral("La impresora \"%1\" no está instalada en este equipo. Impresoras instaladas: %2.")
                     .arg(nombre, Lista(instaladas));
}

}  // namespace

EstadoCola PreguntarCola(const QString& cola) {
    EstadoCola estado;
    // estado is captured by reference and written inside the aside work; the connection exists
    // only for that one question.
    ui::AparteSinEntrada([&] {
        ui::ConexionCups conexion;
        estado = PreguntarCola(conexion, cola);
    });
    return estado;
}

EstadoCola PreguntarCola(ui::ConexionCups& conexion, const QString& cola) {
    EstadoCola estado;
    // A printer's instance ("cola/instancia") is its printer's queue.
    const QByteArray nombre = cola.section(QLatin1Char('/'), 0, 0).toUtf8();
    // A printer, or else a class of printers, of the spooler.
    for (const char* recurso : {"/printers/%s", "/classes/%s"}) {
        char uri[HTTP_MAX_URI];
        // The URI names the spooler on localhost, with the queue name coded into the resource
        // path.
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, recurso,
                         nombre.constData());
        ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const atributos[] = {"printer-is-accepting-jobs", "printer-state", "printer-state-message",
                                                "printer-state-reasons"};
        ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(atributos)), nullptr, atributos);
        ipp_t* respuesta = conexion.Pedir(pedido);
        // With no response, the status comes from the last CUPS error, which is how an unavailable
        // service is told apart from other failures.
        const ipp_status_t codigo = respuesta ? ippGetStatusCode(respuesta) : cupsLastError();
        // A silent connection or an unavailable service ends the loop at once, so the class
        // resource is not tried.
        if (conexion.SinRespuesta() || (!respuesta && codigo == IPP_STATUS_ERROR_SERVICE_UNAVAILABLE)) {
            estado.situacion = EstadoCola::Situacion::SinServicio;
        } else if (respuesta && codigo <= IPP_STATUS_OK_EVENTS_COMPLETE) {
            bool acepta = true;
            if (ipp_attribute_t* a = ippFindAttribute(respuesta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
                acepta = ippGetBoolean(a, 0);
            bool detenida = false;
            if (ipp_attribute_t* a = ippFindAttribute(respuesta, "printer-state", IPP_TAG_ENUM))
                detenida = ippGetInteger(a, 0) == IPP_PSTATE_STOPPED;
            if (ipp_attribute_t* a = ippFindAttribute(respuesta, "printer-state-message", IPP_TAG_TEXT))
                estado.motivo = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
            // The administrator's message wins; only when it is missing or blank are the state
            // reasons turned into text.
            if (estado.motivo.isEmpty())
                estado.motivo = RazonesIpp(ippFindAttribute(respuesta, "printer-state-reasons", IPP_TAG_KEYWORD));
            // Refusal outranks a stop: a queue both stopped and rejecting is Rechaza, since it
            // takes no job at all.
            estado.situacion = !acepta    ? EstadoCola::Situacion::Rechaza
                               : detenida ? EstadoCola::Situacion::Detenida
                                          : EstadoCola::Situacion::Lista;
        } else if (codigo == IPP_STATUS_ERROR_NOT_FOUND) {
            // Not found as a printer moves on to the class resource. If the class is not found
            // either, the loop ends and NoExiste is returned.
            estado.situacion = EstadoCola::Situacion::NoExiste;
            ippDelete(respuesta);
            continue;
        }
        // Any other error status leaves situacion Desconocida, so the job's own send reports what
        // happens.
        ippDelete(respuesta);
        return estado;
    }
    return estado;
}

QString ColaSinRecepcion(const QString& cola, const EstadoCola& estado) {
    switch (estado.situacion) {
    case EstadoCola::Situacion::Rechaza:
        return estado.motivo.isEmpty()
                   ? QStringLiteral("La impresora \"%1\" no acepta trabajos: no se imprimió nada.").arg(cola)
                   : QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió nada.")
                         .arg(cola, estado.motivo);
    case EstadoCola::Situacion::NoExiste:
        return QStringLiteral("No se imprimió nada en la impresora \"%1\": ya no está instalada en este equipo (se "
                              "quitó su cola).")
            .arg(cola);
    case EstadoCola::Situacion::SinServicio: return SinServicio(cola);
    case EstadoCola::Situacion::Lista:
    // Detenida takes and holds jobs, so like Lista and Desconocida it yields no message.
    case EstadoCola::Situacion::Detenida:
    case EstadoCola::Situacion::Desconocida: break;
    }
    return {};
}

ImpresoraSistema BuscarImpresora(const QString& nombre) {
    ImpresoraSistema r;
    const QString buscado = nombre.trimmed();
    // Qt's lookups below ask the spooler through the client's default
    // connection: asked first whether it answers, and bounded.
    const ui::EsperaCupsAcotada espera;
    // Resets r so that an info or error gathered before the spooler stopped answering is not
    // returned along with SinServicio.
    const auto sinServicio = [&] {
        r = ImpresoraSistema();
        r.estado = ImpresoraSistema::Estado::SinServicio;
        r.error = SinServicio(buscado);
        return r;
    };
    // Checked before any lookup and again after each one, since Qt's calls do not themselves tell
    // a silent spooler from a missing printer.
    if (espera.SinRespuesta()) return sinServicio();
    if (!buscado.isEmpty()) {
        // The name as the spooler knows it: the printer dialog and the
        // configuration may differ from it in letter case only. The verdict
        // and the printers it names come from one answer of the spooler.
        QStringList instaladas = ImpresorasInstaladas();
        if (espera.SinRespuesta()) return sinServicio();
        for (const QString& n : instaladas) {
            // The match ignores letter case, and every later lookup uses the spooler's own
            // spelling n.
            if (n.compare(buscado, Qt::CaseInsensitive) != 0) continue;
            r.info = QPrinterInfo::printerInfo(n);
            if (espera.SinRespuesta()) return sinServicio();
            if (!r.info.isNull()) {
                r.estado = ImpresoraSistema::Estado::Encontrada;
                return r;
            }
            // Listed a moment ago, and not there when asked for: the spooler
            // says what it is now.
            const EstadoCola cola = PreguntarCola(n);
            if (cola.situacion == EstadoCola::Situacion::SinServicio) return sinServicio();
            // The queue exists or its state is unknown, so the lookup is tried once more. A second
            // null is reported as missing data, not as a missing printer.
            if (cola.situacion != EstadoCola::Situacion::NoExiste) {
                r.info = QPrinterInfo::printerInfo(n);
                if (espera.SinRespuesta()) return sinServicio();
                r.estado = r.info.isNull() ? ImpresoraSistema::Estado::NoInstalada : ImpresoraSistema::Estado::Encontrada;
                if (r.info.isNull())
                    r.error = QStringLiteral("No se imprimió nada en la impresora \"%1\": el servicio de impresión de "
                                             "este equipo no dio sus datos.")
                                  .arg(n);
                return r;
            }
            // A queue the spooler calls gone is dropped from the list so the message does not
            // offer it, and the search stops at this first match.
            instaladas.removeAll(n);
            break;
        }
        // Reached when no installed name matches, or when the matching queue turned out to be
        // gone.
        r.estado = ImpresoraSistema::Estado::NoInstalada;
        r.error = NoInstalada(buscado, instaladas);
        return r;
    }
    // With no name, the default printer is used when the spooler has one.
    r.info = QPrinterInfo::defaultPrinter();
    if (espera.SinRespuesta()) return sinServicio();
    if (!r.info.isNull()) {
        r.estado = ImpresoraSistema::Estado::Encontrada;
        return r;
    }
    // Listed only now: the default printer needs no list.
    const QStringList instaladas = ImpresorasInstaladas();
    if (espera.SinRespuesta()) return sinServicio();
    // An empty list means the workstation has no printers at all. Otherwise the caller must choose
    // among those listed.
    if (instaladas.isEmpty()) {
        r.estado = ImpresoraSistema::Estado::SinImpresoras;
        r.error = QStringLiteral("No hay ninguna impresora instalada en este equipo.");
        return r;
    }
    r.estado = ImpresoraSistema::Estado::SinPredeterminada;
    r.error = QStringLiteral("No hay una impresora predeterminada en este equipo: elija una de las instaladas (%1).")
                  .arg(Lista(instaladas));
    return r;
}

}  // namespace report
