#pragma once
// Tokens of SQL Server text, cut where the embedded engine cuts them (its
// blanks, comments, parameter and blob tokens): the text it is handed (the
// UTF-8 form, up to a NUL) is read there as it was read here. Literals, quoted identifiers, parameters and
// comments are one token each, so no rewrite can reach inside them.
#include <QString>
#include <QVector>

namespace ado::sql {

enum class TipoToken {
    Espacio,
    Comentario,      // also the rest of the text from a NUL on (EsFinDelTexto)
    Texto,           // '...' ('' inside); N'...' keeps only the quoted part
    Identificador,   // [...] (]] inside), "..." ("" inside) or `...` (`` inside)
    Palabra,         // names and keywords; also @@IDENTITY
    Parametro,       // ?, ?NNN, @a, :a, $a, #a, $a::b, @a(...) up to a blank or ")"; a lone
                     // surrogate, which reaches the engine as "?"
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
    // The word `palabra` (ASCII), in any case. The first letter is compared
    // before the rest: every reader asks this of nearly every word.
    bool Es(const char* palabra) const {
        return tipo == TipoToken::Palabra && !texto.isEmpty() &&
               (texto.front().unicode() | 0x20) == (static_cast<unsigned char>(palabra[0]) | 0x20) &&
               EsPalabra(palabra);
    }
    // The name an identifier or word stands for ([a]]b] -> a]b).
    QString Nombre() const;
    // The value of a text literal ('it''s' -> it's).
    QString Contenido() const;
    bool TieneSaltoLinea() const;
    // The rest of the text from a NUL on, which the engine never reads.
    bool EsFinDelTexto() const { return tipo == TipoToken::Comentario && texto.startsWith(QChar(0)); }
    // False for a literal, quoted name, block comment or parameter that runs
    // to the end of the text (or a parameter to a blank) without its closing
    // characters, and for the rest of a text from a NUL on.
    bool Cerrado() const;

private:
    bool EsPalabra(const char* palabra) const;
};

QVector<Token> Tokenizar(const QString& sql);

// The text as a SQLite literal / double-quoted identifier.
QString Literal(const QString& valor);
QString IdentificadorCitado(const QString& nombre);
// The name as a SQL Server bracketed identifier: "[" name "]" with every "]" doubled.
QString Corchetes(const QString& nombre);

}  // namespace ado::sql

// A token moves as its bytes: the token lists of a long text grow without copying each one.
Q_DECLARE_TYPEINFO(ado::sql::Token, Q_RELOCATABLE_TYPE);
