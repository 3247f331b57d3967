// The seeds a random test walks: VQ_SEMILLA=n runs that one alone.
#pragma once

#include <QByteArray>

#include <vector>

inline std::vector<unsigned> Semillas() {
    if (const QByteArray s = qgetenv("VQ_SEMILLA"); !s.isEmpty()) return {s.toUInt()};
    return {1u, 2u, 3u};
}
