#pragma once
// The extra prints of an order note: each preparation area configured under a
// key "NPS_IMPRESION_..." (categories "|" business units, and its printer)
// gets one more print of the copy, restricted to the note's items it serves.
#include <QString>
#include <QStringList>

namespace kit {
class DLL_Print;
}

namespace printing {

class EjecutorPasos;

// The copy of the order note just printed.
struct CopiaDeNota {
    QString tc;                 // as received
    QString idComprobante;
    QString archivo;            // the copy's report file
    QString formulaSeleccion;
    QStringList camposOrden;
    QString leyenda;            // "ORIGINAL", "DUPLICADO", ...
};

// Runs every area's print for the copy through the printer's step runner;
// false when the operator chose to leave the printer. An area none of whose
// items the note has is not printed, and the print's round of warnings tells
// it once.
bool ImpresionesPorItem(const CopiaDeNota& copia, kit::DLL_Print& dllPrint, EjecutorPasos& pasos);

// The item condition of one area: its category codes against c.idrubro, its
// unit codes against a.unegocio, each code right-aligned to four and written
// as an SQL literal; empty when the area names no code. `valorAux` is
// "categories|units"; a text without "|" names nothing.
QString FiltroDeArea(const QString& valorAux);

}  // namespace printing
