#pragma once
// Everything the record layer keeps of the grid's sources between reads, by
// source (a table or view as the grid's statements name it): the counts of
// its conditions, where their pages start, which conditions read something
// that changes from moment to moment or from one connection to another, and
// the one pass on another thread that learns where pages start.
//
// Invariants kept here and nowhere else:
// - a map is being learnt by a pass exactly when the pass in force names it
//   (Aprendiendo is derived from the pass, never stored);
// - what is kept is bounded: so many sources, maps and counts a source, and
//   so many bytes of page starts in all; what goes past a bound is forgotten,
//   the least recently used first.
// Values are handed out as copies (Qt's containers share their data until
// one is changed), never references into a table that may grow.
#include "platform/ado/sqlite/inicios_aparte.h"
#include "platform/ado/sqlite/mapa_paginas.h"

#include <QHash>
#include <QSet>
#include <QString>

#include <optional>

namespace ado::sqlite {

// What a pass on another thread learns for, and from what.
struct PedidoPasada {
    QString fuente, llave, forma;   // the source, its map and the map's condition
    Momento momento;                // of the read that starts it; the mark is the pass's own
    QString tablaMarca;             // the table whose mark the pass reads with the rows; empty for none
    QString archivo;                // the database file
    QByteArray usuario;             // what system_user() answers there
    QString sql;                    // LecturaDeInicios
    qint64 filas = 0;
    int terminos = 0;
    int demoraMs = 0;
};

class RegistroAprendido {
public:
    static constexpr int kMaxFuentes = 32;
    static constexpr int kMaxMapasPorFuente = 8;
    static constexpr int kMaxCuentasPorFuente = 64;
    static constexpr int kMaxCondicionesPorFuente = 256;
    static constexpr qint64 kMaxBytes = qint64(64) << 20;

    RegistroAprendido() = default;
    RegistroAprendido(const RegistroAprendido&) = delete;
    RegistroAprendido& operator=(const RegistroAprendido&) = delete;

    // A load of `fuente` at `ahora`: of what was learnt of it, only what was
    // learnt with nothing committed since is kept; its pass stops, and a pass
    // that failed is tried again.
    void Recargar(const QString& fuente, const Momento& ahora);
    void OlvidarFuente(const QString& fuente);
    void OlvidarTodo();

    std::optional<CuentaAprendida> Cuenta(const QString& fuente, const QString& forma) const;
    void AnotarCuenta(const QString& fuente, const QString& forma, const CuentaAprendida& cuenta);
    void OlvidarCuenta(const QString& fuente, const QString& forma);

    // A condition that read the clock, chance or the connection's last
    // actions: its count and the source's maps are forgotten, and nothing of
    // it is kept from now on.
    bool DelMomento(const QString& fuente, const QString& forma) const;
    void MarcarDelMomento(const QString& fuente, const QString& forma);
    // A condition another connection answers otherwise (its user): never learnt on another one.
    bool DeLaConexion(const QString& fuente, const QString& forma) const;
    void MarcarDeLaConexion(const QString& fuente, const QString& forma);

    // The map `llave` of `fuente` (Nada when none).
    MapaPaginas Mapa(const QString& fuente, const QString& llave);
    void Guardar(const QString& fuente, const QString& llave, const MapaPaginas& mapa);
    void OlvidarMapa(const QString& fuente, const QString& llave);
    bool Aprendiendo(const QString& fuente, const QString& llave) const;

    // Starts the pass of `pedido` (a pass in force stops unfinished).
    void EmpezarPasada(PedidoPasada pedido);
    // Before a read begins: what a pass that is over learnt goes to its map
    // (a pass that failed leaves the map to be tried at the next load).
    void TomarPasada();
    void DetenerPasada();
    // Until the pass is over (tests and benchmarks).
    void EsperarPasada() { aparte_.Esperar(); }

private:
    struct Entrada {
        MapaPaginas mapa;
        qint64 bytes = 0;   // mapa.Bytes(), worked out once as it is kept
        quint64 uso = 0;
    };
    struct Fuente {
        quint64 uso = 0;
        QHash<QString, CuentaAprendida> cuentas;   // by condition (FormaCondicion)
        QSet<QString> delMomento, deLaConexion;    // conditions
        QHash<QString, Entrada> mapas;             // by condition, page size and order
    };
    struct Pasada {
        QString fuente, llave, forma;
        Momento momento;
        bool conMarca = false;
    };
    Fuente* Buscar(const QString& fuente);
    const Fuente* Buscar(const QString& fuente) const;
    Fuente& Tomar(const QString& fuente);
    // Past its bounds, the least recently used maps go, never `conservada`
    // of `fuente` (the one just kept).
    void Acotar(const QString& fuente, const QString& conservada);
    // What every map's starts weigh: summed where the bound is applied (at
    // most kMaxFuentes * kMaxMapasPorFuente maps), never kept apart.
    qint64 Bytes() const;
    void SiLaPasadaEsDe(const QString& fuente, const QString& llave = QString());

    QHash<QString, Fuente> fuentes_;
    quint64 reloj_ = 0;   // uses, for the least recently used
    IniciosAparte aparte_;
    std::optional<Pasada> pasada_;
};

}  // namespace ado::sqlite
