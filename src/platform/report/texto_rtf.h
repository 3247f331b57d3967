#pragma once
// The text of a rich-text (RTF) document, as a reader sees it on paper.
//
// Groups, control words and symbols are read; what they draw is left out
// (fonts, colours, sizes, styles). Kept: the characters, "\'hh" bytes in the
// document's code page ("\ansicpgN", else Windows-1252; "\pc", "\pca" and
// "\mac" too), "\uN" characters with their "\ucN" fallback skipped, "\par",
// "\line", "\sect", "\page" and "\row" as line breaks, "\tab" and "\cell" as
// blanks, and the typographic symbols (dashes, quotes, bullet, the
// non-breaking blank and hyphen). Left out: the font, colour and style tables,
// the information group, pictures, objects, headers and footers, every "\*"
// destination and the bytes of "\bin". Control words are read without regard
// to case (the suite writes "\RTF1\ANSI").
#include <QString>
#include <QStringView>

namespace report {

// Whether `texto` holds a rich-text document ("{\rtf", any case).
bool EsTextoRtf(QStringView texto);

// The text of `texto`: what comes before its first "{\rtf" as it is, the
// document and what follows it read as RTF. Lines are joined by "\n"; blanks
// and line breaks at the ends are left out. A text without "{\rtf" comes back
// unchanged; an unbalanced or cut document gives the text read up to its end.
QString TextoDeRtf(QStringView texto);

}  // namespace report
