#pragma once
// A print to a queue of the system's print spooler, from the question to the
// answer, for every road that prints (the report engine, a preview's print
// button, the report grid). The queue is asked before anything is drawn
// (gone, refusing jobs, or a spooler that does not answer: nothing is
// drawn). The job is then drawn into a file of the program's own, on the
// printer's page, and checked whole before anything is sent: a job that
// cannot be written whole (a full temporary folder, a file-size limit) is
// never sent. It goes to the spooler on a connection of the program's own,
// aside from the window's thread and with every wait bounded, and is judged
// by the id the spooler gave it: taken, kept waiting (a stopped queue or a
// held job: the user is told), not taken with the spooler's reason, or
// perhaps printed, when the spooler stopped answering once it had the whole
// job (never told as "nothing printed").
#include <QString>
#include <QStringList>
#include <functional>

class QPagedPaintDevice;
class QPrinter;

namespace report {

struct EnvioCola {
    enum class Resultado {
        Tomado,       // the queue took the job
        EnEspera,     // the queue keeps the job, stopped or holding it: it prints later
        NoEnviado,    // no job reached the queue, or it ended unprinted
        NoDibujado,   // the job could not be drawn or written whole: nothing was sent
        Incierto,     // the spooler stopped answering once it had the whole job: it may print
    };
    Resultado resultado = Resultado::NoEnviado;
    QString mensaje;          // what the user is told: empty when the job was taken
    bool colaAusente = false; // the queue is no printer of the spooler's (any more)

    // The job is in the queue, printed or to be printed.
    bool Enviado() const { return resultado == Resultado::Tomado || resultado == Resultado::EnEspera; }
};

// Draws the job with `dibujar` and hands it to the queue `cola`. The job is
// drawn as `impresora` (set up for that queue, with the page, copies, duplex,
// title and options chosen) would draw it, on its pages and with its
// unprintable edges, and keeps those choices. `dibujar` returns false with
// its own message when it could not draw.
using DibujoEnvio = std::function<bool(QPagedPaintDevice& pagina, QString& error)>;
EnvioCola EnviarACola(QPrinter& impresora, const QString& cola, const DibujoEnvio& dibujar);

// The message for a queue that is gone, or whose spooler does not answer
// (empty otherwise): where a print dialog would put something else in its
// place, as Qt's puts its print to a file.
QString ColaAusente(const QString& cola);

// The prints made while one lives are one print for the user, as a voucher's
// copies are: a queue that keeps their jobs waiting is told once, and the
// caller can ask whether the last print ended the round (it did not reach
// its queue, could not be drawn, or may have printed unknown to the
// spooler), so as to send no further copy. A copy that fails after others
// printed is told with how many did. Rounds nest; the innermost counts.
class RondaImpresion {
public:
    RondaImpresion();
    ~RondaImpresion();
    RondaImpresion(const RondaImpresion&) = delete;
    RondaImpresion& operator=(const RondaImpresion&) = delete;

    // The last print to a printer in this round ended it.
    bool NoEnviado() const { return noEnviado_; }
    // What follows is copy `copia` of `copias` (0: no copy of the round).
    void Copia(int copia, int copias);

    // For the printing roads: how a print to a printer ended.
    static void Anotar(const EnvioCola& envio);
    // A print that failed before any job (no such printer, a PDF that
    // could not be written): the round ends.
    static void AnotarFallo();
    // `mensaje`, of a copy that did not print, with how many printed before.
    static QString Explicar(QString mensaje);
    // True when the notice that `cola` keeps a job waiting is to be told
    // now: the first time in the round, and always outside one.
    static bool AvisarEspera(const QString& cola);

private:
    RondaImpresion* anterior_;
    bool noEnviado_ = false;
    int copia_ = 0;
    int copias_ = 0;
    int tomadas_ = 0;          // copies the spooler took
    QStringList avisadas_;     // the queues told waiting
};

}  // namespace report
