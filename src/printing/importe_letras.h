#pragma once
// Amounts in Spanish words, the cents written as a fraction of 100, as the
// printed vouchers and receipts carry them.
#include <QString>
#include <QStringList>
#include <optional>

namespace printing {

// The five word tables, each indexed from 0 (index 0 the empty text).
struct TablasNumeros {
    QStringList unidades;        // 0..9: "un" .. "nueve"
    QStringList decenas;         // 0..9: "diez" .. "noventa"
    QStringList centenas;        // 0..10: "ciento" .. "novecientos", 10 "cien"
    QStringList decenasUnidad;   // 0..9: "dieci", "veinti", "treinta y " ..
    QStringList onceQuince;      // 0..15, read at 11..15: "once" .. "quince"
};

// Fills the tables once; later calls return the same tables.
const TablasNumeros& CargarTablasNumeros();

// The largest whole number the words cover: twelve digits.
constexpr double kMayorImporteEnLetras = 999999999999.0;

// The words of the whole number a text holds, read in the workstation's
// regional form; a text that is no number gives "cero", and so does any value
// between -1 and 1. A whole part of more than twelve digits is refused: the
// result is empty and `ok`, when given, false.
QString NumeroEnLetras(const QString& TextoNumero, bool* ok = nullptr);

// The amount in words: the whole part in words, the currency word, and
// "con NN/100" for the cents (" con 00/100" after an amount without decimals);
// "menos" before a negative amount, also one above -1 ("menos cero ... con
// 50/100"). The cents are the first two decimals as written: a caller
// rounds the amount to cents first, as its figures are (ImporteEnCentavos).
// The currency word is trimmed and stands between blanks; without one a single
// blank takes its place. `Ancho` above 0 fits the words to exactly that many
// characters (" con 00/100" follows the fitted field). `Centavos`
// is accepted and changes nothing. A negative width, or a whole part of more
// than twelve digits, is refused: the result is empty and `ok`, when given,
// false.
QString ImporteALetras(const QString& TextoImporte, int Ancho = 0,
                       const std::optional<QString>& TextoMoneda = std::nullopt,
                       const std::optional<QString>& Centavos = std::nullopt, bool* ok = nullptr);

// An amount rounded to cents as the report prints a number's two decimals,
// written as the platform writes numbers (regional separator, no grouping,
// no trailing zeros: 1234,5; 100), for ImporteALetras.
QString ImporteEnCentavos(double importe);

// What the operator is told of an amount too long for words: `comprobante`
// names the voucher, `importe` is the amount as its figures print it.
QString MensajeImporteSinLetras(const QString& comprobante, const QString& importe);

}  // namespace printing
