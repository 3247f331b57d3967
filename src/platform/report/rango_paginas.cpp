/*
 * Holds a page range against a printout's page count and, when no page is left, words the reason
 * for the user.
 */
#include "platform/report/rango_paginas.h"

#include <algorithm>

namespace report {

bool RangoPaginas::Paginas(int total, int& primera, int& ultima) const {
    primera = std::max(1, desde);
    // For example, 3 to 9 of 5 pages gives pages 3 to 5.
    ultima = hasta > 0 ? std::min(hasta, total) : total;
    return primera <= ultima;
}

QString RangoPaginas::SinPaginas(int total) const {
    int primera = 0;
    int ultima = 0;
    if (Paginas(total, primera, ultima)) return {};
    const QString pedidas = hasta > 0 ? QStringLiteral("%1 a %2").arg(std::max(1, desde)).arg(hasta)
                                      : QStringLiteral("desde la %1").arg(desde);
    if (hasta > 0 && desde > hasta)
        return QStringLiteral("Las páginas pedidas (%1) no incluyen ninguna página: la primera es posterior a "
                              "la última.")
            .arg(pedidas);
    // For example, from page 7 of 5 pages gives "(desde la 7) no existen: el informe tiene 5
    // páginas."
    return QStringLiteral("Las páginas pedidas (%1) no existen: el informe tiene %2 %3.")
        .arg(pedidas)
        .arg(total)
        .arg(total == 1 ? QStringLiteral("página") : QStringLiteral("páginas"));
}

}  // namespace report
