#pragma once
// Draws a report on a paged device, laid out in the same units on every
// device (unidades_impresion.h). Rows are read twice, as a stream: a
// counting pass finds the number of pages (each row as tall as its cells'
// lines make it), then the drawing pass prints them with "Página N de M".
// Nothing but the current row, the group values and the totals is kept, so
// any number of rows takes the same memory.
#include "platform/report/consulta_reporte.h"
#include "platform/report/diseno_reporte.h"
#include "platform/report/rango_paginas.h"

#include <QDateTime>
#include <QPageLayout>
#include <QString>
#include <QVector>
#include <optional>

class QPagedPaintDevice;

namespace ado {
class Connection;
}

namespace report {

struct SeccionPreparada {
    const SeccionDatos* seccion = nullptr;
    ConsultaReporte consulta;
};

struct OpcionesDibujo {
    RangoPaginas paginas;     // 0 to 0: every page
    QDateTime impresion;      // the print date shown in the header
    QString carpetaReporte;   // images are found relative to it
    QPageLayout pagina;       // the page printed on; invalid: the layout's own
};

// The layout's own page: A4 in its orientation, 10 mm margins.
QPageLayout PaginaDeDiseno(const DisenoReporte& d);
// The page a print is on: the one chosen, else the layout's own.
QPageLayout PaginaImpresa(const DisenoReporte& d, const OpcionesDibujo& opciones);
// A form places fields at its foot (or keeps room there), measured from its
// own page: it keeps that page's layout on any paper, drawn shrunk where the
// paper's printable area is smaller. Any other layout is laid out anew on the
// page printed on: its rows fill each page, its columns share its width.
bool ConservaSuPagina(const DisenoReporte& d);

// The number of pages of the report laid out for the page printed on, the
// same on any device. `secciones` holds the main report first, then the
// sub-reports to print. false with a Spanish message when the rows cannot be
// read.
bool ContarPaginasReporte(const DisenoReporte& d, const QVector<SeccionPreparada>& secciones, ado::Connection& cnn,
                          const OpcionesDibujo& opciones, int& paginas, QString& error);

// Sets the page printed on on `dispositivo` (its margins no narrower than the
// device's unprintable edges: ui::PonerPagina) and draws the pages in the range,
// laid out as counted, of the `paginas` ContarPaginasReporte gave (0: counted
// here). false with a Spanish message when the range holds none of them (the
// device is not touched), the rows cannot be read or the device cannot be
// painted on.
bool DibujarReporte(const DisenoReporte& d, const QVector<SeccionPreparada>& secciones, ado::Connection& cnn,
                    const OpcionesDibujo& opciones, QPagedPaintDevice& dispositivo, int paginas, QString& error);

// A value as the report prints it: dates day-first ("dd/MM/yyyy HH:mm"),
// numbers with the regional separators. A text in a number's place is read as
// the workstation writes numbers ("1234,5", "1.234,50", or with a plain ".");
// one that holds no number prints as it is. A text holding a rich-text
// document prints as its text (texto_rtf.h).
QString TextoCelda(const QVariant& valor, Formato formato, int decimales);
// The number a value holds, read so; none for a text that holds no number.
std::optional<double> NumeroCelda(const QVariant& valor);

}  // namespace report
