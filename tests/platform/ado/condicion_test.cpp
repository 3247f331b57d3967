// A condition joined to another in parentheses as a whole, on tokens: the
// leading WHERE is no part of it, a line comment cannot take the closing
// parenthesis, and what cannot stand whole in parentheses is refused.
#include "platform/ado/sql/condicion.h"

#include <gtest/gtest.h>

namespace {

using ado::sql::Encierro;

TEST(Condicion, EntreParentesisComoUnTodo) {
    const struct {
        const char* condicion;
        const char* encerrada;   // nullptr: refused
        Encierro motivo;
    } casos[] = {
        {"a = 1 or b = 1", "(a = 1 or b = 1)", Encierro::Posible},
        {" where  a = 1 ", "(a = 1)", Encierro::Posible},
        {"WHERE not a = 1", "(not a = 1)", Encierro::Posible},
        {"a = 1 -- o b = 2", "(a = 1)", Encierro::Posible},
        {"a = 1 -- o b = 2\n or c = ')'", "(a = 1  \n or c = ')')", Encierro::Posible},
        {"t = '(' or t like '%--%' /* ) */", "(t = '(' or t like '%--%')", Encierro::Posible},
        {"[x(] = N'where'", "([x(] = N'where')", Encierro::Posible},
        // Already one whole in parentheses: kept as it is.
        {" (a = 1 or b = 1) ", "(a = 1 or b = 1)", Encierro::Posible},
        {"(a = 1) or (b = 1)", "((a = 1) or (b = 1))", Encierro::Posible},
        {"a in (1, 2)", "(a in (1, 2))", Encierro::Posible},
        {"", "", Encierro::Posible},
        {"  where -- nada", "", Encierro::Posible},
        {"1=1) OR (1=1", nullptr, Encierro::ParentesisDesparejos},
        {"(a = 1", nullptr, Encierro::ParentesisDesparejos},
        {"a = 1)", nullptr, Encierro::ParentesisDesparejos},
        {"a = 'x", nullptr, Encierro::SinCerrar},
        {"a = 1 /* sin fin", nullptr, Encierro::SinCerrar},
        {"[a = 1", nullptr, Encierro::SinCerrar},
    };
    for (const auto& c : casos) {
        Encierro motivo = Encierro::Posible;
        const auto r = ado::sql::EntreParentesis(QString::fromUtf8(c.condicion), &motivo);
        EXPECT_EQ(r.has_value(), c.encerrada != nullptr) << c.condicion;
        if (r && c.encerrada) {
            EXPECT_EQ(r->toStdString(), c.encerrada) << c.condicion;
        }
        EXPECT_EQ(motivo, c.motivo) << c.condicion;
    }
    EXPECT_TRUE(ado::sql::MotivoEncierro(Encierro::Posible).isEmpty());
    EXPECT_EQ(ado::sql::MotivoEncierro(Encierro::ParentesisDesparejos),
              QString::fromUtf8("los paréntesis no están equilibrados"));
}

TEST(Condicion, UnidasConAndCadaUnaEntera) {
    EXPECT_EQ(ado::sql::UnirCondiciones({QStringLiteral("where a = 1 or b = 1"), QString(),
                                         QStringLiteral("c = 2 -- y"), QStringLiteral("  ")}),
              QStringLiteral("(a = 1 or b = 1) and (c = 2)"));
    EXPECT_EQ(ado::sql::UnirCondiciones({}), QString());
    Encierro motivo = Encierro::Posible;
    EXPECT_FALSE(ado::sql::UnirCondiciones({QStringLiteral("a = 1"), QStringLiteral("b = 'x")}, &motivo));
    EXPECT_EQ(motivo, Encierro::SinCerrar);
}

TEST(Condicion, AgregadaALaSentenciaAntesDeSuOrden) {
    const struct {
        const char* sentencia;
        const char* condicion;
        const char* resultado;   // nullptr: refused
    } casos[] = {
        {"select a from t where a = 1 or b = 2 order by a", "c = 3",
         "select a from t where (a = 1 or b = 2) and (c = 3) order by a"},
        {"select a from t", "where c = 3 or d = 4 -- fin", "select a from t WHERE (c = 3 or d = 4)"},
        {"select a, count(*) from t where x = ' order by ' group by a order by a;", "a > 1",
         "select a, count(*) from t where (x = ' order by ') and (a > 1) group by a order by a;"},
        {"select a from (select a from t where b = 1 order by a) x", "a > 1",
         "select a from (select a from t where b = 1 order by a) x WHERE (a > 1)"},
        {"select a from t where a = 1 -- solo\n order by a", "", "select a from t where a = 1 -- solo\n order by a"},
        {"select a from t where 1=1) or (1=1", "c = 3", nullptr},
        {"select a from t /* sin fin", "c = 3", nullptr},
        {"select a from t where a = 1", "c = 3) or (1 = 1", nullptr},
        // Before the rows are cut: the condition chooses among all of them.
        {"select a from t limit 3", "c = 3", "select a from t  WHERE (c = 3) limit 3"},
        {"select a from t where a = 1 or b = 2 limit 3 offset 2", "c = 3",
         "select a from t where (a = 1 or b = 2) and (c = 3) limit 3 offset 2"},
        {"select a from t where a = 1 order by a desc limit 2, 3;", "c = 3",
         "select a from t where (a = 1) and (c = 3) order by a desc limit 2, 3;"},
        {"select a from t order by a offset 5 rows fetch next 3 rows only", "c = 3",
         "select a from t  WHERE (c = 3) order by a offset 5 rows fetch next 3 rows only"},
        {"select a, count(*) from t group by a limit 3", "c = 3",
         "select a, count(*) from t  WHERE (c = 3) group by a limit 3"},
        // A column the engine takes OFFSET for, and a LIMIT inside a subquery.
        {"select offset from t where offset > 1 order by offset", "c = 3",
         "select offset from t where (offset > 1) and (c = 3) order by offset"},
        {"select a from (select a from t limit 3) x", "c = 3", "select a from (select a from t limit 3) x WHERE (c = 3)"},
        {"select 1 limit 1", "c = 3", "select 1  WHERE (c = 3) limit 1"},
        // Before HAVING and WINDOW too, with GROUP BY or without.
        {"select count(*) from t having count(*) > 1", "c = 3", "select count(*) from t  WHERE (c = 3) having count(*) > 1"},
        {"select a, sum(b) over w from t where a = 1 or b = 2 window w as (order by a) order by a", "c = 3",
         "select a, sum(b) over w from t where (a = 1 or b = 2) and (c = 3) window w as (order by a) order by a"},
        {"select window from window window window window as (order by window)", "c = 3",
         "select window from window window  WHERE (c = 3) window window as (order by window)"},
    };
    for (const auto& c : casos) {
        const auto r = ado::sql::AgregarCondicion(QString::fromUtf8(c.sentencia), QString::fromUtf8(c.condicion));
        EXPECT_EQ(r.has_value(), c.resultado != nullptr) << c.sentencia;
        if (r && c.resultado) {
            EXPECT_EQ(r->toStdString(), c.resultado) << c.sentencia;
        }
    }
}

// A compound statement takes the condition as a whole: read as a derived
// table named after its first table, its ORDER BY left outside where it
// still names the result's columns, a WITH before it kept in front.
TEST(Condicion, AgregadaAUnaCompuestaLaTomaEntera) {
    const struct {
        const char* sentencia;
        const char* resultado;   // nullptr: refused
        Encierro::Clase rechazo = Encierro::OrdenCompuesta;
    } casos[] = {
        {"select a from t1 union select a from t2", "SELECT * FROM (select a from t1 union select a from t2) [t1] WHERE (c = 3)"},
        {"select a from t1 where b = 1 or b = 2 union all select a from t2 group by a order by a desc;",
         "SELECT * FROM (select a from t1 where b = 1 or b = 2 union all select a from t2 group by a) [t1] "
         "WHERE (c = 3) order by a desc;"},
        {"select a from [dbo].[t 1] except select a from t2 -- fin\n order by 1, [a] collate nocase asc nulls last",
         "SELECT * FROM (select a from [dbo].[t 1] except select a from t2) [t 1] WHERE (c = 3) order by 1, [a] "
         "collate nocase asc nulls last"},
        {"with x as (select a from t where a > 0) select a from x intersect select a from t2",
         "with x as (select a from t where a > 0) SELECT * FROM (select a from x intersect select a from t2) [x] "
         "WHERE (c = 3)"},
        {"(select a from t1) union (select a from t2)",
         "SELECT * FROM ((select a from t1) union (select a from t2)) [Compuesta] WHERE (c = 3)"},
        // Only a set operator at the top level makes a compound.
        {"select a from (select a from t1 union select a from t2) u", "select a from (select a from t1 union select a "
                                                                      "from t2) u WHERE (c = 3)"},
        {"select a from t where b = ' union ' /* union */", "select a from t where (b = ' union ') and (c = 3)"},
        // An ORDER BY that would not name the derived table's columns is refused.
        {"select a from t1 union select a from t2 order by t1.a", nullptr},
        {"select a from t1 union select a from t2 order by a + 1", nullptr},
        // A LIMIT or OFFSET stays outside too, after the condition: it cuts the filtered rows.
        {"select a from t1 union select a from t2 order by a limit 5",
         "SELECT * FROM (select a from t1 union select a from t2) [t1] WHERE (c = 3) order by a limit 5"},
        {"select a from t1 union select a from t2 order by a desc offset 5 rows",
         "SELECT * FROM (select a from t1 union select a from t2) [t1] WHERE (c = 3) order by a desc offset 5 rows"},
        {"select a from t1 union all select a from t2 limit 3 offset 1",
         "SELECT * FROM (select a from t1 union all select a from t2) [t1] WHERE (c = 3) limit 3 offset 1"},
        {"select a from t1 union select offset from t2 limit 2, 3",
         "SELECT * FROM (select a from t1 union select offset from t2) [t1] WHERE (c = 3) limit 2, 3"},
        {"select a from t1 union select a from t2 order by a + 1 limit (select 5)", nullptr},
        {"select a from t1 union select a from t2 order by (select a limit 1)", nullptr},
        // A name the engine finds on a branch but the derived table does not
        // have goes out as the position it stands for; one found nowhere is refused.
        {"select a as v, b, a from t1 union select b as w, a, 1 from t2 order by a desc, w, b, v",
         "SELECT * FROM (select a as v, b, a from t1 union select b as w, a, 1 from t2) [t1] WHERE (c = 3) order by 1 "
         "desc, 1, b, v"},
        {"select * from t1 union select a, b from t2 order by b", "SELECT * FROM (select * from t1 union select a, b from "
                                                                 "t2) [t1] WHERE (c = 3) order by b"},
        {"select a, b from t1 union select * from t2 order by c", nullptr},
        // Every form of an alias names a result column.
        {"select case when a > 1 then 'x' else 'y' end nivel from t1 union select 'z' from t2 order by nivel",
         "SELECT * FROM (select case when a > 1 then 'x' else 'y' end nivel from t1 union select 'z' from t2) [t1] "
         "WHERE (c = 3) order by nivel"},
        {"select a 'v' from t1 union select b from t2 order by v",
         "SELECT * FROM (select a 'v' from t1 union select b from t2) [t1] WHERE (c = 3) order by v"},
        {"select b, v = a from t1 union select b, a from t2 order by v desc",
         "SELECT * FROM (select b, v = a from t1 union select b, a from t2) [t1] WHERE (c = 3) order by v desc"},
        {"select a from t1 union select a from t2 order by x", nullptr},
        // A VALUES list, alone, after WITH or as a branch, and a query written whole in parentheses.
        {"values (1, 'a'), (2, 'b')", "SELECT * FROM (values (1, 'a'), (2, 'b')) [Compuesta] WHERE (c = 3)"},
        {"with q as (select 1) values (1)", "with q as (select 1) SELECT * FROM (values (1)) [Compuesta] WHERE (c = 3)"},
        {"select a from t1 union all values (1) limit 2",
         "SELECT * FROM (select a from t1 union all values (1)) [t1] WHERE (c = 3) limit 2"},
        {"(select a from t1 order by a) limit 2", "SELECT * FROM ((select a from t1 order by a)) [Compuesta] WHERE (c = 3) limit 2"},
        // MINUS where it names a table or an alias makes no compound.
        {"select * from minus where a > 1 order by a", "select * from minus where (a > 1) and (c = 3) order by a"},
        {"select a from t minus order by a", "select a from t minus  WHERE (c = 3) order by a"},
    };
    for (const auto& c : casos) {
        Encierro motivo = Encierro::Posible;
        const auto r = ado::sql::AgregarCondicion(QString::fromUtf8(c.sentencia), QStringLiteral("where c = 3"), &motivo);
        EXPECT_EQ(r.has_value(), c.resultado != nullptr) << c.sentencia;
        if (r && c.resultado) {
            EXPECT_EQ(r->toStdString(), c.resultado) << c.sentencia;
        }
        EXPECT_EQ(motivo.clase, c.resultado ? Encierro::Posible : c.rechazo) << c.sentencia;
    }
    EXPECT_EQ(ado::sql::CondicionNoAplicable(QStringLiteral("El filtro"), Encierro::OrdenCompuesta),
              QString::fromUtf8("El filtro no se puede aplicar: el ORDER BY de una consulta con UNION, EXCEPT o "
                                "INTERSECT solo puede nombrar columnas del resultado, por su nombre o su posición."));
}

}  // namespace
