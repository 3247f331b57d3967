#include "texto_legible.h"
#include "util/cstringbuilder.h"
#include "util/error_util.h"

#include <QList>
#include <functional>
#include <gtest/gtest.h>

using util::cStringBuilder;
using util::ErrorUtil;

namespace {

QString Letras(int n) {
    QString s;
    for (int i = 0; i < n; ++i) s += QChar(u'a' + i % 26);
    return s;
}

int NumeroDeError(const std::function<void()>& f) {
    try {
        f();
    } catch (const ErrorUtil& e) {
        return e.Numero();
    }
    return 0;
}

}  // namespace

TEST(cStringBuilder, NuevoEstaVacio) {
    cStringBuilder b;
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.ChunkSize(), 8192);
    EXPECT_EQ(b.toString(), QString());
}

TEST(cStringBuilder, CreceEnTrozosEnteros) {
    struct Caso {
        QList<int> anadidos;
        int capacidad;
    };
    const Caso casos[] = {
        {{10}, 8192},
        {{8192}, 8192},
        {{8193}, 16384},
        {{20000}, 24576},
        {{8000, 100, 92}, 8192},
        {{8000, 100, 93}, 16384},
        {{1, 20000}, 24576},
    };
    for (const Caso& c : casos) {
        cStringBuilder b;
        QString esperado;
        for (int n : c.anadidos) {
            const QString trozo = Letras(n);
            b.Append(trozo);
            esperado += trozo;
        }
        EXPECT_EQ(b.Capacity(), c.capacidad) << c.anadidos.size();
        EXPECT_EQ(b.Length(), esperado.size());
        EXPECT_EQ(b.toString(), esperado);
    }
}

TEST(cStringBuilder, ElTamanoDeTrozoValeParaElCrecimientoSiguiente) {
    cStringBuilder b;
    b.Append(QStringLiteral("abc"));
    b.setChunkSize(10);
    EXPECT_EQ(b.Capacity(), 8192);
    b.Append(Letras(8195));
    EXPECT_EQ(b.Capacity(), 8192 + 10);
    EXPECT_EQ(b.Length(), 8198);
    for (int n : {0, -1}) {
        EXPECT_EQ(NumeroDeError([&] { b.setChunkSize(n); }), util::kErrArgumento);
        EXPECT_EQ(b.ChunkSize(), 10);
    }
    b.Clear();
    EXPECT_EQ(b.Capacity(), 0);
    EXPECT_EQ(b.Length(), 0);
    EXPECT_EQ(b.ChunkSize(), 10);
}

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

TEST(cStringBuilder, TheStringConservaLaCapacidadQueAlcanza) {
    cStringBuilder b;
    b.Append(Letras(9000));
    ASSERT_EQ(b.Capacity(), 16384);
    b.setTheString(QStringLiteral("abcde"));
    EXPECT_EQ(b.Capacity(), 16384);
    EXPECT_EQ(b.Length(), 5);
    EXPECT_EQ(b.toString(), QStringLiteral("abcde"));
    b.setTheString(Letras(20000));
    EXPECT_EQ(b.Capacity(), 24576);
    EXPECT_EQ(b.toString(), Letras(20000));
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
        EXPECT_EQ(b.Capacity(), capacidad) << qPrintable(etiqueta);
    }
}

TEST(cStringBuilder, InsertarMasDeUnTrozoMueveElContenido) {
    cStringBuilder b;
    b.Append(QStringLiteral("0123456789"));
    const QString grande = Letras(20000);
    b.Insert(5, grande);
    EXPECT_EQ(b.Capacity(), 24576);
    EXPECT_EQ(b.toString(), QStringLiteral("01234") + grande + QStringLiteral("56789"));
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
        b.Append(Letras(c.capacidad));
        ASSERT_EQ(b.Capacity(), c.capacidad);
        b.Remove(c.usado, c.capacidad - c.usado);
        b.setChunkSize(c.trozo);
        b.HeapMinimize();
        EXPECT_EQ(b.Capacity(), c.despues) << c.capacidad << " " << c.usado;
        EXPECT_EQ(b.toString(), Letras(c.usado));
        b.Append(QStringLiteral("z"));
        EXPECT_EQ(b.toString(), Letras(c.usado) + QLatin1Char('z'));
    }
}
