// What the registry of what is learnt keeps stays within its bounds through
// every way it learns and forgets, at random but reproducibly from a seed:
// maps kept, replaced and forgotten one by one, a source's maps forgotten
// with it, by a load at another moment and by a condition of the moment,
// whole sources going to make room for another. The bytes of page starts
// kept never pass the bound, a map goes for the bytes only when the bound
// needs it, the map just kept never goes, and once everything is forgotten
// the whole bound is there to fill again, to the byte.
//
// VQ_SEMILLA=n runs that one seed.
#include "platform/ado/sqlite/inicios.h"
#include "platform/ado/sqlite/registro_aprendido.h"
#include "semillas.h"

#include <QByteArray>
#include <QString>
#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <random>
#include <set>
#include <utility>
#include <vector>

namespace {

using ado::sqlite::BytesDe;
using ado::sqlite::CuentaAprendida;
using ado::sqlite::Inicios;
using ado::sqlite::MapaPaginas;
using ado::sqlite::Momento;
using ado::sqlite::RegistroAprendido;

constexpr qint64 kCota = RegistroAprendido::kMaxBytes;
constexpr int kFuentes = RegistroAprendido::kMaxFuentes + 8;   // more than it keeps
constexpr int kLlaves = RegistroAprendido::kMaxMapasPorFuente + 4;

Momento EnElMomento(qint64 datos) {
    Momento m;
    m.esquema = m.esquemaTemp = m.cambios = 1;
    m.datos = datos;
    return m;
}

// Starts that weigh exactly `bytes` (more than one empty start).
Inicios IniciosDe(qint64 bytes) {
    const qint64 base = BytesDe(Inicios{{QVariant(QByteArray())}});
    Inicios r{{QVariant(QByteArray(int(bytes - base), 'x'))}};
    EXPECT_EQ(BytesDe(r), bytes);
    return r;
}

using Llave = std::pair<int, int>;   // source, map
QString Fuente(int f) { return QStringLiteral("f%1").arg(f); }
QString Clave(int k) { return QStringLiteral("k%1").arg(k); }

class RegistroAlAzar {
public:
    explicit RegistroAlAzar(unsigned semilla) : azar_(semilla) {
        // Shared among the maps: a bound of 64 MB is reached with few of them.
        for (const qint64 b : {kCota / 8, kCota / 5, kCota / 4 + 1, kCota / 3}) grandes_.push_back(IniciosDe(b));
    }

    void Recorrer(int pasos) {
        for (int paso = 0; paso < pasos && !::testing::Test::HasFailure(); ++paso) {
            SCOPED_TRACE("paso " + std::to_string(paso));
            Paso();
        }
    }

    // Everything forgotten by the ways a source's maps go (never all at
    // once): then the whole bound fills again, and one byte more makes the
    // least recently used go, and only it.
    void VaciarYLlenar() {
        std::set<int> fuentes;
        for (const auto& [llave, bytes] : guardados_) fuentes.insert(llave.first);
        for (const int f : fuentes) {
            switch (Azar(0, 3)) {
            case 0:
                r_.OlvidarFuente(Fuente(f));
                break;
            case 1:
                r_.MarcarDelMomento(Fuente(f), QStringLiteral("c"));
                break;
            case 2:
                r_.Recargar(Fuente(f), EnElMomento(99));
                break;
            default:
                for (int k = 0; k < kLlaves; ++k) r_.OlvidarMapa(Fuente(f), Clave(k));
            }
        }
        Releer();
        ASSERT_TRUE(guardados_.empty());
        const Inicios cuarto = IniciosDe(kCota / 4);
        for (int k = 0; k < 4; ++k) Guardar(kFuentes, k, Aprendido(cuarto, 1));
        // Read in this order: the first is the least recently used.
        for (int k = 0; k < 4; ++k) EXPECT_EQ(Guardado(kFuentes, k), kCota / 4) << "mapa " << k;
        Guardar(kFuentes, 4, Aprendido(IniciosDe(BytesDe(Inicios{{QVariant(QByteArray())}}) + 1), 1));
        Releer();
        EXPECT_FALSE(guardados_.count({kFuentes, 0}));
        for (int k = 1; k <= 4; ++k) EXPECT_TRUE(guardados_.count({kFuentes, k})) << "mapa " << k;
    }

private:
    int Azar(int desde, int hasta) { return std::uniform_int_distribution<int>(desde, hasta)(azar_); }

    MapaPaginas Aprendido(const Inicios& inicios, qint64 datos) {
        MapaPaginas m;
        m.Aprender(inicios, false, EnElMomento(datos));
        return m;
    }

    // A map of every kind: nothing learnt yet (told apart from none by its
    // skipped rows), learnt without starts, with few bytes, with many.
    MapaPaginas UnMapa() {
        const qint64 datos = Azar(1, 3);
        const int clase = Azar(0, 9);
        if (clase < 2) {
            MapaPaginas m;
            m.saltadas = Azar(1, 1000);
            return m;
        }
        if (clase < 4) {
            MapaPaginas m;
            m.Aprender(std::nullopt, false, EnElMomento(datos));
            return m;
        }
        if (clase < 9) return Aprendido(IniciosDe(Azar(100, 5000)), datos);
        return Aprendido(grandes_[Azar(0, int(grandes_.size()) - 1)], datos);
    }

    // What the registry holds of (f, k) and its bytes; -1 when nothing.
    qint64 Guardado(int f, int k) {
        const MapaPaginas m = r_.Mapa(Fuente(f), Clave(k));
        if (m.estado == MapaPaginas::Estado::Aprendido) return m.Bytes();
        return m.saltadas > 0 ? 0 : -1;
    }

    // Reads back every map it kept, in an order of chance (reading one is
    // using it); what is gone is returned, with its bytes.
    std::map<Llave, qint64> Releer() {
        std::vector<Llave> orden;
        for (const auto& [llave, bytes] : guardados_) orden.push_back(llave);
        std::shuffle(orden.begin(), orden.end(), azar_);
        std::map<Llave, qint64> idos;
        for (const Llave& l : orden) {
            const qint64 b = Guardado(l.first, l.second);
            if (b < 0) {
                idos[l] = guardados_[l];
                guardados_.erase(l);
            } else {
                EXPECT_EQ(b, guardados_[l]) << "f" << l.first << " k" << l.second;
            }
        }
        qint64 total = 0;
        std::map<int, int> porFuente;
        for (const auto& [llave, bytes] : guardados_) {
            total += bytes;
            ++porFuente[llave.first];
        }
        EXPECT_LE(total, kCota);
        EXPECT_LE(int(porFuente.size()), RegistroAprendido::kMaxFuentes);
        for (const auto& [f, n] : porFuente) EXPECT_LE(n, RegistroAprendido::kMaxMapasPorFuente) << "f" << f;
        return idos;
    }

    void Guardar(int f, int k, const MapaPaginas& m) {
        r_.Guardar(Fuente(f), Clave(k), m);
        guardados_[{f, k}] = m.estado == MapaPaginas::Estado::Aprendido ? m.Bytes() : 0;
    }

    // Maps of other sources that went with the operation on `f`: only whole
    // sources, one at most (to make room for `f`).
    void SoloFuentesEnteras(const std::map<Llave, qint64>& idos, int f) {
        std::set<int> fuentes;
        for (const auto& [llave, bytes] : idos)
            if (llave.first != f) fuentes.insert(llave.first);
        EXPECT_LE(fuentes.size(), 1u);
        for (const auto& [llave, bytes] : guardados_) EXPECT_FALSE(fuentes.count(llave.first)) << "f" << llave.first;
    }

    void Paso() {
        // A few sources in use all the time (their maps reach their share),
        // the others now and then (the least recently used of them go).
        const int f = Azar(0, 4) > 0 ? Azar(0, 5) : Azar(6, kFuentes - 1), k = Azar(0, kLlaves - 1);
        const int que = Azar(0, 99);
        if (que < 65) {
            // Replaced or new; only what a bound needs goes (the source's
            // share of maps first, then the bytes), never the map just kept.
            qint64 antes = 0, deLaFuente = 0;
            for (const auto& [llave, bytes] : guardados_) {
                if (llave == Llave{f, k}) continue;
                antes += bytes;
                deLaFuente += llave.first == f;
            }
            const bool conocida = deLaFuente > 0;
            const MapaPaginas m = UnMapa();
            Guardar(f, k, m);
            const auto idos = Releer();
            EXPECT_FALSE(idos.count({f, k}));
            const qint64 conElNuevo = antes + guardados_[{f, k}];
            // A new source may take a whole source's place; past that, maps
            // go only for the bytes.
            if (!conocida) {
                if (conElNuevo <= kCota) SoloFuentesEnteras(idos, f);
                return;
            }
            // The source is there: no other source makes room for it.
            const qint64 porCuota = std::max<qint64>(0, deLaFuente + 1 - RegistroAprendido::kMaxMapasPorFuente);
            if (qint64(idos.size()) > porCuota) {
                EXPECT_GT(conElNuevo, kCota) << "se olvidaron " << idos.size() << " mapas sin pasar la cota";
            }
        } else if (que < 75) {
            r_.OlvidarMapa(Fuente(f), Clave(k));
            const auto idos = Releer();
            for (const auto& [llave, bytes] : idos) EXPECT_EQ(llave, (Llave{f, k}));
        } else if (que < 77) {
            r_.OlvidarFuente(Fuente(f));
            const auto idos = Releer();
            for (const auto& [llave, bytes] : idos) EXPECT_EQ(llave.first, f);
            for (const auto& [llave, bytes] : guardados_) EXPECT_NE(llave.first, f);
        } else if (que < 79) {
            r_.MarcarDelMomento(Fuente(f), QStringLiteral("c%1").arg(Azar(0, 3)));
            SoloFuentesEnteras(Releer(), f);
            for (const auto& [llave, bytes] : guardados_) EXPECT_NE(llave.first, f);
        } else if (que < 85) {
            // A load keeps only what was learnt at its moment.
            const qint64 datos = Azar(1, 3);
            std::set<Llave> vigentes;
            for (const auto& [llave, bytes] : guardados_) {
                if (llave.first != f) continue;
                const MapaPaginas m = r_.Mapa(Fuente(f), Clave(llave.second));
                if (m.estado == MapaPaginas::Estado::Aprendido && m.momento.datos == datos) vigentes.insert(llave);
            }
            r_.Recargar(Fuente(f), EnElMomento(datos));
            SoloFuentesEnteras(Releer(), f);
            for (const auto& [llave, bytes] : guardados_) {
                if (llave.first == f) {
                    EXPECT_TRUE(vigentes.count(llave)) << "k" << llave.second;
                }
            }
            for (const Llave& l : vigentes) EXPECT_TRUE(guardados_.count(l)) << "k" << l.second;
        } else if (que < 86) {
            // Every source forgotten (the grid's connection closed): the bound is whole again.
            r_.OlvidarTodo();
            Releer();
            EXPECT_TRUE(guardados_.empty());
        } else {
            // A count of a source, new or not, may make room for it.
            r_.AnotarCuenta(Fuente(f), QStringLiteral("c"), CuentaAprendida{k, EnElMomento(1)});
            SoloFuentesEnteras(Releer(), f);
        }
    }

    std::mt19937 azar_;
    std::vector<Inicios> grandes_;
    RegistroAprendido r_;
    std::map<Llave, qint64> guardados_;   // what it was given and should still hold, with its bytes
};

TEST(RegistroAprendido, LaCotaSigueATodoLoQueGuardaYOlvida) {
    for (const unsigned semilla : Semillas()) {
        SCOPED_TRACE("VQ_SEMILLA=" + std::to_string(semilla));
        RegistroAlAzar r(semilla);
        r.Recorrer(3000);
        if (HasFailure()) return;
        r.VaciarYLlenar();
    }
}

}  // namespace
