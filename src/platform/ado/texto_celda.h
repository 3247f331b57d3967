#pragma once
// The text a grid cell shows of a value, written by the embedded engine
// inside a statement: vq_texto_celda(valor, forma, separador) gives, row by
// row, what the cell of that value would show, so that a search over all
// pages compares what the user sees. `separador` is the workstation's
// decimal separator, a one-letter text.
namespace ado {

inline constexpr const char* kFuncionTextoCelda = "vq_texto_celda";

// `forma`: how the cell shows the value.
inline constexpr int kFormaPorClase = -1;   // as its class reads: a text as stored, a number as it is
inline constexpr int kFormaLogica = -2;     // a BIT column's: "Verdadero" / "Falso"
// 0 and up: a number with that many decimals (an amount); a text as stored.

}  // namespace ado
