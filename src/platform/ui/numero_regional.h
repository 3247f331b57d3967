#pragma once
// A number as the workstation writes it: its decimal separator, and its
// thousands separator when grouped. The one place the suite's amounts are
// laid out, so a grid, a report and a printed voucher agree.
#include "platform/ui/regional.h"

#include <QString>
#include <QStringView>

namespace ui {

struct FormaNumero {
    bool miles = false;            // thousands grouped
    bool sinCerosFinales = false;  // trailing zeros of the fraction, and a separator left bare, dropped
};

// `cifras` as C writes a number: an optional "-", digits, then optionally "."
// and more digits; a "." with nothing after it stays, as the separator alone.
// A "-" before nothing but zeros is dropped: "-0" is never shown.
QString NumeroRegional(QStringView cifras, FormaNumero forma = {}, const Regional& r = regional());

// `v` rounded to `decimales` as QString::number(v, 'f', decimales) rounds.
QString NumeroRegional(double v, int decimales, FormaNumero forma = {}, const Regional& r = regional());

// An amount kept as the currency type keeps it, in ten-thousandths, with
// `decimales` digits after the separator: past the fourth they are zeros,
// before it the rest are cut (round first). Zero decimals still write the
// separator, as the platform's "#,##0." pattern does.
QString MonedaRegional(qint64 diezmilesimos, int decimales, FormaNumero forma = {}, const Regional& r = regional());

}  // namespace ui
