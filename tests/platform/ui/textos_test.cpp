// The suite's text files: one Windows-1252 rule both ways, the UTF-8 check,
// and the two name comparisons.
#include "platform/ui/textos.h"

#include <gtest/gtest.h>

namespace {

TEST(Windows1252, CadaCaracterDeUnaManeraEnAmbosSentidos) {
    const struct {
        const char* texto;   // UTF-8
        QByteArray bytes;    // in the file
        bool vuelve;         // reading the bytes gives the text back
    } casos[] = {
        {"año €", QByteArray("a\xF1o \x80"), true},
        {"Š‰Ÿ“”", QByteArray("\x8A\x89\x9F\x93\x94"), true},
        {"\x1A", QByteArray("\x1A"), true},              // a control byte is kept as it is
        {"\xC2\x81\xC2\x8D", QByteArray("\x81\x8D"), true},   // unassigned bytes round-trip
        {"Łódź", QByteArray("?\xF3" "d?"), false},       // outside the page: one "?" each
        {"x😀y", QByteArray("x?y"), false},               // a character beyond the BMP too
    };
    for (const auto& c : casos) {
        const QString texto = QString::fromUtf8(c.texto);
        EXPECT_EQ(ui::AWindows1252(texto), c.bytes) << c.texto;
        if (c.vuelve) {
            EXPECT_EQ(ui::DesdeWindows1252(c.bytes), texto) << c.texto;
        }
    }
}

// A lone surrogate (no UTF-8 can hold one) is one "?" of its own: the
// character after it, a line end among them, is kept.
TEST(Windows1252, UnSustitutoSueltoEsUnSignoYNadaMas) {
    const QChar alto(0xD800), bajo(0xDC00);
    EXPECT_EQ(ui::AWindows1252(QString(alto) + QStringLiteral("\nGO")), QByteArray("?\nGO"));
    EXPECT_EQ(ui::AWindows1252(QStringLiteral("a") + bajo + QLatin1Char('\r') + alto), QByteArray("a?\r?"));
    EXPECT_EQ(ui::AWindows1252(QString(alto) + alto + bajo + QLatin1Char('x')), QByteArray("??x"));
}

TEST(Windows1252, Utf8SoloCuandoLosBytesLoSon) {
    EXPECT_EQ(ui::DesdeUtf8OWindows1252(QByteArray("a\xC3\xB1o")), QStringLiteral("año"));
    EXPECT_EQ(ui::DesdeUtf8OWindows1252(QByteArray("a\xF1o \x80")), QStringLiteral("año €"));
    EXPECT_EQ(ui::DesdeUtf8OWindows1252(QByteArray()), QString());
}

TEST(Comparaciones, SinMayusculasYRecortado) {
    EXPECT_TRUE(ui::IgualSinMayusculas(QStringLiteral("Año"), QStringLiteral("AÑO")));
    EXPECT_TRUE(ui::IgualSinMayusculas(QStringLiteral("fecha"), "FECHA"));
    EXPECT_TRUE(ui::IgualSinMayusculas(QStringLiteral("año"), "AÑO"));   // a literal is UTF-8
    EXPECT_FALSE(ui::IgualSinMayusculas(QStringLiteral(" fecha"), "FECHA"));
    EXPECT_TRUE(ui::IgualRecortado(QStringLiteral(" fecha "), "FECHA"));
    EXPECT_TRUE(ui::IgualRecortado(QStringLiteral("  NC"), QStringLiteral("nc ")));
    EXPECT_FALSE(ui::IgualRecortado(QStringLiteral("N C"), "NC"));
}

}  // namespace
