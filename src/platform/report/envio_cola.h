#pragma once
// A print to a queue of the system's print spooler, from the question to the
// answer, for every road that prints (the report engine, a preview's print
// button, the report grid). Qt hands the job to CUPS and never says what
// became of it, nor whether one was sent at all. So the queue is asked before
// anything is drawn (gone, refusing jobs, or a spooler that does not answer:
// nothing is drawn), and afterwards the spooler's own record of the job sent
// is read: the job this user's print added to the queue's jobs. It was taken,
// it waits (a stopped queue keeps it; the user is told), or it was not taken,
// with the reason the spooler gives at that moment.
#include <QString>
#include <QStringList>
#include <functional>

class QPrinter;

namespace report {

struct EnvioCola {
    enum class Resultado {
        Tomado,       // the queue took the job
        EnEspera,     // the queue keeps the job, stopped or holding it: it prints later
        NoEnviado,    // no job reached the queue, or it ended unprinted
        NoDibujado,   // the drawing failed: nothing was sent (a job begun is cancelled)
    };
    Resultado resultado = Resultado::NoEnviado;
    QString mensaje;   // what the user is told: empty when the job was taken

    // The job is in the queue, printed or to be printed.
    bool Enviado() const { return resultado == Resultado::Tomado || resultado == Resultado::EnEspera; }
};

// Draws on `impresora` (a queue of the spooler, with its page, copies and
// title set) and hands it to its queue. `dibujar` ends its painting (the job
// goes then) and returns false with its own message when it could not draw.
using DibujoEnvio = std::function<bool(QPrinter& impresora, QString& error)>;
EnvioCola EnviarACola(QPrinter& impresora, const DibujoEnvio& dibujar);

// The message for a queue that is gone, or whose spooler does not answer
// (empty otherwise): where a print dialog would put something else in its
// place, as Qt's puts its print to a file.
QString ColaAusente(const QString& cola);

// The prints made while one lives are one print for the user, as a voucher's
// copies are: a queue that keeps their jobs waiting is told once, and the
// caller can ask whether the last print reached its queue, so as to send no
// further copy after one that did not. Rounds nest; the innermost counts.
class RondaImpresion {
public:
    RondaImpresion();
    ~RondaImpresion();
    RondaImpresion(const RondaImpresion&) = delete;
    RondaImpresion& operator=(const RondaImpresion&) = delete;

    // The last print to a printer in this round reached no queue.
    bool NoEnviado() const { return noEnviado_; }

    // For the printing roads: how a print to a printer ended.
    static void Anotar(bool enviado);
    // True when the notice that `cola` keeps a job waiting is to be told
    // now: the first time in the round, and always outside one.
    static bool AvisarEspera(const QString& cola);

private:
    RondaImpresion* anterior_;
    bool noEnviado_ = false;
    QStringList avisadas_;   // the queues told waiting
};

}  // namespace report
