#pragma once
// The grid's spreadsheet export: its progress texts; the workbook itself is
// written by libro_excel.h.
#include "grid/libro_excel.h"

#include <QString>

namespace grid {

// The painter's text: the message, a blank, the rounded percentage (nothing
// for 0) and "%".
QString TextoProgreso(const QString& mensaje, double porcentaje);

// The progress message of the data pass.
QString MensajeAvance(const QString& titulo, qint64 posicion, qint64 total);
// The progress message while the workbook is packed, `segundos` after it began.
QString MensajeGrabando(const QString& titulo, qint64 segundos);
// The progress message once a cancel is taken, while the export stops.
QString MensajeCancelando(const QString& titulo);

}  // namespace grid
