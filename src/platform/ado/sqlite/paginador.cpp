#include "platform/ado/sqlite/paginador.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/lectura_unica.h"
#include "platform/ado/sqlite/lecturas_volatiles.h"
#include "platform/ado/sqlite/pagina.h"
#include "platform/ado/sqlite/preparado.h"
#include "platform/ado/sqlite/cuenta_con_inicios.h"

#include <sqlite3.h>

#include <algorithm>
#include <mutex>

namespace ado::sqlite {

namespace {

// Learnt page starts are placed among the rows added since by counting
// those rows; past this many pages of them they are learnt again.
constexpr qint64 kAgregadasSinReaprender = 4;

// The type ("table", "view") of the one object of that name, when it is in
// the main schema; empty when there is none, or another one (a temporary
// one stands in its place). A table without row ids has no type here.
QString TipoUnicoPrincipal(sqlite3* db, const QString& nombre) {
    Preparado c(db, QStringLiteral("SELECT schema, type, wr FROM pragma_table_list WHERE name = ?1 COLLATE NOCASE"));
    c.Enlazar(1, nombre);
    QString tipo;
    int filas = 0;
    while (c.Fila()) {
        ++filas;
        if (c.Texto(0) == QLatin1String("main") && c.Entero(2) == 0) tipo = c.Texto(1);
    }
    return filas == 1 ? tipo : QString();
}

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
// names them, in lower case), the same at every reading along an index; as
// `escaneo` when it only scans the table. Nothing when a plan reads it along
// another index, or in a way not read here. `parametros`: how many the
// statement has.
std::optional<QVector<TerminoOrden>> LecturaReproducible(sqlite3* db, const QString& sql, const QString& tabla,
                                                         const QHash<QString, Guia>& guias, const Guia& escaneo,
                                                         const TerminoOrden& primero, int& parametros) {
    Preparado c(db, QStringLiteral("EXPLAIN QUERY PLAN ") + sql);
    if (!c.Valida()) return std::nullopt;
    parametros = c.Parametros();
    const auto terminos = [&](const Guia& g) {
        const bool desc = g.sigueOrden && primero.descendente;
        QVector<TerminoOrden> orden;
        for (const QString& columna : g.cola) orden.append({columna, desc});
        orden.append({QStringLiteral("rowid"), desc});
        return orden;
    };
    std::optional<QVector<TerminoOrden>> desempate;
    bool leida = false;
    const auto guiada = [&](const Guia& g) {
        const QVector<TerminoOrden> orden = terminos(g);
        if (desempate && *desempate != orden) return false;
        desempate = orden;
        return true;
    };
    while (c.Fila()) {
        const QString detalle = c.Texto(3);
        const bool busqueda = detalle.startsWith(QLatin1String("SEARCH "));
        if (!busqueda && !detalle.startsWith(QLatin1String("SCAN "))) continue;
        const QStringList partes = detalle.split(QLatin1Char(' '));
        if (partes.value(1).compare(tabla, Qt::CaseInsensitive) != 0) continue;   // another source
        leida = true;
        if (partes.size() == 2 && !busqueda) continue;
        int i = 2;
        if (partes.value(i) != QLatin1String("USING")) return std::nullopt;
        ++i;
        if (partes.value(i) == QLatin1String("COVERING")) ++i;
        const auto g = guias.constFind(partes.value(i + 1).toLower());
        if (partes.value(i) != QLatin1String("INDEX") || g == guias.constEnd() || !guiada(*g)) return std::nullopt;
    }
    if (!leida) return std::nullopt;
    return desempate ? desempate : terminos(escaneo);
}

// The statement that reads where pages start (InicioDePaginas): along an
// index when the engine reads the rows from one that holds every column the
// condition and the order name, in the order's order (the user and the dates
// on their index): no row fetched, nothing sorted. Else on the table, sorted.
QString LecturaDeInicios(sqlite3* db, const PaginaConSalto& fuente, const QVector<TerminoOrden>& desempate) {
    const QString indexada = InicioDePaginas(fuente, desempate, true);
    Preparado c(db, QStringLiteral("EXPLAIN QUERY PLAN ") + indexada);
    bool cubierta = c.Valida(), leida = false;
    while (cubierta && c.Fila()) {
        const QString detalle = c.Texto(3);
        if (detalle.startsWith(QLatin1String("USE TEMP B-TREE"))) {
            cubierta = false;
        } else if (detalle.startsWith(QLatin1String("SCAN ")) || detalle.startsWith(QLatin1String("SEARCH "))) {
            leida = true;
            cubierta = detalle.contains(QLatin1String(" USING COVERING INDEX "));
        }
    }
    return cubierta && leida ? indexada : InicioDePaginas(fuente, desempate);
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

}  // namespace

namespace {
// The order and page size the grid paged each source of a database file in
// last, on any connection of this program: its next count learns where those
// pages start. Kept past a connection: the grid pages a table in the same
// order after the program reconnects.
struct Pista {
    QString clave;
    QVector<TerminoOrden> orden;
    qint64 filas = 0;
};
struct Pistas {
    std::mutex m;
    QHash<QString, Pista> porFuente;   // by file and source name (lower case)
};
Pistas tPistas;

// The condition of a simple view's rows on its table, under `condicion`.
QString DeLaVista(const VistaSimple& v, const QString& condicion) {
    if (v.condicion.isEmpty() || condicion.isEmpty()) return v.condicion.isEmpty() ? condicion : v.condicion;
    return QLatin1Char('(') + v.condicion + QStringLiteral(") AND (") + condicion + QLatin1Char(')');
}

QString LlavePista(sqlite3* db, const QString& fuente) {
    const char* archivo = sqlite3_db_filename(db, "main");
    return QString::fromUtf8(archivo ? archivo : "") + QLatin1Char('\n') + fuente.toLower();
}
}  // namespace

bool Paginador::Vigente(sqlite3* db) {
    const qint64 esquema = Pragma(db, "schema_version");
    const qint64 datos = Pragma(db, "data_version");
    const qint64 cambios = sqlite3_total_changes64(db);
    if (esquema < 0 || datos < 0) return false;
    if (esquema != versionEsquema_) {
        tablas_.clear();
        vistas_.clear();
        volatiles_.clear();
        seguidas_.clear();
    }
    if (esquema != versionEsquema_ || cambios != cambios_) {
        // This connection's own changes may yet be rolled back: nothing kept.
        cuentas_.clear();
        inicios_.clear();
        marcas_.clear();
    } else if (datos != versionDatos_) {
        // Another connection committed: what is of a table it only appended
        // to is kept, the rows added counted when needed.
        marcas_.clear();
        for (auto it = cuentas_.begin(); it != cuentas_.end();)
            it = it->seguible && Intacta(db, *it->seguible) ? std::next(it) : cuentas_.erase(it);
        for (auto it = inicios_.begin(); it != inicios_.end();) {
            const bool pendiente = !it->aprendidos && it->aparte && aparteSeguida_;
            const bool intactos = it->aprendidos && it->claves && it->seguible && Intacta(db, *it->seguible);
            it = pendiente || intactos ? std::next(it) : inicios_.erase(it);
        }
    }
    versionEsquema_ = esquema;
    versionDatos_ = datos;
    cambios_ = cambios;
    return true;
}

std::optional<Marca> Paginador::MarcaActual(sqlite3* db, const QString& tabla) {
    const QString llave = tabla.toLower();
    auto it = marcas_.constFind(llave);
    if (it == marcas_.constEnd()) it = marcas_.insert(llave, LeerMarca(db, tabla));
    return *it;
}

bool Paginador::Intacta(sqlite3* db, const Seguible& s) {
    const std::optional<Marca> m = MarcaActual(db, s.tabla);
    return m && m->reescrituras == s.marca.reescrituras && m->maximo >= s.marca.maximo;
}

std::optional<Paginador::Seguible> Paginador::Seguir(sqlite3* db, const QString& tabla, const QString& condicion) {
    if (!SoloDeSuFila(condicion)) return std::nullopt;
    const QString llave = tabla.toLower();
    auto it = seguidas_.constFind(llave);
    if (it == seguidas_.constEnd()) it = seguidas_.insert(llave, TieneSeguimiento(db, tabla));
    if (!*it) return std::nullopt;
    const std::optional<Marca> m = MarcaActual(db, tabla);
    if (!m) return std::nullopt;
    return Seguible{tabla, condicion, *m};
}

std::optional<Paginador::Seguible> Paginador::SeguirFuente(sqlite3* db, const QString& tabla,
                                                           const QString& condicion) {
    const Vista& vista = LeerVista(db, tabla);
    if (!vista.existe) return Seguir(db, tabla, condicion);
    if (!vista.simple) return std::nullopt;
    return Seguir(db, vista.simple->tabla, DeLaVista(*vista.simple, condicion));
}

qint64 Paginador::Agregadas(sqlite3* db, const Seguible& s, const QVector<TerminoOrden>* orden,
                            const QVector<QVariant>* antes) {
    // Along the row ids: the rows added are the last ones.
    QString sql = QStringLiteral("SELECT count(*) FROM ") + ado::sql::IdentificadorCitado(s.tabla) +
                  QStringLiteral(" NOT INDEXED WHERE rowid > ?1");
    if (orden && antes) {
        QStringList columnas, parametros;
        for (const TerminoOrden& t : *orden) {
            columnas.append(ado::sql::IdentificadorCitado(t.columna));
            parametros.append(QLatin1Char('?') + QString::number(parametros.size() + 2));
        }
        sql += QStringLiteral(" AND (") + columnas.join(QStringLiteral(", ")) +
               (orden->first().descendente ? QStringLiteral(") > (") : QStringLiteral(") < (")) +
               parametros.join(QStringLiteral(", ")) + QLatin1Char(')');
    }
    if (!s.condicion.isEmpty()) sql += QStringLiteral(" AND (") + s.condicion + QLatin1Char(')');
    const quint64 volatiles = LecturasVolatiles();
    Preparado c(db, sql);
    if (!c.Valida()) return -1;
    c.EnlazarValor(1, QVariant(s.marca.maximo));
    if (orden && antes)
        for (qsizetype i = 0; i < antes->size(); ++i) c.EnlazarValor(int(i) + 2, antes->at(i));
    if (!c.Fila() || LecturasVolatiles() != volatiles) return -1;
    Avisar(ado::PasoLectura::AltasContadas);
    return c.Entero(0);
}

void Paginador::Olvidar() {
    aparte_.Detener();
    tablas_.clear();
    vistas_.clear();
    cuentas_.clear();
    inicios_.clear();
    volatiles_.clear();
    seguidas_.clear();
    marcas_.clear();
    versionEsquema_ = versionDatos_ = cambios_ = -1;
}

const Paginador::Tabla& Paginador::Describir(sqlite3* db, const QString& tabla, const QString& clave) {
    const QString llave = tabla.toLower() + QLatin1Char('\n') + clave.toLower();
    auto it = tablas_.find(llave);
    if (it != tablas_.end()) return *it;
    Tabla& t = tablas_[llave];

    // One ordinary table of that name (no view, no temporary table over it),
    // with row ids of its own.
    if (TipoUnicoPrincipal(db, tabla) != QLatin1String("table")) return t;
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
            columnas.append(nombre.toLower());
        }
        if (!util || columnas.isEmpty()) continue;
        t.indices.append(columnas);
        t.nombresIndices.append(indice);
        if (unicos.contains(indice) && columnas.size() == 1 && columnas.first() == clave.toLower() && k.noNula)
            unica = true;
    }
    t.clave = clave;
    t.apta = unica;
    return t;
}

const Paginador::Vista& Paginador::LeerVista(sqlite3* db, const QString& nombre) {
    const QString llave = nombre.toLower();
    auto it = vistas_.find(llave);
    if (it != vistas_.end()) return *it;
    Vista& v = vistas_[llave];
    if (TipoUnicoPrincipal(db, nombre) != QLatin1String("view")) return v;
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
        iguales = nombres[i].compare(v.simple->nombres[i], Qt::CaseInsensitive) == 0;
    if (!iguales) v.simple.reset();
    return v;
}

namespace {
// How a count of the rows of a table under a condition (in FormaCondicion)
// is kept.
QString LlaveCuenta(const QString& tabla, const QString& forma) { return tabla.toLower() + QLatin1Char('\n') + forma; }
QString LlaveCuenta(const PaginaConSalto& p) { return LlaveCuenta(p.tabla, FormaCondicion(p.condicion)); }
// How where the pages of a source start is kept: the rows' table, their
// condition, the page size and the whole order.
QString LlaveInicios(const PaginaConSalto& fuente, const QVector<TerminoOrden>& desempate) {
    QStringList partes{fuente.tabla.toLower(), FormaCondicion(fuente.condicion), QString::number(fuente.filas)};
    for (const TerminoOrden& o : fuente.orden + desempate)
        partes.append(o.columna.toLower() + (o.descendente ? QStringLiteral(" DESC") : QString()));
    return partes.join(QLatin1Char('\n'));
}

}  // namespace

qint64 Paginador::Contar(sqlite3* db, const PaginaConSalto& p, const PaginaConSalto& fuente, const QString& llave) {
    auto it = cuentas_.find(llave);
    if (it != cuentas_.end()) {
        Seguible* s = it->seguible ? &*it->seguible : nullptr;
        const std::optional<Marca> m = s ? MarcaActual(db, s->tabla) : std::nullopt;
        if (!m || m->maximo == s->marca.maximo) return it->filas;
        // Rows added since it was counted: counted on their own.
        const qint64 agregadas = Agregadas(db, *s);
        if (agregadas >= 0) {
            it->filas += agregadas;
            s->marca = *m;
            return it->filas;
        }
        cuentas_.erase(it);
    }
    const quint64 volatiles = LecturasVolatiles();
    Preparado c(db, QStringLiteral("SELECT count(*) FROM ") + ado::sql::IdentificadorCitado(p.tabla) +
                       (p.condicion.isEmpty() ? QString() : QStringLiteral(" WHERE (") + p.condicion + QLatin1Char(')')));
    if (!c.Fila()) return -1;
    const qint64 n = c.Entero(0);
    if (LecturasVolatiles() != volatiles)
        volatiles_.insert(llave);
    else
        cuentas_.insert(llave, Cuenta{n, Seguir(db, fuente.tabla, fuente.condicion)});
    return n;
}

void Paginador::AnotarCuenta(sqlite3* db, const QString& adaptada, qint64 filas) {
    QString condicion;
    const auto cuenta = LeerCuenta(adaptada, &condicion);
    if (!cuenta || !db) return;
    Avisar(ado::PasoLectura::Contada);
    if (!Vigente(db)) return;
    const QString llave = LlaveCuenta(cuenta->first, cuenta->second);
    if (!volatiles_.contains(llave)) cuentas_.insert(llave, Cuenta{filas, SeguirFuente(db, cuenta->first, condicion)});
}

void Paginador::Volatil(const QString& adaptada) {
    QString llave;
    if (const auto p = LeerPaginaConSalto(adaptada))
        llave = LlaveCuenta(*p);
    else if (const auto cuenta = LeerCuenta(adaptada))
        llave = LlaveCuenta(cuenta->first, cuenta->second);
    else
        return;
    volatiles_.insert(llave);
    cuentas_.remove(llave);
    // Where pages start is kept by the rows' source, which a view shares with
    // its table: all of it goes, and the pass that would learn more.
    inicios_.clear();
    aparte_.Detener();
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
        if (!escaneo && columnas.first() == primero.columna.toLower()) escaneo = Guia{columnas.mid(1), true};
        qsizetype k = 0;
        while (k < columnas.size() && fijas.contains(columnas[k])) ++k;
        if (k == columnas.size())
            guias.insert(t->nombresIndices[i].toLower(), Guia{});
        else if (columnas[k] == primero.columna.toLower())
            guias.insert(t->nombresIndices[i].toLower(), Guia{columnas.mid(k + 1), true});
    }
    int parametros = 0;
    const auto reproducible =
        LecturaReproducible(db, adaptada, fuente.tabla, guias, escaneo.value_or(Guia{}), primero, parametros);
    if (!reproducible) return std::nullopt;
    // Every term never null: a row value compares no null.
    bool sinNulos = true;
    for (const TerminoOrden& o : p.orden + *reproducible)
        sinNulos = sinNulos && (o.columna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0 ||
                                Metadatos(db, fuente.tabla, o.columna).noNula);
    return Lugar{std::move(fuente), *reproducible, parametros, sinNulos};
}

QString Paginador::Reescribir(sqlite3* db, const QString& adaptada, QVector<QVariant>* valores, bool* alReves,
                              LecturaUnica* lectura) {
    if (alReves) *alReves = false;
    const auto p = LeerPaginaConSalto(adaptada);
    if (!p) {
        // The grid's count is kept for the rows it counted: it and the check
        // of what changed read one snapshot.
        if (!lectura || !LeerCuenta(adaptada)) return {};
        lectura->Empezar();
        return db ? ContarAprendiendo(db, adaptada) : QString();
    }
    // The slice hands the rows over in the page's order: a sort after it that
    // only repeats that order is left out (the page's rows are not sorted).
    const std::optional<QString> sinOrden = SinOrdenRepetido(*p);
    // The first page skips nothing: as written it reads no more than the
    // slice would, but sorts its rows again. Under a sort of several columns
    // the slice's order of equal rows is its own, so the first page follows
    // it too.
    if ((p->salto == 0 && p->orden.size() == 1 && !sinOrden) || !db) return {};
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
    const int parametros = lugar->parametros;
    // Counted on the statement's own source: the grid's count of the view
    // is the one kept.
    const QString llaveCuenta = LlaveCuenta(*p);
    bool volatil = volatiles_.contains(llaveCuenta);
    qint64 total = -1;
    if (p->salto > 0 && !volatil) {
        total = Contar(db, *p, fuente, llaveCuenta);
        volatil = volatiles_.contains(llaveCuenta);
        if (!volatil && total < 0) return {};
        Avisar(ado::PasoLectura::Contada);
    }
    // The grid repeats the page's condition outside it: a condition counted
    // without reading the clock or chance gives each row of the slice the
    // answer it gave inside, and is not asked again.
    if (!volatil && sinOrden && cuentas_.contains(llaveCuenta))
        if (const auto sinFiltro = SinOrdenRepetido(*p, true)) fuente.despues = *sinFiltro;
    // Without the statement's own sort after it, a slice read from the end
    // need not be turned round in the engine: its reader does it.
    bool* vuelta = sinOrden ? alReves : nullptr;
    // A condition of the clock or chance: the slice from the first row, on
    // nothing learnt (a count placed it from the end).
    if (volatil) return PaginaDirecta(fuente, desempate, -1, vuelta);
    const bool buscable =
        valores && parametros == 0 && p->filas > 0 && p->salto % p->filas == 0 && UnSentido(p->orden + desempate);
    if (!buscable) return PaginaDirecta(fuente, desempate, total, vuelta);
    {
        const std::lock_guard<std::mutex> l(tPistas.m);
        tPistas.porFuente.insert(LlavePista(db, p->tabla), Pista{p->clave, p->orden, p->filas});
    }
    const QString llave = LlaveInicios(fuente, desempate);
    Comienzos& c = inicios_[llave];
    if (!c.aprendidos) TomarAparte(db, llave, fuente, c);
    Avisar(ado::PasoLectura::IniciosTomados);
    // A slice reads every row before the page (from the nearer end) along
    // the sort's index, testing the condition on each. Where each page
    // starts, once known, makes every page a seek from its first row, about
    // the first page's work. Learning it reads the whole index, or the whole
    // table under a condition: on a connection of its own on another thread
    // as soon as there are pages to jump to (the grid's count, noted, tells),
    // else here, once the slices of a condition have skipped half its rows.
    if (!c.aprendidos && !c.aparte) {
        const auto anotada = cuentas_.constFind(llaveCuenta);
        const qint64 filas = total >= 0 ? total : anotada != cuentas_.constEnd() ? anotada->filas : -1;
        if (filas > 2 * p->filas && EmpezarAparte(db, llave, fuente, desempate, lectura)) {
            c.aparte = true;
        } else if (!fuente.condicion.isEmpty() && total > 0) {
            const qint64 saltadas =
                std::max<qint64>(0, std::min(p->salto, total - std::min(p->salto + p->filas, total)));
            if ((c.saltadas + saltadas) * 2 < total) {
                c.saltadas += saltadas;
            } else if (auto aprendidos = LeerInicios(db, LecturaDeInicios(db, fuente, desempate), p->filas,
                                                     int(p->orden.size() + desempate.size()))) {
                c.aprendidos = true;
                c.claves = std::move(*aprendidos);
                c.seguible = Seguir(db, fuente.tabla, fuente.condicion);
            }
        }
    }
    if (p->salto == 0 || !c.claves) return PaginaDirecta(fuente, desempate, total, vuelta);
    // Where the page starts in the order the starts are of, and its rows: of
    // starts learnt the other way round, the slice at the other end.
    QVector<TerminoOrden> orden = p->orden + desempate;
    qint64 objetivo = p->salto, filas = p->filas;
    if (c.alReves) {
        const qint64 fin = total - p->salto;
        if (total < 0 || fin <= 0) return PaginaDirecta(fuente, desempate, total, vuelta);
        objetivo = std::max<qint64>(0, fin - p->filas);
        filas = fin - objetivo;
        orden = Invertido(orden);
    }
    qsizetype desde = objetivo / p->filas;
    if (desde >= c.claves->size()) return PaginaDirecta(fuente, desempate, total, vuelta);
    qint64 desplazamiento = objetivo - desde * p->filas;
    bool reaprender = false;
    if (const std::optional<Marca> m = c.seguible ? MarcaActual(db, c.seguible->tabla) : std::nullopt;
        m && m->maximo > c.seguible->marca.maximo) {
        // Rows were added since the starts were learnt, some maybe before
        // this page's: the page starts at the latest learnt start that has
        // not moved past it, that many rows on. Once many were added, the
        // starts are learnt again.
        bool hallado = false;
        for (int vueltas = 0; vueltas < 3 && desde >= 0; ++vueltas, --desde) {
            const qint64 antes = Agregadas(db, *c.seguible, &orden, &c.claves->at(desde));
            if (antes < 0) break;
            const qint64 inicio = desde * p->filas + antes;
            if (inicio <= objetivo) {
                desplazamiento = objetivo - inicio;
                hallado = true;
                break;
            }
        }
        if (!hallado) {
            c = Comienzos{};
            return PaginaDirecta(fuente, desempate, total, vuelta);
        }
        reaprender = m->maximo - c.seguible->marca.maximo > kAgregadasSinReaprender * p->filas;
    }
    *valores = c.claves->at(desde);
    const QString pagina = c.alReves ? PaginaDesdeAlReves(fuente, desempate, desplazamiento, filas)
                                     : PaginaDesde(fuente, desempate, desplazamiento);
    if (reaprender) c = Comienzos{};
    return pagina;
}

QString Paginador::ContarAprendiendo(sqlite3* db, const QString& adaptada) {
    QString condicion, alias;
    const auto cuenta = LeerCuenta(adaptada, &condicion, &alias);
    if (!cuenta) return {};
    std::optional<Pista> pista;
    {
        const std::lock_guard<std::mutex> l(tPistas.m);
        const auto it = tPistas.porFuente.constFind(LlavePista(db, cuenta->first));
        if (it != tPistas.porFuente.constEnd()) pista = *it;
    }
    // Without a condition the engine counts the table's pages, not its rows.
    if (!pista || (condicion.isEmpty() && !LeerVista(db, cuenta->first).existe) || !Vigente(db)) return {};
    if (volatiles_.contains(LlaveCuenta(cuenta->first, cuenta->second))) return {};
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
    if (!leida) return {};
    const std::optional<Lugar> lugar = Ubicar(db, pagina, *leida, std::nullopt, nullptr);
    // Without a condition the engine counts the table's pages, not its rows.
    if (!lugar || lugar->fuente.condicion.isEmpty() || lugar->parametros != 0 || !lugar->sinNulos ||
        !UnSentido(p.orden + lugar->desempate))
        return {};
    const QString llave = LlaveInicios(lugar->fuente, lugar->desempate);
    if (inicios_.value(llave).aprendidos) return {};
    // A count reads the rows going up: a descending order's starts are
    // learnt the other way round.
    const bool alReves = p.orden.first().descendente;
    PaginaConSalto subida = lugar->fuente;
    if (alReves) subida.orden = Invertido(subida.orden);
    const auto r = ContarConInicios(db, subida, alReves ? Invertido(lugar->desempate) : lugar->desempate);
    if (!r) return {};
    Comienzos& c = inicios_[llave];
    if (aparte_.Llave() == llave) aparte_.Detener();
    c = Comienzos{};
    c.aprendidos = true;
    c.claves = r->inicios;
    c.alReves = alReves;
    c.seguible = Seguir(db, lugar->fuente.tabla, lugar->fuente.condicion);
    return QStringLiteral("SELECT ") + QString::number(r->filas) + QStringLiteral(" AS ") +
           ado::sql::IdentificadorCitado(alias);
}

namespace {
// While the user looks at the page just shown: a jump before that is a slice.
constexpr int kDemoraAparteMs = 400;
}  // namespace

bool Paginador::EmpezarAparte(sqlite3* db, const QString& llave, const PaginaConSalto& fuente,
                              const QVector<TerminoOrden>& desempate, const LecturaUnica* lectura) {
    // Rows this connection changed and has not committed are not there.
    if (!sqlite3_get_autocommit(db) && !(lectura && lectura->Empezada())) return false;
    const char* archivo = sqlite3_db_filename(db, "main");
    if (!archivo || !*archivo) return false;
    // Only where a reader never holds up a writer, of this program or another.
    {
        Preparado modo(db, QStringLiteral("PRAGMA main.journal_mode"));
        if (!modo.Fila() || modo.Texto(0).compare(QLatin1String("wal"), Qt::CaseInsensitive) != 0) return false;
    }
    // The pass it replaces stops unfinished or untaken: its order may start
    // one again when it is shown again.
    if (auto otra = inicios_.find(aparte_.Llave()); otra != inicios_.end() && !otra->aprendidos)
        otra->aparte = false;
    aparteEsquema_ = versionEsquema_;
    aparteDatos_ = versionDatos_;
    aparteCambios_ = cambios_;
    // Of a table that keeps its mark, the pass reads the mark too: what it
    // learns still places the pages after other connections added rows.
    aparteSeguida_ = Seguir(db, fuente.tabla, fuente.condicion).has_value();
    aparte_.Empezar(QString::fromUtf8(archivo), usuario_, llave, LecturaDeInicios(db, fuente, desempate), fuente.filas,
                    int(fuente.orden.size() + desempate.size()), kDemoraAparteMs,
                    aparteSeguida_ ? fuente.tabla : QString());
    return true;
}

void Paginador::TomarAparte(sqlite3* db, const QString& llave, const PaginaConSalto& fuente, Comienzos& c) {
    if (aparte_.Llave() != llave || !aparte_.Terminada()) return;
    std::optional<Marca> marca;
    auto aprendidos = aparte_.Tomar(&marca);
    if (!aprendidos || aparteEsquema_ != versionEsquema_ || aparteCambios_ != cambios_) return;
    std::optional<Seguible> seguible;
    if (marca) seguible = Seguible{fuente.tabla, fuente.condicion, *marca};
    // Read at another moment than this read's: usable when the table was
    // only appended to from the pass's moment to this one.
    if (aparteDatos_ != versionDatos_ && !(seguible && Intacta(db, *seguible))) return;
    c.aprendidos = true;
    c.claves = std::move(*aprendidos);
    if (c.claves) c.seguible = std::move(seguible);
}

}  // namespace ado::sqlite
