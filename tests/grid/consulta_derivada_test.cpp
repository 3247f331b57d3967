// Which hosts the grid pages as written and which it reads as one derived
// table, and the texts it reads a derived table with: the probe, the count,
// the page in each dialect, and the host's own order over the table's
// columns (or in a column of its own rows).
#include "apoyo_grid.h"
#include "grid/consulta_derivada.h"
#include "grid/texto_paginado.h"

#include <gtest/gtest.h>

namespace {

using grid::LecturaHost;

// Each host text is paired with how the grid must read it. Plain single-table hosts are paged as
// written: `window = 1` is only a column compared, and a subquery inside WHERE is allowed. Any
// host with a cut, a merge, a join, grouping, windows, CTEs, aliases, qualified names, computed
// items, functions or no table is read as one derived table. `exec` is not paged at all.
TEST(ConsultaDerivada, QueAnfitrionSePaginaComoSeEscribe) {
    const struct {
        const char* sql;
        LecturaHost lectura;
    } casos[] = {
        // One table or view by name, rows each on their own: as written.
        {"select * from ss_auditoria where Usuario = 'ANA' order by fechaHora ", LecturaHost::ComoEscrita},
        {"select * from [VTP_vqauditoria_Altas] where (Usuario =  'ANA')  order by  fechaHora  asc ",
         LecturaHost::ComoEscrita},
        {"select menu, Usuario as [Quien], 'x' as Nota from t where a in (select b from u join v on 1 = 1 group by b) ",
         LecturaHost::ComoEscrita},
        {"select all t.menu, Usuario from t with (nolock) where a = 'TOP 5' ", LecturaHost::ComoEscrita},
        {"select * from t where a = (select max(b) from u) order by c ", LecturaHost::ComoEscrita},
        {"select * from t where window = 1 ", LecturaHost::ComoEscrita},
        // Anything paging would change: one derived table.
        {"select top 5 * from t order by a ", LecturaHost::Derivada},
        {"select distinct a, b from t ", LecturaHost::Derivada},
        {"select * from t order by a limit 5 ", LecturaHost::Derivada},
        {"select * from t order by a offset 5 rows fetch next 2 rows only ", LecturaHost::Derivada},
        {"select * from t join u on t.a = u.a ", LecturaHost::Derivada},
        {"select * from t, u ", LecturaHost::Derivada},
        {"select a, count(*) from t group by a ", LecturaHost::Derivada},
        {"select count(*) as n from t having count(*) > 1 ", LecturaHost::Derivada},
        {"select count(*) as n from t ", LecturaHost::Derivada},
        {"select a, row_number() over (order by a) as r from t ", LecturaHost::Derivada},
        {"select sum(a) over w as s from t window w as (order by a) ", LecturaHost::Derivada},
        {"with x as (select * from t) select * from x ", LecturaHost::Derivada},
        {"select a from t union select a from u ", LecturaHost::Derivada},
        {"(select a from t) ", LecturaHost::Derivada},
        {"select * from (select top 20 a from t order by a) q ", LecturaHost::Derivada},
        {"select * from t a where a.b = 1 ", LecturaHost::Derivada},
        {"select * from t where t.b = 1 ", LecturaHost::Derivada},
        {"select t.b as x from t ", LecturaHost::Derivada},
        {"select a + 1 from t ", LecturaHost::Derivada},
        {"select * from fn_lista(1) ", LecturaHost::Derivada},
        {"select 1 as a ", LecturaHost::Derivada},
        {"exec sp_lista 1 ", LecturaHost::SinPaginar},
    };
    // Both entry points are checked on each case, so the classifier and the derived reader cannot
    // disagree.
    for (const auto& c : casos) {
        EXPECT_EQ(grid::ComoLeerHost(QString::fromUtf8(c.sql)), c.lectura) << c.sql;
        // LeerHostDerivado yields a value exactly when the host is Derivada, and none for
        // ComoEscrita or SinPaginar.
        EXPECT_EQ(grid::LeerHostDerivado(QString::fromUtf8(c.sql)).has_value(), c.lectura == LecturaHost::Derivada)
            << c.sql;
    }
}

TEST(ConsultaDerivada, CuerpoSondaYCuenta) {
    // A WITH clause goes before the statement; the ORDER BY stays only with its cut.
    const auto with = grid::LeerHostDerivado(QStringLiteral("WITH x AS (SELECT a FROM t) SELECT * FROM x ORDER BY a "));
    // Asserted before `with` is dereferenced below.
    ASSERT_TRUE(with);
    // The WITH clause and its trailing space go to prefijo, because a CTE must lead the whole
    // statement once the body is wrapped. The ORDER BY is dropped from the body because nothing
    // here cuts the rows.
    EXPECT_TEXTO(with->prefijo, "WITH x AS (SELECT a FROM t) ");
    EXPECT_TEXTO(with->cuerpo, "SELECT * FROM x");
    // The probe wraps the body as the derived table [Paginacion] and takes TOP 1, with the prefix
    // still in front.
    EXPECT_TEXTO(grid::SondaDerivada(*with), "WITH x AS (SELECT a FROM t) SELECT TOP 1 * FROM (SELECT * FROM x) [Paginacion]");
    // The trailing line comment and newline are dropped. The ORDER BY stays because TOP 5 depends
    // on it.
    const auto top = grid::LeerHostDerivado(QStringLiteral("SELECT TOP 5 a FROM t ORDER BY a -- fin\n"));
    ASSERT_TRUE(top);
    EXPECT_TEXTO(top->cuerpo, "SELECT TOP 5 a FROM t ORDER BY a");
    // LIMIT/OFFSET also cut, so their ORDER BY stays in the body too.
    const auto limite = grid::LeerHostDerivado(QStringLiteral("select a from t order by a desc limit 3 offset 1 "));
    ASSERT_TRUE(limite);
    EXPECT_TEXTO(limite->cuerpo, "select a from t order by a desc limit 3 offset 1");

    // The count: the host itself, or the search over its derived table.
    const QString sql = QStringLiteral("WITH x AS (SELECT a FROM t) SELECT * FROM x ORDER BY a ");
    // With no search, the count text is the host exactly as given.
    EXPECT_TEXTO(grid::ConteoDerivado(sql, *with, {}, QStringLiteral("[a]")), sql);
    // The '|' separators of the column list become ", ", but the '|' inside the search's literal
    // is kept. The search is joined whole, in parentheses, after "where".
    EXPECT_TEXTO(grid::ConteoDerivado(sql, *with, QStringLiteral("a like '%|%' or a = 1"), QStringLiteral("[a]| [b]")),
                 "WITH x AS (SELECT a FROM t) SELECT [a], [b] FROM (SELECT * FROM x) [Paginacion] where (a like '%|%' "
                 "or a = 1)");
    // ConsultaCuenta wraps the count text as the derived table Conteo under COUNT(*) AS Total,
    // with the WITH prefix still first.
    EXPECT_TEXTO(grid::ConsultaCuenta(grid::ConteoDerivado(sql, *with, QStringLiteral("a = 1"), QStringLiteral("[a]"))),
                 "WITH x AS (SELECT a FROM t) SELECT COUNT(*) AS Total FROM (SELECT [a] FROM (SELECT * FROM x) "
                 "[Paginacion] where (a = 1)) Conteo");
    // A search whose parentheses do not balance throws CondicionRechazada instead of being joined.
    EXPECT_THROW(grid::ConteoDerivado(sql, *with, QStringLiteral("a = 1) or (1 = 1"), {}), grid::CondicionRechazada);
}

TEST(ConsultaDerivada, LaPaginaEnCadaDialecto) {
    const auto d = grid::LeerHostDerivado(QStringLiteral("select distinct a, b from t "));
    ASSERT_TRUE(d);
    grid::EntradaPaginaDerivada e;
    // The '|' separators turn into commas even inside CONVERT, and the leading space gives the
    // three spaces after SELECT in the expected text.
    e.lista = QStringLiteral(" CONVERT(NVARCHAR|[a]|103) AS [a]| [b]");
    e.where = grid::ArmarWhere(QString(), QStringLiteral("b = 1"));
    // The page's ORDER BY has each column qualified with Paginacion in the output, here
    // "Paginacion.[a]".
    e.orderBy = QStringLiteral(" Order by [a] Desc ");
    e.pageSize = 10;
    // Page 3 of 10 rows skips (3 − 1) × 10 = 20 rows, so the expected text says OFFSET 20.
    e.pagina = QStringLiteral("3");
    const char* const base = "SELECT   CONVERT(NVARCHAR,[a],103) AS [a], [b] FROM (select distinct a, b from t) "
                             "[Paginacion] where (b = 1)  Order by Paginacion.[a] Desc  ";
    e.dialecto = grid::Dialecto::SqlServer;
    EXPECT_TEXTO(grid::SentenciaPaginaDerivada(*d, e), QString::fromUtf8(base) + "OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY");
    e.dialecto = grid::Dialecto::Oracle;
    // Oracle gets the same OFFSET … FETCH NEXT text as SQL Server.
    EXPECT_TEXTO(grid::SentenciaPaginaDerivada(*d, e), QString::fromUtf8(base) + "OFFSET 20 ROWS FETCH NEXT 10 ROWS ONLY");
    e.dialecto = grid::Dialecto::Local;
    // The Local dialect writes the same slice as LIMIT 10 OFFSET 20.
    EXPECT_TEXTO(grid::SentenciaPaginaDerivada(*d, e), QString::fromUtf8(base) + "LIMIT 10 OFFSET 20");
    // No order: SQL Server's OFFSET takes one of no column; the others none.
    e.orderBy.clear();
    e.where.clear();
    // Page 1 gives offset (1 − 1) × 10 = 0.
    e.pagina = QStringLiteral("1");
    e.dialecto = grid::Dialecto::SqlServer;
    // With neither where nor order, SQL Server still gets ORDER BY (SELECT NULL) ahead of its
    // OFFSET, as the comment above says.
    EXPECT_TEXTO(grid::SentenciaPaginaDerivada(*d, e),
                 "SELECT   CONVERT(NVARCHAR,[a],103) AS [a], [b] FROM (select distinct a, b from t) [Paginacion]  ORDER "
                 "BY (SELECT NULL) OFFSET 0 ROWS FETCH NEXT 10 ROWS ONLY");
    e.dialecto = grid::Dialecto::Local;
    // Local needs no ORDER BY for LIMIT/OFFSET, so none is written.
    EXPECT_TEXTO(grid::SentenciaPaginaDerivada(*d, e),
                 "SELECT   CONVERT(NVARCHAR,[a],103) AS [a], [b] FROM (select distinct a, b from t) [Paginacion]  LIMIT "
                 "10 OFFSET 0");
    e.pageSize = 2000;
    e.pagina = QStringLiteral("2000000");
    // The offset here would be (2000000 − 1) × 2000 = 3,999,998,000. The builder throws
    // Desbordamiento instead of writing the statement.
    EXPECT_THROW(grid::SentenciaPaginaDerivada(*d, e), grid::Desbordamiento);
}

TEST(ConsultaDerivada, ElOrdenDelAnfitrionSobreLaTablaDerivada) {
    const struct {
        const char* sql;
        // Duplicate names carry a ":n" suffix, as in "a:1" for the second a of a join.
        QStringList columnas;   // of the derived table, as the engine names them
        // The ORDER BY written over the derived table; empty when the host has none or it is
        // refused.
        const char* natural;
        // When set, the host's order survives as ROW_NUMBER() in [Orden_Paginacion]. Its ORDER BY
        // leaves the body unless a TOP needs it, as in the third such case.
        const char* cuerpoPaginas;   // nullptr: the body as read
        const char* rechazo;         // a refusal's reason (nullptr: none)
    } casos[] = {
        // Aliases, positions, items' expressions and a "*"'s columns name the table's columns.
        {"select a as x, b, count(*) from t group by a, b order by x desc, 2, count(*) collate nocase asc, [B] ",
         {"x", "b", "count(*)"}, " ORDER BY [x] desc, [b], [count(*)] collate nocase asc, [B]", nullptr, nullptr},
        {"select top 5 * from t order by c desc ", {"a", "c"}, " ORDER BY [c] desc", nullptr, nullptr},
        {"select t.a, u.a from t join u on t.k = u.k order by u.a ", {"a", "a:1"}, " ORDER BY [a:1]", nullptr, nullptr},
        {"select a from t union select b from u order by 1 desc ", {"a"}, " ORDER BY [a] desc", nullptr, nullptr},
        {"select a from t union select b from u order by a ", {"a"}, " ORDER BY [a]", nullptr, nullptr},
        {"select distinct a, b from t order by b ", {"a", "b"}, " ORDER BY [b]", nullptr, nullptr},
        // What the rows do not show: the order goes into a column of their own.
        {"select t.a from t join u on t.k = u.k order by u.c desc, a ", {"a"}, " ORDER BY [Orden_Paginacion]",
         "select t.a, ROW_NUMBER() OVER (ORDER BY u.c desc, a) AS [Orden_Paginacion] from t join u on t.k = u.k",
         nullptr},
        {"select a as x from t group by a order by x, count(*) desc ", {"x"}, " ORDER BY [Orden_Paginacion]",
         "select a as x, ROW_NUMBER() OVER (ORDER BY a, count(*) desc) AS [Orden_Paginacion] from t group by a",
         nullptr},
        {"select top 3 a from t join u on 1 = 1 order by u.c ", {"a"}, " ORDER BY [Orden_Paginacion]",
         "select top 3 a, ROW_NUMBER() OVER (ORDER BY u.c) AS [Orden_Paginacion] from t join u on 1 = 1 order by u.c",
         nullptr},
        // Where the rows are merged it cannot be kept.
        {"select distinct a from t order by b ", {"a"}, "", nullptr, "con DISTINCT"},
        {"select a from t union select b from u order by t.a ", {"a"}, "", nullptr, "UNION"},
        // No order: none.
        {"select distinct a from t ", {"a"}, "", nullptr, nullptr},
    };
    for (const auto& c : casos) {
        const QString sql = QString::fromUtf8(c.sql);
        // Not const: OrdenarHostDerivado fills natural, cuerpoPaginas and ordenRechazado in place.
        auto d = grid::LeerHostDerivado(sql);
        ASSERT_TRUE(d) << c.sql;
        // Aliases, positions, expressions and a "*"'s columns are matched to the given names.
        // Order terms that match no column move into the row-number column.
        grid::OrdenarHostDerivado(*d, sql, c.columnas);
        EXPECT_TEXTO(d->natural, QString::fromUtf8(c.natural)) << c.sql;
        EXPECT_TEXTO(d->cuerpoPaginas, c.cuerpoPaginas ? QString::fromUtf8(c.cuerpoPaginas) : d->cuerpo) << c.sql;
        // A refusal is present exactly in the cases that give a reason, where DISTINCT or UNION
        // merges rows and the order uses something the rows lack.
        EXPECT_EQ(d->ordenRechazado.has_value(), c.rechazo != nullptr) << c.sql;
        if (d->ordenRechazado && c.rechazo) {
            // MotivoEncierro turns the refusal into its message. Only a fragment, such as "con
            // DISTINCT" or "UNION", must appear in it.
            EXPECT_TRUE(ado::sql::MotivoEncierro(*d->ordenRechazado).contains(QString::fromUtf8(c.rechazo)))
                << c.sql << ": " << qPrintable(ado::sql::MotivoEncierro(*d->ordenRechazado));
        }
    }
}

}  // namespace
