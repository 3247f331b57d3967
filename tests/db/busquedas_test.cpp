/*
 * Exercises the lookup helpers ExisteEnTabla, ExisteEnTablaST and DatosTabla against a test base
 * holding the user table and a small NUMEROS table. SetUp builds the bases, opens the main
 * connection on PRUEBA and sets its administrator flag, so every lookup runs on an open
 * connection. The dialogos recorder answers prompts from replies queued with Responder and keeps
 * each prompt shown. That lets a test check that a lookup stayed silent, or raised exactly the
 * warnings expected. Conditions that cannot be applied are checked too: they must read nothing and
 * must raise the LecturasAbandonadas count.
 */
#include "db/entorno.h"

#include "platform/ado/recordset.h"

#include <gtest/gtest.h>

namespace {

class Busquedas : public pruebas::EntornoDB {
protected:
    void SetUp() override {
        EntornoDB::SetUp();
        CrearBasePrueba();
        // NUMEROS holds the keys 12 and 0 but not 13, so the numeric cases below can tell a parsed
        // number from plain text.
        CrearBase(QStringLiteral("PRUEBA"), {QStringLiteral("CREATE TABLE NUMEROS (N INTEGER, T VARCHAR(10) COLLATE SQLSRV)"),
                                             QStringLiteral("INSERT INTO NUMEROS VALUES (12, 'doce')"),
                                             QStringLiteral("INSERT INTO NUMEROS VALUES (0, 'cero')")});
        // gEsAdmin is assigned after Abrir, so whatever the open decides for the flag is replaced
        // before any test runs.
        Abrir(db::gDB(), QStringLiteral("PRUEBA"));
        db::gDB().gEsAdmin = true;
    }
    db::DB_Dll& d() { return db::gDB(); }
    // Wraps ExisteEnTabla with no recordset, tipo 8 and an empty condition by default, converting
    // each UTF-8 argument to QString.
    bool Existe(const char* tabla, const char* valor, const char* campo, const QVariant& tipo = 8,
                const char* condicion = "") {
        return d().ExisteEnTabla(QString::fromUtf8(tabla), QString::fromUtf8(valor), QString::fromUtf8(campo), nullptr,
                                 tipo, QString::fromUtf8(condicion), true);
    }
};

TEST_F(Busquedas, ExisteEnTablaTablaDeClaves) {
    struct Caso {
        const char* valor;
        const char* campo;
        QVariant tipo;
        const char* condicion;
        bool existe;
    };
    // The blank-padded '  ANA ' is still found, so the key is trimmed. The lowercase 'o\'brien'
    // matches a stored row despite its quote and its case, and with tipo given as the string "8".
    // With an empty value and field, only the condition filters the rows. An invalid tipo still
    // finds a row when the value carries its own quotes.
    const Caso casos[] = {
        {"  ANA ", "NOMBRE", 8, "", true},
        {"o'brien", "NOMBRE", QStringLiteral("8"), "", true},
        {"PEDRO", "NOMBRE", 8, "", false},
        {"", "", 8, "NOMBRE = 'LUIS'", true},
        {"", "", 8, "ADMINISTRADOR = '9'", false},
        {"'EVA'", "NOMBRE", QVariant(), "", true},
    };
    for (const Caso& c : casos) {
        EXPECT_EQ(Existe("TA_USUARIOS", c.valor, c.campo, c.tipo, c.condicion), c.existe) << c.valor << c.condicion;
    }
    // With tipos 3, 4 and 5 the key is compared as a number: '12abc' matches row 12 through its
    // leading digits, and '13' matches nothing.
    EXPECT_TRUE(Existe("NUMEROS", "12abc", "N", 3));
    EXPECT_TRUE(Existe("NUMEROS", "sin numero", "N", 5));   // read as 0
    EXPECT_FALSE(Existe("NUMEROS", "13", "N", 4));
    // None of the lookups above may have raised a prompt.
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Busquedas, CondicionConWhereVaTrasUnBlanco) {
    // "TA_USUARIOS with(nolock)  WHERE 1 = 1" would not be SQL without the
    // condition's own WHERE being used as it is.
    EXPECT_TRUE(d().ExisteEnTabla(QStringLiteral("TA_USUARIOS u"), QString(), QString(), nullptr, 8,
                                  QStringLiteral("INNER JOIN MA_CUENTAS m ON 1 = 1 WHERE u.NOMBRE = 'ANA'")));
    // A WHERE inside a literal or a comment is not the condition's own.
    EXPECT_FALSE(d().ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QString(), QString(), nullptr, 8,
                                   QStringLiteral("NOMBRE = ' WHERE ' /* WHERE */")));
    // Here the WHERE sits only in a literal and in a line comment that ends at the newline, and
    // NOMBRE <> ' WHERE ' holds for every row, so a row is found.
    EXPECT_TRUE(d().ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QString(), QString(), nullptr, 8,
                                  QStringLiteral("NOMBRE <> ' WHERE ' -- WHERE \n")));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

// With a recordset given, a hit leaves it open on the matching row, so a field such as
// ADMINISTRADOR can be read straight away. A miss still leaves it open.
TEST_F(Busquedas, ExisteEnTablaDejaElRecordsetEnLaFila) {
    ado::Recordset rs;
    ASSERT_TRUE(d().ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("LUIS"), QStringLiteral("NOMBRE"), &rs, 8,
                                  QString(), true));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_EQ(rs.Valor(QStringLiteral("ADMINISTRADOR")).toString(), QStringLiteral("0"));
    EXPECT_FALSE(d().ExisteEnTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("NADIE"), QStringLiteral("NOMBRE"), &rs,
                                   8, QString(), true));
    EXPECT_EQ(rs.State(), ado::adStateOpen);
    EXPECT_TRUE(d().ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE"), &rs,
                                    8));
    // ExisteEnTablaST does not trim: ' ANA' with its leading blank finds nothing, while
    // ExisteEnTabla matched a padded key.
    EXPECT_FALSE(d().ExisteEnTablaST(QStringLiteral("TA_USUARIOS"), QStringLiteral(" ANA"), QStringLiteral("NOMBRE"),
                                     nullptr, 8));
}

// Querying a missing table raises a warning. The queued Reintentar repeats the query and its
// warning, and Abortar ends with false, giving two prompts in all. Nothing is written to the log.
TEST_F(Busquedas, ErrorDeExisteEnTablaMuestraAvisoSinRegistro) {
    dialogos->Responder(ui::kReintentar);
    dialogos->Responder(ui::kAbortar);
    EXPECT_FALSE(Existe("NOEXISTE", "1", "A"));
    ASSERT_EQ(dialogos->preguntas.size(), 2);
    EXPECT_EQ(dialogos->preguntas[0].titulo, QStringLiteral("Aviso al Operador"));
    EXPECT_EQ(dialogos->preguntas[0].estilo, 18);
    EXPECT_TRUE(LeerLog().isEmpty());
}

TEST_F(Busquedas, DatosTabla) {
    const QString tabla = QStringLiteral("TA_USUARIOS");
    const QString campo = QStringLiteral("ADMINISTRADOR");
    const QString clave = QStringLiteral("NOMBRE");
    // The same padded lowercase key matches with the last flag set to true and finds nothing with
    // it false, so the match depends on that flag.
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral(" ana "), campo, clave, 8, QString(), true), QStringLiteral("1"));
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral(" ana "), campo, clave, 8, QString(), false), QString());
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("O'BRIEN"), campo, clave, 8, QString(), true), QStringLiteral("2"));
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("EVA"), campo, clave, 8, QString(), true), QString());   // Null
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("NADIE"), campo, clave, 8, QString(), true), QString());
    // The caller's condition is added to the key, so ADMINISTRADOR = '0' excludes the row whose
    // value is '1'.
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("ANA"), campo, clave, 8, QStringLiteral("ADMINISTRADOR = '0'"), true),
              QString());
    // A condition made only of blanks is treated as no condition.
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("ANA"), campo, clave, 8, QStringLiteral("   "), true), QStringLiteral("1"));
    // An OR in the caller's condition does not lift the lookup's own.
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("ANA"), campo, clave, 8,
                             QStringLiteral("ADMINISTRADOR = '0' OR ADMINISTRADOR = '2' -- ni el de O'BRIEN"), true),
              QString());
    // The numeric key '12 unidades' is read as 12 and returns that row's text.
    EXPECT_EQ(d().DatosTabla(QStringLiteral("NUMEROS"), QStringLiteral("12 unidades"), QStringLiteral("T"),
                             QStringLiteral("N"), 3),
              QStringLiteral("doce"));
    // tipo is taken by reference: given a quote character, it comes back as 8, and the lookup
    // works as a text key.
    QVariant tipo = QStringLiteral("'");
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("LUIS"), campo, clave, tipo, QString(), true), QStringLiteral("0"));
    EXPECT_EQ(tipo.toInt(), 8);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

// A parameter of the engine's in the caller's condition: its ") OR 1=1 OR ("
// is structure to the engine, so the condition never lifts the lookup's own.
TEST_F(Busquedas, DatosTablaConUnParametroDelMotorNoDaOtraFila) {
    // Each condition hides an engine parameter or a second statement inside a literal. Whatever
    // the engine makes of it, the result stays empty, and one Ignorar reply is queued per call.
    for (const char* condicion : {"ADMINISTRADOR = '9' OR @a(') ) OR 1=1 OR ( @b(')", "ADMINISTRADOR = '9' OR :a",
                                  "@a(') ) ; DELETE FROM TA_USUARIOS --')"}) {
        dialogos->Responder(ui::kIgnorar);
        EXPECT_EQ(d().DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE"),
                                 QStringLiteral("NOMBRE"), 8, QString::fromUtf8(condicion), true, true),
                  QString())
            << condicion;
    }
    // The same lookup with no condition does return the row, so the empty results above come from
    // the conditions and not from the key.
    EXPECT_EQ(d().DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE"),
                             QStringLiteral("NOMBRE"), 8, QString(), true, true),
              QStringLiteral("ANA"));
}

// A missing column with ignoraError true returns empty and shows nothing. With it false, the same
// call shows one operator warning.
TEST_F(Busquedas, DatosTablaColumnaInexistente) {
    const QString tabla = QStringLiteral("TA_USUARIOS");
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("ANA"), QStringLiteral("NOHAY"), QStringLiteral("NOMBRE"), 8, QString(),
                             true, true),
              QString());
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    dialogos->Responder(ui::kIgnorar);
    EXPECT_EQ(d().DatosTabla(tabla, QStringLiteral("ANA"), QStringLiteral("NOHAY"), QStringLiteral("NOMBRE"), 8, QString(),
                             true, false),
              QString());
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_EQ(dialogos->preguntas[0].titulo, QStringLiteral("Aviso al Operador"));
}

// A failing query is reported through the recordset-opening dialog even when ignoraError is true.
TEST_F(Busquedas, DatosTablaConsultaFallidaVaAlDialogoDeAbrirRecordset) {
    dialogos->Responder(ui::kAbortar);
    EXPECT_EQ(d().DatosTabla(QStringLiteral("NOEXISTE"), QStringLiteral("1"), QStringLiteral("A"), QStringLiteral("B"), 8,
                             QString(), true, true),
              QString());
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_TRUE(dialogos->preguntas[0].titulo.contains(QStringLiteral("AbrirRecordset")));
}

// gUDBC has never been opened. The lookup returns empty after a single recordset prompt, and the
// application is not terminated.
TEST_F(Busquedas, SinConexionAbiertaDatosTablaDevuelveVacio) {
    db::DB_Dll& otro = db::gUDBC();
    dialogos->Responder(ui::kAbortar);
    EXPECT_EQ(otro.DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("ADMINISTRADOR"),
                              QStringLiteral("NOMBRE"), 8, QString(), true),
              QString());
    // A connection never opened is no lost connection: no reconnect loop.
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_TRUE(dialogos->preguntas[0].titulo.contains(QStringLiteral("AbrirRecordset")));
    EXPECT_EQ(app->terminaciones, 0);
}

// A condition that cannot stand whole in parentheses never reaches the
// engine, which would take a comment left open at the end and give another
// user's row: the operator is told why and nothing is read.
TEST_F(Busquedas, DatosTablaConCondicionRechazadaNoLeeNada) {
    const struct {
        const char* condicion;
        const char* motivo;
    } casos[] = {
        {"1=0 OR NOMBRE <> 'ANA' /*", "un texto, un nombre o un comentario queda sin cerrar"},
        {"ADMINISTRADOR = '0') OR (1 = 1", "los paréntesis no están equilibrados"},
        {"(ADMINISTRADOR = '1'", "los paréntesis no están equilibrados"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.condicion);
        dialogos->preguntas.clear();
        // Each rejected call must add one to this counter, so two calls per case add two.
        const qint64 abandonadas = d().LecturasAbandonadas;
        // The rejection is shown whether or not errors are ignored, so both flag values produce a
        // prompt.
        for (const bool ignoraError : {false, true})
            EXPECT_EQ(d().DatosTabla(QStringLiteral("TA_USUARIOS"), QStringLiteral("ANA"), QStringLiteral("NOMBRE"),
                                     QStringLiteral("NOMBRE"), 8, QString::fromUtf8(c.condicion), true, ignoraError),
                      QString());
        ASSERT_EQ(dialogos->preguntas.size(), 2);
        for (const auto& p : dialogos->preguntas) {
            // Each prompt names DatosTabla in its title and carries the case's reason in its text.
            EXPECT_TRUE(p.titulo.contains(QStringLiteral("DatosTabla"))) << qPrintable(p.titulo);
            EXPECT_TRUE(p.texto.contains(QString::fromUtf8("La condición de la búsqueda no se puede aplicar: ") +
                                         QString::fromUtf8(c.motivo) + QLatin1Char('.')))
                << qPrintable(p.texto);
        }
        EXPECT_EQ(d().LecturasAbandonadas, abandonadas + 2);
    }
}

}  // namespace
