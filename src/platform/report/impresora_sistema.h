#pragma once
// The print spooler's printer that a print goes to. A name (from the
// configuration, the caller or the printer dialog) must be a printer the
// spooler has: one it does not know is refused, never replaced by another.
// Without a name the default printer prints; when there is none, the caller
// asks the operator or says which printers there are.
#include <QPrinterInfo>
#include <QString>

namespace report {

struct ImpresoraSistema {
    enum class Estado {
        Encontrada,
        NoInstalada,         // the name is no printer of this workstation
        SinImpresoras,       // no name, and the spooler has no printer at all
        SinPredeterminada,   // no name, printers but no default among them
    };
    Estado estado = Estado::SinImpresoras;
    QPrinterInfo info;       // valid only when Encontrada
    QString error;           // the Spanish message for every other state

    bool Encontrada() const { return estado == Estado::Encontrada; }
};

ImpresoraSistema BuscarImpresora(const QString& nombre);

// Qt hands a job to the spooler and never says whether it was taken: a
// queue that refuses jobs (stopped by its administrator, "cupsreject")
// prints nothing, silently. The queue is asked before the job, and the
// spooler's answer read after it.

// Empty when the queue `cola` takes jobs (or the spooler cannot say);
// otherwise the message that names it and its reason.
QString ColaQueNoAcepta(const QString& cola);

// Called right after Qt handed a job for `cola` to the spooler, on the same
// thread: empty when the spooler took it, else the message that names the
// queue and why it did not.
QString TrabajoNoTomado(const QString& cola);

}  // namespace report
