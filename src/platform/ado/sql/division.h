#pragma once
// Cuts a SQL Server batch into its statements: at ";" and "GO" lines, and
// where T-SQL lets a statement follow another without separator (at a
// top-level keyword that can only begin a new statement).
#include "platform/ado/sql/tokenizador.h"

namespace ado::sql {

using Tokens = QVector<Token>;

// The statements in order; separators are left out, blank statements too.
QVector<Tokens> DividirSentencias(const Tokens& tokens);
// More than one statement, as DividirSentencias cuts them.
bool VariasSentencias(const Tokens& tokens);

// The upper-case first word of a statement (empty when it starts otherwise).
QString PrimeraPalabra(const Tokens& sentencia);

}  // namespace ado::sql
