#include "grid/consulta_derivada.h"

#include "grid/texto_paginado.h"
#include "platform/ado/sql/compuesta.h"
#include "platform/ado/sql/consulta.h"
#include "platform/ado/sql/palabras.h"

namespace grid {

using ado::sql::Consulta;
using ado::sql::Encierro;
using ado::sql::Estructura;
using ado::sql::Expresion;
using ado::sql::ItemLista;
using ado::sql::Rama;
using ado::sql::TipoToken;
using ado::sql::Token;

namespace {

const Expresion& Principal(const Consulta& c) { return c.Lectura().Expresiones()[c.principal]; }

qsizetype FinDe(const Consulta& c, const Expresion& e) {
    return e.fin < 0 || e.fin > c.finSentencia ? c.finSentencia : e.fin;
}

// The significant tokens of [desde, hasta).
QVector<qsizetype> Significativos(const Consulta& c, qsizetype desde, qsizetype hasta) {
    QVector<qsizetype> r;
    for (qsizetype i = desde; i < hasta && i < c.Cantidad(); ++i)
        if (c.Tokens()[i].Significativo()) r.append(i);
    return r;
}

// A column of the row: a name, or names joined by dots.
bool EsColumna(const Consulta& c, qsizetype desde, qsizetype hasta) {
    const QVector<qsizetype> s = Significativos(c, desde, hasta);
    if (s.isEmpty() || s.size() % 2 == 0) return false;
    for (qsizetype k = 0; k < s.size(); ++k) {
        const Token& t = c.Tokens()[s[k]];
        if (k % 2 == 0 ? !(ado::sql::EsNombreLibre(t) && t.Cerrado()) : t.tipo != TipoToken::Punto) return false;
    }
    return true;
}

// Whether paging the host's table by key gives the host's rows: one SELECT
// of one table or view by name, not renamed, its rows neither cut, merged,
// grouped nor read among others, and every column of its list one of the
// row's or named (the page reads its list from the table).
bool PaginaComoEscrita(const Consulta& c) {
    const Estructura& l = c.Lectura();
    const Expresion& e = Principal(c);
    if (e.rota || e.with >= 0 || e.ramas.size() != 1 || e.limit >= 0 || e.offset >= 0) return false;
    const Rama& r = e.ramas.first();
    if (r.select < 0 || r.top >= 0 || r.groupBy >= 0 || r.having >= 0 || r.window >= 0) return false;
    if (r.modificador >= 0 && c.Tokens()[r.modificador].Es("DISTINCT")) return false;
    if (r.origenes.size() != 1 || !r.fromLlano) return false;
    const ado::sql::ItemFrom& o = r.origenes.first();
    if (o.nombre < 0 || o.alias >= 0 || o.columnas >= 0 || o.argumentos >= 0) return false;
    for (const ItemLista& item : r.items)
        if (!item.estrella && item.alias < 0 && !EsColumna(c, item.expresion, item.finExpresion)) return false;
    // A name through the table's own, where the page writes it again (its
    // condition, its order, an expression behind an alias): the page's
    // derived table hides it. A column of the list is read by its name.
    const QString tabla = c.Tokens()[l.Anterior(o.finNombre)].Nombre();
    const qsizetype fin = FinDe(c, e);
    const auto columnaDeLista = [&](qsizetype k) {
        for (const ItemLista& item : r.items)
            if (k >= item.desde && k < item.hasta) return item.alias < 0;
        return false;
    };
    for (qsizetype k = e.inicio; k < fin; ++k) {
        const Token& t = c.Tokens()[k];
        if (!t.Significativo()) continue;
        if ((k >= o.desde && k < o.hasta) || columnaDeLista(k)) continue;
        const qsizetype sig = l.Siguiente(k);
        const bool llamada = sig < c.Cantidad() && c.Tokens()[sig].tipo == TipoToken::Abre;
        if (t.EsNombre() && sig < c.Cantidad() && c.Tokens()[sig].tipo == TipoToken::Punto &&
            t.Nombre().compare(tabla, Qt::CaseInsensitive) == 0)
            return false;
        // A window, or a call that folds rows, at the query's own level.
        if ((t.Es("OVER") || (llamada && ado::sql::EsDeVariasFilas(t))) && l.ExpresionDe(k) == c.principal)
            return false;
    }
    return true;
}

// The first branch's own SELECT, through parentheses; null for VALUES.
const Rama* PrimeraSelect(const Estructura& l, const Rama& r) {
    if (r.abre >= 0) {
        const int e = l.ExpresionEn(r.abre);
        if (e < 0 || l.Expresiones()[e].ramas.isEmpty()) return nullptr;
        return PrimeraSelect(l, l.Expresiones()[e].ramas.first());
    }
    return r.select >= 0 ? &r : nullptr;
}

// A range of tokens as one writing of it: words and names in upper case,
// brackets and quotes aside, blanks and comments out.
QString Forma(const Consulta& c, qsizetype desde, qsizetype hasta) {
    QString r;
    for (const qsizetype i : Significativos(c, desde, hasta)) {
        const Token& t = c.Tokens()[i];
        r += (t.EsNombre() ? t.Nombre().toUpper() : t.texto) + QChar(0x1f);
    }
    return r;
}

// The derived table's column a term of the host's order stands for; empty
// when it stands for none.
QString ColumnaDelTermino(const Consulta& c, const Expresion& e, const Rama* r, const ado::sql::TerminoOrden& t,
                          const QStringList& columnas) {
    const QVector<qsizetype> s = Significativos(c, t.desde, t.finExpresion);
    if (s.isEmpty()) return {};
    const Token& primero = c.Tokens()[s.first()];
    if (s.size() == 1 && primero.tipo == TipoToken::Numero) {
        bool ok = false;
        const int n = primero.texto.toInt(&ok);
        return ok && n >= 1 && n <= columnas.size() ? columnas[n - 1] : QString();
    }
    if (!r) return {};
    bool estrella = false;
    if (s.size() == 1 && primero.EsNombre()) {
        const QString nombre = primero.Nombre();
        // An alias first, as the engine looks the name up.
        for (const ItemLista& item : r->items)
            if (item.alias >= 0 && ado::sql::NombreDeAlias(c.Tokens()[item.alias]).compare(nombre, Qt::CaseInsensitive) == 0)
                return ado::sql::NombreDeAlias(c.Tokens()[item.alias]);
        for (const ItemLista& item : r->items) {
            estrella = estrella || item.estrella;
            if (item.alias < 0 && !item.estrella && EsColumna(c, item.expresion, item.finExpresion) &&
                c.Tokens()[c.Lectura().Anterior(item.finExpresion)].Nombre().compare(nombre, Qt::CaseInsensitive) == 0)
                return nombre;
        }
        // A column of the one table a "*" gives whole.
        if (estrella && (e.Compuesta() || r->origenes.size() == 1)) return nombre;
        return {};
    }
    // The expression of an item: the column that item gives.
    const QString forma = Forma(c, t.desde, t.finExpresion);
    for (qsizetype i = 0; i < r->items.size(); ++i) {
        const ItemLista& item = r->items[i];
        if (item.estrella) {
            estrella = true;
            continue;
        }
        if (Forma(c, item.expresion, item.finExpresion) != forma) continue;
        if (item.alias >= 0) return ado::sql::NombreDeAlias(c.Tokens()[item.alias]);
        return !estrella && i < columnas.size() ? columnas[i] : QString();
    }
    return {};
}

// A term written for the order of the host's own rows, where the select
// list's aliases are not seen: an alias as its expression, a position as
// its item's. Empty when it cannot be written so.
QString TerminoEnSuNivel(const Consulta& c, const Rama& r, const ado::sql::TerminoOrden& t) {
    const QVector<qsizetype> s = Significativos(c, t.desde, t.finExpresion);
    if (s.isEmpty()) return {};
    const Token& primero = c.Tokens()[s.first()];
    auto expresion = [&](const ItemLista& item) { return c.Tramo(item.expresion, item.finExpresion).trimmed(); };
    if (s.size() == 1 && primero.tipo == TipoToken::Numero) {
        bool ok = false;
        const int n = primero.texto.toInt(&ok);
        if (!ok || n < 1 || n > r.items.size()) return {};
        for (int i = 0; i < n; ++i)
            if (r.items[i].estrella) return {};
        return expresion(r.items[n - 1]);
    }
    if (s.size() == 1 && primero.EsNombre())
        for (const ItemLista& item : r.items)
            if (item.alias >= 0 &&
                ado::sql::NombreDeAlias(c.Tokens()[item.alias]).compare(primero.Nombre(), Qt::CaseInsensitive) == 0)
                return expresion(item);
    return c.Tramo(t.desde, t.finExpresion).trimmed();
}

}  // namespace

LecturaHost ComoLeerHost(const QString& sql) { return ComoLeerHost(Consulta(sql)); }

LecturaHost ComoLeerHost(const Consulta& c) {
    if (c.TieneExec()) return LecturaHost::SinPaginar;
    // What the reader cannot take for one query goes to the engine as
    // written, which says what it makes of it.
    if (c.principal < 0 || c.VariasSentencias()) return LecturaHost::ComoEscrita;
    return PaginaComoEscrita(c) ? LecturaHost::ComoEscrita : LecturaHost::Derivada;
}

std::optional<HostDerivado> LeerHostDerivado(const QString& sql) { return LeerHostDerivado(Consulta(sql)); }

std::optional<HostDerivado> LeerHostDerivado(const Consulta& c) {
    if (ComoLeerHost(c) != LecturaHost::Derivada) return std::nullopt;
    const Expresion& e = Principal(c);
    const qsizetype primero = c.Siguiente(0);
    HostDerivado d;
    // SQL Server takes no WITH inside a derived table: it goes first.
    if (e.cuerpo > primero) d.prefijo = c.Tramo(primero, e.cuerpo).trimmed() + QLatin1Char(' ');
    // A derived table keeps its ORDER BY only with the cut it decides.
    const bool corte = e.limit >= 0 || e.offset >= 0 || (e.ramas.size() == 1 && e.ramas.first().top >= 0);
    const qsizetype hasta = e.orderBy >= 0 && !corte ? e.orderBy : c.finSentencia;
    d.cuerpo = d.cuerpoPaginas = c.Tramo(e.cuerpo, hasta).trimmed();
    return d;
}

void OrdenarHostDerivado(HostDerivado& d, const QString& sql, const QStringList& columnas) {
    d.natural.clear();
    d.cuerpoPaginas = d.cuerpo;
    d.ordenRechazado.reset();
    const Consulta c(sql);
    if (c.principal < 0) return;
    const Expresion& e = Principal(c);
    if (e.orderBy < 0 || e.orden.isEmpty() || e.ramas.isEmpty()) return;
    const Rama* r = PrimeraSelect(c.Lectura(), e.ramas.first());
    QStringList terminos;
    bool todos = true;
    for (const ado::sql::TerminoOrden& t : e.orden) {
        const QString columna = ColumnaDelTermino(c, e, r, t, columnas);
        if (columna.isEmpty()) {
            todos = false;
            break;
        }
        const QString cola = c.Tramo(t.finExpresion, t.hasta).trimmed();
        terminos << ado::sql::Corchetes(columna) + (cola.isEmpty() ? QString() : QLatin1Char(' ') + cola);
    }
    if (todos) {
        d.natural = QStringLiteral(" ORDER BY ") + terminos.join(QStringLiteral(", "));
        return;
    }
    // A term of what the rows do not show: the order goes into a column of
    // the host's own rows, where it can name anything they are made from.
    // Not where the rows are merged (DISTINCT, a compound): a column more
    // would make more of them.
    if (e.Compuesta() || !r || r != &e.ramas.first()) {
        d.ordenRechazado = Encierro(Encierro::OrdenCompuesta);
        return;
    }
    if (r->modificador >= 0 && c.Tokens()[r->modificador].Es("DISTINCT")) {
        d.ordenRechazado = Encierro(Encierro::OrdenDistinta);
        return;
    }
    terminos.clear();
    for (const ado::sql::TerminoOrden& t : e.orden) {
        // (Only a position among the columns of a "*" cannot be, and only
        // while the columns are not known: the load says why meanwhile.)
        const QString termino = TerminoEnSuNivel(c, *r, t);
        if (termino.isEmpty()) return;
        const QString cola = c.Tramo(t.finExpresion, t.hasta).trimmed();
        terminos << termino + (cola.isEmpty() ? QString() : QLatin1Char(' ') + cola);
    }
    const qsizetype hasta = r->finLista;
    const qsizetype fin = e.limit >= 0 || e.offset >= 0 || r->top >= 0 ? c.finSentencia : e.orderBy;
    d.cuerpoPaginas = (c.Tramo(e.cuerpo, hasta).trimmed() + QStringLiteral(", ROW_NUMBER() OVER (ORDER BY ") +
                       terminos.join(QStringLiteral(", ")) + QStringLiteral(") AS ") +
                       ado::sql::Corchetes(kColumnaOrdenDerivada) + QLatin1Char(' ') + c.Tramo(hasta, fin).trimmed())
                          .trimmed();
    d.natural = QStringLiteral(" ORDER BY ") + ado::sql::Corchetes(kColumnaOrdenDerivada);
}

QString TablaDeHost(const HostDerivado& d) { return ado::sql::TablaDerivada(d.cuerpo, kAliasDerivada); }

QString SondaDerivada(const HostDerivado& d) {
    return d.prefijo + QStringLiteral("SELECT TOP 1 * FROM ") + TablaDeHost(d);
}

QString ConteoDerivado(const QString& sql, const HostDerivado& d, const QString& filtro, const QString& listaSelect) {
    const QString where = ArmarWhere(QString(), filtro);
    if (where.isEmpty()) return sql;
    return d.prefijo + QStringLiteral("SELECT ") + BarrasEnComas(listaSelect) + QStringLiteral(" FROM ") +
           TablaDeHost(d) + where;
}

QString SentenciaPaginaDerivada(const HostDerivado& d, const EntradaPaginaDerivada& e) {
    const qint32 salto = qMax<qint32>(0, FilasSaltadas(e.pageSize, e.pagina));
    const QString n = QString::number(e.pageSize), s = QString::number(salto);
    QString orden = e.orderBy.trimmed().isEmpty() ? QString() : OrdenPaginacion(e.orderBy);
    QString corte;
    switch (e.dialecto) {
    case Dialecto::Local:
        corte = QStringLiteral(" LIMIT ") + n + QStringLiteral(" OFFSET ") + s;
        break;
    case Dialecto::SqlServer:
        // Its OFFSET needs an ORDER BY; one of no column keeps the rows' own order.
        if (orden.isEmpty()) orden = QStringLiteral(" ORDER BY (SELECT NULL)");
        [[fallthrough]];
    case Dialecto::Oracle:
        corte = QStringLiteral(" OFFSET ") + s + QStringLiteral(" ROWS FETCH NEXT ") + n + QStringLiteral(" ROWS ONLY");
        break;
    }
    return d.prefijo + QStringLiteral("SELECT  ") + BarrasEnComas(e.lista) + QStringLiteral(" FROM ") +
           ado::sql::TablaDerivada(d.cuerpoPaginas, kAliasDerivada) + e.where + QLatin1Char(' ') + orden + corte;
}

}  // namespace grid
