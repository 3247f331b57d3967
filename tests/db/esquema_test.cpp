/*
 * Tests the schema and extreme-value queries of the shared database object on a small ESQ database
 * that SetUp creates and opens. BuscaMaximo, BuscaMinimo and BuscaUltimoCodigo return a value, or
 * throw FalloEjecucion when the query fails or the condition is rejected. ExisteTablaDB and
 * ExisteCampoDB report a failed read through one dialog instead. VerCampoDB and AddField add
 * columns. Each test also checks how many dialogs were asked.
 */
#include "db/entorno.h"

#include <functional>
#include <gtest/gtest.h>

namespace {

class Esquema : public pruebas::EntornoDB {
protected:
    void SetUp() override {
        EntornoDB::SetUp();
        // Every article code starts with '0'. VALOR holds the texts '12abc' and '30', VACIA has no
        // rows, and DECIMALES holds 12.5; the tests below rely on these values.
        CrearBase(QStringLiteral("ESQ"), {
            QStringLiteral("CREATE TABLE V_MA_ARTICULOS (IDARTICULO VARCHAR(10) COLLATE SQLSRV)"),
            QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('0001')"),
            QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('0999')"),
            QStringLiteral("CREATE TABLE MA_CUENTAS (CODIGO VARCHAR(10) COLLATE SQLSRV, VALOR VARCHAR(10) COLLATE SQLSRV,"
                           " FECHA DATETIME)"),
            QStringLiteral("INSERT INTO MA_CUENTAS VALUES ('A', '12abc', '2024-03-01 10:00:00')"),
            QStringLiteral("INSERT INTO MA_CUENTAS VALUES ('B', '30', NULL)"),
            QStringLiteral("CREATE TABLE VACIA (N INTEGER, F DATETIME)"),
            QStringLiteral("CREATE TABLE DECIMALES (D FLOAT)"),
            QStringLiteral("INSERT INTO DECIMALES VALUES (12.5)"),
            QStringLiteral("CREATE TABLE MA_X (ID INTEGER)"),
        });
        Abrir(db::gDB(), QStringLiteral("ESQ"));
    }
    db::DB_Dll& d() { return db::gDB(); }
};

TEST_F(Esquema, ValoresExtremos) {
    // On an empty table, the numeric maximum comes back as 0, while type 7 (a date type in the
    // literal tests) gives an empty string.
    EXPECT_EQ(d().BuscaMaximo(QStringLiteral("VACIA"), QStringLiteral("N")).toDouble(), 0.0);
    EXPECT_EQ(d().BuscaMaximo(QStringLiteral("VACIA"), QStringLiteral("F"), 7), QVariant(QString()));
    EXPECT_EQ(d().BuscaMaximo(QStringLiteral("MA_CUENTAS"), QStringLiteral("FECHA"), 7).toDateTime(),
              QDateTime(QDate(2024, 3, 1), QTime(10, 0)));
    // The minimum of the text VALOR reads '12abc' as 12, and the 12.5 in DECIMALES also comes back
    // as 12.
    EXPECT_EQ(d().BuscaMinimo(QStringLiteral("MA_CUENTAS"), QStringLiteral("VALOR")).toDouble(), 12.0);
    EXPECT_EQ(d().BuscaMinimo(QStringLiteral("DECIMALES"), QStringLiteral("D")).toDouble(), 12.0);
    EXPECT_EQ(d().BuscaMinimo(QStringLiteral("MA_CUENTAS"), QStringLiteral("VALOR"), QVariant(),
                              QStringLiteral(" CODIGO = 'B' ")).toDouble(), 30.0);
    // A condition of blanks counts as none and gives 30. With CODIGO = 'A' the result is 12, read
    // from '12abc'.
    EXPECT_EQ(d().BuscaUltimoCodigo(QStringLiteral("MA_CUENTAS"), QStringLiteral("VALOR"), 0, QStringLiteral("   "))
                  .toDouble(), 30.0);
    EXPECT_EQ(d().BuscaUltimoCodigo(QStringLiteral("MA_CUENTAS"), QStringLiteral("VALOR"), 0,
                                    QStringLiteral("CODIGO = 'A'")).toDouble(), 12.0);
}

// For a missing table, each search throws FalloEjecucion with a non-zero number and a description,
// and no dialog is asked.
TEST_F(Esquema, FallaDeLosValoresExtremosLlegaAlLlamador) {
    // A failed query is not "no row": the caller gets the error, no box.
    const std::function<QVariant()> llamadas[] = {
        [&] { return d().BuscaMaximo(QStringLiteral("NOHAY"), QStringLiteral("N")); },
        [&] { return d().BuscaMinimo(QStringLiteral("NOHAY"), QStringLiteral("N")); },
        [&] { return d().BuscaUltimoCodigo(QStringLiteral("NOHAY"), QStringLiteral("N"), 0, QString()); },
    };
    for (const auto& llamada : llamadas) {
        try {
            llamada();
            ADD_FAILURE() << "sin error";
        } catch (const db::FalloEjecucion& f) {
            EXPECT_NE(f.error().Number, 0);
            EXPECT_FALSE(f.error().Description.isEmpty());
        }
    }
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

// A condition that cannot stand whole in parentheses is the caller's error,
// never a maximum over other rows (the engine takes a comment left open).
TEST_F(Esquema, MaximoConCondicionRechazadaLlegaAlLlamador) {
    // Each rejected condition throws kErrTextoRechazado. The description ends in the reason and a
    // period, and the caller's condition is left as it was.
    const struct {
        const char* condicion;
        const char* motivo;
    } casos[] = {
        {"1=0 OR CODIGO <> 'A' /*", "un texto, un nombre o un comentario queda sin cerrar"},
        {"CODIGO = 'A') OR (1 = 1", "los paréntesis no están equilibrados"},
    };
    for (const auto& c : casos) {
        QString condicion = QString::fromUtf8(c.condicion);
        try {
            const QVariant v = d().BuscaMaximo(QStringLiteral("MA_CUENTAS"), QStringLiteral("VALOR"), QVariant(), condicion);
            ADD_FAILURE() << c.condicion << " dio " << qPrintable(v.toString());
        } catch (const db::FalloEjecucion& f) {
            EXPECT_EQ(f.error().Number, ado::kErrTextoRechazado) << c.condicion;
            EXPECT_EQ(f.error().Description, QString::fromUtf8("La condición de la búsqueda no se puede aplicar: ") +
                                                 QString::fromUtf8(c.motivo) + QLatin1Char('.'));
        }
        EXPECT_EQ(condicion, QString::fromUtf8(c.condicion));
    }
    // A condition with an OR keeps to itself once the articles' filter joins it.
    QString condicion = QStringLiteral("IDARTICULO = '0001' OR IDARTICULO = '0999' -- ambos");
    // The condition is passed by reference and rewritten. The OR goes in parentheses, the trailing
    // line comment is dropped, and the filter for codes not starting with '0' is joined with
    // "and". Since both articles start with '0', the maximum is 0.
    EXPECT_EQ(d().BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"), QVariant(), condicion)
                  .toDouble(), 0.0);
    EXPECT_EQ(condicion, QStringLiteral("(IDARTICULO = '0001' OR IDARTICULO = '0999') and "
                                        "(substring(ltrim(idarticulo),1,1)<>'0')"));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Esquema, MaximoDeArticulosSinCodigosConCero) {
    QString condicion;
    // With an empty condition, the leading-zero filter is written into condicion, and the maximum
    // is 0 because every code starts with '0'.
    EXPECT_EQ(d().BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"), QVariant(), condicion)
                  .toDouble(), 0.0);
    EXPECT_EQ(condicion, QStringLiteral(" substring(ltrim(idarticulo),1,1)<>'0'"));

    QString sql = QStringLiteral("INSERT INTO V_MA_ARTICULOS VALUES ('500')");
    d().EjecutaConsultaSQL(sql);
    condicion.clear();
    // Once the code '500' exists, the maximum is 500, and the test expects condicion to stay
    // empty.
    EXPECT_EQ(d().BuscaMaximo(QStringLiteral("V_MA_ARTICULOS"), QStringLiteral("idarticulo"), QVariant(), condicion)
                  .toDouble(), 500.0);
    EXPECT_TRUE(condicion.isEmpty());
}

TEST_F(Esquema, TablasYColumnas) {
    // The table name is matched with blanks around it and in lower case; column names are matched
    // regardless of case.
    EXPECT_TRUE(d().ExisteTablaDB(QStringLiteral(" ma_cuentas ")));
    EXPECT_FALSE(d().ExisteTablaDB(QStringLiteral("MA_CLIENTES")));
    EXPECT_TRUE(d().ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("valor")));
    EXPECT_FALSE(d().ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("OBS")));
    // With an Oracle provider set, ExisteCampoDB answers true even for a table that does not
    // exist. The provider is set back afterwards for the rest of the test.
    d().gProveedor = QStringLiteral("OraOLEDB.Oracle.1");
    EXPECT_TRUE(d().ExisteCampoDB(QStringLiteral("CUALQUIERA"), QStringLiteral("NADA")));
    d().gProveedor = QStringLiteral("SQLOLEDB");
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Esquema, AgregarColumna) {
    // With adding asked for, the missing column is created with the default ''. With false, the
    // call still returns true but adds nothing.
    EXPECT_TRUE(d().VerCampoDB(QStringLiteral("MA_X"), QStringLiteral("OBS"), true, QStringLiteral("varchar(50)"), true,
                               QStringLiteral("''")));
    EXPECT_TRUE(d().ExisteCampoDB(QStringLiteral("MA_X"), QStringLiteral("OBS")));
    EXPECT_TRUE(d().VerCampoDB(QStringLiteral("MA_X"), QStringLiteral("OBS2"), false, QStringLiteral("int"), true));
    EXPECT_FALSE(d().ExisteCampoDB(QStringLiteral("MA_X"), QStringLiteral("OBS2")));
    d().AddField(QStringLiteral("MA_X"), QStringLiteral("OBS3"), QStringLiteral("int"), true);
    EXPECT_TRUE(d().ExisteCampoDB(QStringLiteral("MA_X"), QStringLiteral("OBS3")));
    // On a table that does not exist, VerCampoDB still returns true, and no dialog is asked.
    EXPECT_TRUE(d().VerCampoDB(QStringLiteral("NOHAY"), QStringLiteral("OBS"), true, QStringLiteral("int"), true));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Esquema, FallaDelEsquemaVaAlDialogo) {
    // Each answer of the dialog: Retry reads again, Ignore goes on with the
    // search over nothing, anything else leaves; each test answers false
    // unless the read again succeeds.
    struct Caso {
        const char* nombre;
        QList<int> respuestas;
        bool esperado;
    };
    const Caso casos[] = {
        {"Abortar", {ui::kAbortar}, false},
        {"Ignorar", {ui::kIgnorar}, false},
        {"ReintentarYLeer", {ui::kReintentar}, true},
    };
    const std::function<bool()> pruebas[] = {
        [this] { return d().ExisteTablaDB(QStringLiteral("MA_CUENTAS")); },
        [this] { return d().ExisteCampoDB(QStringLiteral("MA_CUENTAS"), QStringLiteral("valor")); },
    };
    for (const Caso& c : casos) {
        for (const auto& prueba : pruebas) {
            SCOPED_TRACE(c.nombre);
            dialogos->preguntas.clear();
            // Each answer is queued before the failure is armed, so the dialog raised by the
            // failed read takes it.
            for (int r : c.respuestas) dialogos->Responder(r);
            // The connection is made to fail with a Bloqueo failure. The dialog that follows must
            // show the VerificaCampos routine in its title.
            d().gCnn->SimularFalla(0, ado::Connection::Falla::Bloqueo);
            EXPECT_EQ(prueba(), c.esperado);
            ASSERT_EQ(dialogos->preguntas.size(), 1);
            EXPECT_TRUE(dialogos->preguntas[0].titulo.contains(QStringLiteral("VerificaCampos")));
        }
    }
    // gUDBC is never opened in this fixture. Asked about a table, it shows one dialog and, on
    // Abort, answers false.
    db::DB_Dll& cerrado = db::gUDBC();
    dialogos->preguntas.clear();
    dialogos->Responder(ui::kAbortar);
    EXPECT_FALSE(cerrado.ExisteTablaDB(QStringLiteral("MA_CUENTAS")));
    ASSERT_EQ(dialogos->preguntas.size(), 1);
}

}  // namespace
