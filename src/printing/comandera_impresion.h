#pragma once
// The kitchen and bar ticket printer: finds this workstation's printer in the
// kitchen-printer table, opens its serial port, reads the order through the
// database object and sends the ticket. It only reads the database.
#include <QString>

namespace printing {

// The routine name its error dialogs carry.
inline const QString kRutinaComandera = QStringLiteral("ImprimeEnComandera");

// `Dispositivo` is the destination text of the voucher type ("Comandera :"
// and the printer name). Neither flag: a full ticket with prices and total;
// `Cocina`: the kitchen items not yet prepared; `Barra`: the bar items not
// yet invoiced. Failures are told to the operator; nothing reaches the caller.
void ImprimeEnComandera(const QString& TC, const QString& IdComprobante, const QString& Dispositivo, bool Cocina,
                        bool Barra);

// The printer a destination text names: every "Comandera :" removed, trimmed.
QString NombreComanderaDeDestino(const QString& Dispositivo);

// True when a configured destination sends vouchers to the kitchen printer.
bool EsDestinoComandera(const QString& destino);

// What the voucher printer passes for a voucher type: orders ("PE...") read
// the order voucher "PE"; "PECO" prints the kitchen ticket, "PEBA" and "PEBR"
// the bar ticket; any other type prints itself in full.
struct ComandaDeTipo {
    QString tc;
    bool cocina = false;
    bool barra = false;
};
ComandaDeTipo ComandaDelTipo(const QString& tc);

// The voucher printer's kitchen road: the ticket for voucher `tc`/`id` on the
// printer its configured destination names.
void ImprimirComanda(const QString& tc, const QString& IdComprobante, const QString& destino);

}  // namespace printing
