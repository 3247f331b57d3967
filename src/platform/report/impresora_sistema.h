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

}  // namespace report
