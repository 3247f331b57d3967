/*
 * Sorts a word token into a class by looking it up in a table of reserved words, and builds the
 * token tests that the statement readers use on top of that class. The tests answer whether a
 * token is a free name, a value, callable, a multi-row function's name or the end of an operand,
 * whether a word is a set operator, and whether a WITH opens a common table expression. ClaseDe
 * upper-cases an ASCII word into a stack buffer and searches only the table entries that share its
 * first letter. Siguiente skips tokens that are not significant.
 */
#include "platform/ado/sql/palabras.h"

#include <algorithm>
#include <array>
#include <cstring>
#include <iterator>

namespace ado::sql {

namespace {

// CierraOperando accepts only Valor and Cierre words, and EsLlamable only Funcion ones, which is
// why LEFT and RIGHT are Funcion: each may be a join word or a call.
enum class Clase : quint8 {
    Clave,    // expects what follows it: an operand, a name, a clause
    Valor,    // stands for a value (NULL, CURRENT_TIMESTAMP)
    Cierre,   // closes what stands before it (END of a CASE, ASC, DESC)
    Funcion,  // a function's name, never a table's or an alias
};

struct Palabra {
    const char* texto;
    Clase clase;
};

// The words of SQL Server's reserved list that reach the program's
// statements, and the embedded engine's that no table or alias is named,
// in byte order. Words the dialect lets a name take (OFFSET, WINDOW, FILTER,
// MINUS, TIES, ROWS, FETCH ...) are read by where they stand, not here.
constexpr Palabra kPalabras[] = {
    {"ALL", Clase::Clave},        {"ALTER", Clase::Clave},      {"AND", Clase::Clave},
    {"ANY", Clase::Clave},        {"APPLY", Clase::Clave},      {"AS", Clase::Clave},
    {"ASC", Clase::Cierre},       {"BETWEEN", Clase::Clave},    {"BY", Clase::Clave},
    {"CASE", Clase::Clave},       {"CHECK", Clase::Clave},      {"COLLATE", Clase::Clave},
    {"CONSTRAINT", Clase::Clave}, {"CREATE", Clase::Clave},     {"CROSS", Clase::Clave},
    {"CURRENT_DATE", Clase::Valor}, {"CURRENT_TIME", Clase::Valor}, {"CURRENT_TIMESTAMP", Clase::Valor},
    {"CURRENT_USER", Clase::Valor}, {"DEFAULT", Clase::Clave},  {"DELETE", Clase::Clave},
    {"DESC", Clase::Cierre},      {"DISTINCT", Clase::Clave},   {"DO", Clase::Clave},
    {"DROP", Clase::Clave},       {"ELSE", Clase::Clave},       {"END", Clase::Cierre},
    {"ESCAPE", Clase::Clave},     {"EXCEPT", Clase::Clave},     {"EXISTS", Clase::Clave},
    {"FOR", Clase::Clave},        {"FOREIGN", Clase::Clave},    {"FROM", Clase::Clave},
    {"FULL", Clase::Clave},       {"GLOB", Clase::Clave},       {"GROUP", Clase::Clave},
    {"HAVING", Clase::Clave},     {"IF", Clase::Clave},         {"IN", Clase::Clave},
    {"INDEXED", Clase::Clave},    {"INNER", Clase::Clave},      {"INSERT", Clase::Clave},
    {"INTERSECT", Clase::Clave},  {"INTO", Clase::Clave},       {"IS", Clase::Clave},
    {"JOIN", Clase::Clave},       {"LEFT", Clase::Funcion},
    {"LIKE", Clase::Clave},       {"LIMIT", Clase::Clave},      {"MATCH", Clase::Clave},
    {"NATURAL", Clase::Clave},    {"NOT", Clase::Clave},        {"NULL", Clase::Valor},
    {"OF", Clase::Clave},         {"ON", Clase::Clave},         {"OR", Clase::Clave},
    {"ORDER", Clase::Clave},      {"OUTER", Clase::Clave},      {"OVER", Clase::Clave},
    {"PERCENT", Clase::Clave},    {"PIVOT", Clase::Clave},      {"PRIMARY", Clase::Clave},
    {"REFERENCES", Clase::Clave}, {"REGEXP", Clase::Clave},     {"RIGHT", Clase::Funcion},
    {"SELECT", Clase::Clave},     {"SESSION_USER", Clase::Valor}, {"SET", Clase::Clave},
    {"SOME", Clase::Clave},       {"SYSTEM_USER", Clase::Valor}, {"TABLE", Clase::Clave},
    {"TABLESAMPLE", Clase::Clave}, {"THEN", Clase::Clave},      {"TOP", Clase::Clave},
    {"UNION", Clase::Clave},      {"UNIQUE", Clase::Clave},     {"UNPIVOT", Clase::Clave},
    {"UPDATE", Clase::Clave},     {"USER", Clase::Valor},       {"USING", Clase::Clave},
    {"VALUES", Clase::Clave},     {"VIEW", Clase::Clave},       {"WHEN", Clase::Clave},
    {"WHERE", Clase::Clave},      {"WITH", Clase::Clave},
};

// Looked up without a copy of the word: every token of every statement passes here.
const Clase* ClaseDe(const Token& t) {
    if (t.tipo != TipoToken::Palabra) return nullptr;
    const qsizetype n = t.texto.size();
    char mayusculas[20];
    // Words of one letter, or of 20 or more, are never in the table; the longest entry,
    // CURRENT_TIMESTAMP, has 17 letters, and the buffer keeps room for the terminating zero.
    if (n < 2 || n >= qsizetype(sizeof mayusculas)) return nullptr;
    for (qsizetype i = 0; i < n; ++i) {
        const char16_t c = t.texto.at(i).unicode();
        // The table holds only ASCII, so any wider character means the word is not reserved.
        if (c >= 0x80) return nullptr;
        // Only a to z are shifted by 32, so "select" becomes "SELECT"; digits and "_" pass
        // unchanged.
        mayusculas[i] = char(c >= u'a' && c <= u'z' ? c - 32 : c);
    }
    mayusculas[n] = 0;
    // Besides rejecting words such as "_id", this keeps the index into kLetras within its 26
    // slots.
    if (mayusculas[0] < 'A' || mayusculas[0] > 'Z') return nullptr;
    // The words of each first letter, found once.
    static const auto kLetras = [] {
        // Each letter maps to the range from its first entry to one past its last. This holds only
        // because the table is in byte order, which keeps a letter's words together. Letters with
        // no words keep null pointers.
        std::array<std::pair<const Palabra*, const Palabra*>, 26> r{};
        for (const Palabra& p : kPalabras) {
            auto& l = r[size_t(p.texto[0] - 'A')];
            if (!l.first) l.first = &p;
            l.second = &p + 1;
        }
        return r;
    }();
    const auto [desde, hasta] = kLetras[size_t(mayusculas[0] - 'A')];
    // The `p` test skips letters whose range was left null.
    for (const Palabra* p = desde; p && p < hasta; ++p)
        if (std::strcmp(p->texto, mayusculas) == 0) return &p->clase;
    return nullptr;
}

}  // namespace

// Starting from -1 reads from the first token; the result is t.size() when no significant token
// follows.
qsizetype Siguiente(const QVector<Token>& t, qsizetype i) {
    for (++i; i < t.size(); ++i)
        if (t[i].Significativo()) return i;
    return t.size();
}

bool EsReservada(const Token& t) { return ClaseDe(t) != nullptr; }

bool EsNombreLibre(const Token& t) {
    // An Identifier token is always a free name; a Word is one only when it is not in the table.
    return t.tipo == TipoToken::Identificador || (t.tipo == TipoToken::Palabra && !ClaseDe(t));
}

bool EsValor(const Token& t) {
    const Clase* c = ClaseDe(t);
    return c && *c == Clase::Valor;
}

bool EsLlamable(const Token& t) {
    const Clase* c = ClaseDe(t);
    return t.EsNombre() && (!c || *c == Clase::Funcion);
}

// Aggregate and window function names.
bool EsDeVariasFilas(const Token& t) {
    static const char* const kNombres[] = {
        "count", "count_big", "sum", "total", "avg", "min", "max", "group_concat", "string_agg", "stdev",
        "stdevp", "var", "varp", "checksum_agg", "grouping", "grouping_id", "json_group_array",
        "json_group_object", "jsonb_group_array", "jsonb_group_object", "row_number", "rank", "dense_rank",
        "percent_rank", "cume_dist", "ntile", "lag", "lead", "first_value", "last_value", "nth_value"};
    if (!t.EsNombre()) return false;
    for (const char* k : kNombres)
        if (t.Es(k) || (t.tipo == TipoToken::Identificador && t.Nombre().compare(QLatin1String(k), Qt::CaseInsensitive) == 0))
            return true;
    return false;
}

// True for tokens after which an operand is complete, so what follows must be an operator. A Clave
// word still expects more after it, and a Funcion word expects its arguments.
bool CierraOperando(const Token& t) {
    switch (t.tipo) {
    case TipoToken::Cierra:
    case TipoToken::Numero:
    case TipoToken::Texto:
    case TipoToken::Identificador:
    case TipoToken::Parametro:
    case TipoToken::Binario:
        return true;
    case TipoToken::Palabra: {
        const Clase* c = ClaseDe(t);
        return !c || *c == Clase::Valor || *c == Clase::Cierre;
    }
    default:
        return false;
    }
}

bool EsOperadorDeConjunto(const QVector<Token>& t, qsizetype i, qsizetype antes, qsizetype despues) {
    if (i < 0 || i >= t.size()) return false;
    const Token& k = t[i];
    if (k.Es("UNION") || k.Es("EXCEPT") || k.Es("INTERSECT")) return true;
    if (!k.Es("MINUS")) return false;
    // MINUS is a free word, so it counts as an operator only when the words around it agree. For
    // "SELECT x MINUS SELECT y", x closes an operand and SELECT follows. For "SELECT a minus FROM
    // t", FROM follows, so it is read as an alias.
    if (antes < 0 || antes >= t.size() || despues < 0 || despues >= t.size()) return false;
    const Token& d = t[despues];
    if (!d.Es("SELECT") && !d.Es("VALUES") && d.tipo != TipoToken::Abre) return false;
    return CierraOperando(t[antes]);
}

bool EsClausulaWith(const QVector<Token>& t, qsizetype with) {
    // This tells a common table expression apart from other uses of WITH. "WITH (NOLOCK)" fails
    // because "(" is no free name, and "WITH TIES" fails because no AS follows TIES.
    qsizetype k = Siguiente(t, with);
    if (k < t.size() && t[k].Es("RECURSIVE")) k = Siguiente(t, k);
    if (k >= t.size() || !EsNombreLibre(t[k])) return false;
    k = Siguiente(t, k);
    if (k < t.size() && t[k].tipo == TipoToken::Abre) {
        // The column list is skipped to its matching ")". If that ")" is missing, k reaches
        // t.size(), and the AS test below returns false.
        int profundidad = 0;
        for (; k < t.size(); ++k) {
            if (t[k].tipo == TipoToken::Abre) ++profundidad;
            else if (t[k].tipo == TipoToken::Cierra && --profundidad == 0) break;
        }
        k = Siguiente(t, k);
    }
    if (k >= t.size() || !t[k].Es("AS")) return false;
    k = Siguiente(t, k);
    // NOT and MATERIALIZED admit "AS NOT MATERIALIZED (" and "AS MATERIALIZED (".
    return k < t.size() && (t[k].tipo == TipoToken::Abre || t[k].Es("NOT") || t[k].Es("MATERIALIZED"));
}

}  // namespace ado::sql
