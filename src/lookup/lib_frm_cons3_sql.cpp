/*
 * Derives the list dialog's SQL variants from one query, working on the tokenizer's tokens through
 * Consulta rather than on raw text. CortarOrden splits the query at its closing clause;
 * ConsultaConBusqueda uses the part before it to decide whether column names need a table prefix,
 * builds a LIKE pattern from the typed text, quotes it through the caller's literal formatter and
 * hands the insertion to AgregarCondicion. ConsultaOrdenadaPor places an ORDER BY ahead of any
 * trailing cut.
 */
#include "lookup/lib_frm_cons3_sql.h"

#include "grid/busqueda.h"
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"

#include <QStringList>

namespace lookup {

using ado::sql::Consulta;
using ado::sql::TipoToken;

QString TablaDeConsulta(const QString& sql) {
    const Consulta c(sql);
    QString tabla = c.Tabla();
    // Consulta's own table name wins; the token walk is only the fallback.
    if (!tabla.isEmpty()) return tabla.trimmed();
    // A FROM inside a sub-query or a bracketed name after it.
    const auto& t = c.Tokens();
    for (qsizetype i = 0; i < t.size(); ++i) {
        // Only the first FROM token is examined: if the token Siguiente gives after it is not a
        // name, the result is empty even when a later FROM has one.
        if (!t[i].Es("FROM")) continue;
        const qsizetype j = c.Siguiente(i + 1);
        if (j < t.size() && t[j].EsNombre()) return t[j].Nombre().trimmed();
        return {};
    }
    return {};
}

bool NombraEnConsulta(const QString& sql, const QString& palabra) {
    for (const auto& t : ado::sql::Tokenizar(sql))
        if (t.EsNombre() && t.Nombre().contains(palabra, Qt::CaseInsensitive)) return true;
    return false;
}

ConsultaCortada CortarOrden(const QString& sql) {
    const Consulta c(sql);
    const qsizetype corte = c.FinCondicion();
    // With no closing clause inside the statement the whole text is sinOrden and orden is empty.
    if (corte >= c.finSentencia) return {c.Tramo(0, c.Cantidad()), {}};
    return {c.Tramo(0, corte), c.Tramo(corte, c.Cantidad())};
}

QString PatronBusquedaConsulta(const QString& escrito, bool contiene) {
    QStringList partes;
    if (contiene) {
        // Each word is escaped on its own, so typed wildcards match literally: with plain words,
        // "rojo 10" gives "%rojo%10%"; two spaces in a row give an empty word and so "%%".
        for (const QString& p : escrito.split(QLatin1Char(' '))) partes.append(grid::PatronLiteral(p));
        return QLatin1Char('%') + partes.join(QLatin1Char('%')) + QLatin1Char('%');
    }
    // Only "*" becomes a wildcard and the trailing "%" makes it a prefix match: "ab*cd" gives
    // "ab%cd%".
    for (const QString& p : escrito.split(QLatin1Char('*'))) partes.append(grid::PatronLiteral(p));
    return partes.join(QLatin1Char('%')) + QLatin1Char('%');
}

namespace {

// "tabla." qualifies the column when the query itself writes its columns so.
QString Prefijo(const Consulta& c) {
    QString prefijo;
    const auto& t = c.Tokens();
    // Both names are checked; when the query qualifies columns with both, v_ma_articulos is the
    // prefix, because the break leaves only the inner loop.
    for (const char* tabla : {"stk_ma_articulos", "v_ma_articulos"}) {
        for (qsizetype i = 0; i + 1 < t.size(); ++i) {
            if (t[i].tipo == TipoToken::Palabra && t[i].texto.compare(QLatin1String(tabla), Qt::CaseInsensitive) == 0 &&
                t[i + 1].tipo == TipoToken::Punto) {
                prefijo = QLatin1String(tabla) + QLatin1Char('.');
                break;
            }
        }
    }
    return prefijo;
}

}  // namespace

QString NombreCitado(const QString& nombre) { return ado::sql::Corchetes(nombre); }

std::optional<QString> ConsultaConBusqueda(const QString& sql, const QString& campo, const QString& escrito,
                                           bool contiene, const LiteralSql& literal, ado::sql::Encierro* motivo) {
    // The prefix is judged on the query without its closing clause, so a qualified name only in
    // that clause does not add it.
    const QString condicion = Prefijo(Consulta(CortarOrden(sql).sinOrden)) + NombreCitado(campo) +
                              QStringLiteral(" like ") + literal(PatronBusquedaConsulta(escrito, contiene));
    return ado::sql::AgregarCondicion(sql, condicion, motivo);
}

QString ConsultaOrdenadaPor(const QString& sql, const QString& columna) {
    const Consulta c(sql);
    // Any ORDER BY already present leaves the query untouched.
    if (c.orderBy >= 0) return sql;
    // Before a LIMIT or OFFSET, where the engine takes the order (as a TOP's
    // query is ordered before it is cut).
    const qsizetype corte = c.InicioCorte();
    QString r = c.Tramo(0, corte) + QStringLiteral(" order by ") + NombreCitado(columna);
    if (columna.trimmed().compare(QLatin1String("fechahorafinromaneo"), Qt::CaseInsensitive) == 0)
        r += QStringLiteral(" desc ");
    // The cut part is put back after the new order: "select ... limit 10" becomes "select ...
    // order by [col] limit 10".
    if (corte < c.Cantidad()) r += QLatin1Char(' ') + c.Tramo(corte, c.Cantidad());
    return r;
}

}  // namespace lookup
