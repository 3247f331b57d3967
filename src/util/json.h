#pragma once
// The lenient JSON reader of the script interpreter. Besides standard JSON it
// takes strings and keys in apostrophes, bare keys, // and /* */ comments,
// parentheses as blanks and missing commas. It does not stop at the first
// problem: it gathers one line per problem in an error text that the caller
// reads afterwards with ObtieneErrores, and returns what it could read.
#include "util/valor_json.h"

#include <QString>
#include <optional>

namespace util::JSON {

// The top-level dictionary or list; nothing when the text does not start
// with one (the error text is then "Invalid JSON") or the parse had to stop.
std::optional<ValorJson> ParsearJson(const QString& texto);

// The error text of the last parse: lines ending in CR LF, empty when the
// parse found no problem.
QString ObtieneErrores();

// Containers nested deeper than this end the parse with an error line
// instead of exhausting the stack.
inline constexpr int kProfundidadMaxima = 1000;
// Error lines stop being added once the text holds this many characters, so
// a long text full of faults cannot make the error text grow without bound.
inline constexpr qsizetype kLimiteErrores = 1 << 20;

}  // namespace util::JSON
