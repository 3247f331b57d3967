#pragma once
// The per-voucher sections of the voucher print-data builder, in the order
// the builder runs them. Each writes the current voucher's rows of the work
// table; a section whose condition fails writes nothing.
#include <QString>

namespace printdata {

struct Contexto;

void SeccionEncabezado(Contexto& c);          // 1: header-note row
void SeccionQR(Contexto& c);                  // 2: QR image and logos row
void SeccionTareas(Contexto& c);              // 3: task rows, or the diary rows of one task
void SeccionInsumos(Contexto& c);             // 4: items with their dispatch, batch and serial rows
void SeccionInsumosOrigen(Contexto& c);       // 5: supplies of the origin order
void SeccionOtrosConceptos(Contexto& c);      // 6: other concepts, observations, comments
void SeccionPie(Contexto& c);                 // 7: footer-note row
void SeccionImporteEnLetras(Contexto& c);     // 8: amount in words of every row
void SeccionTextoEncabezado(Contexto& c);     // 9: header text of every row
void SeccionFormaDePago(Contexto& c);         // 10: payment form of every row

// The title rows of a section: blank rows ("3") around the title row ("M").
void BloqueTitulo(Contexto& c, const QString& titulo);

}  // namespace printdata
