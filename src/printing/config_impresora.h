#pragma once
// The printer, copies, lines and default destination configured for a voucher
// type and letter, at this workstation or as the default of every workstation.
#include <QString>

namespace printing {

// Looks the configuration up in TA_CONFIG_IMP_CPTE: the row of `Usuario`
// wins over the default row (USUARIO NULL). A blank `Usuario` becomes this
// workstation's key ("computer|user") and the caller sees it. Without any row
// the printer is empty and the copies 0; lines and destination keep what they
// held. Its errors go to the general error dialog (Retry, Ignore, leave).
void ObtieneImpresoraComprobante(const QString& TC, const QString& Letra, QString& Impresora, qint16& CantCopias,
                                 qint16& CantLineas, QString& DestinoDefault, QString& Usuario);

// A configured printer text: the name before the first "|" and the detail
// after it, each trimmed; a text without "|" is all name.
struct ImpresoraConfigurada {
    QString nombre;
    QString detalle;
};
ImpresoraConfigurada PartirImpresora(const QString& impresora);

}  // namespace printing
