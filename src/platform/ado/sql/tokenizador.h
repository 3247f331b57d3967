#pragma once
// Tokens of SQL Server text, cut where the embedded engine cuts them (its
// blanks, comments, parameter and blob tokens): the text it is handed is read
// there as it was read here. Literals, quoted identifiers, parameters and
// comments are one token each, so no rewrite can reach inside them.
#include <QString>
#include <QVector>

namespace ado::sql {

enum class TipoToken {
    Espacio,
    Comentario,
    Texto,           // '...' ('' inside); N'...' keeps only the quoted part
    Identificador,   // [...] (]] inside), "..." ("" inside) or `...` (`` inside)
    Palabra,         // names and keywords; also @@IDENTITY
    Parametro,       // ?, ?NNN, @a, :a, $a, #a, $a::b, @a(...) up to a blank or ")"
    Numero,
    Binario,         // x'0A1B'
    Simbolo,         // operators: + - * / = <> != <= >= || ...
    Abre,
    Cierra,
    Coma,
    Punto,
    PuntoYComa,
};

struct Token {
    TipoToken tipo = TipoToken::Espacio;
    QString texto;          // as written (without the N of N'...')
    bool prefijoN = false;

    bool Significativo() const { return tipo != TipoToken::Espacio && tipo != TipoToken::Comentario; }
    bool EsNombre() const { return tipo == TipoToken::Palabra || tipo == TipoToken::Identificador; }
    // A word in upper case; empty for any other token.
    QString Clave() const { return tipo == TipoToken::Palabra ? texto.toUpper() : QString(); }
    bool Es(const char* palabra) const;
    // The name an identifier or word stands for ([a]]b] -> a]b).
    QString Nombre() const;
    // The value of a text literal ('it''s' -> it's).
    QString Contenido() const;
    bool TieneSaltoLinea() const;
    // False for a literal, quoted name, block comment or parameter that runs
    // to the end of the text (or a parameter to a blank) without its closing
    // characters.
    bool Cerrado() const;
};

QVector<Token> Tokenizar(const QString& sql);

// The text as a SQLite literal / double-quoted identifier.
QString Literal(const QString& valor);
QString IdentificadorCitado(const QString& nombre);
// The name as a SQL Server bracketed identifier: "[" name "]" with every "]" doubled.
QString Corchetes(const QString& nombre);

}  // namespace ado::sql
