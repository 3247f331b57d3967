/*
 * Keeps, for each source, the counts, page maps and marked conditions learnt by the record layer,
 * bounded by least-recently-used stamps from one counter, reloj_. Tomar stamps a source and may
 * push out the stalest one; Guardar stamps a map and then Acotar trims maps past the per-source
 * count and the byte total. The paths that forget a source or a map first stop the single
 * background pass if it works for that source or map. TomarPasada collects a finished pass and
 * files its result as a map, or marks its condition as one of the connection.
 */
#include "platform/ado/sqlite/registro_aprendido.h"

#include <algorithm>

namespace ado::sqlite {

namespace {

// Drops one element of `conjunto` when it is full, so that one more fits.
template <class Conjunto>
void HacerLugar(Conjunto& conjunto, qsizetype maximo) {
    // The element dropped is whichever one iteration reaches first, as the hash order decides.
    if (conjunto.size() >= maximo) conjunto.erase(conjunto.begin());
}

}  // namespace

RegistroAprendido::Fuente* RegistroAprendido::Buscar(const QString& fuente) {
    const auto it = fuentes_.find(fuente);
    return it == fuentes_.end() ? nullptr : &*it;
}

const RegistroAprendido::Fuente* RegistroAprendido::Buscar(const QString& fuente) const {
    const auto it = fuentes_.constFind(fuente);
    return it == fuentes_.constEnd() ? nullptr : &*it;
}

RegistroAprendido::Fuente& RegistroAprendido::Tomar(const QString& fuente) {
    // A new source past kMaxFuentes pushes out the one with the smallest uso stamp, through
    // OlvidarFuente so that its pass stops too; e.g. with 32 sources kept, a 33rd drops the one
    // least recently taken or mapped.
    if (!fuentes_.contains(fuente) && fuentes_.size() >= kMaxFuentes) {
        const auto menos = std::min_element(fuentes_.cbegin(), fuentes_.cend(),
                                            [](const Fuente& a, const Fuente& b) { return a.uso < b.uso; });
        OlvidarFuente(menos.key());
    }
    Fuente& f = fuentes_[fuente];
    // Every Tomar counts as a use, even one that only marks a condition, so the source becomes the
    // most recent.
    f.uso = ++reloj_;
    return f;
}

void RegistroAprendido::SiLaPasadaEsDe(const QString& fuente, const QString& llave) {
    // An empty llave matches any map: forgetting a whole source stops its pass, whatever map that
    // pass learns.
    if (pasada_ && pasada_->fuente == fuente && (llave.isEmpty() || pasada_->llave == llave)) DetenerPasada();
}

void RegistroAprendido::Recargar(const QString& fuente, const Momento& ahora) {
    SiLaPasadaEsDe(fuente);
    Fuente& f = Tomar(fuente);
    // Only what VigenciaDe finds Igual to ahora survives; a map must also be Aprendido, so a map
    // whose pass failed, or in any other state, is dropped and can be learnt again.
    const auto sinCambios = [&ahora](const Momento& m) { return VigenciaDe(m, ahora) == Vigencia::Igual; };
    f.cuentas.removeIf([&](QHash<QString, CuentaAprendida>::iterator c) { return !sinCambios(c->momento); });
    f.mapas.removeIf([&](QHash<QString, Entrada>::iterator e) {
        return e->mapa.estado != MapaPaginas::Estado::Aprendido || !sinCambios(e->mapa.momento);
    });
}

void RegistroAprendido::OlvidarFuente(const QString& fuente) {
    SiLaPasadaEsDe(fuente);
    const auto it = fuentes_.find(fuente);
    if (it != fuentes_.end()) fuentes_.erase(it);
}

void RegistroAprendido::OlvidarTodo() {
    DetenerPasada();
    fuentes_.clear();
}

std::optional<CuentaAprendida> RegistroAprendido::Cuenta(const QString& fuente, const QString& forma) const {
    const Fuente* f = Buscar(fuente);
    if (!f) return std::nullopt;
    const auto it = f->cuentas.constFind(forma);
    if (it == f->cuentas.constEnd()) return std::nullopt;
    return *it;
}

void RegistroAprendido::AnotarCuenta(const QString& fuente, const QString& forma, const CuentaAprendida& cuenta) {
    Fuente& f = Tomar(fuente);
    // A condition marked as of the moment never gets a count, even one handed in later.
    if (f.delMomento.contains(forma)) return;
    // Room is made only for a new condition; replacing an existing condition's count evicts
    // nothing.
    if (!f.cuentas.contains(forma)) HacerLugar(f.cuentas, kMaxCuentasPorFuente);
    f.cuentas.insert(forma, cuenta);
}

void RegistroAprendido::OlvidarCuenta(const QString& fuente, const QString& forma) {
    if (Fuente* f = Buscar(fuente)) f->cuentas.remove(forma);
}

bool RegistroAprendido::DelMomento(const QString& fuente, const QString& forma) const {
    const Fuente* f = Buscar(fuente);
    return f && f->delMomento.contains(forma);
}

void RegistroAprendido::MarcarDelMomento(const QString& fuente, const QString& forma) {
    SiLaPasadaEsDe(fuente);
    Fuente& f = Tomar(fuente);
    f.cuentas.remove(forma);
    // Every map of the source is dropped, whatever its condition.
    f.mapas.clear();
    if (!f.delMomento.contains(forma)) HacerLugar(f.delMomento, kMaxCondicionesPorFuente);
    f.delMomento.insert(forma);
}

bool RegistroAprendido::DeLaConexion(const QString& fuente, const QString& forma) const {
    const Fuente* f = Buscar(fuente);
    return f && f->deLaConexion.contains(forma);
}

void RegistroAprendido::MarcarDeLaConexion(const QString& fuente, const QString& forma) {
    Fuente& f = Tomar(fuente);
    if (!f.deLaConexion.contains(forma)) HacerLugar(f.deLaConexion, kMaxCondicionesPorFuente);
    f.deLaConexion.insert(forma);
}

MapaPaginas RegistroAprendido::Mapa(const QString& fuente, const QString& llave) {
    Fuente* f = Buscar(fuente);
    if (!f) return {};
    const auto it = f->mapas.find(llave);
    if (it == f->mapas.end()) return {};
    // Reading a map stamps both the map and its source as just used, so both stay longest under
    // the bounds.
    it->uso = f->uso = ++reloj_;
    return it->mapa;
}

void RegistroAprendido::Guardar(const QString& fuente, const QString& llave, const MapaPaginas& mapa) {
    Fuente& f = Tomar(fuente);
    // operator[] makes the entry for a new llave or replaces the map in place; its weight is
    // worked out here once so that Bytes only sums.
    Entrada& e = f.mapas[llave];
    e.mapa = mapa;
    e.bytes = mapa.Bytes();
    e.uso = ++reloj_;
    Acotar(fuente, llave);
}

void RegistroAprendido::Acotar(const QString& fuente, const QString& conservada) {
    // The least recently used map of a source past its share, then of all
    // sources past the bytes; never the one just kept (one map's starts are
    // bounded well below the whole: TomaDeInicios).
    const auto menosUsado = [&](const QString* soloFuente) {
        QString cualFuente, cualLlave;
        // Starts at the greatest stamp so the first candidate wins; an empty key back means no map
        // but the kept one was found, and the loops below stop on it.
        quint64 uso = ~quint64(0);
        for (auto f = fuentes_.cbegin(); f != fuentes_.cend(); ++f) {
            if (soloFuente && f.key() != *soloFuente) continue;
            for (auto e = f->mapas.cbegin(); e != f->mapas.cend(); ++e)
                if (!(f.key() == fuente && e.key() == conservada) && e->uso < uso) {
                    uso = e->uso;
                    cualFuente = f.key();
                    cualLlave = e.key();
                }
        }
        return std::make_pair(cualFuente, cualLlave);
    };
    // First the source's own maps down to kMaxMapasPorFuente, then any source's down to kMaxBytes;
    // e.g. a ninth map of a source drops that source's least used map before the byte total is
    // checked.
    while (fuentes_.value(fuente).mapas.size() > kMaxMapasPorFuente) {
        const auto [f, llave] = menosUsado(&fuente);
        if (llave.isEmpty()) break;
        OlvidarMapa(f, llave);
    }
    while (Bytes() > kMaxBytes) {
        const auto [f, llave] = menosUsado(nullptr);
        if (llave.isEmpty()) break;
        OlvidarMapa(f, llave);
    }
}

qint64 RegistroAprendido::Bytes() const {
    qint64 bytes = 0;
    for (const Fuente& f : fuentes_)
        for (const Entrada& e : f.mapas) bytes += e.bytes;
    return bytes;
}

void RegistroAprendido::OlvidarMapa(const QString& fuente, const QString& llave) {
    SiLaPasadaEsDe(fuente, llave);
    Fuente* f = Buscar(fuente);
    if (!f) return;
    const auto it = f->mapas.find(llave);
    if (it != f->mapas.end()) f->mapas.erase(it);
}

bool RegistroAprendido::Aprendiendo(const QString& fuente, const QString& llave) const {
    return pasada_ && pasada_->fuente == fuente && pasada_->llave == llave;
}

void RegistroAprendido::EmpezarPasada(PedidoPasada pedido) {
    // The pass it replaces stops unfinished: its order may start one again
    // when it is shown again.
    DetenerPasada();
    Tomar(pedido.fuente);
    // conMarca records whether the pass reads a table's mark, since TomarPasada puts that mark
    // into the map's moment only then.
    pasada_ = Pasada{pedido.fuente, pedido.llave, pedido.forma, pedido.momento, !pedido.tablaMarca.isEmpty()};
    aparte_.Empezar(pedido.archivo, pedido.usuario, pedido.sql, pedido.filas, pedido.terminos, pedido.demoraMs,
                    pedido.tablaMarca);
}

void RegistroAprendido::TomarPasada() {
    // The pass is cleared before its result is used, so every return below leaves no pass in
    // force.
    if (!pasada_ || !aparte_.Terminada()) return;
    std::optional<Marca> marca;
    const std::optional<IniciosLeidos> leidos = aparte_.Tomar(&marca);
    const Pasada pasada = *std::exchange(pasada_, std::nullopt);
    // A source forgotten while the pass ran gets nothing.
    if (!leidos || !Buscar(pasada.fuente)) return;
    MapaPaginas m = Mapa(pasada.fuente, pasada.llave);
    // Something else learnt it meanwhile.
    if (m.estado != MapaPaginas::Estado::Nada) return;
    switch (leidos->clase) {
    case IniciosLeidos::Clase::Aprendidos:
    case IniciosLeidos::Clase::Ninguno: {
        // Read at the pass's own moment, between the read that started it and
        // this one: it is the start's moment when no other connection committed
        // since, else its mark tells what it read. Every row read but nothing
        // that places the pages: nothing can be learnt at that moment.
        Momento momento = pasada.momento;
        if (pasada.conMarca) momento.marca = marca;
        m.Aprender(leidos->clase == IniciosLeidos::Clase::Aprendidos ? std::optional<Inicios>(leidos->inicios)
                                                                      : std::nullopt,
                   false, momento);
        break;
    }
    case IniciosLeidos::Clase::Fallida:
        // The failed pass is stored on the map, so it stays until a load drops it (Recargar keeps
        // only Aprendido maps).
        m.pasadaFallida = true;
        break;
    case IniciosLeidos::Clase::DeLaConexion:
        // Returns before Guardar: the map stays absent and only the condition is marked.
        MarcarDeLaConexion(pasada.fuente, pasada.forma);
        return;
    }
    Guardar(pasada.fuente, pasada.llave, m);
}

void RegistroAprendido::DetenerPasada() {
    aparte_.Detener();
    pasada_.reset();
}

}  // namespace ado::sqlite
