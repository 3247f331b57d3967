#pragma once
// A SELECT read once into its parts, on the tokens of the one tokenizer and
// by the one statement reader (Estructura): the clause keywords are found at
// parenthesis depth 0 only, and never inside a literal, a quoted name or a
// comment. Every part is a token range, so the text of any part (or of the
// statement cut at any part) is exact.
#include "platform/ado/sql/estructura.h"
#include "platform/ado/sql/tokenizador.h"

#include <QList>

namespace ado::sql {

// An item of a select list, as the statement reader finds it.
using ItemSelect = ItemLista;

class Consulta {
public:
    explicit Consulta(const QString& sql);

    const QString& Texto() const { return texto_; }
    const QVector<Token>& Tokens() const { return tokens_; }
    qsizetype Cantidad() const { return tokens_.size(); }
    // The statement's whole structure, every level of it.
    const Estructura& Lectura() const { return lectura_; }

    // Token index of each clause's first keyword at depth 0; -1 when absent.
    // OFFSET counts only as the clause that follows an ORDER BY or a LIMIT,
    // WINDOW only as "WINDOW name AS (" (elsewhere the embedded engine takes
    // either for a name).
    qsizetype select = -1, top = -1, from = -1, where = -1, groupBy = -1, having = -1, window = -1, orderBy = -1,
              limit = -1, offset = -1;
    // The first set operator at depth 0 (UNION, EXCEPT, INTERSECT, or MINUS
    // where it can be one: not where a table or an alias is named); -1 when none.
    qsizetype operador = -1;
    // The first token of the query proper, after a leading WITH clause (its
    // SELECT, VALUES or "("); -1 when the text holds no such query.
    qsizetype cuerpo = -1;
    // End (exclusive) of the first statement: its ";" at depth 0, or the end.
    qsizetype finSentencia = 0;
    // Items of the outer select list, in order.
    QList<ItemSelect> items;
    // The query the text opens with (index into Lectura().Expresiones()); -1 none.
    int principal = -1;

    // Where the rows are cut: the first top-level ORDER BY, LIMIT or OFFSET
    // (the end of the first statement without one). A compound statement's
    // body ends there.
    qsizetype InicioCorte() const;
    // Where a plain statement's own condition ends: the first top-level
    // GROUP BY, HAVING, WINDOW, ORDER BY, LIMIT or OFFSET (the end of the
    // first statement).
    qsizetype FinCondicion() const;

    // Anywhere in the statement, literals and comments aside.
    bool TieneExec() const { return exec_; }
    bool TieneJoin() const { return join_; }
    bool TieneGroupBy() const { return groupByEnAlguno_; }
    bool TieneSelectTop() const { return selectTop_; }
    // A ";" or a second statement after the first.
    bool VariasSentencias() const { return varias_; }

    // Character offset of a token (the text's length for `Cantidad()` or -1).
    qsizetype Posicion(qsizetype token) const;
    // Text of the tokens [desde, hasta); line comments come out as a blank so
    // that nothing appended after the text can fall into one.
    QString Tramo(qsizetype desde, qsizetype hasta) const;
    // The table named right after FROM (a name, dotted parts allowed); empty
    // when FROM is absent or followed by anything else.
    QString Tabla() const;
    // Index of the next significant token from `i` on (Cantidad() when none).
    qsizetype Siguiente(qsizetype i) const;
    // The ")" that closes the "(" at `abre` (Cantidad() when none does).
    qsizetype Cierre(qsizetype abre) const;
    // The word at `i` joins two queries there: UNION, EXCEPT, INTERSECT, or
    // MINUS where it can (the depth is the caller's to check).
    bool EsOperador(qsizetype i) const;

private:
    void CalcularPosiciones();
    void NotarPalabras();

    QString texto_;
    QVector<Token> tokens_;
    Estructura lectura_;
    QVector<qsizetype> posiciones_;
    bool exec_ = false, join_ = false, groupByEnAlguno_ = false, selectTop_ = false, varias_ = false;
};

// The text with each token as written (the inverse of Tokenizar).
QString Unir(const QVector<Token>& tokens);

// Case-insensitive search and replace that only accepts a match whose ends
// fall on token boundaries (blanks may be cut): a literal, a quoted name, a
// comment or a word is either wholly inside the match or wholly outside it.
qsizetype BuscarEnTokens(const QString& texto, const QString& que, qsizetype desde = 0);
QString ReemplazarEnTokens(const QString& texto, const QString& que, const QString& por);

}  // namespace ado::sql
