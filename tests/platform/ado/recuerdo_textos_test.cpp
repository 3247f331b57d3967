// The answers kept by text: each computed once while kept, the least
// recently asked given up past the bound, and a text that differs in
// anything (case, a blank) is another text.
#include "platform/ado/sqlite/recuerdo_textos.h"

#include <gtest/gtest.h>

using ado::sqlite::RecuerdoDeTextos;

TEST(RecuerdoDeTextos, CalculaUnaVezLoQueGuardaYSueltaElMenosPedido) {
    RecuerdoDeTextos<QString> r(2);
    int calculos = 0;
    const auto de = [&](const char* texto) {
        return r.De(QString::fromUtf8(texto), [&] {
            ++calculos;
            return QString::fromUtf8(texto).toUpper();
        });
    };
    const struct {
        const char* texto;
        int calculos;   // computed so far, after asking for it
    } pasos[] = {
        {"select a", 1}, {"select a", 1}, {"SELECT a", 2}, {"select a ", 3},
        // "select a" was the least recently asked of the three: given up.
        {"SELECT a", 3}, {"select a", 4}, {"select a ", 5},
    };
    for (const auto& p : pasos) {
        EXPECT_EQ(de(p.texto), QString::fromUtf8(p.texto).toUpper()) << p.texto;
        EXPECT_EQ(calculos, p.calculos) << p.texto;
    }
}
