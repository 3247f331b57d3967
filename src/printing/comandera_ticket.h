#pragma once
// The order ticket as ESC/POS bytes: a pure function of what was read, so a
// ticket can be checked byte by byte without a port.
#include "printing/comanderas.h"

#include <QByteArray>
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringView>

namespace printing {

// One item line as read (every value already through the text tools).
struct ItemComandera {
    QString descripcion;
    double cantidad = 0;           // CANTIDAD, as stored (not rounded)
    double cantidadPreparada = 0;  // Cantidadpreparada, likewise
    double cantidadAFacturar = 0;  // CANTIDADAFACTURAR, likewise
    double importe = 0;            // unit price, four decimals
    QString talle;                 // talledefault: C kitchen, B bar
};

// Texts as stored or configured: the ticket prints each through
// TextoImprimible.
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
// more whole commands or lines. An amount beyond the currency's range throws
// kit::Desbordamiento: the ticket is never printed with another number.
QList<QByteArray> EscriturasTicket(const TicketComandera& ticket);
// All of them joined.
QByteArray BytesTicket(const TicketComandera& ticket);

// A stored text as the ticket prints it: composed (a letter and its accent
// become the one character the printer's code page holds), every control,
// format or line-separator character a blank, every character the code page
// lacks one "?". Each character of the result is one byte on the printer, so
// widths and cuts count what prints, and the only commands on the wire are
// the ticket's own.
QString TextoImprimible(QStringView texto);

// "[legend cut or filled to Ancho-9]$ [amount right-aligned in 7]" of the
// full ticket's amount lines; an amount wider than 7 prints whole.
QString LineaConImporte(const QString& Leyenda, double Importe, double Ancho);

// The ticket's "###0.00": at least one integer digit, exactly two decimals,
// no grouping, the regional decimal sign. The value is rounded once, from its
// own decimals, a half away from zero; "-0,00" never shows.
// A quantity; kit::Desbordamiento when it is not a number.
QString FormatoCantidad(double valor);
// An amount: kit::Desbordamiento beyond the currency's range.
QString FormatoImporte(double valor);

// Unit price times quantity to four decimals, then to two with a half going
// to the even neighbour; kit::Desbordamiento beyond the currency's range.
double ImporteLinea(double precio, double cantidad);

}  // namespace printing
