#include "platform/ado/sqlite/paginador.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/busqueda_pagina.h"
#include "platform/ado/sqlite/cuenta_con_inicios.h"
#include "platform/ado/sqlite/lectura_unica.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/preparado.h"

#include <sqlite3.h>

#include <algorithm>

namespace ado::sqlite {

namespace {

// While the user looks at the page just shown: a jump before that is a slice.
constexpr int kDemoraAparteMs = 400;

// How the map of a condition's pages in one order and size is kept.
QString LlaveMapa(const QString& forma, qint64 filas, const QVector<TerminoOrden>& orden) {
    QStringList partes{forma, QString::number(filas)};
    for (const TerminoOrden& o : orden)
        partes.append(ClaveDeNombre(o.columna) + (o.descendente ? QStringLiteral(" DESC") : QString()));
    return partes.join(QLatin1Char('\n'));
}

}  // namespace

bool Paginador::Empezar(sqlite3* db) {
    if (!db || ajustes_.Reves(db) || !instante_.Empezar(db, ajustes_.Version())) return false;
    const Momento& ahora = instante_.Ahora();
    esquema_.Al(ahora.esquema, ahora.esquemaTemp, ahora.adjuntas, ajustes_.Planes(), ahora.provisional);
    // What moved since the read before other than other connections' data
    // (the schema, this connection's rows, a setting, a write transaction of
    // its own): by the one rule, nothing learnt before holds.
    Momento antes = visto_;
    antes.datos = ahora.datos;
    if (VigenciaDe(antes, ahora) == Vigencia::Vencida) registro_.OlvidarTodo();
    visto_ = ahora;
    return true;
}

Momento Paginador::MomentoDe(sqlite3* db, const QString& tabla, const QString& condicion) {
    // A condition that reads other rows (a subquery) or binds values would
    // not count the rows added under it alone.
    if (!SoloDeSuFila(condicion) || !esquema_.Seguida(db, tabla)) return instante_.Ahora();
    return instante_.ConMarca(db, tabla);
}

void Paginador::Olvidar() {
    registro_.OlvidarTodo();
    esquema_ = EsquemaFuentes{};
    instante_ = Instante{};
    visto_ = Momento{};
}

// A page once placed: where its rows are read, what is kept of it under
// which name, and what its condition is known to be now.
struct Paginador::PaginaSituada {
    const PaginaConSalto& p;   // the page as the statement asks for it
    LugarPagina lugar;
    PaginaConSalto fuente;     // its rows' source (lugar.fuente), maybe without the filter the grid repeats
    // Kept under the statement's own source: the grid's count of a view is
    // the view's.
    QString nombre, forma;
    bool volatil = false;   // the condition reads the clock, chance or the connection's last actions
    qint64 total = -1;      // the condition's rows now; -1 when not counted
};

// The map of a seekable page's condition, order and size, as it holds for
// this read.
struct Paginador::MapaDeLaPagina {
    QString llave;
    MapaPaginas m;
    // The table's largest row id now, when rows were appended since the map
    // was learnt (only then: its mark then is m.momento.marca).
    std::optional<qint64> maximoAhora;
};

// The steps, in this order, and what the order itself carries:
// - the text alone decides whether the database is read at all: a statement
//   that is not a page (but for the grid's count inside a read) and a first
//   page that runs as written take no pass, begin no read, signal nothing;
// - the pass is taken before the read begins, the read begins before its
//   moment is read, and everything after reads that one snapshot;
// - a page that cannot be placed, or whose count fails, runs as written; one
//   of a condition of the moment, or that cannot be sought, is a slice:
//   neither remembers its order nor touches its map;
// - a page that can be sought remembers its order and proves its map (or
//   forgets it) before anything is learnt, and is read by what it learnt
//   itself: the first page may start the pass but is never sought.
QString Paginador::Reescribir(sqlite3* db, const QString& adaptada, QVector<QVariant>* valores, bool* alReves,
                              LecturaUnica* lectura) {
    if (alReves) *alReves = false;
    const PaginaLeida leida = Leida(adaptada);
    if (!leida.pagina) {
        // The grid's count is kept for the rows it counted: it and the check
        // of what changed read one snapshot. Any other statement, and a count
        // outside a read, runs as written.
        if (!lectura || !db || !LeerCuenta(adaptada)) return {};
        lectura->Empezar();
        return Recargar(db, adaptada);
    }
    if (ComoEscrita(leida) || !db) return {};
    if (!EmpezarLectura(db, lectura)) return {};
    QString propia;
    std::optional<PaginaSituada> s = Situar(db, adaptada, leida, &propia);
    if (!s) return propia;
    if (!ContarFilas(db, *s)) return {};
    SinFiltroRepetido(leida, *s);
    // Without the statement's own sort after it, a slice read from the end
    // need not be turned round in the engine: its reader does it.
    bool* vuelta = leida.sinOrden ? alReves : nullptr;
    // A condition of the moment: the slice from the first row, on nothing
    // learnt (a count placed it from the end).
    if (s->volatil) return PaginaDirecta(s->fuente, s->lugar.desempate, -1, vuelta);
    if (!Buscable(*s, valores)) return PaginaDirecta(s->fuente, s->lugar.desempate, s->total, vuelta);
    AnotarPista(s->nombre, s->p);
    MapaDeLaPagina mapa = MapaProbado(db, *s);
    Avisar(ado::PasoLectura::IniciosTomados);
    AprenderInicios(db, *s, mapa, lectura);
    return Elegir(db, *s, mapa, vuelta, valores);
}

// Of the text alone, kept by it (the grid asks the same of every page):
// reads nothing of the database, so it holds at any moment.
Paginador::PaginaLeida Paginador::Leida(const QString& adaptada) {
    return paginasLeidas_.De(adaptada, [&] {
        PaginaLeida l{LeerPaginaConSalto(adaptada), std::nullopt, std::nullopt};
        if (l.pagina) {
            // The slice hands the rows over in the page's order: a sort after
            // it that only repeats that order is left out (the page's rows are
            // not sorted).
            l.sinOrden = SinOrdenRepetido(*l.pagina);
            l.sinFiltro = SinOrdenRepetido(*l.pagina, true);
        }
        return l;
    });
}

// A page that runs as written on its text alone, before its read begins
// (nothing is taken, read or signalled for it). The first page skips
// nothing: as written it reads no more than the slice would, but sorts its
// rows again. Under a sort of several columns the slice's order of equal rows
// is its own, so the first page follows it too.
bool Paginador::ComoEscrita(const PaginaLeida& leida) {
    const PaginaConSalto& p = *leida.pagina;
    return p.salto == 0 && p.orden.size() == 1 && !leida.sinOrden;
}

// Begins the page's read; false when it runs as written (Empezar: the moment
// cannot be told, or a setting changes the order of equal rows), with the
// pass taken and `lectura` begun all the same, and nothing signalled.
// When true, Comprobada was signalled, the moment of this read is
// instante_'s, and with `lectura` every statement from here to the page's
// own reads the snapshot that moment was read in.
bool Paginador::EmpezarLectura(sqlite3* db, LecturaUnica* lectura) {
    // What a pass over before this read begins learnt is never newer than
    // the read. Inside a transaction the snapshot may be older than the pass.
    if (sqlite3_get_autocommit(db)) registro_.TomarPasada();
    // The check, the count, where the pages start and the page itself are
    // read at one moment: else a commit in between shifts the page by the
    // rows it added or took away.
    if (lectura) lectura->Empezar();
    if (!Empezar(db)) return false;
    Avisar(ado::PasoLectura::Comprobada);
    return true;
}

// Where the page's rows are read (Ubicar), the statement's sort after the page
// left out where it only repeats the page's order. Nothing when the page runs
// as written, or as a view's own slice (then in *propia): nothing is counted,
// learnt or remembered of such a page.
std::optional<Paginador::PaginaSituada> Paginador::Situar(sqlite3* db, const QString& adaptada,
                                                           const PaginaLeida& leida, QString* propia) {
    const PaginaConSalto& p = *leida.pagina;
    PaginaConSalto escrita = p;
    if (leida.sinOrden) escrita.despues = *leida.sinOrden;
    std::optional<LugarPagina> lugar = Ubicar(db, esquema_, adaptada, escrita, propia);
    if (!lugar) return std::nullopt;
    PaginaConSalto fuente = lugar->fuente;
    return PaginaSituada{p, std::move(*lugar), std::move(fuente), ClaveDeNombre(p.tabla), FormaCondicion(p.condicion)};
}

// Tells whether the page's condition is of the moment and, for a page past
// the first of a condition not known to be, counts its rows now (Contar: a
// count kept and proved, or counted again; the count may find the condition
// is of the moment). Contada is signalled after a count either way. false
// when the count failed for a condition not of the moment: the page runs as
// written, nothing signalled.
bool Paginador::ContarFilas(sqlite3* db, PaginaSituada& s) {
    s.volatil = registro_.DelMomento(s.nombre, s.forma);
    if (s.p.salto > 0 && !s.volatil) {
        s.total = Contar(db, s.nombre, s.forma, s.p, s.lugar);
        s.volatil = registro_.DelMomento(s.nombre, s.forma);
        if (!s.volatil && s.total < 0) return false;
        Avisar(ado::PasoLectura::Contada);
    }
    return true;
}

// The grid repeats the page's condition outside it: a condition counted
// without reading the clock or chance (now, or a count kept) gives each row
// of the slice the answer it gave inside, and is not asked again. Only where
// the statement's sort after the page is left out too.
void Paginador::SinFiltroRepetido(const PaginaLeida& leida, PaginaSituada& s) const {
    if (!s.volatil && leida.sinOrden && (s.total >= 0 || registro_.Cuenta(s.nombre, s.forma)))
        if (leida.sinFiltro) s.fuente.despues = *leida.sinFiltro;
}

// Whether the page may be sought from where it starts, and the starts of its
// order remembered, learnt or started: only what this read may keep (inside
// a write transaction of this connection the slice is the statement's own,
// and nothing is learnt), for a caller that binds values, of a statement
// that binds none, a page on a page boundary, and an order whose terms go one
// way. A page that cannot is its slice, with nothing remembered.
bool Paginador::Buscable(const PaginaSituada& s, const QVector<QVariant>* valores) const {
    const PaginaConSalto& p = s.p;
    return Aprende() && valores && s.lugar.parametros == 0 && p.filas > 0 && p.salto % p.filas == 0 &&
           UnSentido(p.orden + s.lugar.desempate);
}

// The order and page size the grid paged the source in last, for its next
// count to learn where those pages start (Recargar); the oldest source's
// goes past kMaxPistas.
void Paginador::AnotarPista(const QString& nombre, const PaginaConSalto& p) {
    if (!pistas_.contains(nombre) && pistas_.size() >= kMaxPistas) pistas_.erase(pistas_.begin());
    pistas_.insert(nombre, Pista{p.clave, p.orden, p.filas});
}

// The map of the page's condition, order and size, its use noted. The one
// rule: what it holds is proved for this read, or forgotten here and in the
// registry (then it is Nada, and may be learnt again by this very page).
Paginador::MapaDeLaPagina Paginador::MapaProbado(sqlite3* db, const PaginaSituada& s) {
    MapaDeLaPagina mapa;
    mapa.llave = LlaveMapa(s.forma, s.p.filas, s.p.orden + s.lugar.desempate);
    mapa.m = registro_.Mapa(s.nombre, mapa.llave);
    if (mapa.m.estado != MapaPaginas::Estado::Aprendido) return mapa;
    switch (instante_.VigenciaPara(db, mapa.m.momento, s.fuente.tabla)) {
    case Vigencia::Igual:
        break;
    case Vigencia::SoloAltas:
        if (const auto marca = instante_.MarcaDe(db, s.fuente.tabla); marca && marca->maximo > mapa.m.momento.marca->maximo)
            mapa.maximoAhora = marca->maximo;
        break;
    case Vigencia::Vencida:
        registro_.OlvidarMapa(s.nombre, mapa.llave);
        mapa.m = MapaPaginas{};
        break;
    }
    return mapa;
}

// A slice reads every row before the page (from the nearer end) along the
// sort's index, testing the condition on each. Where each page starts, once
// known, makes every page a seek from its first row, about the first page's
// work. Learning it reads the whole index, or the whole table under a
// condition: on a connection of its own on another thread as soon as there
// are pages to jump to (the rows counted now or a count kept, more than two
// pages, tell), else here, once the slices of a condition counted now have
// skipped half its rows. Only of a map neither learnt nor being learnt by the
// pass; the map learnt here, or its skipped rows, go back to the registry
// (not when the pass was started: it hands over what it learns itself).
void Paginador::AprenderInicios(sqlite3* db, const PaginaSituada& s, MapaDeLaPagina& mapa, const LecturaUnica* lectura) {
    MapaPaginas& m = mapa.m;
    if (m.estado != MapaPaginas::Estado::Nada || registro_.Aprendiendo(s.nombre, mapa.llave)) return;
    const PaginaConSalto& p = s.p;
    const qint64 total = s.total;
    const auto anotada = registro_.Cuenta(s.nombre, s.forma);
    const qint64 filas = total >= 0 ? total : anotada ? anotada->filas : -1;
    // A sort of long texts is never read to learn it: each page is its
    // slice, which sorts no more rows than it skips (OrdenDeTextosLargos).
    // Said so once, as learnt: nothing places those pages. Asked only of a
    // learning about to be read, of the statement that would read it.
    const auto ordenLargo = [&](const LecturaInicios& lectura) {
        if (!OrdenDeTextosLargos(db, s.fuente, s.lugar.desempate, lectura)) return false;
        m.Aprender(std::nullopt, false, MomentoDe(db, s.fuente.tabla, s.fuente.condicion));
        registro_.Guardar(s.nombre, mapa.llave, m);
        return true;
    };
    if (filas > 2 * p.filas && AparteAlAlcance(db, s.nombre, s.forma, m, lectura)) {
        const LecturaInicios lectura = LecturaDeInicios(db, s.fuente, s.lugar.desempate);
        if (!ordenLargo(lectura)) EmpezarAparte(db, s.nombre, s.forma, mapa.llave, s.lugar, lectura.sql);
        return;
    }
    if (s.fuente.condicion.isEmpty() || total <= 0) return;
    const qint64 saltadas = std::max<qint64>(0, std::min(p.salto, total - std::min(p.salto + p.filas, total)));
    if ((m.saltadas + saltadas) * 2 < total) {
        m.saltadas += saltadas;
    } else {
        const LecturaInicios lectura = LecturaDeInicios(db, s.fuente, s.lugar.desempate);
        if (ordenLargo(lectura)) return;
        IniciosLeidos leidos = LeerInicios(db, lectura.sql, p.filas, int(p.orden.size() + s.lugar.desempate.size()), true);
        if (leidos.clase == IniciosLeidos::Clase::Aprendidos)
            m.Aprender(std::move(leidos.inicios), false, MomentoDe(db, s.fuente.tabla, s.fuente.condicion));
        else if (leidos.clase == IniciosLeidos::Clase::Ninguno)
            m.Aprender(std::nullopt, false, MomentoDe(db, s.fuente.tabla, s.fuente.condicion));
    }
    registro_.Guardar(s.nombre, mapa.llave, m);
}

// The page as a seek from where it starts, when the map proved for this read
// has starts that place it; else its slice. The first page skips nothing: it
// is a slice. A seek that finds the map no longer serves forgets it (learnt
// again from the next page on). AltasContadas is signalled when rows appended
// since are counted, Buscada when the page is a seek: then *valores holds what
// to bind, and *vuelta whether its rows come last first.
QString Paginador::Elegir(sqlite3* db, const PaginaSituada& s, const MapaDeLaPagina& mapa, bool* vuelta,
                          QVector<QVariant>* valores) {
    const MapaPaginas& m = mapa.m;
    if (s.p.salto == 0 || m.estado != MapaPaginas::Estado::Aprendido || !m.inicios)
        return PaginaDirecta(s.fuente, s.lugar.desempate, s.total, vuelta);
    PaginaBuscada b = BuscarPagina(db, s.p, s.fuente, s.lugar, m, mapa.maximoAhora, s.total, vuelta != nullptr,
                                   [this] { Avisar(ado::PasoLectura::AltasContadas); });
    if (b.olvidar) registro_.OlvidarMapa(s.nombre, mapa.llave);
    if (b.sql.isEmpty()) return PaginaDirecta(s.fuente, s.lugar.desempate, s.total, vuelta);
    Avisar(ado::PasoLectura::Buscada);
    *valores = std::move(b.valores);
    if (vuelta) *vuelta = b.vuelta;
    return b.sql;
}

QString Paginador::Recargar(sqlite3* db, const QString& adaptada) {
    QString condicion, alias;
    const auto cuenta = LeerCuenta(adaptada, &condicion, &alias);
    if (!cuenta) return {};
    // The grid loads the source again. What was learnt of it is kept only
    // where nothing at all was committed since (a write no mark sees, by a
    // connection with its triggers off, moves the data's version all the
    // same): what the mark alone vouched for, and the pass that learns for
    // the source, go.
    const QString nombre = ClaveDeNombre(cuenta->first);
    if (!Empezar(db)) {
        registro_.OlvidarFuente(nombre);
        return {};
    }
    registro_.Recargar(nombre, instante_.Ahora());
    const auto comoSentencia = [&alias](qint64 filas) {
        return QStringLiteral("SELECT ") + QString::number(filas) + QStringLiteral(" AS ") +
               ado::sql::IdentificadorCitado(alias);
    };
    // A count kept from before answers, unless counting again learns where
    // the pages start.
    const auto anotada = registro_.Cuenta(nombre, cuenta->second);
    const QString guardada = anotada ? comoSentencia(anotada->filas) : QString();
    const auto pista = pistas_.constFind(nombre);
    // Without a condition the engine counts the table's pages, not its rows.
    if (!Aprende() || pista == pistas_.constEnd() || (condicion.isEmpty() && !esquema_.Vista(db, cuenta->first).existe))
        return guardada;
    // The page the grid reads after the first, in the order it paged this
    // source last: where its rows are and in which order.
    PaginaConSalto p;
    p.tabla = cuenta->first;
    p.clave = pista->clave;
    p.orden = pista->orden;
    p.condicion = condicion;
    p.salto = p.filas = pista->filas;
    const std::optional<LugarPagina> lugar = Ubicar(db, esquema_, PaginaEscrita(p), p, nullptr);
    // Without a condition the engine counts the table's pages, not its rows.
    if (!lugar || lugar->fuente.condicion.isEmpty() || lugar->parametros != 0 ||
        !UnSentido(p.orden + lugar->desempate))
        return guardada;
    const QString llave = LlaveMapa(cuenta->second, p.filas, p.orden + lugar->desempate);
    MapaPaginas mapa = registro_.Mapa(nombre, llave);
    if (mapa.estado == MapaPaginas::Estado::Aprendido) return guardada;
    // A count reads the rows going up: a descending order's starts are
    // learnt the other way round.
    const bool alReves = p.orden.first().descendente;
    PaginaConSalto subida = lugar->fuente;
    if (alReves) subida.orden = Invertido(subida.orden);
    const auto r = ContarConInicios(db, subida, alReves ? Invertido(lugar->desempate) : lugar->desempate);
    if (!r) return guardada;
    mapa.Aprender(r->inicios, alReves, MomentoDe(db, lugar->fuente.tabla, lugar->fuente.condicion));
    registro_.Guardar(nombre, llave, mapa);
    return comoSentencia(r->filas);
}

qint64 Paginador::Contar(sqlite3* db, const QString& fuente, const QString& forma, const PaginaConSalto& p,
                         const LugarPagina& lugar) {
    const PaginaConSalto& f = lugar.fuente;
    if (std::optional<CuentaAprendida> c = registro_.Cuenta(fuente, forma)) {
        switch (instante_.VigenciaPara(db, c->momento, f.tabla)) {
        case Vigencia::Igual:
            return c->filas;
        case Vigencia::SoloAltas: {
            // Rows appended since it was counted: counted on their own.
            const std::optional<Marca> ahora = instante_.MarcaDe(db, f.tabla);
            const qint64 agregadas = ahora->maximo == c->momento.marca->maximo
                                         ? 0
                                         : Agregadas(db, f.tabla, f.condicion, c->momento.marca->maximo);
            if (agregadas < 0) break;
            if (agregadas > 0) Avisar(ado::PasoLectura::AltasContadas);
            // The mark moves on; the count's own moment stays: what was
            // added since is vouched for by the mark alone.
            c->filas += agregadas;
            c->momento.marca = ahora;
            registro_.AnotarCuenta(fuente, forma, *c);
            return c->filas;
        }
        case Vigencia::Vencida:
            break;
        }
        registro_.OlvidarCuenta(fuente, forma);
    }
    const LecturasDeSentencia lecturas;
    Preparado c(db, QStringLiteral("SELECT count(*) FROM ") + ado::sql::IdentificadorCitado(p.tabla) + Donde(p));
    if (!c.Fila()) return -1;
    const qint64 n = c.Entero(0);
    if (lecturas.DelMomento())
        registro_.MarcarDelMomento(fuente, forma);
    else if (Aprende())
        registro_.AnotarCuenta(fuente, forma, CuentaAprendida{n, MomentoDe(db, f.tabla, f.condicion)});
    return n;
}

void Paginador::AnotarCuenta(sqlite3* db, const QString& adaptada, qint64 filas) {
    QString condicion;
    const auto cuenta = LeerCuenta(adaptada, &condicion);
    if (!cuenta || !db) return;
    Avisar(ado::PasoLectura::Contada);
    if (!Empezar(db) || !Aprende()) return;
    const QString nombre = ClaveDeNombre(cuenta->first);
    if (registro_.DelMomento(nombre, cuenta->second)) return;
    // What a count of a simple view's rows follows is its table's rows under
    // both conditions; of any other view, nothing past this moment.
    const VistaFuente vista = esquema_.Vista(db, cuenta->first);
    Momento momento = instante_.Ahora();
    if (!vista.existe)
        momento = MomentoDe(db, cuenta->first, condicion);
    else if (vista.simple)
        momento = MomentoDe(db, vista.simple->tabla, CondicionEnLaTabla(*vista.simple, condicion));
    registro_.AnotarCuenta(nombre, cuenta->second, CuentaAprendida{filas, momento});
}

void Paginador::Volatil(const QString& adaptada) {
    QString nombre, forma;
    if (const auto p = LeerPaginaConSalto(adaptada)) {
        nombre = p->tabla;
        forma = FormaCondicion(p->condicion);
    } else if (const auto cuenta = LeerCuenta(adaptada)) {
        nombre = cuenta->first;
        forma = cuenta->second;
    } else {
        return;
    }
    registro_.MarcarDelMomento(ClaveDeNombre(nombre), forma);
}

bool Paginador::AparteAlAlcance(sqlite3* db, const QString& fuente, const QString& forma, const MapaPaginas& m,
                                const LecturaUnica* lectura) {
    // Rows this connection changed and has not committed are not there.
    if (!sqlite3_get_autocommit(db) && !(lectura && lectura->Empezada())) return false;
    // Another connection would read the condition otherwise.
    if (ajustes_.LikeAjeno() || registro_.DeLaConexion(fuente, forma) || m.pasadaFallida) return false;
    const char* archivo = sqlite3_db_filename(db, "main");
    if (!archivo || !*archivo) return false;
    // Only where a reader never holds up a writer, of this program or another.
    Preparado modo(db, QStringLiteral("PRAGMA main.journal_mode"));
    return modo.Fila() && modo.Texto(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) == 0;
}

void Paginador::EmpezarAparte(sqlite3* db, const QString& fuente, const QString& forma, const QString& llave,
                              const LugarPagina& lugar, const QString& inicios) {
    const char* archivo = sqlite3_db_filename(db, "main");
    const PaginaConSalto& f = lugar.fuente;
    // Of a table that keeps its mark, the pass reads the mark too: what it
    // learns still places the pages after other connections added rows.
    PedidoPasada pedido;
    pedido.fuente = fuente;
    pedido.llave = llave;
    pedido.forma = forma;
    pedido.momento = MomentoDe(db, f.tabla, f.condicion);
    if (pedido.momento.marca) pedido.tablaMarca = f.tabla;
    pedido.momento.marca.reset();
    pedido.archivo = QString::fromUtf8(archivo);
    pedido.usuario = usuario_;
    pedido.sql = inicios;
    pedido.filas = f.filas;
    pedido.terminos = int(f.orden.size() + lugar.desempate.size());
    pedido.demoraMs = kDemoraAparteMs;
    registro_.EmpezarPasada(std::move(pedido));
}

}  // namespace ado::sqlite
