#include "platform/ado/sqlite/paginador.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/cuenta_con_inicios.h"
#include "platform/ado/sqlite/lectura_unica.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/pagina.h"
#include "platform/ado/sqlite/plan_lectura.h"
#include "platform/ado/sqlite/preparado.h"

#include <sqlite3.h>

#include <algorithm>

namespace ado::sqlite {

namespace {

// Learnt page starts are placed among the rows added since by counting
// those rows; past this many pages of them they are learnt again.
constexpr qint64 kAgregadasSinReaprender = 4;
// While the user looks at the page just shown: a jump before that is a slice.
constexpr int kDemoraAparteMs = 400;

// An index the engine may read the table along, and the order it gives the
// rows equal in the sort columns: the index's columns after the first sort
// column, in its direction; or none, when every column before the row id is
// held to one value (its rows come in row id order, as a scan's do).
struct Guia {
    QStringList cola;
    bool sigueOrden = false;
};

// The order of equal rows in which the engine, running `sql` as written,
// reaches the rows of the table: along one of `guias` (named as the plan
// names them, in lower case), the same at every step that reads it along an
// index; as `escaneo` when it only scans the table. Nothing when steps read
// it along two indexes, or another way, or the statement reads another table
// (its rows could lead the way to this one's). `parametros`: how many the
// statement has.
std::optional<QVector<TerminoOrden>> LecturaReproducible(sqlite3* db, const QString& sql, const QString& tabla,
                                                         const QHash<QString, Guia>& guias, const Guia& escaneo,
                                                         const TerminoOrden& primero, int& parametros) {
    const PlanLectura plan = LeerPlan(db, sql, tabla);
    parametros = plan.parametros;
    if (!plan.valido || plan.otrasTablas || plan.otraVia || plan.lecturas == 0 || plan.indices.size() > 1)
        return std::nullopt;
    const Guia* guia = &escaneo;
    if (!plan.indices.isEmpty()) {
        const auto g = guias.constFind(plan.indices.first());
        if (g == guias.constEnd()) return std::nullopt;
        guia = &*g;
    }
    const bool desc = guia->sigueOrden && primero.descendente;
    QVector<TerminoOrden> orden;
    for (const QString& columna : guia->cola) orden.append({columna, desc});
    orden.append({QStringLiteral("rowid"), desc});
    return orden;
}

// The statement that reads where pages start (InicioDePaginas): along an
// index when the engine reads the rows from one that holds every column the
// condition and the order name, in the order's order: no row fetched, nothing
// sorted. Else on the table, sorted.
QString LecturaDeInicios(sqlite3* db, const PaginaConSalto& fuente, const QVector<TerminoOrden>& desempate) {
    const QString indexada = InicioDePaginas(fuente, desempate, true);
    const PlanLectura plan = LeerPlan(db, indexada, fuente.tabla);
    const bool cubierta = plan.valido && !plan.ordena && !plan.otrasTablas && plan.lecturas == 1 && plan.cubierta;
    return cubierta ? indexada : InicioDePaginas(fuente, desempate);
}

qint64 Pragma(sqlite3* db, const char* nombre) {
    Preparado c(db, QStringLiteral("PRAGMA ") + QLatin1String(nombre));
    return c.Fila() ? c.Entero(0) : -1;
}

struct Columna {
    bool existe = false;
    QString tipo, cotejo;
    bool noNula = false, clave = false;
};

Columna Metadatos(sqlite3* db, const QString& tabla, const QString& columna) {
    const char *tipo = nullptr, *cotejo = nullptr;
    int noNula = 0, clave = 0, auto_ = 0;
    const QByteArray t = tabla.toUtf8(), c = columna.toUtf8();
    Columna r;
    if (sqlite3_table_column_metadata(db, "main", t.constData(), c.constData(), &tipo, &cotejo, &noNula, &clave,
                                      &auto_) != SQLITE_OK)
        return r;
    r.existe = true;
    r.tipo = QString::fromUtf8(tipo ? tipo : "");
    r.cotejo = QString::fromUtf8(cotejo ? cotejo : "BINARY");
    r.noNula = noNula != 0;
    r.clave = clave != 0;
    return r;
}

// The condition of a simple view's rows on its table, under `condicion`.
QString DeLaVista(const VistaSimple& v, const QString& condicion) {
    if (v.condicion.isEmpty() || condicion.isEmpty()) return v.condicion.isEmpty() ? condicion : v.condicion;
    return QLatin1Char('(') + v.condicion + QStringLiteral(") AND (") + condicion + QLatin1Char(')');
}

// How the map of a condition's pages in one order and size is kept.
QString LlaveMapa(const QString& forma, qint64 filas, const QVector<TerminoOrden>& orden) {
    QStringList partes{forma, QString::number(filas)};
    for (const TerminoOrden& o : orden)
        partes.append(ClaveDeNombre(o.columna) + (o.descendente ? QStringLiteral(" DESC") : QString()));
    return partes.join(QLatin1Char('\n'));
}

}  // namespace

bool Paginador::Vigente(sqlite3* db) {
    instante_ = Instante{};
    Momento& m = instante_.momento;
    m.esquema = Pragma(db, "schema_version");
    m.datos = Pragma(db, "data_version");
    m.cambios = sqlite3_total_changes64(db);
    if (m.esquema < 0 || m.datos < 0) return false;
    if (m.esquema != esquema_.version) {
        esquema_ = Esquema{};
        esquema_.version = m.esquema;
    }
    // A change of schema, or of rows by this connection (they may yet be
    // rolled back): nothing learnt before it holds.
    if (m.esquema != visto_.esquema || m.cambios != visto_.cambios) {
        fuentes_.clear();
        DetenerAparte();
    }
    visto_ = m;
    return true;
}

std::optional<Marca> Paginador::MarcaActual(sqlite3* db, const QString& tabla) {
    const QString llave = ClaveDeNombre(tabla);
    auto it = instante_.marcas.constFind(llave);
    if (it == instante_.marcas.constEnd()) it = instante_.marcas.insert(llave, LeerMarca(db, tabla));
    return *it;
}

Momento Paginador::MomentoActual(sqlite3* db, const QString& tabla, const QString& condicion) {
    Momento m = instante_.momento;
    // A condition that reads other rows (a subquery) or binds values would
    // not count the rows added under it alone.
    if (!SoloDeSuFila(condicion)) return m;
    const QString llave = ClaveDeNombre(tabla);
    auto it = esquema_.seguidas.constFind(llave);
    if (it == esquema_.seguidas.constEnd()) it = esquema_.seguidas.insert(llave, TieneSeguimiento(db, tabla));
    if (*it) m.marca = MarcaActual(db, tabla);
    return m;
}

Vigencia Paginador::VigenciaAhora(sqlite3* db, const Momento& antes, const QString& tabla) {
    Momento ahora = instante_.momento;
    if (antes.marca && antes.datos != ahora.datos) ahora.marca = MarcaActual(db, tabla);
    return VigenciaDe(antes, ahora);
}

qint64 Paginador::Agregadas(sqlite3* db, const QString& tabla, const QString& condicion, qint64 maximo,
                            const QVector<TerminoOrden>* orden, const QVector<bool>* nulables,
                            const QVector<QVariant>* antes) {
    // Along the row ids: the rows added are the last ones.
    QString sql = QStringLiteral("SELECT count(*) FROM ") + ado::sql::IdentificadorCitado(tabla) +
                  QStringLiteral(" NOT INDEXED WHERE rowid > ?1");
    if (orden && antes) sql += QStringLiteral(" AND ") + Posicion(*orden, nulables ? *nulables : QVector<bool>(), true, 2);
    if (!condicion.isEmpty()) sql += QStringLiteral(" AND (") + condicion + QLatin1Char(')');
    const quint64 volatiles = LecturasVolatiles();
    Preparado c(db, sql);
    if (!c.Valida()) return -1;
    c.EnlazarValor(1, QVariant(maximo));
    if (orden && antes)
        for (qsizetype i = 0; i < antes->size(); ++i) c.EnlazarValor(int(i) + 2, antes->at(i));
    if (!c.Fila() || LecturasVolatiles() != volatiles) return -1;
    Avisar(ado::PasoLectura::AltasContadas);
    return c.Entero(0);
}

void Paginador::Olvidar() {
    DetenerAparte();
    esquema_ = Esquema{};
    instante_ = Instante{};
    visto_ = Momento{};
    fuentes_.clear();
}

const Paginador::Tabla& Paginador::Describir(sqlite3* db, const QString& tabla, const QString& clave) {
    const QString llave = ClaveDeNombre(tabla) + QLatin1Char('\n') + ClaveDeNombre(clave);
    auto it = esquema_.tablas.find(llave);
    if (it != esquema_.tablas.end()) return *it;
    Tabla& t = esquema_.tablas[llave];

    // One ordinary table of that name (no view, no temporary table over it),
    // with row ids of its own.
    if (const ObjetoPrincipal o = LeerObjetoPrincipal(db, tabla); !o.unico || !o.TablaConRowid()) return t;
    // "rowid" must be the row id, not a column of that name.
    {
        Preparado c(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?1) WHERE lower(name) IN "
                                      "('rowid', 'oid', '_rowid_')"));
        c.Enlazar(1, tabla);
        if (!c.Fila() || c.Entero(0) != 0) return t;
    }
    const Columna k = Metadatos(db, tabla, clave);
    if (!k.existe) return t;
    qint64 columnasClave = 0;
    {
        Preparado c(db, QStringLiteral("SELECT count(*) FROM pragma_table_info(?1) WHERE pk > 0"));
        c.Enlazar(1, tabla);
        if (c.Fila()) columnasClave = c.Entero(0);
    }
    bool unica = k.clave && columnasClave <= 1 && k.tipo.compare(QLatin1String("INTEGER"), Qt::CaseInsensitive) == 0;

    // Every full index: unique on the key under its collation; and the column
    // lists an index keeps in ascending order under their own collations.
    QStringList nombres, unicos;
    {
        Preparado c(db, QStringLiteral("SELECT name, \"unique\" FROM pragma_index_list(?1) WHERE partial = 0"));
        c.Enlazar(1, tabla);
        while (c.Fila()) {
            nombres.append(c.Texto(0));
            if (c.Entero(1) != 0) unicos.append(c.Texto(0));
        }
    }
    for (const QString& indice : nombres) {
        Preparado c(db, QStringLiteral("SELECT name, \"desc\", coll FROM pragma_index_xinfo(?1) WHERE key = 1 "
                                      "ORDER BY seqno"));
        c.Enlazar(1, indice);
        QStringList columnas;
        bool util = true;
        while (c.Fila()) {
            if (c.Nulo(0) || c.Entero(1) != 0) {
                util = false;
                break;
            }
            const QString nombre = c.Texto(0);
            if (c.Texto(2).compare(Metadatos(db, tabla, nombre).cotejo, Qt::CaseInsensitive) != 0) {
                util = false;
                break;
            }
            columnas.append(ClaveDeNombre(nombre));
        }
        if (!util || columnas.isEmpty()) continue;
        t.indices.append(columnas);
        t.nombresIndices.append(indice);
        if (unicos.contains(indice) && columnas.size() == 1 && columnas.first() == ClaveDeNombre(clave) && k.noNula)
            unica = true;
    }
    t.clave = clave;
    t.apta = unica;
    return t;
}

const Paginador::Vista& Paginador::LeerVista(sqlite3* db, const QString& nombre) {
    const QString llave = ClaveDeNombre(nombre);
    auto it = esquema_.vistas.find(llave);
    if (it != esquema_.vistas.end()) return *it;
    Vista& v = esquema_.vistas[llave];
    if (const ObjetoPrincipal o = LeerObjetoPrincipal(db, nombre); !o.unico || o.tipo != QLatin1String("view"))
        return v;
    v.existe = true;
    Preparado c(db, QStringLiteral("SELECT sql FROM main.sqlite_master WHERE type = 'view' AND name = ?1 COLLATE NOCASE"));
    c.Enlazar(1, nombre);
    if (c.Fila() && !c.Nulo(0)) v.simple = LeerVistaSimple(c.Texto(0));
    if (!v.simple || v.simple->nombres.isEmpty()) return v;
    // A row id beside the column that stands for it is named after that
    // column ("k:1"): the page names the view's columns, the table has none
    // of that name.
    Preparado n(db, QStringLiteral("SELECT name FROM pragma_table_info(?1, 'main')"));
    n.Enlazar(1, nombre);
    QStringList nombres;
    while (n.Fila()) nombres.append(n.Texto(0));
    bool iguales = nombres.size() == v.simple->nombres.size();
    for (qsizetype i = 0; iguales && i < nombres.size(); ++i)
        iguales = MismoNombre(nombres[i], v.simple->nombres[i]);
    if (!iguales) v.simple.reset();
    return v;
}

std::optional<Paginador::Lugar> Paginador::Ubicar(sqlite3* db, const QString& adaptada, const PaginaConSalto& p,
                                                  const std::optional<QString>& sinOrden, QString* propia) {
    // The rows' source: the table, or the table under a simple view, whose
    // page is the table's page under both conditions.
    PaginaConSalto fuente = p;
    if (sinOrden) fuente.despues = *sinOrden;
    // Kept by the cache: the second lookup leaves the first one unused.
    const Tabla* t = &Describir(db, p.tabla, p.clave);
    if (!t->apta) {
        const Vista vista = LeerVista(db, p.tabla);
        // Any other view is read as a slice of its own rows: compared with
        // its skipped rows inside IN, the engine may lose a column's collation
        // (a view with DISTINCT, a compound or a grouping) and exclude none.
        if (vista.existe && !vista.simple) {
            if (propia) *propia = PaginaPropia(fuente);
            return std::nullopt;
        }
        const std::optional<VistaSimple>& v = vista.simple;
        if (!v) return std::nullopt;
        t = &Describir(db, v->tabla, p.clave);
        // A view of another view: the same holds.
        if (!t->apta) {
            if (propia && LeerVista(db, v->tabla).existe) *propia = PaginaPropia(fuente);
            return std::nullopt;
        }
        fuente.tabla = v->tabla;
        fuente.columnas = v->columnas;
        fuente.condicion = DeLaVista(*v, p.condicion);
    }
    // The order of rows equal in the sort columns. An index led by the first
    // sort column, or by columns the condition holds to one value and then
    // it, is the engine's way to the rows: it reads them in the index's
    // order, in the first column's direction, and sorts only what the index
    // does not give, keeping that order among equals. Without one it reads
    // the table in row id order and sorts, keeping that order. The engine's
    // plan for the statement as written must be one of those.
    const TerminoOrden& primero = p.orden.first();
    // A plan that only scans the table is given the order of the first index
    // led by the sort column, as the slice reads it.
    const QStringList fijas = ColumnasFijas(fuente.condicion);
    QHash<QString, Guia> guias;
    std::optional<Guia> escaneo;
    for (qsizetype i = 0; i < t->indices.size(); ++i) {
        const QStringList& columnas = t->indices[i];
        if (!escaneo && columnas.first() == ClaveDeNombre(primero.columna)) escaneo = Guia{columnas.mid(1), true};
        qsizetype k = 0;
        while (k < columnas.size() && fijas.contains(columnas[k])) ++k;
        if (k == columnas.size())
            guias.insert(ClaveDeNombre(t->nombresIndices[i]), Guia{});
        else if (columnas[k] == ClaveDeNombre(primero.columna))
            guias.insert(ClaveDeNombre(t->nombresIndices[i]), Guia{columnas.mid(k + 1), true});
    }
    int parametros = 0;
    const auto reproducible =
        LecturaReproducible(db, adaptada, fuente.tabla, guias, escaneo.value_or(Guia{}), primero, parametros);
    if (!reproducible) return std::nullopt;
    // Which terms may hold a null: the rows' place in the order counts them.
    QVector<bool> nulables;
    for (const TerminoOrden& o : p.orden + *reproducible)
        nulables.append(o.columna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0 &&
                        !Metadatos(db, fuente.tabla, o.columna).noNula);
    return Lugar{std::move(fuente), *reproducible, parametros, std::move(nulables)};
}

QString Paginador::Reescribir(sqlite3* db, const QString& adaptada, QVector<QVariant>* valores, bool* alReves,
                              LecturaUnica* lectura) {
    if (alReves) *alReves = false;
    const auto p = LeerPaginaConSalto(adaptada);
    if (!p) {
        // The grid's count is kept for the rows it counted: it and the check
        // of what changed read one snapshot.
        if (!lectura || !db || !LeerCuenta(adaptada)) return {};
        lectura->Empezar();
        return Recargar(db, adaptada);
    }
    // The slice hands the rows over in the page's order: a sort after it that
    // only repeats that order is left out (the page's rows are not sorted).
    const std::optional<QString> sinOrden = SinOrdenRepetido(*p);
    // The first page skips nothing: as written it reads no more than the
    // slice would, but sorts its rows again. Under a sort of several columns
    // the slice's order of equal rows is its own, so the first page follows
    // it too.
    if ((p->salto == 0 && p->orden.size() == 1 && !sinOrden) || !db) return {};
    // What a pass over before this read begins learnt is never newer than
    // the read. Inside a transaction the snapshot may be older than the pass.
    if (sqlite3_get_autocommit(db)) TomarAparte();
    // The check, the count, where the pages start and the page itself are
    // read at one moment: else a commit in between shifts the page by the
    // rows it added or took away.
    if (lectura) lectura->Empezar();
    if (!Vigente(db)) return {};
    Avisar(ado::PasoLectura::Comprobada);
    QString propia;
    const std::optional<Lugar> lugar = Ubicar(db, adaptada, *p, sinOrden, &propia);
    if (!lugar) return propia;
    PaginaConSalto fuente = lugar->fuente;
    const QVector<TerminoOrden>& desempate = lugar->desempate;
    // Kept under the statement's own source: the grid's count of a view is
    // the view's.
    const QString nombre = ClaveDeNombre(p->tabla);
    LoAprendido& de = fuentes_[nombre];
    const QString forma = FormaCondicion(p->condicion);
    bool volatil = de.volatiles.contains(forma);
    qint64 total = -1;
    if (p->salto > 0 && !volatil) {
        total = Contar(db, *p, *lugar, de, forma);
        volatil = de.volatiles.contains(forma);
        if (!volatil && total < 0) return {};
        Avisar(ado::PasoLectura::Contada);
    }
    // The grid repeats the page's condition outside it: a condition counted
    // without reading the clock or chance gives each row of the slice the
    // answer it gave inside, and is not asked again.
    if (!volatil && sinOrden && de.cuentas.contains(forma))
        if (const auto sinFiltro = SinOrdenRepetido(*p, true)) fuente.despues = *sinFiltro;
    // Without the statement's own sort after it, a slice read from the end
    // need not be turned round in the engine: its reader does it.
    bool* vuelta = sinOrden ? alReves : nullptr;
    // A condition of the clock or chance: the slice from the first row, on
    // nothing learnt (a count placed it from the end).
    if (volatil) return PaginaDirecta(fuente, desempate, -1, vuelta);
    const bool buscable = valores && lugar->parametros == 0 && p->filas > 0 && p->salto % p->filas == 0 &&
                          UnSentido(p->orden + desempate);
    if (!buscable) return PaginaDirecta(fuente, desempate, total, vuelta);
    pistas_.insert(nombre, Pista{p->clave, p->orden, p->filas});
    const QString llave = LlaveMapa(forma, p->filas, p->orden + desempate);
    MapaPaginas& m = de.mapas[llave];
    // The one rule: what the map holds is proved for this read, or forgotten.
    Vigencia vigencia = Vigencia::Vencida;
    if (m.estado == MapaPaginas::Estado::Aprendido) {
        vigencia = VigenciaAhora(db, m.momento, fuente.tabla);
        if (vigencia == Vigencia::Vencida) m.Olvidar();
    }
    Avisar(ado::PasoLectura::IniciosTomados);
    // A slice reads every row before the page (from the nearer end) along
    // the sort's index, testing the condition on each. Where each page
    // starts, once known, makes every page a seek from its first row, about
    // the first page's work. Learning it reads the whole index, or the whole
    // table under a condition: on a connection of its own on another thread
    // as soon as there are pages to jump to (the grid's count, noted, tells),
    // else here, once the slices of a condition have skipped half its rows.
    if (m.estado == MapaPaginas::Estado::Nada) {
        const auto anotada = de.cuentas.constFind(forma);
        const qint64 filas = total >= 0 ? total : anotada != de.cuentas.constEnd() ? anotada->filas : -1;
        if (filas > 2 * p->filas && EmpezarAparte(db, nombre, de, llave, *lugar, lectura)) {
            m.estado = MapaPaginas::Estado::Aprendiendo;
        } else if (!fuente.condicion.isEmpty() && total > 0) {
            const qint64 saltadas =
                std::max<qint64>(0, std::min(p->salto, total - std::min(p->salto + p->filas, total)));
            if ((m.saltadas + saltadas) * 2 < total) {
                m.saltadas += saltadas;
            } else if (auto aprendidos = LeerInicios(db, LecturaDeInicios(db, fuente, desempate), p->filas,
                                                     int(p->orden.size() + desempate.size()))) {
                m.Aprender(std::move(*aprendidos), false, MomentoActual(db, fuente.tabla, fuente.condicion));
                vigencia = Vigencia::Igual;
            }
        }
    }
    if (p->salto == 0 || m.estado != MapaPaginas::Estado::Aprendido || !m.inicios)
        return PaginaDirecta(fuente, desempate, total, vuelta);
    const QString pagina = Buscar(db, *p, fuente, *lugar, m, vigencia, total, valores, vuelta);
    return pagina.isEmpty() ? PaginaDirecta(fuente, desempate, total, vuelta) : pagina;
}

QString Paginador::Buscar(sqlite3* db, const PaginaConSalto& p, const PaginaConSalto& fuente, const Lugar& lugar,
                          MapaPaginas& m, Vigencia vigencia, qint64 total, QVector<QVariant>* valores,
                          bool* vuelta) {
    // Where the page starts in the order the starts are of, and its rows: of
    // starts learnt the other way round, the slice at the other end.
    QVector<TerminoOrden> orden = p.orden + lugar.desempate;
    qint64 objetivo = p.salto, filas = p.filas;
    if (m.alReves) {
        const qint64 fin = total - p.salto;
        if (total < 0 || fin <= 0) return {};
        objetivo = std::max<qint64>(0, fin - p.filas);
        filas = fin - objetivo;
        orden = Invertido(orden);
    }
    qsizetype desde = objetivo / p.filas;
    if (desde >= m.inicios->size()) return {};
    qint64 desplazamiento = objetivo - desde * p.filas;
    bool reaprender = false;
    if (vigencia == Vigencia::ConAltas) {
        // Rows were appended since the starts were learnt, some maybe before
        // this page's: the page starts at the latest learnt start that has
        // not moved past it, that many rows on. Once many were added, the
        // starts are learnt again.
        const qint64 maximo = m.momento.marca->maximo;
        bool hallado = false;
        for (int vueltas = 0; vueltas < 3 && desde >= 0; ++vueltas, --desde) {
            const qint64 antes = Agregadas(db, fuente.tabla, fuente.condicion, maximo, &orden, &lugar.nulables,
                                           &m.inicios->at(desde));
            if (antes < 0) break;
            const qint64 inicio = desde * p.filas + antes;
            if (inicio <= objetivo) {
                desplazamiento = objetivo - inicio;
                hallado = true;
                break;
            }
        }
        if (!hallado) {
            m.Olvidar();
            return {};
        }
        const std::optional<Marca> ahora = MarcaActual(db, fuente.tabla);
        reaprender = ahora && ahora->maximo - maximo > kAgregadasSinReaprender * p.filas;
    }
    *valores = m.inicios->at(desde);
    const QString pagina = m.alReves
                               ? PaginaDesdeAlReves(fuente, lugar.desempate, lugar.nulables, desplazamiento, filas,
                                                    vuelta)
                               : PaginaDesde(fuente, lugar.desempate, lugar.nulables, desplazamiento);
    if (reaprender) m.Olvidar();
    return pagina;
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
    if (pasada_ && pasada_->fuente == nombre) DetenerAparte();
    if (!Vigente(db)) {
        fuentes_.remove(nombre);
        return {};
    }
    LoAprendido& de = fuentes_[nombre];
    const Momento& ahora = instante_.momento;
    const auto mismo = [&ahora](const Momento& m) {
        return m.esquema == ahora.esquema && m.cambios == ahora.cambios && m.datos == ahora.datos;
    };
    de.cuentas.removeIf([&](QHash<QString, CuentaAprendida>::iterator c) { return !mismo(c->momento); });
    de.mapas.removeIf([&](QHash<QString, MapaPaginas>::iterator m) {
        return m->estado != MapaPaginas::Estado::Aprendido || !mismo(m->momento);
    });
    de.recarga = ++recargas_;
    const auto comoSentencia = [&alias](qint64 filas) {
        return QStringLiteral("SELECT ") + QString::number(filas) + QStringLiteral(" AS ") +
               ado::sql::IdentificadorCitado(alias);
    };
    // A count kept from before answers, unless counting again learns where
    // the pages start.
    const auto anotada = de.cuentas.constFind(cuenta->second);
    const qint64 conocidas = anotada != de.cuentas.constEnd() ? anotada->filas : -1;
    const QString guardada = conocidas >= 0 ? comoSentencia(conocidas) : QString();
    const auto pista = pistas_.constFind(nombre);
    // Without a condition the engine counts the table's pages, not its rows.
    if (pista == pistas_.constEnd() || (condicion.isEmpty() && !LeerVista(db, cuenta->first).existe)) return guardada;
    // The page the grid reads after the first, in the order it paged this
    // source last: where its rows are and in which order.
    PaginaConSalto p;
    p.tabla = cuenta->first;
    p.clave = pista->clave;
    p.orden = pista->orden;
    p.condicion = condicion;
    p.salto = p.filas = pista->filas;
    const QString pagina = PaginaEscrita(p);
    const auto leida = LeerPaginaConSalto(pagina);
    if (!leida) return guardada;
    const std::optional<Lugar> lugar = Ubicar(db, pagina, *leida, std::nullopt, nullptr);
    // Without a condition the engine counts the table's pages, not its rows.
    if (!lugar || lugar->fuente.condicion.isEmpty() || lugar->parametros != 0 ||
        !UnSentido(p.orden + lugar->desempate))
        return guardada;
    MapaPaginas& mapa = de.mapas[LlaveMapa(FormaCondicion(condicion), p.filas, p.orden + lugar->desempate)];
    if (mapa.estado == MapaPaginas::Estado::Aprendido) return guardada;
    // A count reads the rows going up: a descending order's starts are
    // learnt the other way round.
    const bool alReves = p.orden.first().descendente;
    PaginaConSalto subida = lugar->fuente;
    if (alReves) subida.orden = Invertido(subida.orden);
    const auto r = ContarConInicios(db, subida, alReves ? Invertido(lugar->desempate) : lugar->desempate);
    if (!r) return guardada;
    mapa.Aprender(r->inicios, alReves, MomentoActual(db, lugar->fuente.tabla, lugar->fuente.condicion));
    return comoSentencia(r->filas);
}

qint64 Paginador::Contar(sqlite3* db, const PaginaConSalto& p, const Lugar& lugar, LoAprendido& de,
                         const QString& forma) {
    const PaginaConSalto& fuente = lugar.fuente;
    if (auto it = de.cuentas.find(forma); it != de.cuentas.end()) {
        switch (VigenciaAhora(db, it->momento, fuente.tabla)) {
        case Vigencia::Igual:
            return it->filas;
        case Vigencia::ConAltas:
            // Rows appended since it was counted: counted on their own.
            if (const qint64 agregadas = Agregadas(db, fuente.tabla, fuente.condicion, it->momento.marca->maximo);
                agregadas >= 0) {
                it->filas += agregadas;
                // The mark moves on; the count's own moment stays: what was
                // added since is vouched for by the mark alone.
                it->momento.marca = MarcaActual(db, fuente.tabla);
                return it->filas;
            }
            break;
        case Vigencia::Vencida:
            break;
        }
        de.cuentas.erase(it);
    }
    const quint64 volatiles = LecturasVolatiles();
    Preparado c(db, QStringLiteral("SELECT count(*) FROM ") + ado::sql::IdentificadorCitado(p.tabla) + Donde(p));
    if (!c.Fila()) return -1;
    const qint64 n = c.Entero(0);
    if (LecturasVolatiles() != volatiles)
        de.volatiles.insert(forma);
    else
        de.cuentas.insert(forma, CuentaAprendida{n, MomentoActual(db, fuente.tabla, fuente.condicion)});
    return n;
}

void Paginador::AnotarCuenta(sqlite3* db, const QString& adaptada, qint64 filas) {
    QString condicion;
    const auto cuenta = LeerCuenta(adaptada, &condicion);
    if (!cuenta || !db) return;
    Avisar(ado::PasoLectura::Contada);
    if (!Vigente(db)) return;
    LoAprendido& de = fuentes_[ClaveDeNombre(cuenta->first)];
    if (de.volatiles.contains(cuenta->second)) return;
    // What a count of a simple view's rows follows is its table's rows under
    // both conditions; of any other view, nothing past this moment.
    const Vista& vista = LeerVista(db, cuenta->first);
    Momento momento = instante_.momento;
    if (!vista.existe)
        momento = MomentoActual(db, cuenta->first, condicion);
    else if (vista.simple)
        momento = MomentoActual(db, vista.simple->tabla, DeLaVista(*vista.simple, condicion));
    de.cuentas.insert(cuenta->second, CuentaAprendida{filas, momento});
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
    nombre = ClaveDeNombre(nombre);
    if (pasada_ && pasada_->fuente == nombre) DetenerAparte();
    LoAprendido& de = fuentes_[nombre];
    de.cuentas.remove(forma);
    de.mapas.clear();
    de.volatiles.insert(forma);
}

bool Paginador::EmpezarAparte(sqlite3* db, const QString& fuente, LoAprendido& de, const QString& llave,
                              const Lugar& lugar, const LecturaUnica* lectura) {
    // Rows this connection changed and has not committed are not there.
    if (!sqlite3_get_autocommit(db) && !(lectura && lectura->Empezada())) return false;
    const char* archivo = sqlite3_db_filename(db, "main");
    if (!archivo || !*archivo) return false;
    // Only where a reader never holds up a writer, of this program or another.
    {
        Preparado modo(db, QStringLiteral("PRAGMA main.journal_mode"));
        if (!modo.Fila() || modo.Texto(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) return false;
    }
    // The pass it replaces stops unfinished: its order may start one again
    // when it is shown again.
    DetenerAparte();
    const PaginaConSalto& f = lugar.fuente;
    // Of a table that keeps its mark, the pass reads the mark too: what it
    // learns still places the pages after other connections added rows.
    Momento momento = MomentoActual(db, f.tabla, f.condicion);
    const bool conMarca = momento.marca.has_value();
    momento.marca.reset();
    pasada_ = Pasada{fuente, llave, de.recarga, momento, conMarca};
    aparte_.Empezar(QString::fromUtf8(archivo), usuario_, LecturaDeInicios(db, f, lugar.desempate), f.filas,
                    int(f.orden.size() + lugar.desempate.size()), kDemoraAparteMs, conMarca ? f.tabla : QString());
    return true;
}

void Paginador::TomarAparte() {
    if (!pasada_ || !aparte_.Terminada()) return;
    std::optional<Marca> marca;
    auto aprendidos = aparte_.Tomar(&marca);
    const Pasada pasada = *std::exchange(pasada_, std::nullopt);
    const auto de = fuentes_.find(pasada.fuente);
    if (de == fuentes_.end() || de->recarga != pasada.recarga) return;
    const auto m = de->mapas.find(pasada.llave);
    if (m == de->mapas.end() || m->estado != MapaPaginas::Estado::Aprendiendo) return;
    // Read at the pass's own moment, between the read that started it and
    // this one: it is the start's moment when no other connection committed
    // since, else its mark tells what it read.
    Momento momento = pasada.momento;
    if (pasada.conMarca) momento.marca = marca;
    // A pass that could not read every row learnt that nothing can be learnt
    // at that moment.
    m->Aprender(aprendidos ? std::move(*aprendidos) : std::nullopt, false, momento);
}

void Paginador::DetenerAparte() {
    aparte_.Detener();
    if (!pasada_) return;
    if (const auto de = fuentes_.find(pasada_->fuente); de != fuentes_.end())
        if (const auto m = de->mapas.find(pasada_->llave);
            m != de->mapas.end() && m->estado == MapaPaginas::Estado::Aprendiendo)
            m->Olvidar();
    pasada_.reset();
}

}  // namespace ado::sqlite
