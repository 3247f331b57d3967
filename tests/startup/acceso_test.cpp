/*
 * Tests the two access routines. ValidaUsuario checks a user and password for the running program
 * and may set the session's logged user. RegistrarIngreso writes one Control_Acceso row for the
 * session user, or none. The fixture opens the demo database and empties Control_Acceso and
 * AUX_ERR, so each test sees only rows its own calls write. Tests set the executable name, the SQL
 * login and the session user before each call, because the tested code reads them.
 */
#include "base_prueba.h"
#include "platform/kit/sistema.h"
#include "platform/kit/texto.h"
#include "startup/acceso.h"
#include "startup/formato.h"

using namespace startup;

namespace {

class Acceso : public pruebas::EntornoBase {
protected:
    // The base SetUp must run first: it copies fresh databases into the test folder, and Abrir
    // then opens the connection that the DELETEs go through.
    void SetUp() override {
        pruebas::EntornoBase::SetUp();
        Abrir();
        Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
        Ejecutar(QStringLiteral("DELETE FROM AUX_ERR"));
    }
    // Columns come in a fixed order so tests can index them: 0 machine, 1 user, 2 form, 3 task, 4
    // entry time, 5 user name. Ordering by rowid keeps insertion order.
    QList<QVariantList> Ingresos() {
        return Filas(QStringLiteral(
            "SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario FROM Control_Acceso ORDER BY rowid"));
    }
    // The Ingreso column can come back as a QDateTime or as text. Both are turned into a
    // QDateTime, so a comparison holds either way.
    QDateTime Fecha(const QVariant& v) {
        return v.typeId() == QMetaType::QDateTime ? v.toDateTime() : LeerFecha(v.toString());
    }
};

TEST_F(Acceso, ValidaUsuario) {
    // A second ANA row with another password: only the first row counts.
    Ejecutar(QStringLiteral("INSERT INTO TA_USUARIOS (NOMBRE, SISTEMA, Password) VALUES ('ANA', 'ZOVI', ") +
             db::LiteralSql(kit::Texto().CodificarClave(QStringLiteral("otra")), QStringLiteral("'")) +
             QLatin1Char(')'));
    // A logeado of "previo" means the call must leave the session user it found untouched.
    struct Caso {
        const char* ejecutable;
        const char* usuario;
        const char* clave;
        bool valido;
        const char* logeado;   // the logged user afterwards
    };
    // A failed password for a user the program knows still sets the logged user, as the "otra" and
    // empty ADMINISTRADOR cases expect. A user unknown to the running program leaves "previo":
    // CARLOS under vqauditoria, ANA under palven, and NADIE. Surrounding blanks in "
    // ADMINISTRADOR " survive into the session.
    const Caso casos[] = {
        {"vqauditoria", "  ADMINISTRADOR ", "ADMIN", true, "  ADMINISTRADOR "},
        {"vqauditoria", "ANA", "ana", true, "ANA"},
        {"vqauditoria", "ANA", "otra", false, "ANA"},
        {"vqauditoria", "O'BRIEN", "obrien", true, "O'BRIEN"},
        {"vqauditoria", "CARLOS", "carlos", false, "previo"},   // another program's user
        {"palven", "CARLOS", "carlos", true, "CARLOS"},
        {"palven", "ANA", "ana", false, "previo"},
        {"vqauditoria", "NADIE", "", false, "previo"},
        {"vqauditoria", "ADMINISTRADOR", "", false, "ADMINISTRADOR"},
    };
    for (const Caso& c : casos) {
        app->nombreEjecutable = QString::fromUtf8(c.ejecutable);
        // This is reset on every pass, so a case that must not touch the session user can be told
        // apart from one that sets it.
        db::sesion().gUsuarioLogeado = QStringLiteral("previo");
        EXPECT_EQ(ValidaUsuario(QString::fromUtf8(c.usuario), QString::fromUtf8(c.clave)), c.valido) << c.usuario;
        EXPECT_EQ(db::sesion().gUsuarioLogeado, QString::fromUtf8(c.logeado)) << c.usuario;
    }
    // No case, accepted or refused, may raise a question dialog.
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Acceso, RegistrarIngresoConTarea) {
    // The apostrophe is dropped from the stored Usuario and NombreUsuario ("OBRIEN"), but the
    // session keeps the name as given.
    db::sesion().gUsuarioLogeado = QStringLiteral("O'BRIEN");
    RegistrarIngreso();
    const auto filas = Ingresos();
    ASSERT_EQ(filas.size(), 1);
    // The machine column is the host name, trimmed and upper-cased.
    EXPECT_EQ(filas[0][0].toString(), kit::Sistema().NombreEquipo().trimmed().toUpper());
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral("OBRIEN"));
    EXPECT_EQ(filas[0][2].toString(), QStringLiteral("VQAUDITORIA"));
    EXPECT_EQ(filas[0][3].toString(), QStringLiteral("INFORME DE AUDITORÍA"));
    // The clock is set to 14:07:09 by the base fixture. The stored entry time is expected at
    // 14:07, with the seconds gone.
    EXPECT_EQ(Fecha(filas[0][4]), QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(filas[0][5].toString(), QStringLiteral("OBRIEN"));
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("O'BRIEN"));
}

TEST_F(Acceso, TareaSegunElUsuarioYLasListas) {
    struct Caso {
        const char* instalacion;
        const char* usuario;
        const char* loginSQL;
        int filas;
        const char* formulario;
        const char* tarea;
    };
    // Login "sa" with no ini leaves the task blank, while "demo" and "supervisor quorvex jq"
    // record VQAUDITORIA as task. ProcesosSinRegistro naming the program writes no row.
    // ProcesosSinTarea matches "vqauditoria" in lower case and blanks the task. With
    // AliasProcesos, both form and task take the alias, and ProcesosSinRegistro naming only the
    // alias does not stop the row.
    const Caso casos[] = {
        {"", "MARTA", "sa", 1, "VQAUDITORIA", ""},
        {"", "MARTA", "demo", 1, "VQAUDITORIA", "VQAUDITORIA"},
        {"", "MARTA", "supervisor quorvex jq", 1, "VQAUDITORIA", "VQAUDITORIA"},
        {"[Suite]\nProcesosSinRegistro=x, VQAUDITORIA\n", "MARTA", "sa", 0, "", ""},
        {"[Suite]\nProcesosSinTarea=vqauditoria\n", "ANA", "demo", 1, "VQAUDITORIA", ""},
        {"[Suite]\nAliasProcesos=VQAUDITORIA=FACTURACION\nProcesosSinRegistro=FACTURACION\n", "ANA", "sa", 1,
         "FACTURACION", "FACTURACIÓN"},
    };
    for (const Caso& c : casos) {
        // Each case empties the table, so filas.size() counts only that case's row.
        Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
        Escribir(QStringLiteral("vqauditoria.ini"), QByteArray(c.instalacion));
        db::gDB().gUsuario = QString::fromUtf8(c.loginSQL);
        db::sesion().gUsuarioLogeado = QString::fromUtf8(c.usuario);
        RegistrarIngreso();
        const auto filas = Ingresos();
        ASSERT_EQ(filas.size(), c.filas) << c.instalacion << c.loginSQL;
        if (c.filas == 0) continue;
        EXPECT_EQ(filas[0][2].toString(), QString::fromUtf8(c.formulario)) << c.instalacion;
        EXPECT_EQ(filas[0][3].toString(), QString::fromUtf8(c.tarea)) << c.instalacion << c.loginSQL;
    }
}

TEST_F(Acceso, ElProgramaPrincipalDeLaFamiliaNoRegistra) {
    // Under the executable name Kr517tx no row is written at all.
    app->nombreEjecutable = QStringLiteral("Kr517tx");
    db::sesion().gUsuarioLogeado = QStringLiteral("ANA");
    RegistrarIngreso();
    EXPECT_TRUE(Ingresos().isEmpty());
}

TEST_F(Acceso, SinUsuarioTomaElLoginSQL) {
    // The session user starts empty after the base SetUp, so the SQL login "sa" is used instead.
    // It is stored upper-cased ("SA") and becomes the session user as given ("sa").
    db::gDB().gUsuario = QStringLiteral("sa");
    RegistrarIngreso();
    const auto filas = Ingresos();
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][1].toString(), QStringLiteral("SA"));
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("sa"));
}

TEST_F(Acceso, UnInsertQueFallaNoDetieneElIngreso) {
    // With the table dropped, the INSERT fails. The call must still return after one operator
    // warning.
    Ejecutar(QStringLiteral("DROP TABLE Control_Acceso"));
    db::sesion().gUsuarioLogeado = QStringLiteral("ANA");
    // The scripted answer is queued before the call that asks.
    dialogos->Responder(ui::kAceptar);
    RegistrarIngreso();
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_EQ(dialogos->preguntas[0].titulo, QStringLiteral("Aviso al Operador!"));
    EXPECT_TRUE(dialogos->preguntas[0].texto.startsWith(QStringLiteral("208 : ")));
    const auto errores = Filas(QStringLiteral("SELECT Error, SQL, Usuario FROM AUX_ERR"));
    ASSERT_EQ(errores.size(), 1);
    EXPECT_EQ(errores[0][0].toInt(), 208);
    // The SQL column holds the failed statement preceded by a CR, hence contains rather than
    // equality.
    EXPECT_TRUE(errores[0][1].toString().contains(QStringLiteral(
        "\rINSERT INTO Control_Acceso (Maquina,Usuario,Formulario,Tarea,Ingreso,NombreUsuario) VALUES (")));
    EXPECT_EQ(errores[0][2].toString(), QStringLiteral("ANA"));
}

}  // namespace
