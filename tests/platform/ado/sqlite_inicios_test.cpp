// What the page starts learnt weigh counts what their values hold: a text
// decoded from UTF-8 keeps room for as many letters as it had bytes. A
// start whose text would pass the bound once decoded is refused before it
// is read, and starts that pass it once kept stop the learning.
#include "platform/ado/sqlite/inicios.h"

#include <QByteArray>
#include <QString>

#include <gtest/gtest.h>

namespace {

using ado::sqlite::BytesDeInicio;
using ado::sqlite::TomaDeInicios;

TEST(TomaDeInicios, CuentaLoQueGuardanSusValores) {
    const QVariant casos[] = {
        QString::fromUtf8(QByteArray("\xc3\xb1").repeated(3000)),
        QString::fromUtf8(QByteArray("\xe6\xbc\xa2").repeated(1000)),
        QVariant(QByteArray(7000, 'x')),
    };
    const qint64 vacio = BytesDeInicio({QVariant()});
    for (const QVariant& v : casos) {
        const qint64 guardado = v.typeId() == QMetaType::QString ? 2 * v.toString().capacity() : v.toByteArray().capacity();
        EXPECT_GE(BytesDeInicio({v}) - vacio, guardado) << v.typeName();
    }

    int leidos = 0;
    const auto texto = [&leidos](qsizetype letras) {
        return [&leidos, letras](int) {
            ++leidos;
            return QVariant(QString(letras, QLatin1Char('a')));
        };
    };
    const auto bytes = [](qint64 n) { return [n](int) { return n; }; };
    // Decoded, more than the bound: not read.
    TomaDeInicios antes(1);
    EXPECT_FALSE(antes.Fila(1, bytes(TomaDeInicios::kMaxBytes / 2 + 1), texto(1)));
    EXPECT_EQ(leidos, 0);
    EXPECT_FALSE(antes.Aprendidos().has_value());
    // Told as small, found to hold a quarter of the bound each once read.
    TomaDeInicios despues(1);
    EXPECT_TRUE(despues.Fila(1, bytes(1), texto(TomaDeInicios::kMaxBytes / 4)));
    EXPECT_FALSE(despues.Fila(1, bytes(1), texto(TomaDeInicios::kMaxBytes / 4)));
    EXPECT_FALSE(despues.Aprendidos().has_value());
}

}  // namespace
