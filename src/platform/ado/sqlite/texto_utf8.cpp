#include "platform/ado/sqlite/texto_utf8.h"

#include <QChar>
#include <QString>
#include <array>

namespace ado::sqlite {

namespace {

// The Latin, Greek and Cyrillic blocks cover the texts of the suite; beyond
// them Qt's own folding is asked for each character.
constexpr char32_t kTabla = 0x800;

struct Tablas {
    std::array<char16_t, kTabla> plegado{};
    std::array<char16_t, kTabla> base{};
    Tablas() {
        for (char32_t c = 0; c < kTabla; ++c) {
            const char32_t p = QChar::toCaseFolded(c);
            plegado[c] = char16_t(p);
            char32_t b = c;
            for (int vueltas = 0; vueltas < 4; ++vueltas) {
                const QChar q{char16_t(b)};
                if (q.decompositionTag() != QChar::Canonical) break;
                const QString d = q.decomposition();
                if (d.isEmpty()) break;
                b = d.at(0).unicode();
            }
            base[c] = char16_t(QChar::toCaseFolded(b));
        }
    }
};

const Tablas& tablas() {
    static const Tablas t;
    return t;
}

}  // namespace

char32_t PlegadoNoAscii(char32_t c) {
    if (c < kTabla) return tablas().plegado[c];
    return QChar::toCaseFolded(c);
}

char32_t BaseNoAscii(char32_t c) {
    if (c < kTabla) return tablas().base[c];
    return QChar::toCaseFolded(c);
}

}  // namespace ado::sqlite
