#pragma once
// The text a grid cell shows of a value, written by the embedded engine
// inside a statement: vq_texto_celda(valor, forma, separador) gives, row by
// row, what the cell of that value would show, so that a search over all
// pages compares what the user sees. `separador` is the workstation's
// decimal separator, a one-letter text.
#include <algorithm>
#include <charconv>
#include <cmath>
#include <cstring>

namespace ado {

inline constexpr const char* kFuncionTextoCelda = "vq_texto_celda";

// `forma`: how the cell shows the value.
inline constexpr int kFormaPorClase = -1;   // as its class reads: a text as stored, a number as it is
inline constexpr int kFormaLogica = -2;     // a BIT column's: "Verdadero" / "Falso"
// 0 and up: a number with that many decimals (an amount); a text as stored.

// A number with `decimales` decimals, '.' between, into `destino`: its
// length, 0 where it cannot be written so (not finite, too long). What
// rounds to zero is written as zero, never "-0.00".
inline constexpr int kLargoFijo = 400;
inline int Fijo(double valor, int decimales, char (&destino)[kLargoFijo]) {
    if (!std::isfinite(valor)) return 0;
    const auto [fin, error] = std::to_chars(destino, destino + kLargoFijo, valor, std::chars_format::fixed, decimales);
    if (error != std::errc()) return 0;
    int n = int(fin - destino);
    if (n > 1 && destino[0] == '-' && std::all_of(destino + 1, destino + n, [](char c) { return c == '0' || c == '.'; })) {
        std::memmove(destino, destino + 1, size_t(n - 1));
        --n;
    }
    return n;
}

}  // namespace ado
