// A long text is measured in prefixes cut where a letter ends, only until
// one is wider than the box: never whole when a prefix already is, and
// never inside a letter.
#include "grid/corte_texto.h"

#include <QString>

#include <gtest/gtest.h>

#include <vector>

namespace {

TEST(CorteTexto, FinDeLetra) {
    const QString acentos = QLatin1Char('x') + QString::fromUtf8("e\u0301").repeated(40);
    const QString larga = QLatin1Char('a') + QString(QChar(0x0301)).repeated(100) + QLatin1Char('b');
    const struct {
        QString texto;
        qsizetype n, fin;
    } casos[] = {
        {QStringLiteral("abcdef"), 3, 3},
        {QStringLiteral("abcdef"), 0, 0},
        {QStringLiteral("abcdef"), 6, 6},
        {QStringLiteral("abcdef"), 60, 6},
        // A letter and its accent apart: the cut goes past the accent.
        {acentos, 2, 3},
        {acentos, 3, 3},
        // Not between the halves of a letter beyond the first plane.
        {QString::fromUtf8("a😀b"), 2, 3},
        {QStringLiteral("a\r\nb"), 2, 3},
        // A letter too long to look for its end: not cut.
        {larga, 5, larga.size()},
    };
    for (const auto& c : casos)
        EXPECT_EQ(grid::FinDeLetra(c.texto, c.n), c.fin) << qPrintable(c.texto.left(12)) << " at " << c.n;
}

TEST(CorteTexto, MideSoloHastaQueDesborda) {
    const struct {
        QString texto;
        qreal tope;
        qsizetype corte;
        std::vector<qsizetype> medidos;
    } casos[] = {
        // Six pixels a letter: the first prefix is already wider.
        {QString(100000, QLatin1Char('a')), 300, 256, {256}},
        {QString(100000, QLatin1Char('a')), 5000, 1024, {256, 1024}},
        // As wide as it is long, and no prefix shorter than it is wider.
        {QString(1000, QLatin1Char('a')), 6000, 1000, {256}},
        {QString(200, QLatin1Char('a')), 10, 200, {}},
        // Letters that take no room: the whole is never measured here.
        {QString(1000, QChar(0x200B)), 10, 1000, {256}},
    };
    for (const auto& c : casos) {
        std::vector<qsizetype> medidos;
        const qsizetype corte = grid::LargoQueDesborda(c.texto, c.tope, 256, [&](QStringView t) {
            medidos.push_back(t.size());
            return t.startsWith(QChar(0x200B)) ? 0.0 : 6.0 * qreal(t.size());
        });
        EXPECT_EQ(corte, c.corte) << c.texto.size() << " letters, box " << c.tope;
        EXPECT_EQ(medidos, c.medidos) << c.texto.size() << " letters, box " << c.tope;
    }
}

}  // namespace
