#pragma once
// A small deterministic random source (splitmix64): the same seed gives the
// same demo data on every machine and library version.
#include <QVector>
#include <cstdint>

namespace demo {

class Azar {
public:
    explicit Azar(std::uint64_t semilla) : estado_(semilla) {}

    std::uint64_t Siguiente() {
        std::uint64_t z = (estado_ += 0x9E3779B97F4A7C15ull);
        z = (z ^ (z >> 30)) * 0xBF58476D1CE4E5B9ull;
        z = (z ^ (z >> 27)) * 0x94D049BB133111EBull;
        return z ^ (z >> 31);
    }
    // Uniform in [desde, hasta] (both included).
    qint64 Entero(qint64 desde, qint64 hasta) {
        if (hasta <= desde) return desde;
        const auto rango = static_cast<std::uint64_t>(hasta - desde) + 1u;
        return desde + static_cast<qint64>(Siguiente() % rango);
    }
    // Uniform in [0, 1).
    double Real() { return static_cast<double>(Siguiente() >> 11) * (1.0 / 9007199254740992.0); }
    double Real(double desde, double hasta) { return desde + (hasta - desde) * Real(); }
    bool Probabilidad(double p) { return Real() < p; }
    template <typename T>
    const T& Elegir(const QVector<T>& lista) {
        return lista[static_cast<qsizetype>(Entero(0, lista.size() - 1))];
    }
    // An index chosen by the given weights (not all zero).
    int Ponderado(const QVector<int>& pesos) {
        int total = 0;
        for (int p : pesos) total += p;
        qint64 r = Entero(0, total - 1);
        for (int i = 0; i < pesos.size(); ++i) {
            if (r < pesos[i]) return i;
            r -= pesos[i];
        }
        return pesos.size() - 1;
    }

private:
    std::uint64_t estado_;
};

}  // namespace demo
