// The grid's bounded memory of answers forgets the least recently asked
// entries as soon as either its entries or their bytes pass the bound, and
// never keeps one heavier than all its bytes.
#include "grid/recuerdo_acotado.h"

#include <QString>

#include <gtest/gtest.h>

#include <algorithm>
#include <vector>

namespace {

TEST(RecuerdoAcotado, OlvidaLoMenosUsadoPorBytesYPorEntradas) {
    struct Paso {
        const char* que;   // "g": keep `clave` weighing `bytes`; "b": ask for it
        int clave;
        qint64 bytes;
        std::vector<int> quedan;   // every key kept after the step
        qint64 pesan;
    };
    // At most 4 entries and 1000 bytes.
    const Paso pasos[] = {
        {"g", 1, 300, {1}, 300},
        {"g", 2, 300, {1, 2}, 600},
        {"g", 3, 300, {1, 2, 3}, 900},
        // The bytes: the oldest goes.
        {"g", 4, 300, {2, 3, 4}, 900},
        // Asked for, 2 is now the latest: 3 and 4 go for a heavy one.
        {"b", 2, 0, {2, 3, 4}, 900},
        {"g", 5, 650, {2, 5}, 950},
        // Heavier than all the bytes: not kept, and nothing is forgotten for it.
        {"g", 6, 1001, {2, 5}, 950},
        // Kept again under its key: weighs what it weighs now.
        {"g", 5, 10, {2, 5}, 310},
        // The entries: at most four, the oldest goes.
        {"g", 7, 10, {2, 5, 7}, 320},
        {"g", 8, 10, {2, 5, 7, 8}, 330},
        {"g", 9, 10, {5, 7, 8, 9}, 40},
    };
    grid::RecuerdoAcotado<QString, int> recuerdo(4, 1000);
    int i = 0;
    for (const Paso& p : pasos) {
        SCOPED_TRACE(i++);
        const QString clave = QString::number(p.clave);
        if (p.que[0] == 'g') {
            EXPECT_EQ(recuerdo.Guardar(clave, p.clave * 10, p.bytes), p.bytes <= 1000);
        } else {
            const int* valor = recuerdo.Buscar(clave);
            ASSERT_NE(valor, nullptr);
            EXPECT_EQ(*valor, p.clave * 10);
        }
        for (int k = 1; k <= 9; ++k)
            EXPECT_EQ(recuerdo.Tiene(QString::number(k)), std::find(p.quedan.begin(), p.quedan.end(), k) != p.quedan.end())
                << "key " << k;
        EXPECT_EQ(recuerdo.Entradas(), qsizetype(p.quedan.size()));
        EXPECT_EQ(recuerdo.Bytes(), p.pesan);
    }
    EXPECT_EQ(recuerdo.Buscar(QStringLiteral("2")), nullptr);
    recuerdo.Vaciar();
    EXPECT_EQ(recuerdo.Entradas(), 0);
    EXPECT_EQ(recuerdo.Bytes(), 0);
}

}  // namespace
