#pragma once
// Tools for rewriting SQL on the tokens of the one tokenizer: a literal, a
// quoted name ([..] ".." `..`) or a comment is one token, so no rewrite reads
// or changes what is inside it. Searches ignore letter case.
#include "platform/ado/sql/tokenizador.h"

#include <QString>
#include <QVector>

namespace db {

using Tokens = QVector<ado::sql::Token>;

// The text of tokens [desde, hasta) as written (an N'...' keeps its N); hasta
// -1 for the end. Where a rewritten or emptied token would let its neighbours
// run into each other ('a''b', "a""b", - -, a word into a word, a line comment
// over what follows) a blank or a line end keeps them apart.
QString TextoDe(const Tokens& t, qsizetype desde = 0, qsizetype hasta = -1);
// The first significant token (no blank, no comment) at or after `i`;
// t.size() when none.
qsizetype SiguienteSignificativo(const Tokens& t, qsizetype i);
// The last significant token at or before `i`; -1 when none.
qsizetype AnteriorSignificativo(const Tokens& t, qsizetype i);
// The ")" that closes the "(" at `abre`; t.size() when it is never closed.
qsizetype Cierre(const Tokens& t, qsizetype abre);

// Whether `buscado` occurs (without regard to case) inside a word token.
bool ContieneEnPalabras(const Tokens& t, const QString& buscado);
// Every occurrence of `buscado` inside word tokens replaced.
void ReemplazarEnPalabras(Tokens& t, const QString& buscado, const QString& reemplazo);

// A copy of `sql`, position for position, in which only structure is left to
// search: the inside of every literal (its quotes stay) and every quoted name
// are U+0001, every comment is blanks.
QString Estructura(const QString& sql);
// Position of `buscado` in the structure of `sql` at or after `desde`, -1 when
// absent.
qsizetype BuscarEnEstructura(const QString& sql, const QString& buscado, qsizetype desde = 0);
bool ContieneEnEstructura(const QString& sql, const QString& buscado);

// Every statement of the text only reads: each begins with SELECT and none
// selects INTO a table. Such a text may be run again after a lost link; any
// other may already have done its work.
bool SoloLee(const QString& sql);

// The number a text begins with, as the platform's Val reads it: leading
// blanks skipped, optional sign, digits with "." as the only decimal point;
// 0 when the text does not begin with a number.
double ValorNumerico(const QString& texto);
// A number written for SQL: "." as decimal point, no grouping, no exponent.
QString NumeroSql(double valor);

}  // namespace db
