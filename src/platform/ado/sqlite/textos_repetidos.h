#pragma once
// The texts of one column, read row after row. A text equal to one read a
// little before is handed out as that one's shared copy: a column of few
// values (users, programs, actions, dates of a day) is not decoded and
// allocated again at every row. A column whose texts seldom repeat stops
// looking after a sample, so it costs no more than plain decoding.
#include <QString>
#include <QVariant>

#include <array>

namespace ado::sqlite {

class TextosRepetidos {
public:
    // The text of `bytes` UTF-8 bytes at `utf8`, as QString::fromUtf8 makes
    // it, as a value.
    QVariant Valor(const char* utf8, qsizetype bytes);

    // Longer texts (a description, a note) seldom repeat.
    static constexpr qsizetype kLargoMaximo = 64;

private:
    static constexpr int kHuecos = 64;   // a power of two
    // A text read, with its bytes to compare the next ones with.
    struct Hueco {
        QString texto;   // null: empty slot
        qsizetype largo = 0;
        char bytes[kLargoMaximo];
    };
    std::array<Hueco, kHuecos> huecos_;
    int leidos_ = 0, repetidos_ = 0;
    bool activo_ = true;
};

}  // namespace ado::sqlite
