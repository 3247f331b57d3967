// The builder's frame: the type handed back, the title block, the workstation's
// rows, the selection of vouchers and the settings that switch its columns.
#include "printdata/apoyo_generador.h"

namespace {

using Generador = prueba::GeneradorConDemo;

const QString kA = QStringLiteral("000500000001A");
const QString kB = QStringLiteral("000500000001B");
const QString kD = QStringLiteral("000500000002A");

class Marco : public Generador {
protected:
    QStringList Tipos(const QString& puesto = Puesto()) {
        return Filas(QStringLiteral("SELECT Tipo FROM AUX_MV_CPTE WHERE Usuario = '") + puesto +
                     QStringLiteral("' ORDER BY ID"));
    }
    QStringList Comprobantes() {
        return Filas(QStringLiteral("SELECT DISTINCT TC, IdComprobante FROM AUX_MV_CPTE WHERE Usuario = '") +
                     Puesto() + QStringLiteral("' ORDER BY IdComprobante"));
    }
    // The builder with explicit range and list arguments.
    QString GenerarSeleccion(QString tc, QString desde, QString hasta, QList<qint64> ids = {},
                             QStringList lista = {}) {
        QString suc = desde.left(4), num = desde.mid(4, 8), letra = desde.mid(12, 1), dc = QStringLiteral("0");
        QString hs = hasta.left(4), hn = hasta.mid(4, 8), hl = hasta.mid(12, 1), hc = QStringLiteral("0"), tarea;
        qint16 lineas = 3;
        QVariant acum(false);
        printdata::GeneraAuxiliarComprobantes(tc, suc, num, letra, dc, lineas, hs, hn, hl, hc, ids, lista, tarea,
                                              acum);
        return tc;
    }
};

TEST_F(Marco, BloqueDeTituloSegunLasLineasPedidas) {
    struct Caso {
        qint16 lineas;
        const char* tipos;   // the kinds of the item section's title block
    };
    for (const Caso& c : {Caso{0, "M"}, Caso{1, "M"}, Caso{2, "3,M"}, Caso{3, "3,M,3"}, Caso{4, "3,3,M,3"},
                          Caso{5, "3,3,M,3,3"}, Caso{-2, "M"}}) {
        Generar(QStringLiteral("FC"), kB, false, c.lineas);
        const QStringList tipos = Tipos();
        // Header-note row, title block, three item rows, dispatch row, summary row.
        const QStringList esperado = QStringList{QString()} +
                                     QString::fromLatin1(c.tipos).split(QLatin1Char(',')) +
                                     QStringList{"IN", "XX", "IN", "IN", "ZZ"};
        EXPECT_EQ(tipos, esperado) << c.lineas;
    }
}

TEST_F(Marco, AcumularConservaLasFilasDelPuestoYBorrarSoloLasPropias) {
    const QString otro = QStringLiteral("OTRO-PUESTO|LUIS");
    startup::gSeccionPC = otro;
    Generar(QStringLiteral("FC"), kD);
    const QStringList delOtro = Renglones(otro);
    ASSERT_FALSE(delOtro.isEmpty());

    startup::gSeccionPC = Puesto();
    Generar(QStringLiteral("FC"), kA);
    Generar(QStringLiteral("FC"), kB, true);
    // A's rows first, B's after them, in ID order.
    QStringList ids;
    for (const QString& f : Renglones()) ids << f.section(QLatin1Char('|'), 1, 1);
    ids.removeDuplicates();
    EXPECT_EQ(ids, (QStringList{kA, kB}));

    // Without accumulating, only this workstation's earlier rows go.
    Generar(QStringLiteral("FC"), kB);
    ids.clear();
    for (const QString& f : Renglones()) ids << f.section(QLatin1Char('|'), 1, 1);
    ids.removeDuplicates();
    EXPECT_EQ(ids, QStringList{kB});
    EXPECT_EQ(Renglones(otro), delOtro);
}

TEST_F(Marco, SinComprobanteSoloBorra) {
    Generar(QStringLiteral("FC"), kA);
    EXPECT_EQ(Generar(QStringLiteral("FC"), QStringLiteral("999900000001A")), QStringLiteral("  FC"));
    EXPECT_TRUE(Renglones().isEmpty());
    EXPECT_TRUE(entorno().Dialogos().preguntas.isEmpty());
}

TEST_F(Marco, ConTareaNoHayNotasInsumosNiConceptos) {
    Generar(QStringLiteral("FC"), kA, false, 3, QStringLiteral("T1"));
    // Only the diary section's title block of the task (it has no entries).
    EXPECT_EQ(Filas(QStringLiteral("SELECT Tipo, Seccion FROM AUX_MV_CPTE ORDER BY ID")),
              (QStringList{"3|~", "M|Detalles de Tareas Realizadas", "3|~"}));
}

TEST_F(Marco, ElPuestoConApostrofoEscribeYBorraSusFilas) {
    const QString puesto = QStringLiteral("CAJA'S|O'BRIEN");
    startup::gSeccionPC = puesto;
    Generar(QStringLiteral("FC"), kB);
    Generar(QStringLiteral("FC"), kB);
    EXPECT_EQ(Filas(QStringLiteral("SELECT COUNT(*), COUNT(DISTINCT IMPORTEENLETRAS) FROM AUX_MV_CPTE WHERE "
                                   "Usuario = 'CAJA''S|O''BRIEN'")),
              QStringList{QStringLiteral("9|1")});
}

TEST_F(Marco, SeleccionPorRangoListaEIds) {
    // A range of one type from A to D holds A, B and D.
    EXPECT_EQ(GenerarSeleccion(QStringLiteral("FC"), kA, kD), QStringLiteral("  FC"));
    EXPECT_EQ(Comprobantes(), (QStringList{"  FC|" + kA, "  FC|" + kB, "  FC|" + kD}));

    // A list of voucher ids; a hostile id is one more value, never SQL.
    GenerarSeleccion(QStringLiteral("FC"), QString(), QString(), {},
                     {kD, QStringLiteral("x') OR ('1' = '1"), kB});
    EXPECT_EQ(Comprobantes(), (QStringList{"  FC|" + kB, "  FC|" + kD}));

    // "Todo" with ids of two types: each voucher under its own type; the
    // caller gets the first one's type back.
    const QStringList idA = Filas(QStringLiteral("SELECT ID FROM V_MV_CPTE WHERE IdComprobante = '") + kA +
                                  QLatin1Char('\''));
    const QStringList pedido = Filas(QStringLiteral("SELECT ID, IdComprobante FROM V_MV_CPTE WHERE TC = '  NP' "
                                                    "ORDER BY ID LIMIT 1"));
    ASSERT_EQ(idA.size(), 1);
    ASSERT_EQ(pedido.size(), 1);
    const QString tc = GenerarSeleccion(QStringLiteral("Todo"), QString(), QString(),
                                        {idA[0].toLongLong(), pedido[0].section(QLatin1Char('|'), 0, 0).toLongLong()});
    EXPECT_EQ(Comprobantes(), (QStringList{"  NP|" + pedido[0].section(QLatin1Char('|'), 1), "  FC|" + kA}));
    EXPECT_TRUE(tc == QLatin1String("  NP") || tc == QLatin1String("  FC")) << tc.toStdString();
}

TEST_F(Marco, MadereraCambiaElFinalDeLaFilaDeInsumo) {
    startup::gMaderera = true;
    Generar(QStringLiteral("FC"), kB);
    EXPECT_EQ(Filas(QStringLiteral("SELECT Columna16, Columna17, PieDePagina FROM AUX_MV_CPTE WHERE Tipo = 'IN' "
                                   "ORDER BY ID")),
              (QStringList{"  UN|700|~", "  UN|2950|~", "  UN|2100|~"}));
}

TEST_F(Marco, CerosDeOtrosConceptosSegunLaConfiguracion) {
    for (const char* valor : {"si", "SI", "NO", " SI"}) {
        Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALOR = '") + QString::fromLatin1(valor) +
                 QStringLiteral("' WHERE CLAVE = 'IgnoraImportesCeroEnOC'"));
        Generar(QStringLiteral("FC"), kA);
        const bool ignora = QString::fromLatin1(valor) == QLatin1String("si") ||
                            QString::fromLatin1(valor) == QLatin1String("SI");
        EXPECT_EQ(Filas(QStringLiteral("SELECT Columna6, Columna7 FROM AUX_MV_CPTE WHERE Tipo = 'OC' ORDER BY ID")),
                  (QStringList{"1000,00|1000,00", ignora ? "|" : "0,00|0,00"}))
            << valor;
    }
}

TEST_F(Marco, FormaDePagoLargaCortadaYFaltanteNula) {
    Ejecutar(QStringLiteral("UPDATE TA_CONFIGURACION SET VALORAUX = '") + QString(300, QLatin1Char('f')) +
             QStringLiteral("' WHERE CLAVE = 'FormaDePago_UN_1'"));
    Ejecutar(QStringLiteral("DELETE FROM TA_CONFIGURACION WHERE CLAVE = 'FormaDePago_UN_2'"));
    Generar(QStringLiteral("FC"), kA);
    Generar(QStringLiteral("FC"), kB, true);
    EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT IdComprobante, FormaDePago FROM AUX_MV_CPTE ORDER BY 1")),
              (QStringList{kA + QLatin1Char('|') + QString(250, QLatin1Char('f')), kB + QStringLiteral("|~")}));
}

TEST_F(Marco, ImporteEnLetrasSegunMonedaEImporte) {
    struct Caso {
        const char* moneda;
        const char* importe;
        const char* letras;
    };
    for (const Caso& c : {Caso{"NULL", "1500.75", " un mil quinientos Pesos con 75/100"},
                          Caso{"'0'", "1500.75", " un mil quinientos Pesos con 75/100"},
                          Caso{"'3'", "20", " veinte Euros con 00/100"},
                          // A currency missing from the table: an empty word between its blanks.
                          Caso{"'7'", "1500.75", " un mil quinientos  con 75/100"},
                          // Too large to spell: no words rather than wrong ones.
                          Caso{"'1'", "12345678901234", " "},
                          // No stored total prints no figure, and no words;
                          // a total of zero prints both.
                          Caso{"'1'", "NULL", " "},
                          Caso{"'3'", "NULL", " "},
                          Caso{"'1'", "0", " cero Pesos con 00/100"}}) {
        Ejecutar(QStringLiteral("UPDATE V_MV_CPTE SET Moneda = ") + QString::fromLatin1(c.moneda) +
                 QStringLiteral(", Importe = ") + QString::fromLatin1(c.importe) +
                 QStringLiteral(" WHERE IdComprobante = '") + kD + QLatin1Char('\''));
        Generar(QStringLiteral("FC"), kD);
        EXPECT_EQ(Filas(QStringLiteral("SELECT DISTINCT IMPORTEENLETRAS FROM AUX_MV_CPTE")),
                  QStringList{QString::fromUtf8(c.letras)})
            << c.moneda << " " << c.importe;
    }
}

}  // namespace
