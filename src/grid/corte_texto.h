#pragma once
// A long text is measured only as far as a box can show it: in growing
// prefixes, each cut where a letter (a grapheme) ends, until one is wider
// than the box. A text of 100 000 letters in a cell of 300 pixels is then
// laid out a few hundred letters at a time, not whole.
#include <QStringView>

namespace grid {

// The first end of a letter at `n` or past it; texto.size() at most, and
// where the letter there is too long to look for its end.
qsizetype FinDeLetra(QStringView texto, qsizetype n);

// The length of the first prefix of `texto`, of `desde` letters or more and
// growing fourfold, that `ancho` measures wider than `tope`; texto.size()
// when no shorter prefix is (the whole text is then not measured here).
template <typename Ancho>
qsizetype LargoQueDesborda(QStringView texto, qreal tope, qsizetype desde, Ancho&& ancho) {
    for (qsizetype n = qMax<qsizetype>(1, desde); n < texto.size(); n *= 4) {
        const qsizetype corte = FinDeLetra(texto, n);
        if (corte >= texto.size()) break;
        if (ancho(texto.left(corte)) > tope) return corte;
    }
    return texto.size();
}

}  // namespace grid
