// Journal-line rows of receipts and payment orders: the sign of cash and DC
// amounts per family (the same whichever list leads), instruments never
// signed, foreign-currency columns with a zero or Null rate or a Null amount
// shown empty instead of failing, lines of no kind, and the account lookups
// read through the security views.
#include "printdata/recibo_apoyo.h"

namespace {

class LineasRecibo : public prueba::ReciboPropio {};

struct Signo {
    const char* tc;
    const char* cuenta;   // cash, DC, cheque or card account
    const char* lado;     // SQL literal
    bool aplicacionesGuian;
    const char* columna8;
};

const Signo kSignos[] = {
    {"CB", "1.1.01.01", "'D'", true, "100,00"},     {"CB", "1.1.01.01", "'D'", false, "100,00"},
    {"CB", "1.1.01.01", "'H'", true, "-100,00"},    {"CB", "1.1.01.01", "'H'", false, "-100,00"},
    {"CBFP", "1.1.01.01", "'H'", true, "-100,00"},  {"CBFP", "1.1.02.01", "'H'", false, "-100,00"},
    {"CBCT", "1.1.01.01", "'H'", true, "100,00"},   {"CBCT", "1.1.01.01", "'H'", false, "100,00"},
    {"PG", "1.1.01.01", "'D'", true, "-100,00"},    {"PG", "1.1.01.01", "'D'", false, "-100,00"},
    {"PG", "1.1.01.01", "'H'", false, "100,00"},    {"OPG", "1.1.02.01", "'D'", false, "-100,00"},
    {"PGFP", "1.1.01.01", "'D'", true, "-100,00"},  {"CB", "1.1.01.01", "NULL", false, "100,00"},
    {"PG", "1.1.01.02", "'D'", true, "100,00"},     {"CB", "1.1.01.02", "'H'", false, "100,00"},
    {"CB", "1.1.01.05", "'H'", true, "100,00"},     {"OPG", "1.1.01.06", "'D'", false, "100,00"},
};

TEST_F(LineasRecibo, SignoPorFamiliaSeaCualSeaLaListaQueGuia) {
    for (const Signo& s : kSignos) {
        const QString tc = QString::fromLatin1(s.tc);
        SCOPED_TRACE(QStringLiteral("%1 %2 %3 %4").arg(tc, QLatin1String(s.cuenta), QLatin1String(s.lado))
                         .arg(s.aplicacionesGuian).toStdString());
        Vaciar();
        Linea(tc, QLatin1Char('\'') + QLatin1String(s.cuenta) + QLatin1Char('\''), QLatin1String(s.lado),
              QStringLiteral("100"));
        if (s.aplicacionesGuian) Aplicacion(tc);
        const QStringList f = Recibo(tc, Id());
        EXPECT_EQ(Primera(QStringLiteral("Columna8")), QLatin1String(s.columna8));
        ASSERT_EQ(f.size(), 13);
        EXPECT_EQ(f[5], QStringLiteral("Prm_ImporteMP = '") + QLatin1String(s.columna8) + QLatin1Char('\''));
        // With the applications leading the row also holds the invoice.
        EXPECT_EQ(Primera(QStringLiteral("Columna2")),
                  s.aplicacionesGuian ? QStringLiteral("  FC-000700000001A") : QStringLiteral("~"));
    }
    EXPECT_TRUE(entorno().Dialogos().preguntas.empty());
}

struct Moneda {
    const char* importe;
    const char* moneda;
    const char* cotizacion;
    const char* columnas;   // Columna6|Columna8|Columna10|Columna12|Columna13
    const char* mp;
};

const Moneda kMonedas[] = {
    {"700", "'2'", "350", "Cotiz: 350 Cant: 2|700,00|2|350|2", "700,00"},
    {"700", "'2'", "0", "Cotiz: 0 Cant: |700,00|2|0|", "700,00"},
    {"700", "'2'", "NULL", "Cotiz:  Cant: |700,00|2||", "700,00"},
    {"NULL", "'2'", "350", "Cotiz: 350 Cant: |0,00|2|350|", "0,00"},
    {"NULL", "'1'", "1", "~|0,00|1|1|", "0,00"},
    {"700", "NULL", "1", "~|700,00||1|700", "700,00"},
    {"1234.5", "'1'", "1", "~|1234,50|1|1|1234,5", "1.234,50"},
};

TEST_F(LineasRecibo, TasaCeroOImporteNuloSeMuestranVaciosSinError) {
    for (const Moneda& m : kMonedas) {
        SCOPED_TRACE(QStringLiteral("%1 %2 %3").arg(QLatin1String(m.importe), QLatin1String(m.moneda),
                                                    QLatin1String(m.cotizacion)).toStdString());
        Vaciar();
        Linea(QStringLiteral("CB"), QStringLiteral("'1.1.01.01'"), QStringLiteral("'D'"), QLatin1String(m.importe),
              QLatin1String(m.moneda), QLatin1String(m.cotizacion));
        const QStringList f = Recibo(QStringLiteral("CB"), Id());
        EXPECT_EQ(Primera(QStringLiteral("Columna6, Columna8, Columna10, Columna12, Columna13")),
                  QString::fromUtf8(m.columnas));
        ASSERT_EQ(f.size(), 13);
        EXPECT_EQ(f[5], QStringLiteral("Prm_ImporteMP = '") + QLatin1String(m.mp) + QLatin1Char('\''));
    }
    EXPECT_TRUE(entorno().Dialogos().preguntas.empty());
}

// Lines of no kind (an empty or Null account, an account without payment
// method, an account the chart does not hold) show nothing and count
// nowhere; the next line fills the row.
TEST_F(LineasRecibo, LineasSinClaseNoSeMuestranNiSeCuentan) {
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = 'SU' WHERE CLAVE = 'CTA_RET_OTRA_1.1.04.04'"));
    Ejecutar(QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('CTA_RET_OTRA_', 'SU')"));
    Linea(QStringLiteral("CB"), QStringLiteral("''"), QStringLiteral("'D'"), QStringLiteral("11"));
    Linea(QStringLiteral("CB"), QStringLiteral("NULL"), QStringLiteral("'D'"), QStringLiteral("12"));
    Linea(QStringLiteral("CB"), QStringLiteral("'4.1.01.01'"), QStringLiteral("'H'"), QStringLiteral("13"));
    Linea(QStringLiteral("CB"), QStringLiteral("'9.9.99.99'"), QStringLiteral("'D'"), QStringLiteral("14"));
    Linea(QStringLiteral("CB"), QStringLiteral("'1.1.01.03'"), QStringLiteral("'D'"), QStringLiteral("40"));
    const QStringList f = Recibo(QStringLiteral("CB"), Id());
    EXPECT_EQ(FilasRecibo(), QStringList{QStringLiteral("  CB|1|~|~|~|Caja mostrador|~|~|~|40,00|~|1|~|1|40")});
    ASSERT_EQ(f.size(), 13);
    EXPECT_EQ(f[5], QStringLiteral("Prm_ImporteMP = '40,00'"));
    EXPECT_EQ(f[7], QStringLiteral("Prm_RetIVA = '0,00'"));
    EXPECT_EQ(f[9], QStringLiteral("Prm_RetSUSS = '0,00'"));
}

// The chart of accounts is read through the security view: an account that
// view leaves out (inactive) is of no kind for a user who is not an
// administrator.
TEST_F(LineasRecibo, LasCuentasSeLeenPorLaVistaDeSeguridad) {
    Linea(QStringLiteral("CB"), QStringLiteral("'1.1.02.02'"), QStringLiteral("'D'"), QStringLiteral("75"));
    db::gDB().gEsAdmin = false;
    Recibo(QStringLiteral("CB"), Id());
    EXPECT_EQ(FilasRecibo(), QStringList{QStringLiteral("  CB|1|~|~|~|~|~|~|~|~|~|~|~|~|~")});
    db::gDB().gEsAdmin = true;
    Recibo(QStringLiteral("CB"), Id());
    EXPECT_EQ(FilasRecibo(),
              QStringList{QStringLiteral("  CB|1|~|~|~|Banco Galicia cuenta corriente|~|~|~|75,00|~|1|~|1|75")});
}

struct Filtro {
    const char* cuenta;
    QStringList filas;
    const char* descuentos;
};

// The account filter marks a cash line of its own account (not shown) and,
// when the first line is not marked, takes the discount account out of play;
// the concept is the first detail that is not blank.
TEST_F(LineasRecibo, FiltroDeCuentaMarcaLineasYAnulaLaCuentaDeDescuento) {
    Linea(QStringLiteral("CB"), QStringLiteral("'1.1.01.01'"), QStringLiteral("'D'"), QStringLiteral("50"),
          QStringLiteral("'1'"), QStringLiteral("1"), QStringLiteral("'   '"));
    Linea(QStringLiteral("CB"), QStringLiteral("'5.1.01.01'"), QStringLiteral("'D'"), QStringLiteral("7"),
          QStringLiteral("'1'"), QStringLiteral("1"), QStringLiteral("'  Pago factura  '"));
    Linea(QStringLiteral("CB"), QStringLiteral("'1.1.01.03'"), QStringLiteral("'D'"), QStringLiteral("60"),
          QStringLiteral("'1'"), QStringLiteral("1"), QStringLiteral("'Otro'"));
    const QString caja = QStringLiteral("  CB|1|~|~|~|Caja|~|~|~|50,00|~|1|~|1|50");
    const QString mostrador = QStringLiteral("  CB|1|~|~|~|Caja mostrador|~|~|~|60,00|~|1|~|1|60");
    const QString vacia = QStringLiteral("  CB|1|~|~|~|~|~|~|~|~|~|~|~|~|~");
    const Filtro casos[] = {
        {"", {caja, vacia, mostrador}, "7,00"},
        {"1.1.01.01", {vacia, mostrador}, "7,00"},
        {"5.1.01.01", {caja, mostrador}, "0,00"},
    };
    for (const Filtro& c : casos) {
        const QStringList f = Recibo(QStringLiteral("CB"), Id(), QString::fromLatin1(c.cuenta));
        EXPECT_EQ(FilasRecibo(), c.filas) << c.cuenta;
        ASSERT_EQ(f.size(), 13);
        EXPECT_EQ(f[10], QStringLiteral("Prm_DescuentosOtorgados = '") + QLatin1String(c.descuentos) +
                             QLatin1Char('\'')) << c.cuenta;
        EXPECT_EQ(f[11], QStringLiteral("Prm_Concepto = 'Pago factura'")) << c.cuenta;
    }
}

}  // namespace
