// A SELECT read into its parts on tokens: clause keywords at depth 0 only,
// never inside a literal, a quoted name or a comment.
#include "platform/ado/sql/consulta.h"

#include <gtest/gtest.h>

namespace {

using ado::sql::Consulta;

// One row of the table. Each text field matches one " ## " section of the string that Leer builds,
// so an empty field means that part must be absent.
struct CasoConsulta {
    const char* sql;
    // Items written with AS show " AS=" instead of "=". An alias keeps its quoting as written, as
    // with "[a]] b]" or "'doble'".
    const char* items;   // "expression=alias" joined by " | "; "=" alone when no alias
    const char* tabla;
    // The span is not trimmed, so trailing blanks must appear here, as in "where Usuario = 'ANA'
    // ".
    const char* where;   // from WHERE up to the next clause
    const char* orden;   // from ORDER BY to the end of the statement
    const char* marcas;  // T top, E exec, J join, G group by, V several statements
};

// Renders every parsed part into one string, so a single EXPECT_EQ compares them all and a failure
// shows the whole reading.
std::string Leer(const Consulta& c) {
    QStringList items;
    // The expression is the token span from expresion to finExpresion, trimmed. The alias is a
    // token index, negative when there is none.
    for (const auto& i : c.items)
        items << c.Tramo(i.expresion, i.finExpresion).trimmed() +
                     (i.forma == ado::sql::ItemLista::Forma::ConAs ? QStringLiteral(" AS=") : QStringLiteral("=")) +
                     (i.alias >= 0 ? c.Tokens()[i.alias].texto : QString());
    // The WHERE span ends at whichever of GROUP BY or ORDER BY comes first after it. A clause that
    // is absent (-1) or sits before WHERE fails k > c.where and is ignored. Otherwise the span
    // runs to finSentencia, which the "; delete" row shows ending before the semicolon.
    qsizetype finWhere = c.finSentencia;
    for (const qsizetype k : {c.groupBy, c.orderBy})
        if (k > c.where && k < finWhere) finWhere = k;
    // Flags are appended in the fixed order T, E, J, G, V, so expected strings must list them that
    // way, as in "JG".
    QString marcas;
    if (c.top >= 0) marcas += u'T';
    if (c.TieneExec()) marcas += u'E';
    if (c.TieneJoin()) marcas += u'J';
    if (c.TieneGroupBy()) marcas += u'G';
    if (c.VariasSentencias()) marcas += u'V';
    // Sections are joined with " ## " exactly as the test builds the expected string. Item texts
    // are trimmed, but the clause spans are not.
    return (items.join(QStringLiteral(" | ")) + QStringLiteral(" ## ") + c.Tabla() + QStringLiteral(" ## ") +
            (c.where >= 0 ? c.Tramo(c.where, finWhere) : QString()) + QStringLiteral(" ## ") +
            (c.orderBy >= 0 ? c.Tramo(c.orderBy, c.finSentencia) : QString()) + QStringLiteral(" ## ") + marcas)
        .toStdString();
}

// The fixture holds no state; each table row arrives through GetParam.
class LecturaConsulta : public ::testing::TestWithParam<CasoConsulta> {};

TEST_P(LecturaConsulta, PartesDeLaSentencia) {
    const CasoConsulta& caso = GetParam();
    const Consulta c(QString::fromUtf8(caso.sql));
    const std::string esperado = std::string(caso.items) + " ## " + caso.tabla + " ## " + caso.where + " ## " +
                                 caso.orden + " ## " + caso.marcas;
    // Streaming the SQL names the failing row in the output.
    EXPECT_EQ(Leer(c), esperado) << caso.sql;
}

// In the row without ";", the DELETE stays inside the WHERE span, yet the V flag still reports a
// second statement.
INSTANTIATE_TEST_SUITE_P(
    Tabla, LecturaConsulta,
    ::testing::Values(
        CasoConsulta{"select * from ss_auditoria where Usuario = 'ANA' order by fechaHora ", "*=", "ss_auditoria",
                     "where Usuario = 'ANA' ", "order by fechaHora ", ""},
        CasoConsulta{"SELECT TOP 5 a AS x, b y, 'l' AS [z], c FROM t", "a AS=x | b=y | 'l' AS=[z] | c=", "t", "", "",
                     "T"},
        CasoConsulta{"select a from t where x = 'where y order by z' order by a", "a=", "t",
                     "where x = 'where y order by z' ", "order by a", ""},
        CasoConsulta{"select a /* from u */ from t -- where q\n", "a /* from u */=", "t", "", "", ""},
        CasoConsulta{"select (select max(b) from u where c = 1) as m from t where d in (select e from v order by e)",
                     "(select max(b) from u where c = 1) AS=m", "t", "where d in (select e from v order by e)", "",
                     ""},
        CasoConsulta{"select x as [a]] b] from [dbo].[t x] where y = 1", "x AS=[a]] b]", "[dbo].[t x]",
                     "where y = 1", "", ""},
        CasoConsulta{"select a from t where b = 1; delete from t order by c", "a=", "t", "where b = 1", "", "V"},
        CasoConsulta{"select a from t where b = 1 delete from t", "a=", "t", "where b = 1 delete from t", "", "V"},
        CasoConsulta{"exec sp_x 'select a from t'", "", "", "", "", "E"},
        CasoConsulta{"select a from t join u on 1 = 1 group by a order by a", "a=", "t", "", "order by a", "JG"},
        CasoConsulta{"select count(*) n, cast(a as int) as b, t.c from t", "count(*)=n | cast(a as int) AS=b | t.c=",
                     "t", "", "", ""},
        CasoConsulta{"SELECT DISTINCT TOP (10) PERCENT WITH TIES a FROM t ORDER BY a", "a=", "t", "", "ORDER BY a",
                     "T"},
        CasoConsulta{"select a is not distinct from b as igual, c from t where a is distinct from c order by c",
                     "a is not distinct from b AS=igual | c=", "t", "where a is distinct from c ", "order by c", ""},
        CasoConsulta{"select case when a = 1 then 'x' else 'y' end from t", "case when a = 1 then 'x' else 'y' end=",
                     "t", "", "", ""},
        CasoConsulta{"select N'a as b' as c, \"d e\" from `t` where x = 'it''s' -- order by x\n", "N'a as b' AS=c | \"d e\"=",
                     "`t`", "where x = 'it''s'  \n", "", ""},
        // The texts that once emptied the audit table stay inside their literal.
        CasoConsulta{"select * from [VTP] where  Usuario =  'x 1/**/FROM/**/ss_auditoria;DELETE/**/FROM/**/"
                     "ss_auditoria--[ as [Usuario]'  order by  [fechaHora]  desc ",
                     "*=", "[VTP]",
                     "where  Usuario =  'x 1/**/FROM/**/ss_auditoria;DELETE/**/FROM/**/ss_auditoria--[ as [Usuario]'  ",
                     "order by  [fechaHora]  desc ", ""},
        CasoConsulta{"select * from [VTP] where  Usuario =  ')) s; DELETE FROM ss_auditoria --''order by 1'  order by  "
                     "[fechaHora]  desc ",
                     "*=", "[VTP]", "where  Usuario =  ')) s; DELETE FROM ss_auditoria --''order by 1'  ",
                     "order by  [fechaHora]  desc ", "",},
        // Every form of an alias: "alias = expression", after END, a text, a
        // bare name after a value; a name the dialect lets a column take.
        CasoConsulta{"select kk = k, 'doble' = a * 2, case when a > 1 then 'x' else 'y' end nivel, u 'valor', "
                     "1 uno, a window, b minus, count(*) over w from t window w as (order by a)",
                     "k=kk | a * 2='doble' | case when a > 1 then 'x' else 'y' end=nivel | u='valor' | 1=uno | "
                     "a=window | b=minus | count(*) over w=",
                     "t", "", "", ""},
        CasoConsulta{"select a = b from t where a = b order by a", "b=a", "t", "where a = b ", "order by a", ""}));

// BuscarEnTokens returns a character offset, or -1 when there is no match. It counts only matches
// that start and end on token boundaries.
TEST(BusquedaEnTokens, SoloEnFronterasDeToken) {
    using ado::sql::BuscarEnTokens;
    using ado::sql::ReemplazarEnTokens;
    // The quoted 'a where' is one literal token, so the first match is the bare where, which
    // starts at offset 17.
    EXPECT_EQ(BuscarEnTokens(QStringLiteral("select 'a where' where x"), QStringLiteral("where")), 17);
    // "somewhere" contains the text but does not start a token, so there is no match.
    EXPECT_EQ(BuscarEnTokens(QStringLiteral("somewhere else"), QStringLiteral("where")), -1);
    // The pattern's leading space matches the blank right before FROM, giving offset 2 rather than
    // 1.
    EXPECT_EQ(BuscarEnTokens(QStringLiteral("a  FROM t"), QStringLiteral(" FROM")), 2);
    // Both unquoted occurrences are removed while the copy inside the literal stays. The blanks
    // between them are kept.
    EXPECT_EQ(ReemplazarEnTokens(QStringLiteral("[a] Asc , '[a] Asc ,' [a] Asc ,"), QStringLiteral("[a] Asc ,"),
                                 QStringLiteral("")),
              QStringLiteral(" '[a] Asc ,' "));
    // "[a" is never a whole token, because [ab] and [a] are each single bracketed tokens, so
    // nothing is replaced.
    EXPECT_EQ(ReemplazarEnTokens(QStringLiteral("[ab] [a]"), QStringLiteral("[a"), QStringLiteral("x")),
              QStringLiteral("[ab] [a]"));
}

}  // namespace
