#pragma once
// The print spooler's printer that a print goes to. A name (from the
// configuration, the caller or the printer dialog) must be a printer the
// spooler has: one it does not know is refused, never replaced by another.
// Without a name the default printer prints; when there is none, the caller
// asks the operator or says which printers there are. A spooler that does
// not answer is told as such, not as a workstation without printers.
#include <QPrinterInfo>
#include <QString>

namespace ui {
class ConexionCups;
}

namespace report {

struct ImpresoraSistema {
    enum class Estado {
        Encontrada,
        NoInstalada,         // the name is no printer of this workstation
        SinImpresoras,       // no name, and the spooler has no printer at all
        SinPredeterminada,   // no name, printers but no default among them
        SinServicio,         // the spooler does not answer
    };
    Estado estado = Estado::SinImpresoras;
    QPrinterInfo info;       // valid only when Encontrada
    QString error;           // the Spanish message for every other state

    bool Encontrada() const { return estado == Estado::Encontrada; }
};

ImpresoraSistema BuscarImpresora(const QString& nombre);

// A queue as the spooler tells it now.
struct EstadoCola {
    enum class Situacion {
        Lista,         // takes jobs and prints them
        Detenida,      // takes jobs and keeps them: stopped by its administrator (cupsdisable)
        Rechaza,       // refuses jobs (cupsreject)
        NoExiste,      // the spooler has no such queue (any more)
        SinServicio,   // the spooler does not answer
        Desconocida,   // the spooler answered something else: the job will tell
    };
    Situacion situacion = Situacion::Desconocida;
    QString motivo;    // the reason its administrator gave, or its state's reasons
};

// Asked aside, the window's event loop going on, on a connection of its own
// (ui/conexion_cups.h): a spooler that does not answer is told within its bound.
EstadoCola PreguntarCola(const QString& cola);
// The same on a connection the caller holds (on its own thread).
EstadoCola PreguntarCola(ui::ConexionCups& conexion, const QString& cola);

// The Spanish message for a queue that cannot receive a job in `estado`
// (it refuses jobs, is gone, or the spooler does not answer); empty when it can.
QString ColaSinRecepcion(const QString& cola, const EstadoCola& estado);

}  // namespace report
