#include "platform/ui/conexion_cups.h"

#include "platform/ui/instalacion.h"
#include "platform/ui/trabajo_aparte.h"

#include <algorithm>
#include <cups/cups.h>

// The client's default connection of the calling thread, the one Qt's
// requests use. Not in the client's headers, but exported by every version:
// without it those requests could not be bounded.
extern "C" http_t* _cupsConnect(void);

namespace ui {

namespace {

// The spooler of a thread whose requests are to fail at once: no socket can
// be opened there.
constexpr const char* kNingunServidor = "/dev/null";

thread_local int agotadasPredeterminada = 0;

int AlAgotarsePredeterminada(http_t*, void*) {
    ++agotadasPredeterminada;
    return 0;   // give the request up
}

void ApuntarServidor(const QByteArray& servidor) { cupsSetServer(servidor.isEmpty() ? nullptr : servidor.constData()); }

}  // namespace

int SegundosEsperaCups() {
    bool ok = false;
    const int segundos =
        Instalacion().Valor(QStringLiteral("Impresoras"), QStringLiteral("EsperaSegundos")).trimmed().toInt(&ok);
    return ok ? std::clamp(segundos, 1, 120) : 5;
}

ConexionCups::ConexionCups() {
    const int segundos = SegundosEsperaCups();
    http_ = httpConnect2(cupsServer(), ippPort(), nullptr, AF_UNSPEC, cupsEncryption(), 1, segundos * 1000, nullptr);
    if (http_) httpSetTimeout(http_, segundos, AlAgotarse, this);
}

ConexionCups::~ConexionCups() {
    if (http_) httpClose(http_);
}

int ConexionCups::AlAgotarse(http_t*, void* conexion) {
    static_cast<ConexionCups*>(conexion)->agotada_ = true;
    return 0;
}

bool ConexionCups::SinRespuesta() const { return http_ == nullptr || agotada_ || httpError(http_) != 0; }

ipp_t* ConexionCups::Pedir(ipp_t* pedido, const char* recurso) {
    if (SinRespuesta()) {
        ippDelete(pedido);
        return nullptr;
    }
    ipp_t* respuesta = cupsDoRequest(http_, pedido, recurso);
    if (agotada_) {
        ippDelete(respuesta);
        return nullptr;
    }
    return respuesta;
}

EsperaCupsAcotada::EsperaCupsAcotada() {
    bool responde = false;
    AparteSinEntrada([&responde] {
        ConexionCups conexion;
        ipp_t* respuesta = conexion.Pedir(ippNewRequest(IPP_OP_CUPS_GET_DEFAULT));
        // "No default printer" is an answer too.
        responde = !conexion.SinRespuesta() &&
                   (respuesta != nullptr || cupsLastError() != IPP_STATUS_ERROR_SERVICE_UNAVAILABLE);
        ippDelete(respuesta);
    });
    sinRespuesta_ = !responde;
    if (sinRespuesta_) {
        servidorPrevio_ = QByteArray(cupsServer());
        cupsSetServer(kNingunServidor);
        return;
    }
    if (http_t* http = _cupsConnect()) httpSetTimeout(http, SegundosEsperaCups(), AlAgotarsePredeterminada, nullptr);
    agotadasAntes_ = agotadasPredeterminada;
}

EsperaCupsAcotada::~EsperaCupsAcotada() {
    if (sinRespuesta_) {
        ApuntarServidor(servidorPrevio_);
    } else if (agotadasPredeterminada != agotadasAntes_) {
        // A request given up may still be answered: a new connection, so that
        // the late answer is never read as the next request's.
        ApuntarServidor(QByteArray(cupsServer()));
    }
}

bool EsperaCupsAcotada::SinRespuesta() const {
    return sinRespuesta_ || agotadasPredeterminada != agotadasAntes_;
}

}  // namespace ui
