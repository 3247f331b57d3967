#pragma once
// A text printed in a cell of the report grid: it takes the cell's width and
// as many lines as it needs, broken at its blanks, and inside a word only
// where the word alone is wider than the cell. Nothing of it is left out.
#include <QFont>
#include <QFontMetrics>
#include <QRect>
#include <QString>

class QPainter;

namespace audit {

// The height `texto` takes in `fuente` (whose metrics are `medidas`) on cells
// `ancho` wide.
int AltoTextoImpreso(const QString& texto, const QFont& fuente, const QFontMetrics& medidas, int ancho);

// Draws `texto` from the top left of `celda`, wrapped to its width; the
// painter's pen, `fuente`'s type.
void DibujarTextoImpreso(QPainter& p, const QRect& celda, const QString& texto, const QFont& fuente,
                         const QFontMetrics& medidas);

}  // namespace audit
