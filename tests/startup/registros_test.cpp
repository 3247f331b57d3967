/*
 * Tests the batch runner GActualizarDatoScript, which runs the statements in one transaction. A
 * failure rolls the transaction back, logs a row in AUX_ERR and warns the operator. Two quiet
 * flags suppress the warning, one for duplicate key (2627) and one for constraint (547). Also
 * tested: GrabaAccionCpte, which writes a row to V_MV_CPTEACCIONES, and GrabaErrorAux. The fixture
 * opens the demo database, empties both log tables, and sets a logged user containing an
 * apostrophe, so every insert that carries it must be quoted correctly.
 */
#include "base_prueba.h"
#include "platform/kit/sistema.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"
#include "startup/registros.h"

#include <sqlite3.h>

using namespace startup;

namespace {

class Registros : public pruebas::EntornoBase {
protected:
    void SetUp() override {
        pruebas::EntornoBase::SetUp();
        // The database must be open before the log tables can be emptied.
        Abrir();
        Ejecutar(QStringLiteral("DELETE FROM AUX_ERR"));
        Ejecutar(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
        db::sesion().gUsuarioLogeado = QStringLiteral("O'BRIEN");
    }
    // A date column may come back as a QDateTime or as text, and text goes through LeerFecha so
    // both compare the same way.
    QDateTime Fecha(const QVariant& v) {
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : LeerFecha(v.toString());
    }

    // The defaults are sentinels, so a test can tell which outputs the runner left untouched.
    struct Salida {
        bool hubo = true;
        qint32 nativo = -1;
        QString sql = QStringLiteral("sin tocar");
        QString mensaje = QStringLiteral("sin tocar");
    };
    // Arguments in order: statements, error flag, native code, quiet on duplicate, quiet on
    // constraint, SQL sent, message.
    Salida Correr(const QStringList& sentencias, bool sinDuplicado = false, bool sinReferencia = false) {
        Salida s;
        GActualizarDatoScript(sentencias, s.hubo, s.nativo, sinDuplicado, sinReferencia, s.sql, s.mensaje, true);
        return s;
    }
};

// A list with only empty or blank elements runs nothing. It clears the error flag but leaves the
// code, SQL and message untouched.
TEST_F(Registros, SinSentenciasNoSeEjecutaNada) {
    const Salida s = Correr({QString(), QStringLiteral("  "), QString()});
    EXPECT_FALSE(s.hubo);
    EXPECT_EQ(s.nativo, -1);
    EXPECT_EQ(s.sql, QStringLiteral("sin tocar"));
    EXPECT_EQ(s.mensaje, QStringLiteral("sin tocar"));
}

TEST_F(Registros, UnLoteCorrectoSeConfirma) {
    const QString a = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('LOTE_A', '1')");
    const QString b = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('LOTE_B', '2')");
    const Salida s = Correr({QString(), a, QString(), b, QStringLiteral(" ")});
    EXPECT_FALSE(s.hubo);
    // Success gives native code 0 and leaves the message alone.
    EXPECT_EQ(s.nativo, 0);
    // The returned SQL starts with "BEGIN TRANSACTION " and ends each statement with CR. The blank
    // elements between a and b add no separator.
    EXPECT_EQ(s.sql, QStringLiteral("BEGIN TRANSACTION \r\r\r") + a + QStringLiteral("\r") + b + QStringLiteral("\r"));
    EXPECT_EQ(s.mensaje, QStringLiteral("sin tocar"));
    EXPECT_EQ(Filas(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE LIKE 'LOTE_%'")).size(), 2);
    EXPECT_TRUE(Filas(QStringLiteral("SELECT * FROM AUX_ERR")).isEmpty());
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Registros, UnLoteQueFallaSeDeshaceYQuedaEnAuxErr) {
    const QString a = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('LOTE_A', '1')");
    const QString b = QStringLiteral("INSERT INTO TABLA_QUE_NO_EXISTE (X) VALUES (1)");
    // The answer to the warning box is scripted before the run, because the box appears inside it.
    dialogos->Responder(ui::kAceptar);
    const Salida s = Correr({QString(), a, QString(), b, QString()});
    EXPECT_TRUE(s.hubo);
    // The missing table is reported as native 208, and the message has the form "208 : text"
    // ending in CR LF.
    EXPECT_EQ(s.nativo, 208);
    EXPECT_TRUE(s.mensaje.startsWith(QStringLiteral("208 : ")));
    EXPECT_TRUE(s.mensaje.endsWith(QStringLiteral("\r\n")));
    // LOTE_A succeeded but is gone, so the whole batch was rolled back.
    EXPECT_TRUE(Filas(QStringLiteral("SELECT CLAVE FROM TA_CONFIGURACION WHERE CLAVE = 'LOTE_A'")).isEmpty());

    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_EQ(dialogos->preguntas[0].texto, s.mensaje);
    EXPECT_EQ(dialogos->preguntas[0].titulo, QStringLiteral("Aviso al Operador!"));
    // The warning is an OK-only box with the critical icon, and its text is exactly the returned
    // message.
    EXPECT_EQ(dialogos->preguntas[0].estilo, ui::kSoloAceptar + ui::kIconoCritico);

    const auto filas = Filas(QStringLiteral("SELECT Proceso, Fecha, Error, Descripcion, SQL, PC, Usuario FROM AUX_ERR"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0].toString(), QStringLiteral("vqauditoria"));
    // The log date must equal 2024-03-05 14:07, a fixed moment rather than the wall clock.
    EXPECT_EQ(Fecha(filas[0][1]), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(filas[0][2].toInt(), 208);
    // The log keeps only the first 250 characters of the message, while the SQL column keeps the
    // whole batch text.
    EXPECT_EQ(filas[0][3].toString(), s.mensaje.left(250));
    EXPECT_EQ(filas[0][4].toString(), s.sql);
    EXPECT_EQ(filas[0][5].toString(), kit::Sistema().NombreEquipo());
    // The user name with its apostrophe arrives intact, so the log insert quotes it.
    EXPECT_EQ(filas[0][6].toString(), QStringLiteral("O'BRIEN"));
    // The connection is usable again: no transaction left open.
    EXPECT_FALSE(Correr({a}).hubo);
}

TEST_F(Registros, ClaveDuplicadaSinAviso) {
    Configurar(QStringLiteral("DUPLICADA"), QStringLiteral("x"));
    const QString d = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('DUPLICADA', 'y')");
    // Quiet on duplicate: there is no box and no "2627" prefix in the message, and the logged
    // description is empty.
    const Salida s = Correr({d}, true, false);
    EXPECT_TRUE(s.hubo);
    EXPECT_EQ(s.nativo, 2627);
    EXPECT_FALSE(s.mensaje.isEmpty());
    EXPECT_FALSE(s.mensaje.startsWith(QStringLiteral("2627")));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    const auto filas = Filas(QStringLiteral("SELECT Error, Descripcion FROM AUX_ERR"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0].toInt(), 2627);
    EXPECT_TRUE(filas[0][1].toString().isEmpty());

    // The quiet flag of the other error does not silence this one.
    dialogos->Responder(ui::kAceptar);
    // Only the constraint flag is set, so the duplicate warns again with the coded message.
    const Salida t = Correr({d}, false, true);
    EXPECT_TRUE(t.mensaje.startsWith(QStringLiteral("2627 : ")));
    EXPECT_EQ(dialogos->preguntas.size(), 1);
}

TEST_F(Registros, RestriccionSinAviso) {
    // A trigger's refusal is the engine's constraint error 547. The engine's
    // statement adapter takes no trigger bodies: written straight to the file.
    sqlite3* directa = nullptr;
    // The trigger is created through sqlite3 on the database file itself. The connection is closed
    // before the runner works on the same file.
    ASSERT_EQ(sqlite3_open(QFile::encodeName(Ruta(QStringLiteral("DEMO.sqlite"))).constData(), &directa), SQLITE_OK);
    const int rc = sqlite3_exec(directa,
                                "CREATE TRIGGER tr_ref BEFORE INSERT ON TA_CONFIGURACION WHEN NEW.GRUPO = 'REF' "
                                "BEGIN SELECT RAISE(ABORT, 'referencia'); END",
                                nullptr, nullptr, nullptr);
    sqlite3_close(directa);
    ASSERT_EQ(rc, SQLITE_OK);
    const QString r = QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, GRUPO) VALUES ('X_REF', 'REF')");
    // The constraint quiet flag is set, so the trigger's refusal (547) is logged with an empty
    // description and no box.
    const Salida s = Correr({r}, false, true);
    EXPECT_TRUE(s.hubo);
    EXPECT_EQ(s.nativo, 547);
    EXPECT_TRUE(s.mensaje.contains(QStringLiteral("referencia")));
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    const auto filas = Filas(QStringLiteral("SELECT Error, Descripcion FROM AUX_ERR"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0].toInt(), 547);
    EXPECT_TRUE(filas[0][1].toString().isEmpty());
}

TEST_F(Registros, GrabaAccionCpte) {
    gParametroAdicional = QStringLiteral("EXTRA");
    // Argument order as traced below: TC, document id, complement, three flags, system user,
    // account, batch process flag. Of the flags, (true,true,false) gives action "A",
    // (true,true,true) gives "ER", (false,true,false) gives "M" and (false,false,false) gives "B".
    GrabaAccionCpte(QStringLiteral(" FC "), QStringLiteral("000100000012A"), QString(), true, true, false,
                    QString(300, QLatin1Char('d')), QStringLiteral(" 1234567890123456789 "), false);
    GrabaAccionCpte(QString(), QString(), QStringLiteral("3"), true, true, true, QStringLiteral(" falla "),
                    QString(), true);
    GrabaAccionCpte(QString(), QString(), QStringLiteral("0"), false, true, false, QString(), QString(), false);
    GrabaAccionCpte(QString(), QString(), QStringLiteral("0"), false, false, false, QString(), QString(), false);
    const auto filas = Filas(QStringLiteral(
        "SELECT TC, IdComprobante, IdComplemento, Tipo_accion, FECHAHORA, Usuario, PC, SYSTEMUSER, Proceso, "
        "ProcesoLote, Cuenta FROM V_MV_CPTEACCIONES ORDER BY rowid"));
    ASSERT_EQ(filas.size(), 4);
    // " FC " is trimmed and right-aligned in four characters, so it becomes "  FC". An empty
    // complement is stored as 0.
    EXPECT_EQ(filas[0][0].toString(), QStringLiteral("  FC"));
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral("000100000012A"));
    EXPECT_EQ(filas[0][2].toInt(), 0);
    EXPECT_EQ(filas[0][3].toString(), QStringLiteral("A"));
    EXPECT_TRUE(Fecha(filas[0][4]).isValid());
    EXPECT_EQ(filas[0][5].toString(), QStringLiteral("O'BRIEN"));
    EXPECT_EQ(filas[0][6].toString(), kit::Sistema().NombreEquipo());
    // The system user is cut to 255 characters and trimmed, as " falla " becoming "falla" shows.
    EXPECT_EQ(filas[0][7].toString(), QString(255, QLatin1Char('d')));
    // The process name is "vqauditoria" followed by a space and gParametroAdicional.
    EXPECT_EQ(filas[0][8].toString(), QStringLiteral("vqauditoria EXTRA"));
    EXPECT_EQ(filas[0][9].toString(), QString());
    // The account is trimmed and cut to 15 characters.
    EXPECT_EQ(filas[0][10].toString(), QStringLiteral("123456789012345"));
    EXPECT_EQ(filas[1][2].toInt(), 3);
    EXPECT_EQ(filas[1][3].toString(), QStringLiteral("ER"));
    EXPECT_EQ(filas[1][7].toString(), QStringLiteral("falla"));
    EXPECT_EQ(filas[2][3].toString(), QStringLiteral("M"));
    EXPECT_EQ(filas[3][3].toString(), QStringLiteral("B"));
    // Recording an action leaves no fields behind in the shared field list.
    EXPECT_TRUE(gCampos().isEmpty());
}

TEST_F(Registros, GrabaErrorAuxCortaLaDescripcion) {
    // A negative code is stored as given, and 300 characters of description are cut to 250.
    GrabaErrorAux(QStringLiteral("SELECT 1"), -7, QString(300, QLatin1Char('x')));
    const auto filas = Filas(QStringLiteral("SELECT Error, Descripcion, SQL FROM AUX_ERR"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0].toInt(), -7);
    EXPECT_EQ(filas[0][1].toString(), QString(250, QLatin1Char('x')));
    EXPECT_EQ(filas[0][2].toString(), QStringLiteral("SELECT 1"));
}

}  // namespace
