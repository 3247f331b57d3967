#pragma once
// The pieces of a report formula: field names in braces, quoted texts,
// numbers, words (keywords and function names) and operators.
#include <QString>
#include <vector>
#include <optional>

namespace report {

enum class TipoFicha {
    Campo,       // {Tabla.Columna}
    Texto,       // '...' or "..." (quotes doubled inside)
    Numero,      // 12 or 12.5
    Palabra,     // and, or, not, like, a function name, or a stray bare word
    Operador,    // = <> < > <= >= + -
    Abre,        // (
    Cierra,      // )
    Coma,        // ,
    Fin,         // after the last piece
};

struct Ficha {
    TipoFicha tipo = TipoFicha::Fin;
    QString texto;      // as written; for a text, its value without quotes
    QString tabla;      // a field's table and column, blanks around them dropped
    QString columna;
    qsizetype posicion = 0;   // index of the first character in the formula
    qsizetype largo = 0;

    bool EsPalabra(QLatin1String palabra) const {
        return tipo == TipoFicha::Palabra && texto.compare(palabra, Qt::CaseInsensitive) == 0;
    }
    bool EsOperador(QLatin1String op) const { return tipo == TipoFicha::Operador && texto == op; }
};

// The formula's pieces, ending with one `Fin`; nullopt with a Spanish
// message in `error` on an unclosed quote or brace, a field name that is not
// "Tabla.Columna" or a character the language does not have.
std::optional<std::vector<Ficha>> LeerFichas(const QString& formula, QString& error);

// "Fórmula de selección no válida en la posición N: <detalle>" (positions
// count from 1; past the end the message says so).
QString ErrorFormula(const QString& formula, qsizetype posicion, const QString& detalle);

// A text cut short for a message, control characters shown by their code.
QString TextoParaMensaje(const QString& texto);
// A piece as the formula writes it, ready for a message.
QString FichaParaMensaje(const QString& formula, const Ficha& ficha);

}  // namespace report
