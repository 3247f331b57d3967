// The text a rich-text note prints: what the suite's programs and a rich-text
// editor write, read back as the words a reader sees.
#include "platform/report/texto_rtf.h"

#include <gtest/gtest.h>

namespace {

TEST(TextoRtf, DocumentosDanSuTexto) {
    struct Caso {
        // SCOPED_TRACE prints this name, so a failing expectation names its case.
        const char* que;
        const char* rtf;       // UTF-8
        const char* texto;     // UTF-8
    } const casos[] = {
        {"editor de texto enriquecido",
         "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fnil\\fcharset0 Arial;}}\\viewkind4\\uc1\\pard\\f0\\fs20 "
         "Se cambi\\'f3 la placa.\\par\r\n}",
         "Se cambió la placa."},
        // The suite's own header, in upper case, with an escape it does not know.
        {"cabecera de la suite", "  {\\RTF1\\ANSI Se cambió la placa del equipo. éxito \\fa u}",
         "Se cambió la placa del equipo. éxito u"},
        {"renglones", "{\\rtf1\\ansi Uno\\par Dos\\line Tres\\PAR\r\nCuatro}", "Uno\nDos\nTres\nCuatro"},
        {"tablas y destinos omitidos",
         "{\\rtf1{\\colortbl;\\red0\\green0\\blue0;}{\\stylesheet{\\s0 Normal;}}{\\info{\\author Ana}}"
         "{\\*\\generator Riched20;}{\\*\\pn\\pnlvlblt{\\pntxtb X}}Texto{\\*\\comentario oculto} visible}",
         "Texto visible"},
        {"unicode con su reemplazo", "{\\rtf1\\uc1 Ni\\u241\\'f1o \\uc2 \\u8364??euros \\uc0\\u8364 x}",
         "Niño €euros €x"},
        {"unicode negativo y par sustituto", "{\\rtf1 \\u-10179?\\u-8704?}", "\U0001F600"},
        {"el reemplazo termina con el grupo", "{\\rtf1 {\\u241}n}", "ñn"},
        {"simbolos", "{\\rtf1 a\\~b\\-c\\_d \\{x\\} \\\\ \\emdash\\endash\\bullet\\lquote\\rquote\\ldblquote\\rdblquote}",
         "a bc-d {x} \\ —–•‘’“”"},
        {"pagina de codigos", "{\\rtf1\\ansi\\ansicpg1251 \\'cf\\'f0\\'e8}", "При"},
        {"doble byte", "{\\rtf1\\ansi\\ansicpg932 \\'93\\'fa\\'96\\'7b}", "日本"},
        {"pagina desconocida", "{\\rtf1\\ansi\\ansicpg99999 \\'e9}", "é"},
        {"datos binarios", "{\\rtf1 a{\\pict\\bin4 }{\\}}b}", "ab"},
        {"tabulador y celdas", "{\\rtf1 a\\tab b\\cell c\\row d}", "a b c\nd"},
        {"texto antes del documento", "Nota C:\\dir {\\rtf1 hola}", "Nota C:\\dir hola"},
        {"documento cortado", "{\\rtf1\\ansi Hola \\'e1", "Hola á"},
        {"llaves de mas", "{\\rtf1 a}}}b", "ab"},
        {"diario de la suite", "{\\rtf1\\ansi Visita\r\n Sin novedad", "Visita Sin novedad"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.que);
        // Both sides are compared as UTF-8 std::string, so accented or multi-byte output like "日本"
        // shows readably when it differs.
        EXPECT_EQ(report::TextoDeRtf(QString::fromUtf8(c.rtf)).toStdString(), std::string(c.texto));
        EXPECT_TRUE(report::EsTextoRtf(QString::fromUtf8(c.rtf)));
    }
}

// Input that EsTextoRtf rejects comes back from TextoDeRtf unchanged. That covers empty text,
// braces and backslashes outside a "\rtf" header, a header missing its backslash, and leading or
// trailing blanks.
TEST(TextoRtf, TextoSinDocumentoQuedaIgual) {
    for (const char* t : {"", "Pizza grande", "C:\\carpeta\\{archivo}", "{rtf1 no es}", " con blancos  "}) {
        EXPECT_FALSE(report::EsTextoRtf(QString::fromUtf8(t)));
        EXPECT_EQ(report::TextoDeRtf(QString::fromUtf8(t)).toStdString(), std::string(t));
    }
}

}  // namespace
