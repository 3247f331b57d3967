#pragma once
// Draws a report on a paged device, laid out in the same units on every
// device (unidades_impresion.h). Rows are read twice, as a stream: a
// counting pass (only the group fields) finds the number of pages, then the
// drawing pass prints them with "Página N de M". Nothing but the current
// row, the group values and the totals is kept, so any number of rows takes
// the same memory.
#include "platform/report/consulta_reporte.h"
#include "platform/report/diseno_reporte.h"

#include <QDateTime>
#include <QString>
#include <QVector>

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
    int paginaDesde = 0;      // 0 to 0: every page
    int paginaHasta = 0;
    QDateTime impresion;      // the print date shown in the header
    QString carpetaReporte;   // images are found relative to it
};

// Sets the page (A4, the layout's orientation, 10 mm margins) on `dispositivo`,
// counts the pages and draws those in the range, the same pages on any
// device. `secciones` holds the main report first, then the sub-reports to
// print. false with a Spanish message when the rows cannot be read or the
// device cannot be painted on.
bool DibujarReporte(const DisenoReporte& d, const QVector<SeccionPreparada>& secciones, ado::Connection& cnn,
                    const OpcionesDibujo& opciones, QPagedPaintDevice& dispositivo, int& paginas, QString& error);

// A value as the report prints it: dates day-first ("dd/MM/yyyy HH:mm"),
// numbers with the regional separators.
QString TextoCelda(const QVariant& valor, Formato formato, int decimales);

}  // namespace report
