#pragma once
// The order ticket as ESC/POS bytes: a pure function of what was read, so a
// ticket can be checked byte by byte without a port.
#include "printing/comanderas.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>

namespace printing {

// One item line as read (every value already through the text tools).
struct ItemComandera {
    QString descripcion;
    double cantidad = 0;           // CANTIDAD
    double cantidadPreparada = 0;  // Cantidadpreparada
    double cantidadAFacturar = 0;  // CANTIDADAFACTURAR
    double importe = 0;            // unit price, four decimals
    QString talle;                 // talledefault: C kitchen, B bar
};

struct TicketComandera {
    RegistroComandera comandera;  // switches and texts of the printer
    QString tc;
    QString idComprobante;
    bool cocina = false;
    bool barra = false;
    QDateTime momento;            // when it prints
    QString encabezado1;          // header lines, settings already put in for blanks
    QString encabezado2;
    QString mesa;                 // trimmed
    QString mozo;                 // at most 15 characters, trimmed
    QString nombre;               // the voucher's name, as read
    double total = 0;
    QList<ItemComandera> items;   // in the voucher's order, unselected
};

// The ticket as the writes that go to the port, in order; each is one or
// more whole commands or lines.
QList<QByteArray> EscriturasTicket(const TicketComandera& ticket);
// All of them joined.
QByteArray BytesTicket(const TicketComandera& ticket);

// "[legend cut to Ancho-9]$ [amount in 7]" of the full ticket's amount lines.
QString LineaConImporte(const QString& Leyenda, double Importe, double Ancho);

// A number with at least one integer digit, exactly two decimals, no
// grouping and the regional decimal sign (the ticket's "###0.00").
QString FormatoImporte(double valor);

// Unit price times quantity to four decimals, then to two with a half going
// to the even neighbour.
double ImporteLinea(double precio, double cantidad);

}  // namespace printing
