// A page's texts kept as their bytes: each copied whole, its length the
// length of the text it decodes to, and told ASCII only when it is, whatever
// its length and wherever a wider letter falls; and the cells of rows taken
// again after a page given back start empty.
#include "platform/ado/filas_crudas.h"

#include <gtest/gtest.h>

using ado::FilasCrudas;

namespace {

TEST(FilasCrudas, CadaTextoSeCopiaEnteroConSuLargo) {
    // A letter of two, three and four bytes, a byte no letter starts with,
    // letters cut short, and U+FEFF (dropped where it opens the text).
    const QByteArray anchas[] = {QByteArray("\xc3\xa9"), QByteArray("\xe2\x82\xac"), QByteArray("\xf0\x9f\x98\x80"),
                                 QByteArray("\xff"), QByteArray("\xc3"), QByteArray("\xf0\x9f\x98"),
                                 QByteArray("\xef\xbb\xbf")};
    FilasCrudas filas(1);
    QVector<QByteArray> puestos;
    for (int largo = 0; largo <= 40; ++largo) {
        QByteArray ascii;
        for (int i = 0; i < largo; ++i) ascii.append(char('a' + i % 26));
        puestos.append(ascii);
        for (const QByteArray& ancha : anchas)
            for (int en = 0; en <= largo; ++en) puestos.append(QByteArray(ascii).insert(en, ancha));
    }
    for (const QByteArray& t : puestos) filas.PonerTexto(*filas.NuevaFila(), t.constData(), t.size());
    ASSERT_EQ(filas.Filas(), puestos.size());
    for (qsizetype f = 0; f < puestos.size(); ++f) {
        const QByteArray& t = puestos[f];
        SCOPED_TRACE(t.toHex().toStdString());
        const FilasCrudas::Celda* c = filas.En(f, 0);
        ASSERT_NE(c, nullptr);
        EXPECT_EQ(filas.Bytes(*c), QByteArrayView(t));
        EXPECT_EQ(c->largo, QString::fromUtf8(t).size());
        bool ascii = true;
        for (const char b : t) ascii = ascii && uchar(b) < 0x80;
        EXPECT_EQ(FilasCrudas::EsAscii(*c), ascii);
    }
}

TEST(FilasCrudas, LasFilasDeUnaPaginaDevueltaEmpiezanVacias) {
    {
        FilasCrudas llenas(3);
        for (int f = 0; f < 500; ++f) {
            FilasCrudas::Celda* fila = llenas.NuevaFila();
            FilasCrudas::PonerEntero(fila[0], f);
            llenas.PonerTexto(fila[1], "texto", 5);
            FilasCrudas::PonerReal(fila[2], 1.5);
        }
        FilasCrudas::Devolver(std::move(llenas));
    }
    FilasCrudas otra(3);
    EXPECT_TRUE(otra.Vacia());
    for (int f = 0; f < 800; ++f) {
        FilasCrudas::Celda* fila = otra.NuevaFila();
        if (f % 2 == 0) FilasCrudas::PonerEntero(fila[1], -f);
    }
    ASSERT_EQ(otra.Filas(), 800);
    for (int f = 0; f < 800; ++f) {
        EXPECT_FALSE(otra.Valor(f, 0).isValid()) << f;
        EXPECT_FALSE(otra.Valor(f, 2).isValid()) << f;
        EXPECT_EQ(otra.Valor(f, 1), f % 2 == 0 ? QVariant(qint64(-f)) : QVariant()) << f;
    }
    otra.Invertir();
    EXPECT_EQ(otra.Valor(0, 1), QVariant());
    EXPECT_EQ(otra.Valor(1, 1), QVariant(qint64(-798)));
}

}  // namespace
