/*
 * Tests cStringBuilder, a text buffer whose room is kept in whole chunks of ChunkSize characters
 * and grows only when new content no longer fits. The cases check Length, Capacity and toString
 * together after appends, inserts, removals, whole-text replacement and HeapMinimize. Out-of-range
 * indices must throw ErrorUtil with kErrSubindice and leave both text and room as they were.
 * Letras supplies predictable text of any length. NumeroDeError turns a thrown ErrorUtil into its
 * number, or 0 when nothing throws.
 */
#include "texto_legible.h"
#include "util/cstringbuilder.h"
#include "util/error_util.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

using util::cStringBuilder;
using util::ErrorUtil;

namespace {

// Cycles through the alphabet, e.g. Letras(28) is "abcdefghijklmnopqrstuvwxyzab". Equal lengths
// give equal texts, so expected results can be rebuilt.
QString Letras(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'a' + i % 26);
    return s;
}

// Only ErrorUtil is caught; any other exception fails the test.
int NumeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorUtil& e) {
        return e.Numero();
    }
    return 0;
}

}  // namespace

// A new builder has no room allocated yet, but its chunk size is positive from the start.
TEST(cStringBuilder, NuevoEstaVacio) {
    cStringBuilder b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_GT(b.ChunkSize(), 0);
    EXPECT_EQ(b.toString(), QString());
}

// The room grows by whole chunks, only when the content needs it.
TEST(cStringBuilder, CreceEnTrozosEnteros) {
    // The default chunk size is read from a fresh builder, so the cases assume no particular
    // number.
    const int t = cStringBuilder().ChunkSize();
    struct Caso {
        QList<int> anadidos;
        int trozos;
    };
    // t-192, 100 and 92 add up to exactly t, which is one chunk; with 93 the total is t+1, which
    // needs two. The case 1 then 2t totals 2t+1, which needs three.
    const Caso casos[] = {
        {{10}, 1},
        {{t}, 1},
        {{t + 1}, 2},
        {{2 * t + 1}, 3},
        {{t - 192, 100, 92}, 1},
        {{t - 192, 100, 93}, 2},
        {{1, 2 * t}, 3},
    };
    for (const Caso& c : casos) {
        cStringBuilder b;
        QString esperado;
        for (int n : c.anadidos) {
            const QString trozo = Letras(n);
            b.Append(trozo);
            esperado += trozo;
        }
        EXPECT_EQ(b.Capacity(), c.trozos * t) << c.anadidos.size();
        EXPECT_EQ(b.Length(), esperado.size());
        EXPECT_EQ(b.toString(), esperado);
    }
}

// Thousands of small appends of every kind across several chunk boundaries:
// nothing lost, nothing repeated, the room always whole chunks.
TEST(cStringBuilder, MuchosAgregadosCruzandoTrozos) {
    // Sizes 7 and 64 force many growth steps in a short run; the default size covers the usual
    // case.
    for (const int trozo : {7, 64, cStringBuilder().ChunkSize()}) {
        cStringBuilder b;
        b.setChunkSize(trozo);
        QString esperado;
        // The loop runs until the content passes three chunks plus 5. It rotates through Append,
        // AppendNL (which adds "\r\n") and the QStringView overload.
        for (int i = 0; esperado.size() < 3 * trozo + 5; ++i) {
            const QString pieza = Letras(i % 11) + QString::number(i);
            switch (i % 3) {
            case 0: b.Append(pieza); esperado += pieza; break;
            case 1: b.AppendNL(pieza); esperado += pieza + QStringLiteral("\r\n"); break;
            default: b.Append(QStringView(pieza)); esperado += pieza; break;
            }
            ASSERT_EQ(b.Length(), esperado.size()) << trozo << " " << i;
            ASSERT_EQ(b.Capacity() % trozo, 0) << trozo << " " << i;
            ASSERT_GE(b.Capacity(), b.Length()) << trozo << " " << i;
            // The spare room is always under one chunk, so growth never adds a chunk too many.
            ASSERT_LT(b.Capacity() - b.Length(), trozo) << trozo << " " << i;
        }
        EXPECT_EQ(b.toString(), esperado) << trozo;
    }
}

// A new chunk size leaves the existing room alone and only applies to later growth. "abc" occupies
// t; appending t+3 more letters gives length t+6, which overflows by 6, so one chunk of 10 is
// added and capacity becomes t+10.
TEST(cStringBuilder, ElTamanoDeTrozoValeParaElCrecimientoSiguiente) {
    cStringBuilder b;
    b.Append(QStringLiteral("abc"));
    const int t = b.ChunkSize();
    b.setChunkSize(10);
    EXPECT_EQ(b.Capacity(), t);
    b.Append(Letras(t + 3));
    EXPECT_EQ(b.Capacity(), t + 10);
    EXPECT_EQ(b.Length(), t + 6);
    // A size of 0 or -1 is refused with kErrArgumento, and the size stays 10.
    for (int n : {0, -1}) {
        EXPECT_EQ(NumeroDeError([&] { b.setChunkSize(n); }), util::kErrArgumento);
        EXPECT_EQ(b.ChunkSize(), 10);
    }
    // Clear frees the room but keeps the chosen chunk size.
    b.Clear();
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.ChunkSize(), 10);
}

// Appending empty text allocates nothing. Length 10 is "uno\r\n" (5) + "dos" (3) + "\r\n" (2).
TEST(cStringBuilder, AppendNLYAnadirVacio) {
    cStringBuilder b;
    b.Append(QString());
    EXPECT_EQ(b.Capacity(), 0);
    b.AppendNL(QStringLiteral("uno"));
    b.AppendByVal(QStringLiteral("dos"));
    b.AppendNL(QString());
    EXPECT_EQ(b.toString(), QStringLiteral("uno\r\ndos\r\n"));
    EXPECT_EQ(b.Length(), 10);
}

// t+808 characters need two chunks. A shorter replacement keeps the room, 2t+3616 rounds up to
// three chunks, and an empty replacement drops the room to 0.
TEST(cStringBuilder, TheStringConservaLaCapacidadQueAlcanza) {
    cStringBuilder b;
    const int t = b.ChunkSize();
    b.Append(Letras(t + 808));
    ASSERT_EQ(b.Capacity(), 2 * t);
    b.setTheString(QStringLiteral("abcde"));
    EXPECT_EQ(b.Capacity(), 2 * t);
    EXPECT_EQ(b.Length(), 5);
    EXPECT_EQ(b.toString(), QStringLiteral("abcde"));
    b.setTheString(Letras(2 * t + 3616));
    EXPECT_EQ(b.Capacity(), 3 * t);
    EXPECT_EQ(b.toString(), Letras(2 * t + 3616));
    b.setTheString(QString());
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.toString(), QString());
}

TEST(cStringBuilder, InsertarYQuitar) {
    struct Caso {
        const char* inicial;
        char operacion;  // 'i' insert, 'r' remove
        int indice;
        int largo;        // remove
        const char* texto;  // insert
        const char* resultado;  // nullptr: error 9, unchanged
    };
    // An insert index may range from 0 to the length: 3 appends, while 4 and -1 are refused.
    // Remove(5,2) on six letters runs past the end and is refused, whereas Remove(6,0) at the end
    // is allowed.
    const Caso casos[] = {
        {"abc", 'i', 0, 0, "x", "xabc"},
        {"abc", 'i', 3, 0, "x", "abcx"},
        {"abc", 'i', 1, 0, "xy", "axybc"},
        {"abc", 'i', 4, 0, "x", nullptr},
        {"abc", 'i', -1, 0, "x", nullptr},
        {"abc", 'i', 2, 0, "", "abc"},
        {"abcdef", 'r', 1, 2, nullptr, "adef"},
        {"abcdef", 'r', 5, 2, nullptr, nullptr},
        {"abcdef", 'r', 6, 0, nullptr, "abcdef"},
        {"abcdef", 'r', 0, 6, nullptr, ""},
        {"abcdef", 'r', 7, 0, nullptr, nullptr},
        {"abcdef", 'r', -1, 1, nullptr, nullptr},
        {"abcdef", 'r', 1, -1, nullptr, nullptr},
    };
    for (const Caso& c : casos) {
        cStringBuilder b;
        b.Append(QString::fromLatin1(c.inicial));
        const int capacidad = b.Capacity();
        const int error = NumeroDeError([&] {
            if (c.operacion == 'i') b.Insert(c.indice, QString::fromLatin1(c.texto));
            else b.Remove(c.indice, c.largo);
        });
        const QString etiqueta = QStringLiteral("%1 %2 %3").arg(QLatin1Char(c.operacion)).arg(c.indice).arg(c.largo);
        if (c.resultado) {
            EXPECT_EQ(error, 0) << qPrintable(etiqueta);
            EXPECT_EQ(b.toString(), QString::fromLatin1(c.resultado)) << qPrintable(etiqueta);
        } else {
            EXPECT_EQ(error, util::kErrSubindice) << qPrintable(etiqueta);
            EXPECT_EQ(b.toString(), QString::fromLatin1(c.inicial)) << qPrintable(etiqueta);
        }
        // The room never changes here, whether the operation succeeded or threw.
        EXPECT_EQ(b.Capacity(), capacidad) << qPrintable(etiqueta);
    }
}

TEST(cStringBuilder, InsertarMasDeUnTrozoMueveElContenido) {
    cStringBuilder b;
    const int t = b.ChunkSize();
    b.Append(QStringLiteral("0123456789"));
    const QString grande = Letras(2 * t + 3616);
    b.Insert(5, grande);
    // 10 + 2t + 3616 characters need three chunks. The test relies on 3616 being less than t.
    EXPECT_EQ(b.Capacity(), 3 * t);
    EXPECT_EQ(b.toString(), QStringLiteral("01234") + grande + QStringLiteral("56789"));
    // Inserting at Length() appends.
    b.InsertByVal(b.Length(), QStringLiteral("!"));
    EXPECT_TRUE(b.toString().endsWith(QStringLiteral("9!")));
}

TEST(cStringBuilder, BuscarSoloEnElContenido) {
    struct Caso {
        const char* buscado;
        int desde;
        int modo;
        int posicion;
    };
    const Caso casos[] = {
        {"c", 0, 0, 3}, {"C", 1, 1, 3}, {"C", 1, 0, 0}, {"a", 2, 0, 0},
        {"a", -5, 0, 1}, {"bc", 2, 0, 2}, {"bc", 3, 0, 0}, {"abcd", 1, 0, 0},
        {"c", 4, 0, 0}, {"c", 99, 0, 0},
    };
    // Find gives a 1-based position, or 0 when not found. A start below 1 searches from the
    // beginning, and mode 1 ignores case. The content is "abc" with "def" left in the spare room,
    // and "d" and "cd" are not found, so the search stops at Length.
    cStringBuilder b;
    b.Append(QStringLiteral("abcdef"));
    b.setTheString(QStringLiteral("abc"));
    for (const Caso& c : casos)
        EXPECT_EQ(b.Find(QString::fromLatin1(c.buscado), c.desde, c.modo), c.posicion)
            << c.buscado << " " << c.desde << " " << c.modo;
    EXPECT_EQ(b.Find(QStringLiteral("d")), 0);
    EXPECT_EQ(b.Find(QStringLiteral("cd")), 0);
    b.Remove(0, 1);  // bc, with "c" left over in the spare room
    EXPECT_EQ(b.Find(QStringLiteral("cc")), 0);
}

// The expected values fit rounding the used length plus one up to whole chunks, capped at the
// current room. For example, 8192 used out of 40960 gives 16384, 16384 used out of 16384 stays
// 16384, and 0 used still keeps one chunk.
TEST(cStringBuilder, HeapMinimizeDejaComoMucho_unTrozoLibre) {
    struct Caso {
        int capacidad, usado, trozo, despues;
    };
    const Caso casos[] = {
        {40960, 100, 8192, 8192},
        {40960, 8192, 8192, 16384},
        {40960, 8193, 8192, 16384},
        {16384, 8192, 8192, 16384},
        {16384, 16384, 8192, 16384},
        {40960, 0, 8192, 8192},
    };
    for (const Caso& c : casos) {
        cStringBuilder b;
        b.setChunkSize(c.trozo);
        b.Append(Letras(c.capacidad));
        ASSERT_EQ(b.Capacity(), c.capacidad);
        b.Remove(c.usado, c.capacidad - c.usado);
        b.HeapMinimize();
        EXPECT_EQ(b.Capacity(), c.despues) << c.capacidad << " " << c.usado;
        EXPECT_EQ(b.toString(), Letras(c.usado));
        // After shrinking, the content is intact and appending still works.
        b.Append(QStringLiteral("z"));
        EXPECT_EQ(b.toString(), Letras(c.usado) + QLatin1Char('z'));
    }
}
