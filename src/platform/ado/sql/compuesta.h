#pragma once
// A compound statement (SELECTs joined by UNION, EXCEPT, INTERSECT or MINUS
// at its top level) is restricted as a whole: it is read as one derived
// table, so a condition added to it applies to every row of its result,
// never to one of its branches. A VALUES list, and a query written whole in
// parentheses, are read the same way: no WHERE can follow either.
#include "platform/ado/sql/condicion.h"
#include "platform/ado/sql/consulta.h"

namespace ado::sql {

// A set operator at the top level of the first statement, or a query proper
// (after its WITH clause) that is a VALUES list or starts with "(".
bool EsCompuesta(const Consulta& c);

// "(<cuerpo>) [<alias>]": the engines want the derived table named, and
// Oracle takes no AS before a table's alias.
QString TablaDerivada(const QString& cuerpo, const QString& alias);

struct CompuestaDerivada {
    QString prefijo;   // a leading WITH clause and a blank, to go before the whole statement
    QString from;      // the compound as a derived table, named after its first FROM table
                       // ("Compuesta" without one; a VALUES list's columns are column1, column2...)
    QString cola;      // from its ORDER BY, LIMIT or OFFSET (or the end of its first statement) to the end
};

// The compound `c` read as one derived table. Its ORDER BY, LIMIT and OFFSET
// stay outside, so a condition on the derived table filters before them; the
// ORDER BY still names the result's columns there: so each term must be a
// column name or a position (with COLLATE, ASC, DESC, NULLS FIRST/LAST);
// anything else (a qualified name, an expression) is refused with
// Encierro::OrdenCompuesta.
std::optional<CompuestaDerivada> ComoTablaDerivada(const Consulta& c, Encierro* motivo = nullptr);

}  // namespace ado::sql
