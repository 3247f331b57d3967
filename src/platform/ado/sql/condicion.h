#pragma once
// A condition joined to another is written in parentheses as a whole, on the
// tokenizer's tokens, so that nothing written after it (another condition, an
// OR, an ORDER BY) changes which rows it lets through.
#include "platform/ado/sql/tokenizador.h"

#include <QStringList>
#include <optional>

namespace ado::sql {

// Whether a text can stand whole between parentheses. Compared by its kind
// alone; `token` names the parameter a refusal is about.
struct Encierro {
    enum Clase {
        Posible,
        OrdenCompuesta,         // never from RevisarEncierro: the ORDER BY of a compound statement
                                // that a condition added to it would not leave in force
        OrdenDistinta,          // never from RevisarEncierro: the ORDER BY of a DISTINCT naming
                                // what its rows do not show, kept over them as one table
        ParentesisDesparejos,   // a ")" that closes nothing, or a "(" left open
        SinCerrar,              // a literal, quoted name or block comment runs to the end
        ParametroSinEnlazar,    // a parameter of the engine's (@a, :a, ?1 ...) nothing binds
        CaracterNulo,           // a NUL, where the engine's text ends
    };
    Encierro(Clase c = Posible, QString t = {}) : clase(c), token(std::move(t)) {}
    Clase clase;
    QString token;
    friend bool operator==(const Encierro& a, const Encierro& b) { return a.clase == b.clase; }
};
// A bare "?" is the mark the program binds itself, so only the other
// parameter forms are refused here; a bare one left unbound is refused when
// the statement is opened.
Encierro RevisarEncierro(const QVector<Token>& tokens);
// Why it cannot, in Spanish ("los paréntesis no están equilibrados"); empty
// when it can.
QString MotivoEncierro(Encierro e);
// The operator's sentence for a refused condition: "<que> no se puede
// aplicar: <why>.", so every refusal reads alike.
QString CondicionNoAplicable(const QString& que, Encierro e);

// The condition in parentheses: a leading WHERE keyword is no part of it,
// and a line comment is written as a blank (it would take the closing
// parenthesis). A condition already in one pair of parentheses as a whole
// keeps them. Empty when it holds nothing; nothing when it cannot stand whole
// in parentheses (`motivo`, when given, tells why).
std::optional<QString> EntreParentesis(const QString& condicion, Encierro* motivo = nullptr);

// The conditions joined by AND, each in parentheses; the empty ones are left
// out. Nothing when one of them cannot stand whole in parentheses.
std::optional<QString> UnirCondiciones(const QStringList& condiciones, Encierro* motivo = nullptr);

// `sentencia` with one more condition, before the top-level GROUP BY, ORDER
// BY, LIMIT or OFFSET (or the ";") of its first statement: joined to its own
// WHERE, or as its WHERE, so it chooses among all the rows before they are
// grouped, ordered or cut. A compound statement is read whole as a derived
// table with the condition as its WHERE, its ORDER BY, LIMIT and OFFSET
// after it (ComoTablaDerivada). Nothing when the statement or either
// condition cannot stand whole in parentheses, or a compound's ORDER BY could
// not stay in force.
std::optional<QString> AgregarCondicion(const QString& sentencia, const QString& condicion,
                                        Encierro* motivo = nullptr);

}  // namespace ado::sql
