// A batch cut into its statements where T-SQL cuts it: a WITH clause leads
// on to its query, a table hint or an option's WITH does not; MINUS joins
// two queries only where it can.
#include "platform/ado/sql/consulta.h"
#include "platform/ado/sql/division.h"

#include <gtest/gtest.h>

namespace {

std::string Cortar(const char* lote) {
    QStringList partes;
    for (const ado::sql::Tokens& s : ado::sql::DividirSentencias(ado::sql::Tokenizar(QString::fromUtf8(lote))))
        partes << ado::sql::Unir(s).trimmed();
    return partes.join(QStringLiteral(" ¦ ")).toStdString();
}

TEST(DivisionSentencias, DondeEmpiezaCadaUna) {
    const struct {
        const char* lote;
        const char* sentencias;   // joined by " ¦ "
    } casos[] = {
        {"CREATE VIEW v AS WITH q AS (SELECT 1 a) SELECT a FROM q", "CREATE VIEW v AS WITH q AS (SELECT 1 a) SELECT a FROM q"},
        {"create view v as with recursive q (a, b) as (select 1, 2), r as materialized (select 3, 4) "
         "select * from q union select * from r select 5",
         "create view v as with recursive q (a, b) as (select 1, 2), r as materialized (select 3, 4) "
         "select * from q union select * from r ¦ select 5"},
        {"WITH q AS (SELECT 1 a) DELETE FROM t WHERE a IN (SELECT a FROM q) SELECT 2",
         "WITH q AS (SELECT 1 a) DELETE FROM t WHERE a IN (SELECT a FROM q) ¦ SELECT 2"},
        {"INSERT INTO t WITH q AS (SELECT 1 a) SELECT a FROM q", "INSERT INTO t WITH q AS (SELECT 1 a) SELECT a FROM q"},
        // A WITH that is no WITH clause leads to nothing.
        {"SELECT a FROM t WITH (NOLOCK) SELECT 2", "SELECT a FROM t WITH (NOLOCK) ¦ SELECT 2"},
        {"ALTER TABLE t WITH CHECK ADD CONSTRAINT c CHECK (a > 0) SELECT 1",
         "ALTER TABLE t WITH CHECK ADD CONSTRAINT c CHECK (a > 0) ¦ SELECT 1"},
        {"CREATE TABLE t (a INT) WITH (DATA_COMPRESSION = PAGE) SELECT 1",
         "CREATE TABLE t (a INT) WITH (DATA_COMPRESSION = PAGE) ¦ SELECT 1"},
        {"CREATE VIEW v WITH SCHEMABINDING AS SELECT a FROM t", "CREATE VIEW v WITH SCHEMABINDING AS SELECT a FROM t"},
        {"SELECT a FROM t MINUS SELECT a FROM u", "SELECT a FROM t MINUS SELECT a FROM u"},
        {"SELECT * FROM minus SELECT 2", "SELECT * FROM minus ¦ SELECT 2"},
        {"SELECT * FROM t AS minus SELECT 2", "SELECT * FROM t AS minus ¦ SELECT 2"},
        {"SELECT 1; SELECT 2\nGO\nSELECT 3", "SELECT 1 ¦ SELECT 2 ¦ SELECT 3"},
        // A column named minus: the same cut as any other name's.
        {"SELECT minus FROM m ORDER BY minus SELECT 1", "SELECT minus FROM m ORDER BY minus ¦ SELECT 1"},
        {"SELECT b FROM m ORDER BY b SELECT 1", "SELECT b FROM m ORDER BY b ¦ SELECT 1"},
        {"SELECT a FROM t UNION DISTINCT SELECT a FROM u", "SELECT a FROM t UNION DISTINCT SELECT a FROM u"},
    };
    for (const auto& c : casos) EXPECT_EQ(Cortar(c.lote), c.sentencias) << c.lote;
}

}  // namespace
