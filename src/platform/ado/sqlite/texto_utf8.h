#pragma once
// Character-by-character reading of UTF-8 texts with the case folding of
// SQL Server's default collation, without allocating.
#include <cstdint>

namespace ado::sqlite {

// The next code point at `p` (moved past it); a broken sequence reads as its
// first byte's bits.
inline char32_t SiguienteCodigo(const unsigned char*& p, const unsigned char* fin) {
    const unsigned c = *p++;
    if (c < 0x80) return c;
    int extra;
    char32_t cp;
    if ((c & 0xE0) == 0xC0) {
        extra = 1;
        cp = c & 0x1F;
    } else if ((c & 0xF0) == 0xE0) {
        extra = 2;
        cp = c & 0x0F;
    } else if ((c & 0xF8) == 0xF0) {
        extra = 3;
        cp = c & 0x07;
    } else {
        return c;
    }
    while (extra-- > 0 && p < fin && (*p & 0xC0) == 0x80) cp = (cp << 6) | (*p++ & 0x3F);
    return cp;
}

char32_t PlegadoNoAscii(char32_t c);
char32_t BaseNoAscii(char32_t c);

// The code point case-folded ("É" -> "é").
inline char32_t Plegado(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return PlegadoNoAscii(c);
}
// The folded letter without its accents ("É" -> "e"): the first level of the
// text order, before accents decide.
inline char32_t Base(char32_t c) {
    if (c < 0x80) return (c >= 'A' && c <= 'Z') ? c + 32 : c;
    return BaseNoAscii(c);
}

// Byte length of `n` bytes at `p` without the trailing blanks.
inline int SinBlancosFinales(const unsigned char* p, int n) {
    while (n > 0 && p[n - 1] == ' ') --n;
    return n;
}

}  // namespace ado::sqlite
