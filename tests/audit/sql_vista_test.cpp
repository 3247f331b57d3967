// SQL text of saved views: names, creation script, SELECT, WHERE and ORDER BY.
#include "audit/sql_vista.h"

#include "audit/apoyo_texto.h"

#include <gtest/gtest.h>

namespace {

using audit::FilaCriterio;

// `tipos` and `nombres` are keyed by lower-case name. `nombres` gives back the column's own
// spelling, so a criterion on "fechahora" is written as [fechaHora]. With `conFila` false,
// ObtieneWhere quotes every value whatever the column's type.
audit::ColumnasFuente Columnas(bool conFila = true) {
    audit::ColumnasFuente c;
    c.conFila = conFila;
    const std::pair<const char*, int> cols[] = {{"usuario", 202}, {"importe", 5}, {"fechaHora", 135},
                                                {"activo", 11}};
    for (const auto& [n, t] : cols) {
        c.tipos.insert(QString::fromLatin1(n).toLower(), t);
        c.nombres.insert(QString::fromLatin1(n).toLower(), QString::fromLatin1(n));
    }
    return c;
}

// Spaces are dropped from both the table and the view name, giving "VTP_" + table + "_" + name. An
// empty name leaves the trailing underscore.
TEST(SqlVista, NombreDeLaVistaSql) {
    EXPECT_EQ(audit::NombreVistaSql(QStringLiteral("Por usuario"), QStringLiteral("Auditoria")),
              QStringLiteral("VTP_Auditoria_Porusuario"));
    EXPECT_EQ(audit::NombreVistaSql(QStringLiteral("Porusuario"), QStringLiteral("Audi toria")),
              QStringLiteral("VTP_Auditoria_Porusuario"));
    EXPECT_EQ(audit::NombreVistaSql(QString(), QStringLiteral("vqauditoria")), QStringLiteral("VTP_vqauditoria_"));
}

// Inside the N'...' literal an apostrophe is doubled and ']' becomes "]]". In the bracketed drop
// and create names only ']' is doubled. The body is copied verbatim, between lines holding a
// single space, and every line ends in CRLF.
TEST(SqlVista, ScriptDeCreacionLineaALinea) {
    const QString s = audit::ScriptCrearVista(QStringLiteral("VTP_p_a'b]c"),
                                              QStringLiteral("SELECT 1\r\nfrom t"));
    EXPECT_EQ(s, QStringLiteral(
                     "SET QUOTED_IDENTIFIER ON \r\nGO\r\nSET ANSI_NULLS ON \r\nGO\r\n"
                     "if exists (select * from dbo.sysobjects where id = object_id(N'[dbo].[VTP_p_a''b]]c]') "
                     "and OBJECTPROPERTY(id, N'IsView') = 1) \r\n"
                     "drop view [dbo].[VTP_p_a'b]]c]\r\nGO\r\n"
                     "CREATE VIEW [dbo].[VTP_p_a'b]]c]\r\nAS\r\n \r\nSELECT 1\r\nfrom t\r\n \r\nGO\r\n"
                     "SET QUOTED_IDENTIFIER OFF\r\nGO\r\nSET ANSI_NULLS ON\r\nGO\r\n \r\n"));
}

// Each row is field, operator, value, connector. Fields and operators match without regard to case
// or surrounding spaces. "Y" and "o" become AND and OR even on the last row, and even with a
// trailing CRLF. An empty connector leaves bare spaces between clauses. An unknown operator writes
// the field and value with nothing between them.
TEST(SqlVista, ObtieneWhereEscribeCadaValorSegunSuColumna) {
    struct Caso {
        QList<FilaCriterio> filas;
        bool conFila;
        QString esperado;
    } casos[] = {
        {{}, true, QStringLiteral("  ")},
        {{{QStringLiteral("usuario"), QStringLiteral("Igual a"), QStringLiteral("OPERADOR"), QString()}}, true,
         QStringLiteral(" where   [usuario] = 'OPERADOR'   ")},
        {{{QStringLiteral("usuario"), QStringLiteral("Igual a"), QStringLiteral("A"), QStringLiteral(" Y ")},
          {QStringLiteral("importe"), QStringLiteral("Es mayor que"), QStringLiteral("100"), QString()}},
         true, QStringLiteral(" where   [usuario] = 'A' AND  [importe] > 100   ")},
        // Apostrophes doubled, "Contiene" between "%", a later "Igual a" plain.
        {{{QStringLiteral("usuario"), QStringLiteral("contiene"), QStringLiteral("O'B"), QStringLiteral("o")},
          {QStringLiteral("USUARIO"), QStringLiteral(" Igual a "), QStringLiteral("x"), QStringLiteral("Y\r\n")}},
         true, QStringLiteral(" where   [usuario] like '%O''B%' OR  [usuario] = 'x' AND  ")},
        // Numbers: comma decimals written with a point; "Contiene" quotes them.
        {{{QStringLiteral("importe"), QStringLiteral("Es menor o igual a"), QStringLiteral("12,5"), QString()},
          {QStringLiteral("importe"), QStringLiteral("Contiene"), QStringLiteral("12"), QString()}},
         true, QStringLiteral(" where   [importe] <= 12.5   [importe] like '%12%'   ")},
        // No row in the source: every value quoted.
        {{{QStringLiteral("importe"), QStringLiteral("Es distinto a"), QStringLiteral("3"), QString()}}, false,
         QStringLiteral(" where   [importe] <> '3'   ")},
        {{{QStringLiteral("fechahora"), QStringLiteral("Es mayor o igual a"), QStringLiteral("01/01/2024"),
           QString()},
          {QStringLiteral("activo"), QStringLiteral("Es menor que"), QStringLiteral("1"), QString()},
          {QStringLiteral("activo"), QStringLiteral("raro"), QStringLiteral("1"), QString()}},
         true, QStringLiteral(" where   [fechaHora] >= '01/01/2024'   [activo] < '1'   [activo]'1'   ")},
    };
    // Every case has a callback that does nothing. A false first argument yields just two spaces,
    // even with rows present.
    for (const auto& c : casos)
        EXPECT_EQ(audit::ObtieneWhere(true, c.filas, Columnas(c.conFila), {}), c.esperado);
    EXPECT_EQ(audit::ObtieneWhere(false, casos[1].filas, Columnas(), {}), QStringLiteral("  "));
}

// A field that matches no column is never written into the SQL. The callback gets a text naming
// it; returning 5 skips that row and keeps the rest, while returning 3 makes the whole result
// empty.
TEST(SqlVista, CampoQueNoEsColumnaSeAvisa) {
    const QList<FilaCriterio> filas = {
        {QStringLiteral("x] = 1 or [y"), QStringLiteral("Igual a"), QStringLiteral("1"), QStringLiteral("Y")},
        {QStringLiteral("usuario"), QStringLiteral("Igual a"), QStringLiteral("A"), QString()}};
    QStringList avisos;
    const auto ignorar = [&](const QString& d) {
        avisos << d;
        return 5;
    };
    EXPECT_EQ(audit::ObtieneWhere(true, filas, Columnas(), ignorar),
              QStringLiteral(" where   [usuario] = 'A'   "));
    ASSERT_EQ(avisos.size(), 1);
    EXPECT_TRUE(avisos[0].contains(QStringLiteral("x] = 1 or [y")));
    EXPECT_EQ(audit::ObtieneWhere(true, filas, Columnas(), [](const QString&) { return 3; }), QString());
}

// CreaSQL trims and brackets each field, joins them with " , ", brackets the table, then appends
// the WHERE text between CRLFs. ObtieneOrderBy trims the field, writes "asc" for true and "desc"
// for false, and returns empty for a blank field.
TEST(SqlVista, CreaSqlYOrderBy) {
    EXPECT_EQ(audit::CreaSQL({QStringLiteral("usuario"), QStringLiteral(" fechahora ")},
                             QStringLiteral("ss_auditoria"), QStringLiteral("  ")),
              QStringLiteral("SELECT [usuario] , [fechahora]  from [ss_auditoria] \r\n  \r\n"));
    EXPECT_EQ(audit::ObtieneOrderBy(QStringLiteral("fechahora"), false),
              QStringLiteral(" order by  [fechahora]  desc"));
    EXPECT_EQ(audit::ObtieneOrderBy(QStringLiteral(" a "), true), QStringLiteral(" order by  [a]  asc"));
    EXPECT_EQ(audit::ObtieneOrderBy(QStringLiteral("  "), true), QString());
}

// An empty result means the value is accepted, and anything else is the message. For column type
// 202, '@', '¦' and an embedded NUL are refused. Number-like types accept "12,5", "-3" and " 7 "
// but refuse "1 or 1=1", empty text and "doce", while type 135 accepts "doce".
TEST(SqlVista, ValorDeCriterio) {
    struct Caso {
        const char* valor;
        int tipo;
        bool vale;
    } casos[] = {
        {"ANA", 202, true},     {"a@b", 202, false}, {"a\xC2\xA6" "b", 202, false}, {"12,5", 5, true},
        {"-3", 3, true},        {" 7 ", 131, true},  {"1 or 1=1", 3, false},  {"", 3, false},
        {"doce", 6, false},     {"doce", 135, true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(audit::ValidarValorCriterio(QString::fromUtf8(c.valor), c.tipo).isEmpty(), c.vale) << c.valor;
    EXPECT_FALSE(audit::ValidarValorCriterio(QStringLiteral("a") + QChar(0) + QStringLiteral("b"), 202).isEmpty());
}

// An empty result means accepted. ';', keywords and GO inside quotes, brackets, backticks or
// comments are harmless, and the query may start after a comment. A second statement is refused
// whether or not ';' separates it, as is a trailing ';' on its own. The query must start with the
// whole word SELECT, not with a parenthesis.
TEST(SqlVista, ConsultaAvanzadaUnaSolaSelect) {
    struct Caso {
        const char* consulta;
        bool vale;
    } casos[] = {
        {" select a from t where b = ';'\r\n", true},
        {"SELECT [a;b] FROM t", true},
        {"SELECT `a;b` FROM t", true},
        {"SELECT \"DELETE\" FROM t", true},
        {"SELECT [delete] FROM t", true},
        {"SELECT a -- ; DELETE FROM t\r\nFROM t", true},
        {"SELECT a /* DELETE FROM t; */ FROM t", true},
        {"/* comentario */ SELECT 1", true},
        {"SELECT 'DELETE FROM t' AS x FROM t", true},
        {"SELECT a FROM t WHERE b IN (SELECT c FROM u) UNION ALL SELECT d FROM v", true},
        {"SELECT REPLACE(a, 'x', 'y'), CASE WHEN a = 1 THEN 'x' ELSE 'y' END FROM t WITH (NOLOCK)", true},
        {"SELECT a FROM t WHERE b = 'x\r\ngo x'", true},
        {"SELECT t.close, t . open FROM t", true},
        // A second statement, with or without ";".
        {"select 1; drop table t", false},
        {"SELECT * FROM t DELETE FROM t", false},
        {"SELECT * FROM t\r\nDELETE FROM t", false},
        // Lines as the script runner cuts them: a lone CR ends the comment.
        {"SELECT * FROM t -- x\rDELETE FROM t", false},
        {"SELECT * FROM t -- x\rGO\rDELETE FROM t", false},
        // The runner leaves a batch holding "ÿþ" unrun, taken for UTF-16.
        {"SELECT '\xC3\xBF\xC3\xBE' AS x FROM t", false},
        {"SELECT 1 SELECT 2", false},
        {"SELECT `a` FROM t; DELETE FROM t", false},
        {"SELECT * FROM t;", false},
        {"SELECT 1 EXEC('delete from t')", false},
        {"SELECT 1 WAITFOR DELAY '00:01'", false},
        {"SELECT * INTO copia FROM t", false},
        {"SELECT (SELECT 1 UPDATE t SET a = 1)", false},
        {"WITH x AS (SELECT 1 AS a) DELETE FROM t", false},
        // The script of the SQL view is cut at these lines whatever they sit in.
        {"select 1\r\ngo\r\nselect 2", false},
        {"select 1\n/\n", false},
        {"SELECT 'a\r\nGO\r\nDELETE FROM t --'", false},
        {"SELECT 1 /*\r\n  go  \r\n*/", false},
        {"SELECT 1\r\n\xC3\xAF\xC2\xBB\xC2\xBFGO\r\nDELETE FROM t", false},
        // Left open, so the rest of the script would change meaning.
        {"SELECT 'sin cerrar", false},
        {"SELECT [sin cerrar", false},
        {"SELECT \"sin cerrar", false},
        {"SELECT 1 /* sin cerrar", false},
        {"SELECT 'a''", false},
        // Not a SELECT.
        {"delete from t", false},
        {"selectx from t", false},
        {"(SELECT 1)", false},
        {"", false},
        {"   ", false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(audit::ValidarConsultaAvanzada(QString::fromUtf8(c.consulta)).isEmpty(), c.vale) << c.consulta;
    // A NUL is refused with its own message rather than being treated as the end of the text.
    const QString nulo = QStringLiteral("SELECT 1") + QChar(0) + QStringLiteral("DELETE FROM t");
    EXPECT_EQ(audit::ValidarConsultaAvanzada(nulo),
              QString::fromUtf8("La consulta avanzada no puede contener el carácter nulo."));
    // The refusal message names the keyword that starts the second statement.
    EXPECT_EQ(audit::ValidarConsultaAvanzada(QStringLiteral("SELECT * FROM t DELETE FROM t")),
              QStringLiteral("La consulta avanzada no puede contener otra sentencia (DELETE)."));
}

}  // namespace
