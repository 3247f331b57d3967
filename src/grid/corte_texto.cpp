#include "grid/corte_texto.h"

#include <QTextBoundaryFinder>

#include <algorithm>

namespace grid {

qsizetype FinDeLetra(QStringView texto, qsizetype n) {
    if (n <= 0) return 0;
    if (n >= texto.size()) return texto.size();
    // The text up to a little past `n`: a finder over the whole text would
    // read all of it first. What decides a letter's end lies before it and
    // right after it.
    constexpr qsizetype kMasAlla = 32;
    const qsizetype tramo = std::min(texto.size(), n + kMasAlla);
    QTextBoundaryFinder letras(QTextBoundaryFinder::Grapheme, texto.data(), tramo);
    letras.setPosition(n);
    if (letras.isAtBoundary()) return n;
    const qsizetype fin = letras.toNextBoundary();
    return fin < 0 || (fin >= tramo && tramo < texto.size()) ? texto.size() : fin;
}

}  // namespace grid
