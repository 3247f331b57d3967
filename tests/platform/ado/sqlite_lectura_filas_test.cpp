// The rows a statement reads on the embedded engine: texts that repeat
// (handed out as one shared copy while they repeat enough) and rows read raw
// into the storage of rows given back, read exactly as the engine holds them.
#include "motores.h"
#include "platform/ado/filas_crudas.h"
#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

using namespace ado;

namespace {

class LecturaFilas : public prueba_ado::PruebaSqlite {
protected:
    QVector<QVector<QVariant>> Filas(const QString& sql) {
        Recordset rs;
        EXPECT_TRUE(rs.Open(sql, cnn)) << sql.toStdString();
        return rs.SacarFilas();
    }
    FilasCrudas Crudas(const QString& sql) {
        Recordset rs;
        rs.LeerEnCrudo(true);
        EXPECT_TRUE(rs.Open(sql, cnn)) << sql.toStdString();
        return rs.SacarFilasCrudas();
    }
};

QString Literal(const QVariant& v) {
    return v.isNull() ? QStringLiteral("NULL") : QLatin1Char('\'') + v.toString().replace(QLatin1Char('\''), QStringLiteral("''")) + QLatin1Char('\'');
}

// One column whose texts repeat (texts of one length differing in one byte,
// an empty one, letters outside ASCII, one longer than any kept, NULL) and
// one whose texts never do, over more rows than are looked at before a
// column is judged.
TEST_F(LecturaFilas, LosTextosSeLeenComoSonRepitanONo) {
    const QVariant repetidos[] = {QStringLiteral("PC-VENTAS01"), QStringLiteral("PC-VENTAS02"), QString(""),
                                  QStringLiteral("Facturación"), QStringLiteral("Menú principal"),
                                  QString(70, QLatin1Char('x')), QVariant(), QStringLiteral("PC-VENTAS01 "),
                                  QStringLiteral("ñ")};
    constexpr int kFilas = 700;
    QStringList sentencias{QStringLiteral("CREATE TABLE t (n INTEGER, r VARCHAR(100), u TEXT, v)")};
    QVector<QVariant> esperados, unicos;
    for (int i = 0; i < kFilas; ++i) {
        esperados.append(repetidos[(i * 7) % std::size(repetidos)]);
        unicos.append(QStringLiteral("único %1 ñ").arg(i * 7919 % 1000));
        sentencias.append(QStringLiteral("INSERT INTO t VALUES (%1, %2, %3, %2)")
                              .arg(i)
                              .arg(Literal(esperados.last()), Literal(unicos.last())));
    }
    Ejecutar(sentencias);
    const QVector<QVector<QVariant>> filas = Filas(QStringLiteral("SELECT r, u, v FROM t ORDER BY n"));
    ASSERT_EQ(filas.size(), kFilas);
    for (int i = 0; i < kFilas; ++i) {
        SCOPED_TRACE(i);
        for (int c : {0, 2}) {
            EXPECT_EQ(filas[i][c].isNull(), esperados[i].isNull());
            if (!esperados[i].isNull()) {
                EXPECT_EQ(filas[i][c].typeId(), QMetaType::QString);
                EXPECT_EQ(filas[i][c].toString(), esperados[i].toString());
            }
        }
        EXPECT_EQ(filas[i][1].toString(), unicos[i].toString());
    }
}

// Raw rows given back are read into again, with more or fewer columns than
// they held: no value of the rows before is left in them.
TEST_F(LecturaFilas, LasFilasDevueltasNoGuardanValoresAnteriores) {
    Ejecutar({QStringLiteral("CREATE TABLE a (x TEXT, y INTEGER, z REAL)"),
              QStringLiteral("INSERT INTO a VALUES ('uno', 1, 1.5), ('dos', 2, 2.5), ('tres', 3, 3.5)")});
    const struct {
        const char* sql;
        QVector<QVector<QVariant>> filas;
    } casos[] = {
        {"SELECT x, y, z FROM a ORDER BY y",
         {{QStringLiteral("uno"), qint64(1), 1.5}, {QStringLiteral("dos"), qint64(2), 2.5},
          {QStringLiteral("tres"), qint64(3), 3.5}}},
        {"SELECT NULL AS p, NULL AS q, NULL AS r, y, NULL AS s FROM a ORDER BY y",
         {{QVariant(), QVariant(), QVariant(), qint64(1), QVariant()},
          {QVariant(), QVariant(), QVariant(), qint64(2), QVariant()},
          {QVariant(), QVariant(), QVariant(), qint64(3), QVariant()}}},
        {"SELECT z FROM a WHERE y > 1 ORDER BY y", {{2.5}, {3.5}}},
        {"SELECT x, NULL AS n FROM a ORDER BY y DESC",
         {{QStringLiteral("tres"), QVariant()}, {QStringLiteral("dos"), QVariant()}, {QStringLiteral("uno"), QVariant()}}},
    };
    for (int vuelta = 0; vuelta < 2; ++vuelta)
        for (const auto& caso : casos) {
            SCOPED_TRACE(caso.sql);
            FilasCrudas filas = Crudas(QString::fromLatin1(caso.sql));
            ASSERT_EQ(filas.Filas(), caso.filas.size());
            for (qsizetype r = 0; r < filas.Filas(); ++r) {
                ASSERT_EQ(filas.Columnas(), caso.filas[r].size()) << r;
                for (int c = 0; c < filas.Columnas(); ++c) {
                    const QVariant v = filas.Valor(r, c);
                    EXPECT_EQ(v.isNull(), caso.filas[r][c].isNull()) << r << "," << c;
                    if (!caso.filas[r][c].isNull()) {
                        EXPECT_EQ(v, caso.filas[r][c]) << r << "," << c;
                    }
                }
            }
            FilasCrudas::Devolver(std::move(filas));
        }
}

}  // namespace

// A recordset read raw holds the values a read into values holds, for every
// declared type and every class of value the engine keeps in a column
// without one: through SacarFilasCrudas, through moving over its rows, and
// through SacarFilas.
TEST_F(LecturaFilas, LoLeidoEnCrudoEsLoLeidoComoValores) {
    Ejecutar({QStringLiteral("CREATE TABLE m (n INTEGER PRIMARY KEY, e INT, r REAL, d DECIMAL(14,2), t VARCHAR(40), "
                             "f DATETIME, b BIT, x VARBINARY(10), s)"),
              QStringLiteral("INSERT INTO m VALUES (1, 7, 1.5, 12.34, 'año', '2024-03-05 10:11:12.000', 1, x'00ff', 3)"),
              QStringLiteral("INSERT INTO m VALUES (2, NULL, NULL, NULL, NULL, NULL, NULL, NULL, NULL)"),
              QStringLiteral("INSERT INTO m VALUES (3, '12', 'no', '-0.5', 42, 'no es fecha', 0, 'texto', 2.25)"),
              QStringLiteral("INSERT INTO m VALUES (4, 9.75, 3, -7, '', '2024-02-30', 'x', NULL, 'ñandú € 😀')"),
              QStringLiteral("INSERT INTO m VALUES (5, -9223372036854775808, 1e300, 0, CAST(x'ff41' AS TEXT), "
                             "20240101, 2, x'', x'0102')"),
              QStringLiteral("INSERT INTO m VALUES (6, 0, -0.0, 99999999999.99, 'a' || char(0) || 'b', '', NULL, "
                             "NULL, 'PC-01 ')")});
    const QString sql = QStringLiteral("SELECT e, r, d, t, f, b, x, s, r + 1 AS calc FROM m ORDER BY n");
    Recordset valores;
    ASSERT_TRUE(valores.Open(sql, cnn));
    const QVector<QVector<QVariant>> esperadas = valores.SacarFilas();
    ASSERT_EQ(esperadas.size(), 6);

    const auto igual = [](const QVariant& a, const QVariant& b) {
        return a.isValid() == b.isValid() && (!a.isValid() || (a.typeId() == b.typeId() && a == b));
    };
    Recordset crudo;
    crudo.LeerEnCrudo(true);
    ASSERT_TRUE(crudo.Open(sql, cnn));
    EXPECT_EQ(crudo.RecordCount(), 6);
    for (int f = 0; !crudo.Eof(); crudo.MoveNext(), ++f) {
        for (int c = 0; c < crudo.FieldCount(); ++c) {
            EXPECT_TRUE(igual(crudo.Valor(c), esperadas[f][c])) << f << "," << c << ": "
                << crudo.Valor(c).toString().toStdString() << " / " << esperadas[f][c].toString().toStdString();
        }
    }
    crudo.MoveFirst();
    const FilasCrudas filas = crudo.SacarFilasCrudas();
    ASSERT_EQ(filas.Filas(), 6);
    for (int f = 0; f < 6; ++f)
        for (int c = 0; c < filas.Columnas(); ++c) {
            EXPECT_TRUE(igual(filas.Valor(f, c), esperadas[f][c])) << f << "," << c;
            // A text's length is the length of the text it shows.
            const FilasCrudas::Celda* celda = filas.En(f, c);
            if (celda->clase == FilasCrudas::Texto) {
                EXPECT_EQ(celda->largo, filas.TextoDe(*celda).size());
            }
        }
    EXPECT_TRUE(crudo.Eof());

    Recordset otraVez;
    otraVez.LeerEnCrudo(true);
    ASSERT_TRUE(otraVez.Open(sql, cnn));
    const QVector<QVector<QVariant>> comoValores = otraVez.SacarFilas();
    ASSERT_EQ(comoValores.size(), esperadas.size());
    for (int f = 0; f < esperadas.size(); ++f)
        for (int c = 0; c < esperadas[f].size(); ++c) {
            EXPECT_TRUE(igual(comoValores[f][c], esperadas[f][c]));
        }
}
