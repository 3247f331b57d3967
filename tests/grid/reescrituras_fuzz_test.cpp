// A bounded, fixed-seed fuzz of the grid's statement rewrites: random mixes of
// keywords, literals holding keywords, comments, quoted names and
// parentheses. No rewrite may crash, and every literal, quoted name and block
// comment of an output is one that the inputs hold whole.
#include "grid/consulta_derivada.h"
#include "grid/lista_campos.h"
#include "grid/orden.h"
#include "grid/texto_paginado.h"
#include "platform/ado/sql/tokenizador.h"

#include <QRandomGenerator>
#include <QSet>
#include <gtest/gtest.h>

namespace {

using ado::sql::TipoToken;

const char* const kPiezas[] = {
    "select", "SELECT", "top", "1", "*", "from", "FROM", "where", "WHERE", "order", "by", "Order by", "group",
    "join", "as", "AS", "exec", "and", "or", "in", "=", "<>", ",", ",", "(", ")", "(", ")", ";", "|", "\u00e2",
    "Decimal(10,2)", "CONVERT(NVARCHAR,[f],103)", "a", "b", "t", "ss_auditoria", "menu", "Usuario", "0x1F", "2.5",
    "'x'", "'order by a'", "'a as b'", "'--'", "'/*'", "'*/'", "'where 1=1'", "'[x]'", "'it''s'", "N'from t'",
    "'; delete from t'", "'|,|'", "'\u00e2'", "[a b]", "[a]]b]", "[order by]", "[as]", "\"q\"\"r\"", "`w`",
    "/* where */", "/* 'x' */", "-- order by\n", "--'\n", "[Fecha] Asc ,", ", [Usuario] Desc",
};

// Mezcla glues 1 to 39 pieces, since bounded(1, 40) excludes 40. Each piece is followed by a blank
// drawn from kBlancos. The empty blank lets two pieces touch, e.g. "'x'" then "a" gives "'x'a", so
// glued tokens are drawn as well.
QString Mezcla(QRandomGenerator& azar) {
    const int n = azar.bounded(1, 40);
    QString s;
    // " " is listed twice, so a single space comes up twice as often as each other blank.
    static const char* const kBlancos[] = {" ", " ", "  ", "\n", "\t", ""};
    for (int i = 0; i < n; ++i) {
        s += QString::fromUtf8(kPiezas[azar.bounded(int(std::size(kPiezas)))]);
        s += QString::fromUtf8(kBlancos[azar.bounded(int(std::size(kBlancos)))]);
    }
    return s;
}

// Literals, quoted names and block comments of a text.
QSet<QString> Atomos(const QString& texto) {
    // A set, so an atom that appears several times, or in another order, counts once.
    QSet<QString> r;
    for (const auto& t : ado::sql::Tokenizar(texto)) {
        const bool bloque = t.tipo == TipoToken::Comentario && t.texto.startsWith(QLatin1String("/*"));
        if (t.tipo == TipoToken::Texto || t.tipo == TipoToken::Identificador || bloque) r.insert(t.texto);
    }
    return r;
}

TEST(ReescriturasFuzz, NingunLiteralSeCortaNiSeFormaUnoNuevo) {
    // A fixed seed, so every run draws the same 12000 input pairs and a failing input comes back
    // on the next run.
    QRandomGenerator azar(20261214);
    // The filter holds a doubled quote and "--" inside one literal. The list is in the
    // bar-separated form that FormaTrabajoCampos yields, with bars inside the CONVERT too.
    const QString filtro = QStringLiteral(" CONVERT(NVARCHAR,[Usuario]) LIKE '%x''; --%'");
    const QString lista = QStringLiteral("[a]| CONVERT(NVARCHAR|[f]|103) AS [f]| [menu]");
    for (int vuelta = 0; vuelta < 12000; ++vuelta) {
        const QString sql = Mezcla(azar) + QLatin1Char(' ');
        const QString otro = Mezcla(azar);
        // The allowed atoms are the union of the atoms of every text handed to a rewrite. An empty
        // bracketed name is also accepted.
        QSet<QString> permitidos = Atomos(sql) + Atomos(otro) + Atomos(filtro) + Atomos(lista);
        permitidos.insert(QStringLiteral("[]"));
        // Names the grid gives what it reads over a derived table.
        for (const char* n : {"[Paginacion]", "[Orden_Paginacion]", "[a]", "[b]"}) permitidos.insert(QString::fromLatin1(n));

        QStringList salidas;
        // A condition that cannot stand whole in parentheses is refused: no text.
        auto oRechazo = [](const auto& armar) {
            try {
                return armar();
            } catch (const grid::CondicionRechazada&) {
                return QString();
            }
        };
        // The condition is built once and reused as e.where, so ArmarFromPaginado embeds the very
        // text checked among the outputs.
        const QString where = oRechazo([&] { return grid::ArmarWhere(sql, filtro); });
        salidas << grid::CondicionPropia(sql) << where << grid::TextoSonda(sql)
                << oRechazo([&] { return grid::SentenciaConteo(sql, filtro, lista); }) << grid::ConsultaCuenta(sql)
                << grid::SinOrdenExterior(sql) << grid::FormaTrabajoCampos(otro) << grid::ComasEnBarras(otro)
                << grid::BarrasEnComas(otro) << grid::OrdenNatural(sql, otro) << grid::TablaOrigen(sql)
                << grid::OrdenPaginacion(QStringLiteral(" order by ") + otro);
        // A page-2, 10-row request over the random host. It is built first for SQL Server and
        // then, with oracle set, again, so both dialects see the same input.
        grid::EntradaPaginado e;
        e.sql = sql;
        e.pageSize = 10;
        e.pagina = QStringLiteral("2");
        e.filtro = filtro;
        e.where = where;
        e.orderBy = grid::OrdenNatural(sql, {});
        salidas << oRechazo([&] { return grid::ArmarFromPaginado(e); });
        e.oracle = true;
        salidas << oRechazo([&] { return grid::ArmarFromPaginado(e); });

        // Read as one derived table.
        if (auto d = grid::LeerHostDerivado(sql)) {
            // Only a host that LeerHostDerivado reads as one derived table reaches this block.
            // OrdenarHostDerivado runs before the texts are read, because d->natural feeds the
            // page order below.
            grid::OrdenarHostDerivado(*d, sql, {QStringLiteral("a"), QStringLiteral("b")});
            salidas << d->prefijo << d->cuerpo << d->cuerpoPaginas << d->natural << grid::SondaDerivada(*d)
                    << oRechazo([&] { return grid::ConteoDerivado(sql, *d, filtro, lista); });
            grid::EntradaPaginaDerivada p;
            p.lista = lista;
            // The filter alone, with no host statement; the host's text reaches the statement only
            // through *d.
            p.where = oRechazo([&] { return grid::ArmarWhere(QString(), filtro); });
            p.orderBy = d->natural;
            p.pageSize = 10;
            p.pagina = QStringLiteral("2");
            // The same page request, built once for each of the three dialects.
            for (const auto dialecto : {grid::Dialecto::SqlServer, grid::Dialecto::Oracle, grid::Dialecto::Local}) {
                p.dialecto = dialecto;
                salidas << grid::SentenciaPaginaDerivada(*d, p);
            }
        }
        // The reporter ignores its arguments and returns 5. pares.first() below relies on Equias
        // giving at least one pair; the grid tests show it always ends with an empty pair.
        const auto pares = grid::Equias(sql, [](qint32, const QString&) { return 5; });
        for (const auto& p : pares) salidas << p.Expresion << p.Alias;
        // A copy, because ArmarListaCampos rewrites the list it is given in place.
        QString campos = otro;
        salidas << grid::ArmarListaCampos(pares, campos);
        // When the first pair has no expression, "[a]" is used, which is already among the allowed
        // atoms.
        const QString expresion = pares.first().Expresion.isEmpty() ? QStringLiteral("[a]") : pares.first().Expresion;
        for (qint16 sentido : {grid::kOrdenNatural, grid::kOrdenAscendente, grid::kOrdenDescendente})
            salidas << grid::ArmarOrderBy({sql, QStringLiteral(" Order by ") + otro, sentido, 2, expresion});
        // Names bracketed by the grid from a probe's field names.
        for (const auto& p : pares) {
            // Bracketed expressions and aliases come from the random text itself. They are allowed
            // only after every rewrite above has run.
            permitidos.insert(p.Alias);
            permitidos.insert(p.Expresion);
        }

        // Every atom of every output must be allowed. The ASSERT ends the whole test at the first
        // one that is not, printing both inputs, the output and the atom.
        for (const QString& s : salidas)
            for (const QString& a : Atomos(s))
                ASSERT_TRUE(permitidos.contains(a))
                    << "entrada: " << sql.toStdString() << "\notra: " << otro.toStdString()
                    << "\nsalida: " << s.toStdString() << "\natomo: " << a.toStdString();
    }
}

}  // namespace
