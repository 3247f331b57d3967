// The grid's statement texts, to the character.
#include "grid/lista_campos.h"
#include "grid/texto_paginado.h"
#include "apoyo_grid.h"

#include <gtest/gtest.h>

namespace {

using grid::EntradaPaginado;

// Both hosts end in a blank; kSqlAna has a condition and an ORDER BY, kSqlSola neither.
const QString kSqlAna = QStringLiteral("select * from ss_auditoria where Usuario = 'ANA' order by fechaHora ");
const QString kSqlSola = QStringLiteral("select * from ss_auditoria ");

// One paging request and the exact where and FROM texts expected from it. An empty `from` expects
// ArmarFromPaginado to give no text, as in the join and GROUP BY cases.
struct CasoPaginado {
    const char* nombre;
    QString sql;
    QString pagina;
    // Only 1 and 2 are used. With 2 the filter is also joined to the outer condition, as in
    // FiltroSinCondicionDelHost. With 1 it stays only inside the NOT IN subquery, as in
    // FiltroSoloEnPagina.
    qint16 find;
    QString filtro;
    QString orderBy;
    bool oracle;
    QString where;
    QString from;
};

class PaginadoTest : public ::testing::TestWithParam<CasoPaginado> {};

// The skipped rows are (page − 1) × 4000: page 3 gives TOP 8000, page 2 TOP 4000, page 1 TOP 0.
// The where puts the host's condition first and the filter second. The outer "and" of the FROM
// joins them the other way round, filter first.
TEST_P(PaginadoTest, WhereYFromAlCaracter) {
    const CasoPaginado& c = GetParam();
    EntradaPaginado e;
    e.sql = c.sql;
    e.primaryKey = QStringLiteral("menu");
    e.pageSize = 4000;
    e.pagina = c.pagina;
    e.find = c.find;
    e.filtro = c.filtro;
    e.orderBy = c.orderBy;
    e.oracle = c.oracle;
    // The where is built by ArmarWhere and placed in the entry, so the FROM check depends on the
    // where check just before it.
    e.where = grid::ArmarWhere(c.sql, c.filtro);
    EXPECT_TEXTO(e.where, c.where);
    EXPECT_TEXTO(grid::ArmarFromPaginado(e), c.from);
}

// A filter holding a LIKE literal. It is pasted whole, in parentheses, into both texts.
const QString kF = QStringLiteral("CONVERT(NVARCHAR,[Accion]) LIKE '%alta%'");

// SQL Server pages with TOP and NOT IN ... AS Paginacion. Oracle wraps the ordered host and limits
// with ROWNUM<=4000 outside and ROWNUM<=skip inside, and names the result Paginacion without AS.
INSTANTIATE_TEST_SUITE_P(
    Casos, PaginadoTest,
    ::testing::Values(
        CasoPaginado{"SqlServerEjemplo", kSqlAna, "3", 2, {}, " order by fechaHora ", false,
                     " where (Usuario = 'ANA')",
                     " FROM (SELECT TOP 4000 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP 8000 menu FROM "
                     "ss_auditoria  where (Usuario = 'ANA')  order by fechaHora )  and (Usuario = 'ANA')  order by "
                     "fechaHora ) AS Paginacion "},
        CasoPaginado{"SqlServerSinCondicion", kSqlSola, "1", 2, {}, {}, false, {},
                     " FROM (SELECT TOP 4000 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP 0 menu FROM "
                     "ss_auditoria  )  ) AS Paginacion "},
        CasoPaginado{"SqlServerConFiltro", kSqlAna, "2", 2, kF, " order by fechaHora ", false,
                     " where (Usuario = 'ANA') and (" + kF + ")",
                     " FROM (SELECT TOP 4000 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP 4000 menu FROM "
                     "ss_auditoria  where (Usuario = 'ANA') and (" + kF + ")  order by fechaHora )  and (" + kF +
                         ") and (Usuario = 'ANA')  order by fechaHora ) AS Paginacion "},
        CasoPaginado{"FiltroSinCondicionDelHost", kSqlSola, "1", 2, kF, {}, false, " where (" + kF + ")",
                     " FROM (SELECT TOP 4000 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP 0 menu FROM "
                     "ss_auditoria  where (" + kF + ") )  and (" + kF + ") ) AS Paginacion "},
        CasoPaginado{"FiltroSoloEnPagina", kSqlSola, "1", 1, kF, {}, false, " where (" + kF + ")",
                     " FROM (SELECT TOP 4000 *  FROM ss_auditoria WHERE menu NOT IN (SELECT TOP 0 menu FROM "
                     "ss_auditoria  where (" + kF + ") )  ) AS Paginacion "},
        // The host's words stay as written: only the leading keyword goes.
        CasoPaginado{"ValorConWhere", "select * from t where Obs = 'somewhere else' ", "1", 2, {}, {}, false,
                     " where (Obs = 'somewhere else')",
                     " FROM (SELECT TOP 4000 *  FROM t WHERE menu NOT IN (SELECT TOP 0 menu FROM t  where (Obs = "
                     "'somewhere else') )  and (Obs = 'somewhere else') ) AS Paginacion "},
        // Every condition whole: an OR, a NOT, a literal holding "(" or "--"
        // and a closing line comment keep to their own part.
        CasoPaginado{"CondicionConO", "select * from t where a = 1 or b = 1 order by k ", "2", 2,
                     "c like '%(--%' or not d = 2", " order by k ", false,
                     " where (a = 1 or b = 1) and (c like '%(--%' or not d = 2)",
                     " FROM (SELECT TOP 4000 *  FROM t WHERE menu NOT IN (SELECT TOP 4000 menu FROM t  where (a = 1 "
                     "or b = 1) and (c like '%(--%' or not d = 2)  order by k )  and (c like '%(--%' or not d = 2) and "
                     "(a = 1 or b = 1)  order by k ) AS Paginacion "},
        CasoPaginado{"ComentarioAlFinal", "select * from t where a = 1 or b = ')' -- y b\n order by k ", "1", 2,
                     {}, " order by k ", false, " where (a = 1 or b = ')')",
                     " FROM (SELECT TOP 4000 *  FROM t WHERE menu NOT IN (SELECT TOP 0 menu FROM t  where (a = 1 or "
                     "b = ')')  order by k )  and (a = 1 or b = ')')  order by k ) AS Paginacion "},
        CasoPaginado{"ConJoin", "select * from a Join b on a.x = b.x ", "1", 2, {}, {}, false, {}, {}},
        CasoPaginado{"ConGroupBy", "select u, count(*) as n from t GROUP BY u ", "1", 2, {}, {}, false, {}, {}},
        CasoPaginado{"OracleEjemplo", kSqlAna, "3", 2, {}, " order by fechaHora ", true, " where (Usuario = 'ANA')",
                     " FROM (SELECT *  FROM (SELECT * FROM ss_auditoria  where (Usuario = 'ANA')  order by fechaHora )"
                     " WHERE ROWNUM<=4000 AND menu NOT IN (SELECT menu FROM (SELECT menu FROM ss_auditoria  where "
                     "(Usuario = 'ANA')  order by fechaHora ) WHERE ROWNUM<=8000)  and (Usuario = 'ANA')  order by "
                     "fechaHora )  Paginacion "},
        CasoPaginado{"OracleConO", "select * from t where a = 1 or b = 1 order by k ", "2", 2, kF, " order by k ",
                     true, " where (a = 1 or b = 1) and (" + kF + ")",
                     " FROM (SELECT *  FROM (SELECT * FROM t  where (a = 1 or b = 1) and (" + kF + ")  order by k )"
                     " WHERE ROWNUM<=4000 AND menu NOT IN (SELECT menu FROM (SELECT menu FROM t  where (a = 1 or b = "
                     "1) and (" + kF + ")  order by k ) WHERE ROWNUM<=4000)  and (" + kF + ") and (a = 1 or b = 1)  "
                     "order by k )  Paginacion "},
        CasoPaginado{"OracleSinCondicion", kSqlSola, "1", 2, {}, {}, true, {},
                     " FROM (SELECT *  FROM (SELECT * FROM ss_auditoria  ) WHERE ROWNUM<=4000 AND menu NOT IN "
                     "(SELECT menu FROM (SELECT menu FROM ss_auditoria  ) WHERE ROWNUM<=0)  )  Paginacion "}),
    [](const auto& info) { return std::string(info.param.nombre); });

// ArmarFromPaginado takes the entry by reference. An empty primaryKey is set to "ID" in the
// caller's entry, as the next check shows, and page 2 of 10 skips TOP 10.
TEST(Paginado, ClaveVaciaPasaAIdYSaltoFueraDeRango) {
    EntradaPaginado e;
    e.sql = kSqlSola;
    e.pageSize = 10;
    e.pagina = QStringLiteral("2");
    EXPECT_TRUE(grid::ArmarFromPaginado(e).contains(QStringLiteral("WHERE ID NOT IN (SELECT TOP 10 ID ")));
    EXPECT_EQ(e.primaryKey, QStringLiteral("ID"));

    // The skip (3 − 1) × 2000000000 = 4000000000 exceeds the qint32 maximum 2147483647, so
    // Desbordamiento is thrown rather than a wrapped number written.
    e.pageSize = 2000000000;
    e.pagina = QStringLiteral("3");
    EXPECT_THROW(grid::ArmarFromPaginado(e), grid::Desbordamiento);
    // The written skip equals (0 − 1) × pageSize, i.e. an empty page behaves as page 0.
    // −2000000000 fits, so no exception is thrown.
    e.pagina.clear();   // no current entry: a negative skip, as the server then rejects
    EXPECT_TRUE(grid::ArmarFromPaginado(e).contains(QStringLiteral("SELECT TOP -2000000000 ID")));
}

// A condition that cannot stand whole in parentheses is refused, never
// joined: its ")" would close the parentheses put around it, its literal or
// comment would take what follows.
TEST(Paginado, CondicionQueNoSeEncierraSeRechaza) {
    // The first three cases unbalance parentheses in the host's condition or in the filter. The
    // last three leave a literal, a block comment or a bracketed name open in the filter. motivo
    // is a word the description must contain.
    const struct {
        const char* sql;
        const char* filtro;
        const char* motivo;
    } casos[] = {
        {"select * from sec where 1=1) or (1=1 order by k ", "", "paréntesis"},
        {"select * from sec where (u = 'ANA' order by k ", "", "paréntesis"},
        {"select * from sec where u = 'ANA' order by k ", "a = 1) or (1 = 1", "paréntesis"},
        {"select * from sec ", "a = 'x", "sin cerrar"},
        {"select * from sec ", "a = 1 /* x", "sin cerrar"},
        {"select * from sec ", "[a = 1", "sin cerrar"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.sql + std::string(" / ") + c.filtro);
        const QString sql = QString::fromUtf8(c.sql), filtro = QString::fromUtf8(c.filtro);
        // ArmarWhere must throw; reaching ADD_FAILURE means it returned a text.
        try {
            grid::ArmarWhere(sql, filtro);
            ADD_FAILURE() << "ArmarWhere";
        } catch (const grid::CondicionRechazada& e) {
            EXPECT_TRUE(e.Descripcion().startsWith(QString::fromUtf8("La condición de la consulta no se puede aplicar: ")));
            EXPECT_TRUE(e.Descripcion().contains(QString::fromUtf8(c.motivo))) << e.Descripcion().toStdString();
        }
        // e.where is left empty, so any refusal here comes from ArmarFromPaginado reading sql and
        // filtro itself, in both dialects.
        EntradaPaginado e;
        e.sql = sql;
        e.primaryKey = QStringLiteral("k");
        e.pageSize = 2;
        e.pagina = QStringLiteral("2");
        e.filtro = filtro;
        for (const bool oracle : {false, true}) {
            e.oracle = oracle;
            EXPECT_THROW(grid::ArmarFromPaginado(e), grid::CondicionRechazada);
        }
        // SentenciaConteo refuses only when there is a filter to join.
        if (!filtro.isEmpty()) {
            EXPECT_THROW(grid::SentenciaConteo(sql, filtro, QStringLiteral("[a]")), grid::CondicionRechazada);
        } else {
            // Nothing is joined: the host's statement as written, which the server rejects.
            EXPECT_EQ(grid::SentenciaConteo(sql, filtro, QStringLiteral("[a]")), sql);
        }
    }
}

// TextoSonda puts TOP 1 into every SELECT, subqueries included, and drops the outer ORDER BY. A
// SELECT that already has its TOP, and an exec, come back unchanged.
TEST(Paginado, SondaConteoYSentencia) {
    struct {
        QString sql, sonda;
    } sondas[] = {
        {kSqlAna, "SELECT TOP 1 * from ss_auditoria where Usuario = 'ANA' "},
        {"select a from t where b in (Select c from u) Order By a ",
         "SELECT TOP 1 a from t where b in (SELECT TOP 1 c from u) "},
        {"select top 5 * from t order by a ", "select top 5 * from t order by a "},
        {kSqlSola, "SELECT TOP 1 * from ss_auditoria "},
        {"exec sp_lista ", "exec sp_lista "},
    };
    for (const auto& s : sondas) EXPECT_EQ(grid::TextoSonda(s.sql), s.sonda) << s.sql.toStdString();

    // Without a filter the host comes back as written. With one, each condition is parenthesized
    // and the ORDER BY is dropped. With a list, its bars become commas in place of "*", and the
    // WHERE is written in upper case.
    EXPECT_EQ(grid::SentenciaConteo(kSqlAna, {}, {}), kSqlAna);
    EXPECT_EQ(grid::SentenciaConteo(kSqlAna, QStringLiteral("x = 1"), {}),
              "select * from ss_auditoria where (Usuario = 'ANA') and (x = 1)");
    EXPECT_TEXTO(grid::SentenciaConteo(kSqlSola, QStringLiteral("x = '|'"), QStringLiteral("[a]| [b]")),
              "SELECT [a], [b] from ss_auditoria  WHERE (x = '|')");
    // The host, without its outer ORDER BY, becomes a derived table named Conteo under COUNT(*).
    EXPECT_EQ(grid::ConsultaCuenta(kSqlAna),
              "SELECT COUNT(*) AS Total FROM (select * from ss_auditoria where Usuario = 'ANA' ) Conteo");
    // Only the final outer ORDER BY goes; the one inside parentheses and the one inside a literal
    // stay.
    EXPECT_EQ(grid::SinOrdenExterior("select * from (select top 3 a from t order by a) x where y = 'order by' "
                                     "ORDER  BY [b]"),
              "select * from (select top 3 a from t order by a) x where y = 'order by' ");
    // An exec gets no count statement: the text is empty.
    EXPECT_TRUE(grid::ConsultaCuenta(QStringLiteral("exec sp_x ")).isEmpty());
    // The order that decides which rows a TOP keeps stays; a WITH clause goes first.
    EXPECT_EQ(grid::ConsultaCuenta(QStringLiteral("select top 3 with ties a from t order by a ")),
              "SELECT COUNT(*) AS Total FROM (select top 3 with ties a from t order by a ) Conteo");
    // The WITH clause stays ahead of SELECT COUNT, and the outer ORDER BY goes.
    EXPECT_EQ(grid::ConsultaCuenta(QStringLiteral("with x as (select a from t) select * from x order by a ")),
              "with x as (select a from t) SELECT COUNT(*) AS Total FROM (select * from x ) Conteo");

    // Commas between list entries and at the CONVERT's level become bars; the comma inside
    // Decimal(...) stays. Decimal precision 10 is written as 14.
    EXPECT_EQ(grid::FormaTrabajoCampos(QString::fromUtf8(
                  " CONVERT(NVARCHAR,[f],103) AS [f], CONVERT(decimal(10,2),[i]) AS [i], [menu]")),
              " CONVERT(NVARCHAR|[f]|103) AS [f]| CONVERT(Decimal(14,2)|[i]) AS [i]| [menu]");
    // Bars back to commas, then the FROM, where and order, each pasted after one blank.
    EXPECT_EQ(grid::SentenciaPagina(QStringLiteral("[a]| [b]"), QStringLiteral("FROM t"), QStringLiteral("w"),
                                    QStringLiteral("o")),
              "SELECT  [a], [b] FROM t w o");
    // With the Paginacion derived table as FROM, the order's column is qualified with
    // "Paginacion.".
    EXPECT_EQ(grid::SentenciaPagina(QStringLiteral("[a]"), QStringLiteral(" FROM (x) AS Paginacion "),
                                    QString(), QStringLiteral(" order by fechaHora ")),
              "SELECT  [a]  FROM (x) AS Paginacion    order by Paginacion.fechaHora ");
    // Each plain column, bracketed or not, gets "Paginacion."; "t.a" and "len(b)" are left as they
    // are, and an empty order stays empty.
    struct {
        const char* orden;
        const char* calificado;
    } const ordenes[] = {
        {" order by fechaHora ", " order by Paginacion.fechaHora "},
        {" Order by [Usuario] Desc , [menu] Asc ", " Order by Paginacion.[Usuario] Desc , Paginacion.[menu] Asc "},
        {" ORDER BY [FECHA DESDE] desc", " ORDER BY Paginacion.[FECHA DESDE] desc"},
        {" order by t.a, len(b), c", " order by t.a, len(b), Paginacion.c"},
        {"", ""},
    };
    for (const auto& o : ordenes)
        EXPECT_EQ(grid::OrdenPaginacion(QString::fromUtf8(o.orden)), QString::fromUtf8(o.calificado)) << o.orden;
    // The host's ORDER BY is returned when found, empty when the host has none. For an ORDER BY
    // after a line break the second argument comes back.
    EXPECT_EQ(grid::OrdenNatural(kSqlAna, QStringLiteral("x")), " order by fechaHora ");
    EXPECT_EQ(grid::OrdenNatural(kSqlSola, QStringLiteral("x")), "");
    EXPECT_EQ(grid::OrdenNatural(QStringLiteral("select * from t\norder by a"), QStringLiteral("x")), "x");
}

// Pages are filas / tam rounded up: 8001 / 4000 gives 3, 112 / 100 gives 2. Zero rows give zero
// pages; a size of 0 gives one page, as the 7-row case shows.
TEST(Paginado, PaginasEtiquetaYTabla) {
    EXPECT_EQ(grid::TextoPagina(3, 12), "        Página        3 de 12");
    struct {
        qint64 filas;
        qint32 tam, paginas;
    } casos[] = {{0, 4000, 0}, {8000, 4000, 2}, {8001, 4000, 3}, {112, 100, 2}, {1, 1, 1}, {7, 0, 1}};
    for (const auto& c : casos) EXPECT_EQ(grid::NumeroPaginas(c.filas, c.tam), c.paginas) << c.filas;

    // TablaOrigen gives the single name after FROM, or empty when there is no FROM.
    EXPECT_EQ(grid::TablaOrigen(kSqlAna), "ss_auditoria");
    EXPECT_EQ(grid::TablaOrigen(kSqlSola), "ss_auditoria");
    EXPECT_EQ(grid::TablaOrigen(QStringLiteral("select * from VTP_X order by a ")), "VTP_X");
    EXPECT_EQ(grid::TablaOrigen(QStringLiteral("select 1 ")), "");
}

// Equias brackets each expression and alias and adds one empty pair at the end, so two aliases
// give three pairs. The reporter is not called for this text.
TEST(ListaCampos, EquivalenciasYListas) {
    int errores = 0;
    const auto reportar = [&](qint32, const QString&) { ++errores; return 5; };
    const auto pares = grid::Equias(QStringLiteral("select Codigo as [Cod], Nombre as N from t "), reportar);
    ASSERT_EQ(pares.size(), 3);
    EXPECT_EQ(pares[0].Expresion, "[Codigo]");
    EXPECT_EQ(pares[0].Alias, "[Cod]");
    EXPECT_EQ(pares[1].Expresion, "[Nombre]");
    EXPECT_EQ(pares[1].Alias, "[N]");
    EXPECT_TRUE(pares[2].Expresion.isEmpty() && pares[2].Alias.isEmpty());
    EXPECT_EQ(errores, 0);

    // With true a bracketed expression maps to its alias, ignoring case. With false an alias maps
    // to its expression, ignoring blanks inside the brackets. An unknown name comes back as given.
    EXPECT_EQ(grid::EquiCampo(pares, QStringLiteral("[codigo]"), true), "[Cod]");
    EXPECT_EQ(grid::EquiCampo(pares, QStringLiteral(" [ n ]"), false), "[Nombre]");
    EXPECT_EQ(grid::EquiCampo(pares, QStringLiteral("[x]"), false), "[x]");

    // Each alias in the list becomes "expression as alias", and the list argument is overwritten
    // with the same text.
    const auto cant = grid::Equias(QStringLiteral("select [Cant] as [C] from t "), reportar);
    QString lista = QStringLiteral("[C]");
    EXPECT_EQ(grid::ArmarListaCampos(cant, lista), "[Cant] as [C]");
    EXPECT_EQ(lista, "[Cant] as [C]");

    // Odd blanks around "as" and an alias that ends the text still end the loop.
    EXPECT_EQ(grid::Equias(QStringLiteral("select a  as  b, c as d from t "), reportar).size(), 3);
    // Without a FROM the pair is still read and the loop ends. Between the two calls the reporter
    // is called once.
    EXPECT_EQ(grid::Equias(QStringLiteral("select a as b"), reportar).size(), 2);
    EXPECT_EQ(errores, 1);
    // With no alias only the closing empty pair is returned.
    EXPECT_EQ(grid::Equias(QStringLiteral("select * from t "), reportar).size(), 1);
}

// Only the outer select list's "AS" names a column: an " as " inside a
// literal, a comment, a conversion or the condition is no alias, and an
// expression is kept whole.
TEST(ListaCampos, AliasSoloEnLaListaExterior) {
    // A null reporter is passed here; this text exercises no report.
    const auto pares = grid::Equias(
        QStringLiteral("select Codigo as [Cod], 'a as [b]' as L, cast(x as int) as n, Importe * 2 as Doble, "
                       "y /* as [z] */, [q]] r] as [w]]] from t where u = ' as [Usuario]' order by 1 "),
        nullptr);
    QStringList leidos;
    for (const auto& p : pares) leidos << p.Expresion + QStringLiteral(" -> ") + p.Alias;
    // An expression with "as" inside parentheses or a literal is kept whole. The commented-out
    // alias yields no pair, and escaped "]]" survives in both parts.
    EXPECT_EQ(leidos, QStringList({"[Codigo] -> [Cod]", "'a as [b]' -> [L]", "cast(x as int) -> [n]",
                                   "Importe * 2 -> [Doble]", "[q]] r] -> [w]]]", " -> "}));

    // Entries end at "," or "|" outside parentheses; a renamed column inside a
    // conversion becomes its expression.
    QString lista = QStringLiteral(" CONVERT(NVARCHAR|[Cod]|103) AS [Cod]| [Doble]| [L]|'[L]'");
    // A renamed column inside CONVERT becomes its expression, a bare alias becomes "expression as
    // alias", and the quoted '[L]' is untouched.
    EXPECT_TEXTO(grid::ArmarListaCampos(pares, lista),
                 " CONVERT(NVARCHAR|[Codigo]|103) AS [Cod]| Importe * 2 as [Doble]| 'a as [b]' as [L]|'[L]'");
    // Corchetes doubles a closing bracket inside the name before bracketing it.
    EXPECT_TEXTO(grid::Corchetes(QStringLiteral("a]b")), "[a]]b]");
}

TEST(ListaCampos, ModoDescubrimientoYModoEleccion) {
    const QList<grid::CampoSonda> campos = {
        {"fechaHora", 135}, {"usuario", 202}, {"importe", 131}, {"Observaciones", 203}, {"menu", 3}};
    const auto a = grid::ArmarListas(campos, {}, 103, QStringLiteral("menu"), {}, {}, {});
    EXPECT_EQ(a.campos, QString::fromUtf8(" CONVERT(NVARCHAR,[fechaHora],103) AS [fechaHora], [usuario], "
                                          "CONVERT(Decimal(14\u00e22),[importe]) AS [importe], [menu]"));
    EXPECT_EQ(a.todosCampos, "[fechaHora], [usuario],[importe], [menu], menu");
    EXPECT_EQ(a.camposFecha, "|0|");
    EXPECT_EQ(a.filtroCampos, QStringList({"Todos", "fechaHora", "usuario", "importe", "menu"}));

    // A field named as a host alias stays a plain bracketed name, and the key ID is appended.
    const auto aliada = grid::ArmarListas({{"importe", 6}}, {}, 103, QStringLiteral("ID"),
                                          QStringLiteral("select x*2 AS importe from t"), {}, {});
    EXPECT_EQ(aliada.campos, "[importe], ID");

    const auto largos = grid::ArmarListas({{"o", 203}, {"b", 205}}, {}, 103, QStringLiteral("menu"), {}, {}, {});
    EXPECT_EQ(largos.campos, "menu");
    EXPECT_EQ(largos.filtroCampos, QStringList({"Todos"}));

    const auto b = grid::ArmarListas(campos, QStringLiteral("[usuario]"), 103, QStringLiteral("menu"), {},
                                     QStringLiteral("[fechaHora],[usuario], [menu], menu"), {});
    EXPECT_EQ(b.campos, "convert(nvarchar,[fechaHora],103) as [fechaHora], [usuario], [importe], [menu], menu");
    EXPECT_EQ(b.filtroCampos, QStringList({"Todos", "fechaHora,usuario", "menu"}));
    EXPECT_EQ(grid::ArmarListas(campos, QStringLiteral("[a]"), 103, {}, {}, {}, {}).filtroCampos,
              QStringList({"Todos"}));

    const auto conId = grid::ArmarListas({{"ID", 3}, {"a", 202}}, {}, 103, QStringLiteral("menu"), {}, {}, {});
    EXPECT_EQ(conId.todosCampos, "[ID], [a]");
}

}  // namespace
