#pragma once
// A statement's structure, read once on the tokenizer's tokens the way the
// dialect reads it: every query (the statement's own and each one in
// parentheses) with its WITH clause, its branches and the set operators
// between them, each branch's select list with every item's alias (AS, a
// bare name, "alias = expression", a quoted alias, one after END), its FROM
// items and clauses, and the query's own ORDER BY and cut. The adapter, the
// conditions, the report sources and the grid all take a statement's
// structure from here. Reading is linear in the text's length, however deep
// its parentheses nest.
#include "platform/ado/sql/tokenizador.h"


namespace ado::sql {

struct ItemLista {
    enum class Forma : quint8 {
        Ninguna,
        ConAs,    // expression AS alias
        Suelto,   // expression alias
        Igual,    // alias = expression
    };
    qsizetype desde = 0, hasta = 0;   // the item's tokens, without the separating commas
    qsizetype expresion = 0;          // its expression is [expresion, finExpresion)
    qsizetype finExpresion = 0;
    qsizetype alias = -1;             // the alias's token (a name or a text literal); -1 without one
    Forma forma = Forma::Ninguna;
    bool estrella = false;            // "*" or "q.*"
};

// The name an alias's token gives: a name, or a text literal's content.
inline QString NombreDeAlias(const Token& t) { return t.tipo == TipoToken::Texto ? t.Contenido() : t.Nombre(); }

// One item of a FROM clause, joins read through (a join in parentheses
// gives its tables as items too).
struct ItemFrom {
    qsizetype desde = -1, hasta = -1;         // its tokens, alias, column names and hints included
    qsizetype nombre = -1, finNombre = -1;    // a dotted name: tokens [nombre, finNombre)
    qsizetype argumentos = -1;                // a function's "(" after its name
    qsizetype abre = -1;                      // the "(" of a query read as a table
    qsizetype alias = -1;                     // a name or a text literal
    qsizetype columnas = -1;                  // "(" of the column names given after the alias
};

// A query without set operators: SELECT ..., VALUES ..., or a query in parentheses.
struct Rama {
    qsizetype inicio = -1;             // its SELECT, VALUES or "("
    qsizetype fin = -1;                // the token after its last one (an operator, ORDER, the level's end)
    qsizetype select = -1, values = -1, abre = -1;
    qsizetype modificador = -1;        // DISTINCT or ALL after SELECT
    qsizetype top = -1;                // TOP, and its count: a number or "(...)", both ends included
    qsizetype cuentaDesde = -1, cuentaHasta = -1;
    qsizetype porcentaje = -1, empates = -1;   // PERCENT; the TIES of WITH TIES
    qsizetype lista = -1, finLista = -1;       // the select list [lista, finLista)
    QVector<ItemLista> items;
    qsizetype from = -1, finFrom = -1, where = -1, groupBy = -1, having = -1, window = -1;
    QVector<ItemFrom> origenes;
    bool fromLlano = false;            // every FROM item a table by name, joined or listed
};

struct ExpresionComun {
    qsizetype nombre = -1, columnas = -1, abre = -1;   // name; "(" of its columns; "(" of its query
};

// One term of an ORDER BY: its expression [desde, finExpresion), then its
// COLLATE, ASC or DESC and NULLS FIRST or LAST up to `hasta`.
struct TerminoOrden {
    qsizetype desde = -1, finExpresion = -1, hasta = -1;
};

// A query: [WITH ...] branch [operator branch ...] [ORDER BY ...] [cut].
struct Expresion {
    enum class Uso : quint8 {
        Sentencia,   // the statement's own (or one it holds at its level: CREATE VIEW ... AS, INSERT)
        Derivada,    // a table of a FROM clause
        Comun,       // the query of a common table expression
        Rama,        // a branch in parentheses of another query
        Valor,       // a value: IN, EXISTS, a comparison, a select-list item
    };
    qsizetype inicio = -1, fin = -1;   // first token; the token after its last one
    qsizetype abre = -1;               // the "(" it stands in; -1 at the statement's level
    qsizetype with = -1, cuerpo = -1;  // WITH; the first token after the WITH clause
    QVector<ExpresionComun> comunes;
    QVector<Rama> ramas;
    QVector<qsizetype> operadores;     // the operator between ramas[i] and ramas[i + 1]
    qsizetype orderBy = -1, limit = -1, offset = -1;
    qsizetype filasOffset = -1;        // ROW or ROWS after SQL Server's OFFSET n
    qsizetype fetch = -1, filasFetch = -1, only = -1;
    QVector<TerminoOrden> orden;
    bool rota = false;   // read no further: what follows a part is no query's
    Uso uso = Uso::Sentencia;

    bool Compuesta() const { return ramas.size() > 1; }
};

// How deep the text's parentheses nest (a ")" that closes nothing aside).
int Anidamiento(const QVector<Token>& tokens);

class Estructura {
public:
    explicit Estructura(const QVector<Token>& tokens);

    const QVector<Token>& Tokens() const { return t_; }
    // The next significant token after `i` (i may be -1); Tokens().size() when none.
    qsizetype Siguiente(qsizetype i) const { return i < 0 ? primero_ : i >= t_.size() ? t_.size() : info_[i].sig; }
    // The significant token before `i`; -1 when none.
    qsizetype Anterior(qsizetype i) const { return i <= 0 ? -1 : i >= t_.size() ? ultimo_ : info_[i].ant; }
    // The ")" of a "(" and back, the END of a CASE and back; -1 unmatched.
    qsizetype Pareja(qsizetype i) const { return i < 0 || i >= t_.size() ? -1 : info_[i].pareja; }
    // The "(" around token `i` (a parenthesis: the one around it); -1 at the top.
    qsizetype Dentro(qsizetype i) const { return i < 0 || i >= t_.size() ? -1 : info_[i].dentro; }
    int Profundidad(qsizetype i) const { return i < 0 || i >= t_.size() ? 0 : info_[i].prof; }

    const QVector<Expresion>& Expresiones() const { return expresiones_; }
    // The query written in the "(" at `abre` (one in extra parentheses too); -1 none.
    int ExpresionEn(qsizetype abre) const;
    // The first query at the statement's level; -1 none.
    int Principal() const { return principal_; }
    // The innermost query that holds token `k`, and its branch that does; -1 none.
    int ExpresionDe(qsizetype k) const;
    int RamaDe(int expresion, qsizetype k) const;
    // A set operator (MINUS as EsOperadorDeConjunto reads it).
    bool EsOperador(qsizetype i) const;
    // The items of a FROM-like list of tokens [desde, hasta): UPDATE's table,
    // DELETE's. `llano` as Rama::fromLlano.
    QVector<ItemFrom> LeerOrigenes(qsizetype desde, qsizetype hasta, bool* llano = nullptr) const;

    // The first statement's clauses at the statement's level, each the
    // first of its kind before the first ";" there (-1 when absent): a
    // reader of the text's first statement as the old roads read it.
    struct Primeras {
        qsizetype select = -1, top = -1, from = -1, where = -1, groupBy = -1, having = -1, window = -1,
                  orderBy = -1, limit = -1, offset = -1, operador = -1;
        qsizetype finSentencia = 0;
    };
    const Primeras& PrimerasClausulas() const { return primeras_; }

private:
    struct Nivel;
    void Emparejar();
    void Leer();
    void Paso(Nivel& n, qsizetype i);
    void PasoRama(Nivel& n, qsizetype i);
    void PasoOrden(Nivel& n, qsizetype i);
    void Grupo(Nivel& n, qsizetype abre, qsizetype cierra, const Nivel& hijo);
    void Terminar(Nivel& n, qsizetype fin);
    void AbrirExpresion(Nivel& n, qsizetype i);
    void AbrirConRamaEntreParentesis(Nivel& n, int interior);
    void AbrirRama(Nivel& n, qsizetype i);
    void CerrarRama(Nivel& n, qsizetype fin);
    void CerrarItem(Nivel& n, qsizetype fin);
    void CerrarTermino(Nivel& n, qsizetype fin);
    void AnotarPrimeras(const Nivel& n, qsizetype i);
    void LeerItem(ItemLista& item) const;
    void Completar();
    bool EsClausulaOffset(qsizetype i) const;
    bool EsDistintoDe(qsizetype from) const;
    bool EsVentana(qsizetype i) const;
    bool EsPalabraSiguiente(qsizetype i, const char* palabra) const;

    // What each token's place is, in one block.
    struct Lugar {
        int sig = 0, ant = -1, pareja = -1, dentro = -1, prof = 0;
        int expresion = -1;   // a "(": the query written in it
    };
    QVector<Token> t_;
    QVector<Lugar> info_;
    qsizetype primero_ = 0, ultimo_ = -1;
    QVector<Expresion> expresiones_;
    QVector<int> principales_;            // the queries at the statement's level, in order
    int principal_ = -1;
    Primeras primeras_;
};

}  // namespace ado::sql
