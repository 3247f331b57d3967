#pragma once
// The dialect's keywords, read one way by every reader of a statement: a word
// here is never a bare name (a table, an alias, a column) where it stands
// unquoted, and whether it ends an operand decides what may follow it.
#include "platform/ado/sql/tokenizador.h"

namespace ado::sql {

// A keyword that never stands for a name when written bare.
bool EsReservada(const Token& t);

// The token ends an operand: a literal, a parameter, a quoted name, a ")",
// a word that is a name, or a keyword that closes one (END, NULL, ASC ...).
// What follows such a token is an alias, an operator or a new clause, never
// the rest of the operand.
bool CierraOperando(const Token& t);

// A bare name: a quoted identifier, or a word that is no keyword.
bool EsNombreLibre(const Token& t);
// A keyword that stands for a value (NULL, CURRENT_TIMESTAMP, SYSTEM_USER).
bool EsValor(const Token& t);
// A name a call can take before its "(": a bare name, or a keyword that is
// also a function (LEFT, RIGHT).
bool EsLlamable(const Token& t);
// The name of a function that reads several rows at once, either dialect's:
// an aggregate (folds them into one) or a window function (reads each among
// the others). A query that calls one at its own level gives other rows
// than its rows taken one by one.
bool EsDeVariasFilas(const Token& t);

// The first significant token of `t` after `i` (i may be -1); t.size() when none.
qsizetype Siguiente(const QVector<Token>& t, qsizetype i);

// Parentheses nested deeper than this are refused before a statement is
// adapted: the engine refuses them anyway (its parser and its expressions
// stop far sooner), and nothing that walks a statement goes deeper.
constexpr int kProfundidadMaxima = 1000;

// UNION, EXCEPT or INTERSECT; or MINUS where it joins two queries: between a
// token that ends an operand (`antes`) and the start of a query (`despues`:
// SELECT, VALUES or "("). Anywhere else MINUS is a name. Indexes out of
// range stand for nothing there.
bool EsOperadorDeConjunto(const QVector<Token>& t, qsizetype i, qsizetype antes, qsizetype despues);

// WITH [RECURSIVE] name [(columns)] AS [[NOT] MATERIALIZED] (: a common table
// expression, not a table hint's WITH (NOLOCK), an option's WITH CHECK nor
// WITH TIES.
bool EsClausulaWith(const QVector<Token>& t, qsizetype with);

}  // namespace ado::sql
