#include "platform/ado/sqlite/pagina.h"

#include "platform/ado/sql/consulta.h"
#include "platform/ado/sql/palabras.h"
#include "platform/ado/sqlite/cuenta_con_inicios.h"
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/recuerdo_textos.h"

#include <algorithm>

namespace ado::sqlite {

using ado::sql::Consulta;
using ado::sql::TipoToken;
using ado::sql::Token;

namespace {

// The significant tokens of a text, each with its parenthesis depth, over
// the token indexes of one Consulta (so any range keeps its exact text).
class Lectura {
public:
    explicit Lectura(const QString& texto) : c_(texto) {
        int profundidad = 0;
        for (qsizetype i = 0; i < c_.Cantidad(); ++i) {
            const Token& t = c_.Tokens()[i];
            if (!t.Significativo()) continue;
            if (t.tipo == TipoToken::Cierra) --profundidad;
            indice_.append(i);
            nivel_.append(profundidad);
            if (t.tipo == TipoToken::Abre) ++profundidad;
        }
    }
    int Cantidad() const { return int(indice_.size()); }
    const Token& T(int i) const { return c_.Tokens()[indice_[i]]; }
    int Nivel(int i) const { return nivel_[i]; }
    bool Es(int i, const char* palabra) const { return i >= 0 && i < Cantidad() && T(i).Es(palabra); }
    bool EsTipo(int i, TipoToken tipo) const { return i >= 0 && i < Cantidad() && T(i).tipo == tipo; }
    // The significant token that closes the parenthesis at `i`; -1 when none.
    int Pareja(int i) const {
        for (int j = i + 1; j < Cantidad(); ++j)
            if (T(j).tipo == TipoToken::Cierra && nivel_[j] == nivel_[i]) return j;
        return -1;
    }
    // First token in [desde, hasta) at depth `nivel` that is `palabra`; -1 when none.
    int Buscar(int desde, int hasta, int nivel, const char* palabra) const {
        for (int j = desde; j < hasta; ++j)
            if (nivel_[j] == nivel && T(j).Es(palabra)) return j;
        return -1;
    }
    // Exact text of the significant tokens [desde, hasta].
    QString Texto(int desde, int hasta) const { return c_.Tramo(indice_[desde], indice_[hasta] + 1); }
    const Consulta& C() const { return c_; }
    qsizetype Indice(int i) const { return indice_[i]; }

private:
    Consulta c_;
    QVector<qsizetype> indice_;
    QVector<int> nivel_;
};

// The query `expresion` of the statement reader gives its table's rows
// under its condition and nothing else: one SELECT with nothing after its
// WHERE that groups, orders, cuts or adds rows (`conOrden`: an ORDER BY,
// without a cut, is let through).
bool SoloSuCondicion(const ado::sql::Estructura& e, int expresion, bool conOrden = false) {
    if (expresion < 0) return false;
    const ado::sql::Expresion& x = e.Expresiones()[expresion];
    if (x.rota || x.with >= 0 || x.ramas.size() != 1 || x.limit >= 0 || x.offset >= 0) return false;
    if (x.orderBy >= 0 && !conOrden) return false;
    const ado::sql::Rama& r = x.ramas.first();
    return r.select >= 0 && r.groupBy < 0 && r.having < 0 && r.window < 0;
}

// A column's or a table's name, as every reader of a statement tells one;
// OFFSET, a name elsewhere, is the cut's in the statements read here.
bool EsNombreSimple(const Token& t) { return ado::sql::EsNombreLibre(t) && !t.Es("OFFSET"); }

bool NumeroEntero(const Token& t, qint64& valor) {
    if (t.tipo != TipoToken::Numero) return false;
    bool ok = false;
    valor = t.texto.toLongLong(&ok);
    return ok && valor >= 0;
}

// "o1 [ASC|DESC], o2 ..." over [desde, hasta) at depth `nivel`: plain columns only.
std::optional<QVector<TerminoOrden>> LeerOrden(const Lectura& l, int desde, int hasta, int nivel) {
    QVector<TerminoOrden> orden;
    int i = desde;
    while (i < hasta) {
        if (l.Nivel(i) != nivel || !EsNombreSimple(l.T(i))) return std::nullopt;
        TerminoOrden t{l.T(i).Nombre(), false};
        ++i;
        if (i < hasta && (l.Es(i, "ASC") || l.Es(i, "DESC"))) {
            t.descendente = l.Es(i, "DESC");
            ++i;
        }
        orden.append(t);
        if (i < hasta) {
            if (!l.EsTipo(i, TipoToken::Coma)) return std::nullopt;
            ++i;
            if (i == hasta) return std::nullopt;
        }
    }
    if (orden.isEmpty()) return std::nullopt;
    return orden;
}

bool MismoOrden(const QVector<TerminoOrden>& a, const QVector<TerminoOrden>& b) {
    if (a.size() != b.size()) return false;
    for (qsizetype i = 0; i < a.size(); ++i)
        if (!MismoNombre(a[i].columna, b[i].columna) || a[i].descendente != b[i].descendente)
            return false;
    return true;
}

// The terms of a condition joined by AND at its own level, each as its
// range of tokens [first, last). With an OR or a CASE at that level the
// condition is one term: its ANDs are not the outer joins.
using Rango = std::pair<int, int>;
void RangosTerminos(const Lectura& l, int desde, int hasta, QVector<Rango>& rangos);

// A term wholly in parentheses is its own terms: "(a) AND (b OR c)" and
// "b OR c AND a" are one condition.
void AgregarRango(const Lectura& l, int desde, int hasta, QVector<Rango>& rangos) {
    if (desde + 2 < hasta && l.EsTipo(desde, TipoToken::Abre) && l.Pareja(desde) == hasta - 1)
        RangosTerminos(l, desde + 1, hasta - 1, rangos);
    else
        rangos.append({desde, hasta});
}

void RangosTerminos(const Lectura& l, int desde, int hasta, QVector<Rango>& rangos) {
    if (desde >= hasta) return;
    const int base = l.Nivel(desde);
    bool entero = false;
    for (int j = desde; j < hasta; ++j)
        if (l.Nivel(j) == base && (l.Es(j, "OR") || l.Es(j, "CASE"))) entero = true;
    int inicio = desde;
    bool entreBetween = false;
    for (int j = desde; j < hasta; ++j) {
        const Token& t = l.T(j);
        if (!entero && l.Nivel(j) == base && t.Es("AND") && !entreBetween) {
            AgregarRango(l, inicio, j, rangos);
            inicio = j + 1;
            continue;
        }
        if (l.Nivel(j) == base && t.Es("BETWEEN")) entreBetween = true;
        else if (l.Nivel(j) == base && t.Es("AND")) entreBetween = false;
    }
    AgregarRango(l, inicio, hasta, rangos);
}

// Each term as its tokens (words in upper case), so that two writings of
// one term compare equal; sorted.
QStringList Terminos(const Lectura& l, int desde, int hasta) {
    QVector<Rango> rangos;
    RangosTerminos(l, desde, hasta, rangos);
    QStringList terminos;
    for (const auto& [primero, fin] : rangos) {
        QString texto;
        for (int j = primero; j < fin; ++j) {
            const QString clave = l.T(j).Clave();
            texto += (clave.isEmpty() ? l.T(j).texto : clave) + QLatin1Char(' ');
        }
        terminos.append(texto);
    }
    std::sort(terminos.begin(), terminos.end());
    return terminos;
}

struct Seleccion {
    QString tabla;
    QString columna;   // "*" for every column
    int where = -1;    // first token of the condition, -1 without one
    int finCondicion = -1;
    QVector<TerminoOrden> orden;
    qint64 limite = 0;
};

// "SELECT col FROM t [WHERE ...] ORDER BY ... LIMIT n" over [desde, hasta).
// The middle statement's own WHERE holds the NOT IN: its condition is read
// by the caller.
std::optional<Seleccion> LeerSeleccion(const Lectura& l, int desde, int hasta) {
    Seleccion s;
    const int nivel = l.Nivel(desde);
    int i = desde;
    if (!l.Es(i, "SELECT")) return std::nullopt;
    ++i;
    if (l.T(i).tipo == TipoToken::Simbolo && l.T(i).texto == QLatin1String("*"))
        s.columna = QStringLiteral("*");
    else if (EsNombreSimple(l.T(i)))
        s.columna = l.T(i).Nombre();
    else
        return std::nullopt;
    ++i;
    if (!l.Es(i, "FROM") || i + 1 >= hasta || !EsNombreSimple(l.T(i + 1))) return std::nullopt;
    s.tabla = l.T(i + 1).Nombre();
    i += 2;
    const int order = l.Buscar(i, hasta, nivel, "ORDER");
    if (order < 0 || !l.Es(order + 1, "BY")) return std::nullopt;
    if (i < order) {
        if (!l.Es(i, "WHERE") || i + 1 >= order) return std::nullopt;
        s.where = i + 1;
        s.finCondicion = order;
    }
    const int limit = l.Buscar(order, hasta, nivel, "LIMIT");
    if (limit < 0 || limit + 2 != hasta || !NumeroEntero(l.T(limit + 1), s.limite)) return std::nullopt;
    auto orden = LeerOrden(l, order + 2, limit, nivel);
    if (!orden) return std::nullopt;
    s.orden = *orden;
    return s;
}

// Each term named through `tabla` when one is given.
QString Ordenes(const QVector<TerminoOrden>& orden, bool invertir, const QString& tabla = QString()) {
    const QString prefijo = tabla.isEmpty() ? QString() : ado::sql::IdentificadorCitado(tabla) + QLatin1Char('.');
    QStringList partes;
    for (const TerminoOrden& t : orden)
        partes.append(prefijo + ado::sql::IdentificadorCitado(t.columna) +
                      ((t.descendente != invertir) ? QStringLiteral(" DESC") : QStringLiteral(" ASC")));
    return partes.join(QStringLiteral(", "));
}

}  // namespace

QString FormaCondicion(const QString& condicion) {
    const Lectura l(condicion);
    return Terminos(l, 0, l.Cantidad()).join(QLatin1Char('\n'));
}

QStringList ColumnasFijas(const QString& condicion) {
    const Lectura l(condicion);
    QVector<Rango> rangos;
    RangosTerminos(l, 0, l.Cantidad(), rangos);
    const auto literal = [&](int i) { return l.EsTipo(i, TipoToken::Texto) || l.EsTipo(i, TipoToken::Numero); };
    QStringList columnas;
    for (const auto& [primero, fin] : rangos) {
        if (fin - primero != 3 || !l.EsTipo(primero + 1, TipoToken::Simbolo) ||
            l.T(primero + 1).texto != QLatin1String("="))
            continue;
        const int nombre = literal(primero + 2) ? primero : literal(primero) ? primero + 2 : -1;
        if (nombre >= 0 && EsNombreSimple(l.T(nombre))) columnas.append(ClaveDeNombre(l.T(nombre).Nombre()));
    }
    return columnas;
}

bool SoloDeSuFila(const QString& condicion) {
    const Lectura l(condicion);
    for (int i = 0; i < l.Cantidad(); ++i)
        if (l.Es(i, "SELECT") || l.EsTipo(i, TipoToken::Parametro)) return false;
    return true;
}

std::optional<std::pair<QString, QString>> LeerCuenta(const QString& sqlite, QString* condicion, QString* alias) {
    if (!sqlite.contains(QLatin1String("COUNT"), Qt::CaseInsensitive)) return std::nullopt;
    const Lectura l(sqlite);
    const int n = l.Cantidad();
    // SELECT COUNT ( * ) [AS] x FROM ( SELECT * FROM t [WHERE ...] ) [AS] y
    int i = 0;
    if (!l.Es(i, "SELECT") || !l.Es(i + 1, "COUNT") || !l.EsTipo(i + 2, TipoToken::Abre) ||
        l.T(i + 3).texto != QLatin1String("*") || !l.EsTipo(i + 4, TipoToken::Cierra))
        return std::nullopt;
    i += 5;
    if (l.Es(i, "AS")) ++i;
    if (i >= n || !EsNombreSimple(l.T(i))) return std::nullopt;
    if (alias) *alias = l.T(i).Nombre();
    ++i;
    if (!l.Es(i, "FROM") || !l.EsTipo(i + 1, TipoToken::Abre)) return std::nullopt;
    const int abre = i + 1, cierra = l.Pareja(abre);
    if (cierra < 0) return std::nullopt;
    i = cierra + 1;
    if (l.Es(i, "AS")) ++i;
    if (i + 1 != n || !EsNombreSimple(l.T(i))) return std::nullopt;
    // The inner statement: every column of one table, nothing but a condition.
    int k = abre + 1;
    if (!l.Es(k, "SELECT") || l.T(k + 1).texto != QLatin1String("*") || !l.Es(k + 2, "FROM") ||
        !EsNombreSimple(l.T(k + 3)))
        return std::nullopt;
    const QString tabla = l.T(k + 3).Nombre();
    k += 4;
    if (condicion) condicion->clear();
    if (k == cierra) return std::make_pair(tabla, QString());
    if (!l.Es(k, "WHERE") || k + 1 >= cierra) return std::nullopt;
    if (!SoloSuCondicion(l.C().Lectura(), l.C().Lectura().ExpresionEn(l.Indice(abre)))) return std::nullopt;
    const QString escrita = l.Texto(k + 1, cierra - 1);
    if (condicion) *condicion = escrita;
    return std::make_pair(tabla, FormaCondicion(escrita));
}

std::optional<PaginaConSalto> LeerPaginaConSalto(const QString& sqlite) {
    // Cheap refusal of every other statement before reading tokens twice.
    if (!sqlite.contains(QLatin1String("NOT IN"), Qt::CaseInsensitive)) return std::nullopt;
    const Lectura fuera(sqlite);
    const Consulta& c = fuera.C();
    if (c.select < 0 || c.from < 0 || c.finSentencia != c.Cantidad() || c.VariasSentencias()) return std::nullopt;
    int from = -1;
    for (int i = 0; i < fuera.Cantidad() && from < 0; ++i)
        if (fuera.Indice(i) == c.from) from = i;
    const int abre = from + 1;
    if (from < 0 || !fuera.EsTipo(abre, TipoToken::Abre)) return std::nullopt;
    const int cierra = fuera.Pareja(abre);
    if (cierra < 0) return std::nullopt;

    PaginaConSalto p;
    p.antes = c.Tramo(0, fuera.Indice(abre) + 1);
    p.despues = c.Tramo(fuera.Indice(cierra), c.Cantidad());
    p.fueraSoloCondicion = SoloSuCondicion(c.Lectura(), c.principal, true);

    const Lectura l(c.Tramo(fuera.Indice(abre) + 1, fuera.Indice(cierra)));
    const int n = l.Cantidad();
    // SELECT * FROM t WHERE k NOT IN ( ... ) [AND cond] ORDER BY ... LIMIT n
    const auto medio = LeerSeleccion(l, 0, n);
    if (!medio || medio->columna != QLatin1String("*") || medio->where != 5) return std::nullopt;
    const int k = 5;
    if (!EsNombreSimple(l.T(k)) || !l.Es(k + 1, "NOT") || !l.Es(k + 2, "IN") || !l.EsTipo(k + 3, TipoToken::Abre))
        return std::nullopt;
    const int finSalto = l.Pareja(k + 3);
    if (finSalto < 0 || finSalto >= medio->finCondicion) return std::nullopt;
    const auto salto = LeerSeleccion(l, k + 4, finSalto);
    if (!salto || !MismoNombre(salto->columna, l.T(k).Nombre()) ||
        !MismoNombre(salto->tabla, medio->tabla) || !MismoOrden(salto->orden, medio->orden))
        return std::nullopt;

    // The page's own condition follows the NOT IN after an AND.
    int desde = finSalto + 1;
    const int hasta = medio->finCondicion;
    if (desde < hasta) {
        if (!l.Es(desde, "AND") || desde + 1 >= hasta) return std::nullopt;
        ++desde;
        // "k NOT IN (...) AND a OR b" is "(k NOT IN (...) AND a) OR b": no slice.
        if (Terminos(l, desde, hasta).size() == 1)
            for (int j = desde; j < hasta; ++j)
                if (l.Nivel(j) == 0 && l.Es(j, "OR")) return std::nullopt;
    }
    const QStringList propios = Terminos(l, desde, hasta);
    const QStringList saltados =
        salto->where < 0 ? QStringList() : Terminos(l, salto->where, salto->finCondicion);
    if (propios != saltados) return std::nullopt;

    p.tabla = medio->tabla;
    p.clave = l.T(k).Nombre();
    p.orden = medio->orden;
    p.condicion = desde < hasta ? l.Texto(desde, hasta - 1) : QString();
    p.salto = salto->limite;
    p.filas = medio->limite;
    return p;
}

std::optional<QString> SinOrdenRepetido(const PaginaConSalto& p, bool sinFiltroRepetido) {
    const Lectura a(p.antes);
    const int n = a.Cantidad();
    // SELECT list FROM ( : a plain list, no DISTINCT, no window.
    if (n < 3 || !a.Es(0, "SELECT") || a.Es(1, "DISTINCT") || !a.Es(n - 2, "FROM") ||
        !a.EsTipo(n - 1, TipoToken::Abre))
        return std::nullopt;
    for (int i = 1; i < n - 2; ++i)
        if (a.Es(i, "OVER")) return std::nullopt;

    // ) [AS] alias [WHERE cond] ORDER BY alias.c [ASC|DESC], ...
    const Lectura d(p.despues);
    const int m = d.Cantidad();
    if (m < 2 || !d.EsTipo(0, TipoToken::Cierra)) return std::nullopt;
    const int nivel = d.Nivel(0);
    int i = 1;
    if (d.Es(i, "AS")) ++i;
    if (i >= m || !EsNombreSimple(d.T(i))) return std::nullopt;
    const QString alias = d.T(i).Nombre();
    const int finAlias = i;
    ++i;
    const int order = d.Buscar(i, m, nivel, "ORDER");
    if (order < 0 || !d.Es(order + 1, "BY")) return std::nullopt;
    if (i < order) {
        // A filter keeps the order of the rows it lets through: the
        // statement has nothing after it but its ORDER BY.
        if (!d.Es(i, "WHERE") || i + 1 == order || !p.fueraSoloCondicion) return std::nullopt;
    }
    // Each term names the derived table's column through its alias: a bare
    // name could be a column of the list, converted, under the same name.
    int termino = 0;
    for (int j = order + 2; j < m;) {
        if (termino >= p.orden.size() || !EsNombreSimple(d.T(j)) ||
            !MismoNombre(d.T(j).Nombre(), alias) || !d.EsTipo(j + 1, TipoToken::Punto) ||
            j + 2 >= m || !EsNombreSimple(d.T(j + 2)) ||
            !MismoNombre(d.T(j + 2).Nombre(), p.orden[termino].columna))
            return std::nullopt;
        j += 3;
        bool descendente = false;
        if (d.Es(j, "ASC") || d.Es(j, "DESC")) {
            descendente = d.Es(j, "DESC");
            ++j;
        }
        if (descendente != p.orden[termino].descendente) return std::nullopt;
        ++termino;
        if (j < m) {
            if (!d.EsTipo(j, TipoToken::Coma) || j + 1 == m) return std::nullopt;
            ++j;
        }
    }
    if (termino == 0) return std::nullopt;
    // A filter that only repeats the page's own condition lets every row of
    // the slice through.
    const bool conFiltro = order > finAlias + 1;
    const bool repetido = conFiltro && sinFiltroRepetido && !p.condicion.isEmpty() &&
                          FormaCondicion(d.Texto(finAlias + 2, order - 1)) == FormaCondicion(p.condicion);
    const int hasta = conFiltro && !repetido ? order - 1 : finAlias;
    return d.C().Tramo(0, d.Indice(hasta) + 1);
}

std::optional<VistaSimple> LeerVistaSimple(const QString& crearVista) {
    const Lectura l(crearVista);
    const int n = l.Cantidad();
    int i = 0;
    if (!l.Es(i, "CREATE")) return std::nullopt;
    ++i;
    if (l.Es(i, "TEMP") || l.Es(i, "TEMPORARY")) ++i;
    if (!l.Es(i, "VIEW")) return std::nullopt;
    ++i;
    if (l.Es(i, "IF") && l.Es(i + 1, "NOT") && l.Es(i + 2, "EXISTS")) i += 3;
    // The view's name, then AS: a list of column names after it renames them.
    if (i >= n || !l.T(i).EsNombre()) return std::nullopt;
    ++i;
    if (!l.Es(i, "AS") || !l.Es(i + 1, "SELECT")) return std::nullopt;
    i += 2;
    VistaSimple v;
    const int desdeLista = i;
    if (l.EsTipo(i, TipoToken::Simbolo) && l.T(i).texto == QLatin1String("*")) {
        ++i;
    } else {
        QStringList vistas;
        for (;;) {
            if (i >= n || !EsNombreSimple(l.T(i))) return std::nullopt;
            const QString nombre = l.T(i).Nombre();
            if (vistas.contains(ClaveDeNombre(nombre))) return std::nullopt;
            vistas.append(ClaveDeNombre(nombre));
            v.nombres.append(nombre);
            ++i;
            if (!l.EsTipo(i, TipoToken::Coma)) break;
            ++i;
        }
    }
    v.columnas = l.Texto(desdeLista, i - 1);
    if (!l.Es(i, "FROM") || i + 1 >= n || !EsNombreSimple(l.T(i + 1))) return std::nullopt;
    v.tabla = l.T(i + 1).Nombre();
    i += 2;
    if (i == n) return v;
    if (!l.Es(i, "WHERE") || i + 1 >= n) return std::nullopt;
    // Anything after the condition that is not part of it changes the rows.
    const Consulta& c = l.C();
    if (c.finSentencia < c.Cantidad() || !SoloSuCondicion(c.Lectura(), c.Lectura().ExpresionDe(l.Indice(i))))
        return std::nullopt;
    v.condicion = l.Texto(i + 1, n - 1);
    return v;
}

namespace {

// Functions that read several rows at once (the dialect's, and the count's
// own): a list that calls one does not read each row on its own.
bool DeVariasFilas(const Token& t) { return ado::sql::EsDeVariasFilas(t) || t.Es(kCuentaConInicios); }

// What ListaDeUnNivel answers, read on tokens.
std::optional<QString> LeerListaDeUnNivel(const PaginaConSalto& p) {
    const Lectura d(p.despues);
    int i = 1;
    if (!d.EsTipo(0, TipoToken::Cierra)) return std::nullopt;
    if (d.Es(i, "AS")) ++i;
    if (i + 1 != d.Cantidad() || !EsNombreSimple(d.T(i))) return std::nullopt;
    const QString alias = d.T(i).Nombre();
    const Lectura a(p.antes);
    const int n = a.Cantidad();
    if (n < 4 || !a.Es(0, "SELECT") || a.Es(1, "DISTINCT") || a.Es(1, "ALL") || !a.Es(n - 2, "FROM") ||
        !a.EsTipo(n - 1, TipoToken::Abre))
        return std::nullopt;
    QString lista;
    qsizetype copiado = a.Indice(1);   // the first token not yet copied
    for (int j = 1; j < n - 2; ++j) {
        const Token& t = a.T(j);
        if (t.tipo == TipoToken::Parametro || t.tipo == TipoToken::PuntoYComa || t.Es("SELECT") || t.Es("OVER") ||
            t.Es("FILTER") || t.Es("DISTINCT") || t.Es("WINDOW") || t.Es("rowid") || t.Es("oid") || t.Es("_rowid_"))
            return std::nullopt;
        if (a.EsTipo(j + 1, TipoToken::Abre) && DeVariasFilas(t)) return std::nullopt;
        if (!t.EsNombre() || !a.EsTipo(j + 1, TipoToken::Punto) || a.EsTipo(j - 1, TipoToken::Punto)) continue;
        if (!MismoNombre(t.Nombre(), alias)) return std::nullopt;
        lista += a.C().Tramo(copiado, a.Indice(j)) + ado::sql::IdentificadorCitado(p.tabla);
        copiado = a.Indice(j) + 1;
    }
    lista += a.C().Tramo(copiado, a.Indice(n - 2));
    return lista;
}

}  // namespace

// The engine would read such a list over the slice, and copy each row's id
// out of it. The answer follows from the page's texts alone, asked at every
// page the grid shows.
std::optional<QString> ListaDeUnNivel(const PaginaConSalto& p) {
    if (p.columnas != QLatin1String("*")) return std::nullopt;
    thread_local RecuerdoDeTextos<std::optional<QString>> leidas(8);
    // Each text behind its length: no two pages share a key.
    const QString llave = QString::number(p.antes.size()) + QLatin1Char(':') + p.antes +
                          QString::number(p.despues.size()) + QLatin1Char(':') + p.despues + p.tabla;
    return leidas.De(llave, [&p] { return LeerListaDeUnNivel(p); });
}

namespace {

// The page at one level, when its list allows (ListaDeUnNivel) and it skips
// fewer rows than it reads: the engine reads each row's id from the sort's
// index of every row it skips. The sort's names are the table's: a bare one
// could be a converted column of the list under the same name.
std::optional<QString> PaginaDeUnNivel(const PaginaConSalto& p, const QString& donde,
                                       const QVector<TerminoOrden>& orden, bool invertir, qint64 limite,
                                       qint64 desplazamiento) {
    if (desplazamiento >= std::max<qint64>(limite, 1)) return std::nullopt;
    const auto lista = ListaDeUnNivel(p);
    if (!lista) return std::nullopt;
    return QStringLiteral("SELECT ") + *lista + QStringLiteral(" FROM ") + ado::sql::IdentificadorCitado(p.tabla) +
           donde + QStringLiteral(" ORDER BY ") + Ordenes(orden, invertir, p.tabla) + QStringLiteral(" LIMIT ") +
           QString::number(limite) +
           (desplazamiento > 0 ? QStringLiteral(" OFFSET ") + QString::number(desplazamiento) : QString());
}

// The page's rows fetched each by its id, in the order `claves` (a statement
// of row ids) gives them: the rows reach the statement's own sort in the
// order the statement as written hands them over, which decides the order of
// equal rows, and the page's rows are not sorted twice. The derived table
// keeps its LIMIT, as written.
QString PorIdentificador(const PaginaConSalto& p, const QString& claves) {
    const QString tabla = ado::sql::IdentificadorCitado(p.tabla);
    const QString alias = p.tabla.compare(QLatin1String("claves_pagina"), Qt::CaseInsensitive) == 0
                              ? QStringLiteral("claves_de_pagina")
                              : QStringLiteral("claves_pagina");
    const QString columnas = p.columnas == QLatin1String("*") ? tabla + QStringLiteral(".*") : p.columnas;
    return p.antes + QStringLiteral("SELECT ") + columnas + QStringLiteral(" FROM (") + claves +
           QStringLiteral(") AS ") + alias + QStringLiteral(" CROSS JOIN ") + tabla + QStringLiteral(" ON ") + tabla +
           QStringLiteral(".rowid = ") + alias + QStringLiteral(".rowid LIMIT ") + QString::number(p.filas) + p.despues;
}

}  // namespace

QString Donde(const PaginaConSalto& p) {
    return p.condicion.isEmpty() ? QString() : QStringLiteral(" WHERE (") + p.condicion + QStringLiteral(")");
}

QString PaginaDirecta(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate, qint64 total,
                      bool* alReves) {
    const QVector<TerminoOrden> orden = p.orden + desempate;
    bool invertir = false;
    qint64 limite = p.filas, desplazamiento = p.salto;
    if (total >= 0) {
        const qint64 fin = std::min(p.salto + p.filas, total);
        if (fin <= p.salto) {
            limite = 0;
            desplazamiento = 0;
        } else if (total - fin < p.salto) {
            // Past the middle: the same rows, counted from the last one.
            invertir = true;
            limite = fin - p.salto;
            desplazamiento = total - fin;
        }
    }
    const QString tabla = ado::sql::IdentificadorCitado(p.tabla);
    // The row ids of the slice, in the page's order: the sort column's index
    // holds them, so the skipped rows are never read. A slice read from the
    // end is turned round on the ids and the sort columns alone, unless its
    // reader turns it round.
    const bool darVuelta = invertir && !alReves;
    if (!darVuelta)
        if (const auto una = PaginaDeUnNivel(p, Donde(p), orden, invertir, limite, desplazamiento)) {
            if (alReves) *alReves = invertir;
            return *una;
        }
    QStringList lista{QStringLiteral("rowid")};
    if (darVuelta)
        for (const TerminoOrden& t : orden)
            if (t.columna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0)
                lista.append(ado::sql::IdentificadorCitado(t.columna));
    QString claves = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") + tabla +
                     Donde(p) + QStringLiteral(" ORDER BY ") + Ordenes(orden, invertir) + QStringLiteral(" LIMIT ") +
                     QString::number(limite) + QStringLiteral(" OFFSET ") + QString::number(desplazamiento);
    if (alReves) *alReves = invertir;
    // (A sort in a derived table binds the engine only with a LIMIT.)
    if (darVuelta)
        claves = QStringLiteral("SELECT rowid FROM (") + claves + QStringLiteral(") ORDER BY ") + Ordenes(orden, false) +
                 QStringLiteral(" LIMIT ") + QString::number(limite);
    return PorIdentificador(p, claves);
}

QString PaginaPropia(const PaginaConSalto& p) {
    return p.antes + QStringLiteral("SELECT * FROM ") + ado::sql::IdentificadorCitado(p.tabla) + Donde(p) +
           QStringLiteral(" ORDER BY ") + Ordenes(p.orden, false) + QStringLiteral(" LIMIT ") +
           QString::number(p.filas) + QStringLiteral(" OFFSET ") + QString::number(p.salto) + p.despues;
}

bool UnSentido(const QVector<TerminoOrden>& orden) {
    return std::all_of(orden.begin(), orden.end(),
                       [&](const TerminoOrden& t) { return t.descendente == orden.first().descendente; });
}

QString InicioDePaginas(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate, bool porIndice) {
    QStringList columnas;
    for (const TerminoOrden& t : p.orden + desempate) columnas.append(ado::sql::IdentificadorCitado(t.columna));
    // Under a condition, read in the table's order and sorted: only the rows
    // that meet it are sorted, where a walk of the sort's index would fetch
    // every row of the table out of order to test it. Every row: along the
    // index, which holds the terms in that order.
    const bool recorrerTabla = !porIndice && !p.condicion.isEmpty();
    return QStringLiteral("SELECT ") + columnas.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
           ado::sql::IdentificadorCitado(p.tabla) + (recorrerTabla ? QStringLiteral(" NOT INDEXED") : QString()) +
           Donde(p) + QStringLiteral(" ORDER BY ") + Ordenes(p.orden + desempate, false);
}

namespace {

// The rows at or after the values bound as ?1, ?2 ... in that order, under
// the page's condition. Its first column's bound, told to be rare, is where
// the engine starts on the index: a range of the condition on the sort
// column (a span of dates) would otherwise bound it, and every row of that
// range before the page be tested on the way. Not where the nulls of that
// column come after the page's rows: the bound would leave them out.
// Whether Posicion writes its row value alone: no term's nulls lie on the
// side it takes.
bool SoloFila(const QVector<TerminoOrden>& orden, const QVector<bool>& nulables, bool antes) {
    if (antes == orden.first().descendente) return true;
    for (qsizetype i = 0; i < orden.size(); ++i)
        if (nulables.value(i, true)) return false;
    return true;
}

QString DondeDesde(const PaginaConSalto& p, const QVector<TerminoOrden>& orden, const QVector<bool>& nulables) {
    const bool bajando = orden.first().descendente;
    const QString primera = ado::sql::IdentificadorCitado(orden.first().columna);
    const QString cota = bajando && nulables.value(0, true)
                             ? QString()
                             : QStringLiteral(" AND likelihood(") + primera +
                                   (bajando ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) +
                                   QStringLiteral("?1, 0.0001)");
    QString posicion = Posicion(orden, nulables, false);
    // Past the bound on the sort column, a row is at or after the page's
    // first once its row id is: the row value is then not compared (with the
    // column's affinity, a number tried on every text). Not under a
    // condition: the row value is what bounds another index there.
    if (!cota.isEmpty() && p.condicion.isEmpty() && orden.size() == 2 && SoloFila(orden, nulables, false) &&
        orden.last().columna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) == 0)
        posicion = QLatin1Char('(') + ado::sql::IdentificadorCitado(orden.last().columna) +
                   (bajando ? QStringLiteral(" <= ") : QStringLiteral(" >= ")) + QStringLiteral("?2 OR ") + posicion +
                   QLatin1Char(')');
    return QStringLiteral(" WHERE ") + posicion + cota +
           (p.condicion.isEmpty() ? QString() : QStringLiteral(" AND (") + p.condicion + QLatin1Char(')'));
}

}  // namespace

QString PaginaEscrita(const PaginaConSalto& p) {
    const QString tabla = ado::sql::IdentificadorCitado(p.tabla), clave = ado::sql::IdentificadorCitado(p.clave);
    const QString orden = QStringLiteral(" ORDER BY ") + Ordenes(p.orden, false);
    return QStringLiteral("SELECT * FROM (SELECT * FROM ") + tabla + QStringLiteral(" WHERE ") + clave +
           QStringLiteral(" NOT IN (SELECT ") + clave + QStringLiteral(" FROM ") + tabla + Donde(p) + orden +
           QStringLiteral(" LIMIT ") + QString::number(p.salto) + QLatin1Char(')') +
           (p.condicion.isEmpty() ? QString() : QStringLiteral(" AND (") + p.condicion + QLatin1Char(')')) + orden +
           QStringLiteral(" LIMIT ") + QString::number(p.filas) + QStringLiteral(") AS paginacion");
}

QString Posicion(const QVector<TerminoOrden>& orden, const QVector<bool>& nulables, bool antes, int primero) {
    const bool bajando = orden.first().descendente;
    QStringList columnas, parametros;
    for (const TerminoOrden& t : orden) {
        columnas.append(ado::sql::IdentificadorCitado(t.columna));
        parametros.append(QLatin1Char('?') + QString::number(primero + parametros.size()));
    }
    const QString comparacion = antes ? (bajando ? QStringLiteral(") > (") : QStringLiteral(") < ("))
                                      : (bajando ? QStringLiteral(") <= (") : QStringLiteral(") >= ("));
    const QString fila = QLatin1Char('(') + columnas.join(QStringLiteral(", ")) + comparacion +
                         parametros.join(QStringLiteral(", ")) + QLatin1Char(')');
    // Nulls come first going up: before the values; last going down: after them.
    if (SoloFila(orden, nulables, antes)) return fila;
    QStringList casos{fila};
    QString iguales;
    for (qsizetype i = 0; i < orden.size(); ++i) {
        if (nulables.value(i, true)) casos.append(QLatin1Char('(') + iguales + columnas[i] + QStringLiteral(" IS NULL)"));
        iguales += columnas[i] + QStringLiteral(" = ") + parametros[i] + QStringLiteral(" AND ");
    }
    return QLatin1Char('(') + casos.join(QStringLiteral(" OR ")) + QLatin1Char(')');
}

QVector<TerminoOrden> Invertido(const QVector<TerminoOrden>& orden) {
    QVector<TerminoOrden> r = orden;
    for (TerminoOrden& t : r) t.descendente = !t.descendente;
    return r;
}

QString PaginaDesdeAlReves(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate,
                           const QVector<bool>& nulables, qint64 desplazamiento, qint64 filas, bool* alReves) {
    const QVector<TerminoOrden> orden = p.orden + desempate, subida = Invertido(orden);
    if (alReves)
        if (const auto una = PaginaDeUnNivel(p, DondeDesde(p, subida, nulables), subida, false, filas, desplazamiento)) {
            *alReves = true;
            return *una;
        }
    QStringList lista{QStringLiteral("rowid")};
    if (!alReves)
        for (const TerminoOrden& t : orden)
            if (t.columna.compare(QLatin1String("rowid"), Qt::CaseInsensitive) != 0)
                lista.append(ado::sql::IdentificadorCitado(t.columna));
    const QString tramo = QStringLiteral("SELECT ") + lista.join(QStringLiteral(", ")) + QStringLiteral(" FROM ") +
                          ado::sql::IdentificadorCitado(p.tabla) + DondeDesde(p, subida, nulables) + QStringLiteral(" ORDER BY ") +
                          Ordenes(subida, false) + QStringLiteral(" LIMIT ") + QString::number(filas) +
                          (desplazamiento > 0 ? QStringLiteral(" OFFSET ") + QString::number(desplazamiento)
                                              : QString());
    // Its reader turns the slice round, else a sort on the ids and the sort
    // columns does. (A sort in a derived table binds the engine only with a
    // LIMIT.)
    if (alReves) {
        *alReves = true;
        return PorIdentificador(p, tramo);
    }
    const QString claves = QStringLiteral("SELECT rowid FROM (") + tramo + QStringLiteral(") ORDER BY ") +
                           Ordenes(orden, false) + QStringLiteral(" LIMIT ") + QString::number(filas);
    return PorIdentificador(p, claves);
}

QString PaginaDesde(const PaginaConSalto& p, const QVector<TerminoOrden>& desempate, const QVector<bool>& nulables,
                    qint64 desplazamiento) {
    const QVector<TerminoOrden> orden = p.orden + desempate;
    if (const auto una = PaginaDeUnNivel(p, DondeDesde(p, orden, nulables), orden, false, p.filas, desplazamiento))
        return *una;
    const QString claves = QStringLiteral("SELECT rowid FROM ") + ado::sql::IdentificadorCitado(p.tabla) +
                           DondeDesde(p, orden, nulables) +
                           QStringLiteral(" ORDER BY ") + Ordenes(orden, false) + QStringLiteral(" LIMIT ") +
                           QString::number(p.filas) +
                           (desplazamiento > 0 ? QStringLiteral(" OFFSET ") + QString::number(desplazamiento)
                                               : QString());
    return PorIdentificador(p, claves);
}

}  // namespace ado::sqlite
