#pragma once
// The page ranges a printout's tests ask of a document of `n` pages (n >= 3):
// inside, running past the end, wholly past the end, from a page past the
// end with no last page, and backwards.
#include <QList>

namespace prueba {

struct CasoRango {
    const char* nombre;
    int desde, hasta;
    int paginas;   // printed; 0: the range holds none
    int primera;   // the first page printed
};

inline QList<CasoRango> CasosRango(int n) {
    return {
        {"dentro", 2, 3, 2, 2},
        {"pasa del final", n - 1, n + 10, 2, n - 1},
        {"todo despues del final", n + 47, n + 57, 0, 0},
        {"desde despues del final", n + 1, 0, 0, 0},
        {"al reves", 3, 2, 0, 0},
    };
}

}  // namespace prueba
