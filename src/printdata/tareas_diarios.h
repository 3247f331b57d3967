#pragma once
// Text helpers of the task and diary rows.
#include <QString>

namespace printdata {

// A count of minutes as an hours text. The separator is the setting
// "SeparadorHora" as stored (":" when it is blank or `forzar` is set). With
// "." the result is the hours with two decimals and no leading zero
// (90 -> "1.50", 30 -> ".50"); otherwise the minutes are rounded (halves to
// even), split into `horas` and `minutos`, and written as at least two digits
// each around the separator (125 -> "02:05", 6000 -> "100:00").
QString FormatoMinutos(double cantidad, qint64& horas, qint64& minutos, bool forzar = false);

// Accented vowels put back into a stored rich text: "\e1", "\e9", "\ed" and
// "\f3" (any case) become "á", "é", "í" and "ó"; then every "ú" (any case)
// becomes "u". The result is also left in `texto`.
QString ReemplazaEscapesRTF(QString& texto);

}  // namespace printdata
