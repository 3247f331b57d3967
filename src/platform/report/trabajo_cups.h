#pragma once
// One job's conversation with the print spooler, on a connection of the
// program's own whose every wait is bounded (ui/conexion_cups.h): the job is
// created, its document goes from the program's own file, and what became of
// it is read by the id the spooler gave it, never guessed from a list of
// jobs. It touches no Qt object, so it runs aside from the window's thread.
#include "platform/report/impresora_sistema.h"

#include <QByteArray>
#include <QList>
#include <QPair>
#include <QString>
#include <cups/ipp.h>
#include <functional>

namespace report {

// The job's options, as the printer's dialogs leave them (name, value).
using OpcionesTrabajo = QList<QPair<QByteArray, QByteArray>>;

struct RespuestaTrabajo {
    enum class Fin {
        SinServicio,   // no job: the spooler could not be reached, or did not answer
        Rechazado,     // no job: the spooler refused to make it (`cola` tells the queue's state now)
        Incompleto,    // the job was made but its document did not go whole (`cancelado`: it was then cancelled)
        Incierto,      // the whole document went, and the spooler answered nothing more of the job
        Entregado,     // the spooler took the job; `estado` is its state when `estadoLeido`
    };
    Fin fin = Fin::SinServicio;
    int trabajo = 0;        // the spooler's id of the job, 0 when none was made
    QString motivo;         // the spooler's own words for a refusal or a failure
    EstadoCola cola;        // asked for a refusal, and for a job that waits
    bool cancelado = false;
    bool estadoLeido = false;
    ipp_jstate_t estado = IPP_JSTATE_PENDING;
    QString razones;        // the job's state reasons
};

// Sends the PDF of `tamano` bytes open on `descriptor` (read from its start
// with pread) as a job titled `titulo` to `cola`.
RespuestaTrabajo EnviarTrabajo(const QString& cola, const QByteArray& titulo, const OpcionesTrabajo& opciones,
                               int descriptor, qint64 tamano);

// The moments of a send, told on the thread that sends, with the job's id (0
// before it is made): tests break the spooler there, or slip in another job
// of the same user.
enum class EtapaEnvio { Conectado, Creado, DocumentoEnviado };
using ObservadorEnvio = std::function<void(EtapaEnvio etapa, int trabajo)>;
// Installs `observador` (empty: none); returns the previous one.
ObservadorEnvio ObservarEnvio(ObservadorEnvio observador);

}  // namespace report
