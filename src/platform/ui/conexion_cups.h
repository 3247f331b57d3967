#pragma once
// The print spooler (CUPS) may stop answering without closing its socket (a
// scheduler stopped, or stuck on a network printer): its client then waits a
// minute for every request, and the window with it. Every wait on it is
// bounded here. The program's own requests go through a connection of their
// own, silent for at most SegundosEsperaCups(); Qt's printer lookups and
// dialogs go through the client's default connection of the window's thread,
// which EsperaCupsAcotada bounds alike after asking the spooler once, aside,
// whether it answers at all.
#include <QByteArray>

typedef struct _http_s http_t;
typedef struct _ipp_s ipp_t;

namespace ui {

// How long the spooler may stay silent in one request before the program
// takes it as not answering: "[Impresoras] EsperaSegundos" of the
// installation file, 5 by default (1 to 120).
int SegundosEsperaCups();

// A connection of the program's own to the spooler, for the thread that makes
// it. Every read and write on it gives up after SegundosEsperaCups() of
// silence.
class ConexionCups {
public:
    ConexionCups();
    ~ConexionCups();
    ConexionCups(const ConexionCups&) = delete;
    ConexionCups& operator=(const ConexionCups&) = delete;

    // Null when the spooler could not be reached.
    http_t* Http() const { return http_; }
    // The spooler could not be reached, or a request on this connection ran
    // out of time or broke off: what it answers from now on is not to be
    // believed (its client may tell such a request as a success).
    bool SinRespuesta() const;
    // Sends `pedido` (taken) and returns the answer (the caller's), null when
    // there is none.
    ipp_t* Pedir(ipp_t* pedido, const char* recurso = "/");

private:
    static int AlAgotarse(http_t* http, void* conexion);

    http_t* http_ = nullptr;
    bool agotada_ = false;
};

// While one lives, the spooler has been asked once (aside, the window's event
// loop going on) whether it answers. When it does, Qt's requests on this
// thread wait at most SegundosEsperaCups() each; when it does not, they are
// pointed at no spooler meanwhile, so they fail at once instead of waiting.
class EsperaCupsAcotada {
public:
    EsperaCupsAcotada();
    ~EsperaCupsAcotada();
    EsperaCupsAcotada(const EsperaCupsAcotada&) = delete;
    EsperaCupsAcotada& operator=(const EsperaCupsAcotada&) = delete;

    // The spooler did not answer, when asked or in a request made since.
    bool SinRespuesta() const;

private:
    bool sinRespuesta_ = false;
    int agotadasAntes_ = 0;
    QByteArray servidorPrevio_;   // set while Qt's requests point nowhere
};

}  // namespace ui
