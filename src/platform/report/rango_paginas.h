#pragma once
// A page range asked of a printout (by the printer dialog or by the caller),
// held against the printout's pages before anything is drawn: a range that
// holds none of them prints nothing, opens no job and no file, and says so.
#include <QString>

namespace report {

struct RangoPaginas {
    int desde = 0;   // 0: from the first page
    int hasta = 0;   // 0: to the last page

    bool Contiene(int pagina) const {
        return (desde <= 0 || pagina >= desde) && (hasta <= 0 || pagina <= hasta);
    }
    // The first and last of `total` pages the range holds: one that runs past
    // the end holds the pages up to the end. false when it holds none (it
    // starts past the end, or it starts after it ends).
    bool Paginas(int total, int& primera, int& ultima) const;
    // Why the range holds none of `total` pages, as the user reads it;
    // empty when it holds one.
    QString SinPaginas(int total) const;
};

}  // namespace report
