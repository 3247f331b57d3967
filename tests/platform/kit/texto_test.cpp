/*
 * Checks kit::Texto's fixed-width and string-cleaning helpers on edge cases such as empty text,
 * zero width, NUL characters and accented letters. Widths count QChars, so each accented letter
 * here counts as one.
 */
#include "platform/kit/texto.h"

#include <gtest/gtest.h>

namespace {

struct CasoAncho {
    const char* texto;
    int ancho;
    const char* esperado;
};

TEST(Texto, FormatoCodigoRightAligns) {
    // The text is trimmed, then right-aligned. When it is longer than the width only its rightmost
    // characters stay (ABCDE at 4 gives BCDE), and width 0 leaves just the trimmed text.
    const CasoAncho casos[] = {
        {"FC", 4, "  FC"}, {" NP ", 4, "  NP"}, {"CBFP", 4, "CBFP"}, {"1", 4, "   1"},
        {"ABCDE", 4, "BCDE"}, {"", 4, "    "}, {" FC ", 0, "FC"}, {"A1", 25, "                       A1"},
    };
    kit::Texto t;
    for (const CasoAncho& c : casos) EXPECT_EQ(t.FormatoCodigo(c.texto, c.ancho), c.esperado) << c.texto;
    // Called without a width, the result still trims back to the code.
    EXPECT_EQ(t.FormatoCodigo("  FC").trimmed(), "FC");
}

TEST(Texto, AjustarAnchoGivesExactlyTheWidth) {
    const CasoAncho casos[] = {
        {"12,50", 9, "12,50    "}, {"123456789012", 9, "123456789"}, {"", 3, "   "},
        {"abc", 3, "abc"},         {"abc", 0, ""},                   {"ñandú", 7, "ñandú  "},
    };
    kit::Texto t;
    for (const CasoAncho& c : casos) {
        const QString r = t.AjustarAncho(QString::fromUtf8(c.texto), c.ancho);
        EXPECT_EQ(r, QString::fromUtf8(c.esperado)) << c.texto;
        // Whether it pads on the right or cuts, the result is always exactly the width long.
        EXPECT_EQ(r.size(), c.ancho);
    }
}

TEST(Texto, CortarNeverPads) {
    const CasoAncho casos[] = {
        {"Mozo de salón largo", 15, "Mozo de salón l"}, {"corto", 24, "corto"}, {"", 5, ""}, {"abc", 0, ""},
    };
    kit::Texto t;
    for (const CasoAncho& c : casos)
        EXPECT_EQ(t.Cortar(QString::fromUtf8(c.texto), c.ancho), QString::fromUtf8(c.esperado)) << c.texto;
}

TEST(Texto, QuitarCaracterRemovesOnlyTheGivenCharactersNulIncluded) {
    kit::Texto t;
    // A mask with NUL and 0xFF fillers; each call removes only the characters it is given.
    const QString mascara = QString("AB") + QChar(0) + "C" + QChar(0xFF) + QChar(0);
    EXPECT_EQ(t.QuitarCaracter(mascara, QChar(0), QChar(0xFF)), "ABC");
    EXPECT_EQ(t.QuitarCaracter(mascara, QChar(0xFF)), QString("AB") + QChar(0) + "C" + QChar(0));
    EXPECT_EQ(t.QuitarCaracter("a|b|c", '|'), "abc");
    EXPECT_EQ(t.QuitarCaracter("a-b.c/d", '-', '.', '/'), "abcd");
}

TEST(Texto, ReplacingTexts) {
    kit::Texto t;
    EXPECT_EQ(t.Reemplazar("a|b|c", "|", ","), "a,b,c");
    EXPECT_EQ(t.Reemplazar("*AB*", "*", "%"), "%AB%");
    // Reemplazar matches case-sensitively, while ReemplazarTexto below matches regardless of case.
    // Both leave the text alone for an empty search.
    EXPECT_EQ(t.Reemplazar("Abc abc", "abc", "x"), "Abc x");
    EXPECT_EQ(t.Reemplazar("abc", "", "x"), "abc");

    QString salida;
    const QString r = t.ReemplazarTexto("select * from v_ma_articulos, V_MA_ARTICULOS", "V_MA_ARTICULOS",
                                        "VT_MA_ARTICULOS", &salida);
    EXPECT_EQ(r, "select * from VT_MA_ARTICULOS, VT_MA_ARTICULOS");
    EXPECT_EQ(salida, r);
    EXPECT_EQ(t.ReemplazarTexto("abc", "", "x"), "abc");
}

TEST(Texto, EstaEnLista) {
    kit::Texto t;
    const QString lista = "RMC,OC, FCC ,NCCP,NCC";
    // Items and the probe are trimmed and compared regardless of case. Only whole items match, so
    // NC does not match NCC, and an empty probe does not match an empty item.
    EXPECT_TRUE(t.EstaEnLista("OC", lista));
    EXPECT_TRUE(t.EstaEnLista("  fcc", lista));
    EXPECT_FALSE(t.EstaEnLista("NC", lista));
    EXPECT_FALSE(t.EstaEnLista("RMCX", lista));
    EXPECT_FALSE(t.EstaEnLista("", "A,,B"));
    EXPECT_TRUE(t.EstaEnLista("  OC", QStringList{"RMC", "OC"}));
}

TEST(Texto, QuitarRellenoRemovesTrailingBlanksAndNuls) {
    kit::Texto t;
    EXPECT_EQ(t.QuitarRelleno(QString("COCINA") + QString(4, QChar(0))), "COCINA");
    // Only trailing blanks and NULs go, even interleaved; leading blanks stay.
    EXPECT_EQ(t.QuitarRelleno("  BARRA    "), "  BARRA");
    EXPECT_EQ(t.QuitarRelleno(QString("A B") + QChar(0) + "  " + QChar(0)), "A B");
    EXPECT_EQ(t.QuitarRelleno(QString(3, QChar(0))), "");
}

TEST(Texto, FoldersWordsAndCleaning) {
    kit::Texto t;
    EXPECT_EQ(t.CarpetaConBarra("/opt/vq"), "/opt/vq/");
    // Trailing separators collapse to one of the same kind, and empty text gets none.
    EXPECT_EQ(t.CarpetaConBarra("/opt/vq//"), "/opt/vq/");
    EXPECT_EQ(t.CarpetaConBarra("C:\\vq\\\\"), "C:\\vq\\");
    EXPECT_EQ(t.CarpetaConBarra(""), "");

    int n = -1;
    EXPECT_EQ(t.ContarPalabras("  select\t*  from x\n"), 4);
    EXPECT_EQ(t.ContarPalabras("vista", n), 1);
    EXPECT_EQ(n, 1);
    EXPECT_EQ(t.ContarPalabras("   "), 0);

    // TextoLimpio removes every blank, tab, line break and NUL, while TransformarTexto turns each
    // tab and line break into a single blank.
    EXPECT_EQ(t.TextoLimpio(QString(" a\tb\r\n") + QChar(0) + " "), "ab");
    EXPECT_TRUE(t.TextoLimpio("\r\n ").isEmpty());
    QString salida;
    EXPECT_EQ(t.TransformarTexto("a\tb\nc", &salida), "a b c");
    EXPECT_EQ(salida, "a b c");
}

}  // namespace
