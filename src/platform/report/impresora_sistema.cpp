#include "platform/report/impresora_sistema.h"

#include <QStringList>
#include <iterator>
#include <optional>
#include <cups/cups.h>

namespace report {

namespace {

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

// The queue's state as the spooler tells it; nullopt when it cannot be asked.
struct EstadoCola {
    bool aceptaTrabajos = true;
    QString mensaje;   // the reason its administrator gave, or its state
};

std::optional<EstadoCola> PreguntarCola(const QString& cola) {
    const QByteArray nombre = cola.toUtf8();
    // A printer, or else a class of printers, of the local spooler.
    for (const char* recurso : {"/printers/%s", "/classes/%s"}) {
        char uri[HTTP_MAX_URI];
        httpAssembleURIf(HTTP_URI_CODING_ALL, uri, sizeof uri, "ipp", nullptr, "localhost", 0, recurso,
                         nombre.constData());
        ipp_t* pedido = ippNewRequest(IPP_OP_GET_PRINTER_ATTRIBUTES);
        ippAddString(pedido, IPP_TAG_OPERATION, IPP_TAG_URI, "printer-uri", nullptr, uri);
        static const char* const atributos[] = {"printer-is-accepting-jobs", "printer-state-message",
                                                "printer-state-reasons"};
        ippAddStrings(pedido, IPP_TAG_OPERATION, IPP_TAG_KEYWORD, "requested-attributes",
                      int(std::size(atributos)), nullptr, atributos);
        ipp_t* respuesta = cupsDoRequest(CUPS_HTTP_DEFAULT, pedido, "/");
        const bool hallada = respuesta && ippGetStatusCode(respuesta) <= IPP_STATUS_OK_EVENTS_COMPLETE;
        std::optional<EstadoCola> estado;
        if (hallada) {
            estado.emplace();
            if (ipp_attribute_t* a = ippFindAttribute(respuesta, "printer-is-accepting-jobs", IPP_TAG_BOOLEAN))
                estado->aceptaTrabajos = ippGetBoolean(a, 0);
            if (ipp_attribute_t* a = ippFindAttribute(respuesta, "printer-state-message", IPP_TAG_TEXT))
                estado->mensaje = QString::fromUtf8(ippGetString(a, 0, nullptr)).trimmed();
            if (ipp_attribute_t* a = ippFindAttribute(respuesta, "printer-state-reasons", IPP_TAG_KEYWORD);
                a && estado->mensaje.isEmpty()) {
                QStringList razones;
                for (int i = 0; i < ippGetCount(a); ++i)
                    if (const char* r = ippGetString(a, i, nullptr); r && qstrcmp(r, "none") != 0)
                        razones << QString::fromUtf8(r);
                estado->mensaje = razones.join(QStringLiteral(", "));
            }
        }
        ippDelete(respuesta);
        if (estado) return estado;
        if (cupsLastError() != IPP_STATUS_ERROR_NOT_FOUND) return std::nullopt;
    }
    return std::nullopt;
}

QString NoAcepta(const QString& cola, const QString& motivo) {
    return motivo.isEmpty() ? QStringLiteral("La impresora \"%1\" no acepta trabajos: no se imprimió nada.").arg(cola)
                            : QStringLiteral("La impresora \"%1\" no acepta trabajos (%2): no se imprimió nada.")
                                  .arg(cola, motivo);
}

}  // namespace

QString ColaQueNoAcepta(const QString& cola) {
    if (cola.trimmed().isEmpty()) return {};
    const std::optional<EstadoCola> estado = PreguntarCola(cola);
    if (!estado || estado->aceptaTrabajos) return {};
    return NoAcepta(cola, estado->mensaje);
}

QString TrabajoNoTomado(const QString& cola) {
    const ipp_status_t respuesta = cupsLastError();
    if (respuesta <= IPP_STATUS_OK_EVENTS_COMPLETE) return {};
    const QString motivo = QString::fromUtf8(cupsLastErrorString()).trimmed();
    if (respuesta == IPP_STATUS_ERROR_NOT_ACCEPTING_JOBS) {
        const std::optional<EstadoCola> estado = PreguntarCola(cola);
        return NoAcepta(cola, estado && !estado->mensaje.isEmpty() ? estado->mensaje : motivo);
    }
    return QStringLiteral("La impresora \"%1\" no recibió el trabajo (%2): no se imprimió nada.").arg(cola, motivo);
}

ImpresoraSistema BuscarImpresora(const QString& nombre) {
    ImpresoraSistema r;
    const QString buscado = nombre.trimmed();
    if (!buscado.isEmpty()) {
        // The name as the spooler knows it: the printer dialog and the
        // configuration may differ from it in letter case only.
        const QStringList instaladas = ImpresorasInstaladas();
        for (const QString& n : instaladas) {
            if (n.compare(buscado, Qt::CaseInsensitive) != 0) continue;
            r.info = QPrinterInfo::printerInfo(n);
            if (!r.info.isNull()) r.estado = ImpresoraSistema::Estado::Encontrada;
            break;
        }
        if (r.Encontrada()) return r;
        r.estado = ImpresoraSistema::Estado::NoInstalada;
        r.error = instaladas.isEmpty()
                      ? QStringLiteral("La impresora \"%1\" no está instalada en este equipo, que no tiene "
                                       "ninguna impresora.")
                            .arg(buscado)
                      : QStringLiteral("La impresora \"%1\" no está instalada en este equipo. Impresoras "
                                       "instaladas: %2.")
                            .arg(buscado, Lista(instaladas));
        return r;
    }
    r.info = QPrinterInfo::defaultPrinter();
    if (!r.info.isNull()) {
        r.estado = ImpresoraSistema::Estado::Encontrada;
        return r;
    }
    // Listed only now: the default printer needs no list.
    const QStringList instaladas = ImpresorasInstaladas();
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
