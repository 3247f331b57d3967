// The seeds a random test walks: VQ_SEMILLA=n runs that one alone.
#pragma once

#include <QByteArray>

#include <vector>

inline std::vector<unsigned> Semillas(unsigned cuantas = 3) {
    if (const QByteArray s = qgetenv("VQ_SEMILLA"); !s.isEmpty()) return {s.toUInt()};
    std::vector<unsigned> r;
    for (unsigned i = 1; i <= cuantas; ++i) r.push_back(i);
    return r;
}
