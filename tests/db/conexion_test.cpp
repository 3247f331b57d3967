/*
 * Tests how DB_Dll instances open their connection through OpenServerADODB. The connection string
 * is built from the server, base, user and password fields and read back to check it. A given
 * string is used unchanged, and the access dialog can replace the fields. Preparar fills the
 * fields the builder reads, and Acceso builds the reply map the access dialog returns, keyed by
 * its control names. Connection errors are reported and retried through queued dialog replies.
 * Other tests cover the administrator decision after the login check, the unsupported local open,
 * and how the global instances are shared and released.
 */
#include "db/entorno.h"

#include "platform/ado/backend.h"
#include "startup/frm_acceso.h"

#include <gtest/gtest.h>

namespace {

class Conexion : public pruebas::EntornoDB {
protected:
    void SetUp() override {
        EntornoDB::SetUp();
        CrearBasePrueba();
    }
    // With the server set to 'sqlite', the built string still opens the base named by gDBName,
    // since the tests expect gOpenFlag to be true afterwards.
    void Preparar(db::DB_Dll& d, const QString& base = QStringLiteral("PRUEBA")) {
        d.gServidor = QStringLiteral("sqlite");
        d.gDBName = base;
        d.gUsuario = QStringLiteral("usr");
        d.gUserPassWord = QStringLiteral("pw");
    }
    // plataforma 0 keeps the SQLOLEDB form; 1 selects the OraOLEDB provider, as EleccionDeOracle
    // shows.
    static QVariantMap Acceso(bool aceptar, const QString& base, const QString& servidor, int plataforma) {
        return {{QStringLiteral("Aceptar"), aceptar}, {QStringLiteral("TxtDbName"), base},
                {QStringLiteral("TxtServidor"), servidor}, {QStringLiteral("CboPlataformaDB"), plataforma}};
    }
};

TEST_F(Conexion, CadenaConstruidaAlCaracter) {
    db::DB_Dll& d = db::gDB();
    Preparar(d);
    d.OpenServerADODB(false, 3, QString(), false, false, startup::VentanaAcceso);
    // The string is matched exactly, including the blank in 'Database =' and the trailing
    // semicolon. The cursor location passed as 3 reaches the connection.
    EXPECT_EQ(d.gConnString, QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =PRUEBA;UId=usr;Pwd=pw;"));
    EXPECT_TRUE(d.gOpenFlag);
    EXPECT_EQ(d.gProveedor, QStringLiteral("SQLOLEDB"));
    EXPECT_EQ(d.gCnn->CursorLocation(), 3);
    EXPECT_TRUE(d.gEsAdmin);   // ValidaAdmin False

    db::DB_Dll& e = db::gDBEstadisticas();
    Preparar(e);
    e.gProveedor = QStringLiteral("otro");
    e.gExtended = QStringLiteral("Application Name=vq;");
    // A given string of blanks counts as none, so the string is built, gProveedor 'otro' is
    // replaced, and gExtended is appended at the end.
    e.OpenServerADODB(false, 3, QStringLiteral("   "), false, false, startup::VentanaAcceso);
    EXPECT_EQ(e.gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =PRUEBA;UId=usr;Pwd=pw;Application Name=vq;"));
    EXPECT_TRUE(e.gOpenFlag);
}

TEST_F(Conexion, ValoresConPuntoYComaNoCambianLaCadena) {
    db::DB_Dll& d = db::gDB();
    Preparar(d);
    d.gUserPassWord = QStringLiteral("a;Database =OTRA");
    d.OpenServerADODB(false, 3, QString(), false, false, startup::VentanaAcceso);
    // A password holding a semicolon is wrapped in braces, so it cannot add a second Database key.
    EXPECT_EQ(d.gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=sqlite;Database =PRUEBA;UId=usr;Pwd={a;Database =OTRA};"));
}

// A name opening with a quote is quoted too: it cannot swallow the login and
// password that follow it, on the SQL Server form as on the Oracle one.
TEST_F(Conexion, ValoresConComillaInicialNoTraganLasDemasClaves) {
    db::DB_Dll& d = db::gDB();
    for (const QString& servidor : {QStringLiteral("sqlite"), QStringLiteral("#ora")}) {
        for (const QString& base : {QStringLiteral("'DEMO"), QStringLiteral("\"DEMO"), QStringLiteral("'DE;MO'")}) {
            Preparar(d, base);
            d.gServidor = servidor;
            d.OpenServerADODB(false, 3, QString(), false, false, startup::VentanaAcceso);
            // The string is parsed back. For a server starting with '#', the name lands in
            // servidor, not base, hence the choice made on the next line.
            const ado::ParametrosConexion p = ado::LeerCadenaConexion(d.gConnString);
            EXPECT_EQ(p.base.isEmpty() ? p.servidor : p.base, base) << base.toStdString();
            EXPECT_EQ(p.usuario, QStringLiteral("usr")) << base.toStdString();
            EXPECT_EQ(p.clave, QStringLiteral("pw")) << base.toStdString();
        }
    }
}

TEST_F(Conexion, CadenaDadaSeAbreSinCambios) {
    db::DB_Dll& d = db::gDB();
    const QString cadena = pruebas::CadenaSqlite(QStringLiteral("PRUEBA"));
    // A given string is stored and opened as is, with no fields rebuilt.
    d.OpenServerADODB(false, 3, cadena, false, false, startup::VentanaAcceso);
    EXPECT_EQ(d.gConnString, cadena);
    EXPECT_TRUE(d.gOpenFlag);
    EXPECT_EQ(d.gCnn->State(), ado::adStateOpen);
}

TEST_F(Conexion, DialogoMuestraLosDatosYCancelarNoAbre) {
    db::DB_Dll& d = db::gDB();
    Preparar(d);
    db::sesion().gUsuarioLogeado = QStringLiteral("ANA");
    db::sesion().gClaveUsuario = QStringLiteral("secreta");
    // The dialog is filled from the session's logged-in user and password, not from gUsuario. With
    // no reply queued it is not accepted, and the connection stays closed.
    d.OpenServerADODB(true, 3, QString(), true, true, startup::VentanaAcceso);
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    const auto& p = dialogos->preguntas[0];
    EXPECT_EQ(p.tipo, QStringLiteral("frmAcceso"));
    EXPECT_EQ(p.datos.value(QStringLiteral("TxtDbName")).toString(), QStringLiteral("PRUEBA"));
    EXPECT_EQ(p.datos.value(QStringLiteral("TxtServidor")).toString(), QStringLiteral("sqlite"));
    EXPECT_EQ(p.datos.value(QStringLiteral("TxtUserId")).toString(), QStringLiteral("ANA"));
    EXPECT_EQ(p.datos.value(QStringLiteral("TxtUserPassword")).toString(), QStringLiteral("secreta"));
    EXPECT_EQ(p.datos.value(QStringLiteral("CboPlataformaDB")).toInt(), 0);
    EXPECT_TRUE(p.datos.value(QStringLiteral("Descargar")).toBool());
    EXPECT_FALSE(d.gOpenFlag);
    EXPECT_EQ(d.gCnn->State(), ado::adStateClosed);
}

TEST_F(Conexion, DialogoAceptadoUsaLasCredencialesDeLaInstalacion) {
    // The installation's [SQL] section supplies the user and password in place of Preparar's. The
    // given string 'se reemplaza' gives way to the one built from the accepted dialog.
    EscribirInstalacion(QStringLiteral("[SQL]\nUsuario=inst\nClave=clave_inst\n"));
    db::DB_Dll& d = db::gDB();
    Preparar(d, QStringLiteral("OTRA"));
    dialogos->Responder(Acceso(true, QStringLiteral("PRUEBA"), QStringLiteral("SQLite"), 0));
    d.OpenServerADODB(true, 3, QStringLiteral("se reemplaza"), false, true, startup::VentanaAcceso);
    EXPECT_EQ(d.gUsuario, QStringLiteral("inst"));
    EXPECT_EQ(d.gUserPassWord, QStringLiteral("clave_inst"));
    EXPECT_EQ(d.gConnString,
              QStringLiteral("PROVIDER=SQLOLEDB;Server=SQLite;Database =PRUEBA;UId=inst;Pwd=clave_inst;"));
    EXPECT_TRUE(d.gOpenFlag);
}

TEST_F(Conexion, EleccionDeOracle) {
    db::DB_Dll& d = db::gDB();
    Preparar(d);
    d.gUsuario = QStringLiteral("x");
    dialogos->Responder(Acceso(true, QStringLiteral("ORCL"), QStringLiteral("servidor9"), 1));
    d.OpenServerADODB(true, 3, QString(), false, false, startup::VentanaAcceso);
    // Choosing plataforma 1 prefixes the server with '#'. The string uses the base as Data Source
    // and leaves the server name out.
    EXPECT_EQ(d.gServidor, QStringLiteral("#servidor9"));
    EXPECT_EQ(d.gProveedor, QStringLiteral("OraOLEDB.Oracle.1"));
    EXPECT_TRUE(d.gConnString.startsWith(QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=ORCL;User Id=")));
    EXPECT_FALSE(d.gConnString.contains(QStringLiteral("servidor9")));
    EXPECT_FALSE(d.gOpenFlag);   // no Oracle here: the failure is silent without MuestraError

    dialogos->Responder(Acceso(true, QStringLiteral("ORCL"), QStringLiteral("#servidor9"), 1));
    d.OpenServerADODB(true, 3, QString(), false, false, startup::VentanaAcceso);
    // A server that already starts with '#' is not prefixed again.
    EXPECT_EQ(d.gServidor, QStringLiteral("#servidor9"));
}

TEST_F(Conexion, ErrorSinMostrarDejaCerrado) {
    db::DB_Dll& d = db::gDB();
    Preparar(d, QStringLiteral("NOEXISTE"));
    // With errors not shown, a failed open leaves the connection closed and raises no prompt.
    d.OpenServerADODB(false, 3, QString(), true, false, startup::VentanaAcceso);
    EXPECT_FALSE(d.gOpenFlag);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Conexion, MensajeDeErrorDeConexionYReintento) {
    db::DB_Dll& d = db::gDB();
    Preparar(d, QStringLiteral("NOEXISTE"));
    d.gUserPassWord = QStringLiteral("clave_secreta");
    // Si to the error message reopens the access dialog, whose reply points to a base that exists,
    // so the second attempt opens.
    dialogos->Responder(ui::kSi);
    dialogos->Responder(Acceso(true, QStringLiteral("PRUEBA"), QStringLiteral("sqlite"), 0));
    d.OpenServerADODB(false, 3, QString(), false, true, startup::VentanaAcceso);
    ASSERT_EQ(dialogos->preguntas.size(), 2);
    const auto& m = dialogos->preguntas[0];
    EXPECT_EQ(m.titulo, QStringLiteral(" Error de Conexion a Base de Datos"));
    EXPECT_EQ(m.estilo, 4 + 16);
    EXPECT_TRUE(m.texto.startsWith(QStringLiteral(" Estado de Sql: ")));
    EXPECT_TRUE(m.texto.contains(QStringLiteral("\rNumero de Error: ")));
    EXPECT_TRUE(m.texto.contains(QStringLiteral("\rDescripcion: ")));
    EXPECT_TRUE(m.texto.contains(QStringLiteral("\rCodigo Nativo: ")));
    EXPECT_TRUE(m.texto.contains(QStringLiteral("\r\r\nNombre de Proceso: vqauditoria\r\r\n\r\n"
                                                "1. Verifique el Usuario, contraseña y base de datos\r\n"
                                                "2. Verifique el nombre del servidor, quizas necesite agregarle el "
                                                "nombre de la instancia, por ejemplo : sqlite\\ZOVIKIT\r\n"
                                                "3. Verifique si el inicio de sesion para el usuario usr existe"
                                                "\r\n\r\n\r\n - Desea Intentarlo Nuevamente??? ")));
    EXPECT_TRUE(m.texto.endsWith(QStringLiteral(" - Desea Intentarlo Nuevamente??? ")));
    // The message lists the error details and hints and ends with the retry question, but never
    // contains the password.
    EXPECT_FALSE(m.texto.contains(QStringLiteral("clave_secreta")));
    EXPECT_EQ(dialogos->preguntas[1].tipo, QStringLiteral("frmAcceso"));
    EXPECT_TRUE(d.gOpenFlag);
    EXPECT_EQ(d.gDBName, QStringLiteral("PRUEBA"));
}

TEST_F(Conexion, NoAlMensajeDejaCerrado) {
    db::DB_Dll& d = db::gDB();
    Preparar(d, QStringLiteral("NOEXISTE"));
    // Answering No to the error message ends the attempt closed, after just one prompt.
    dialogos->Responder(ui::kNo);
    d.OpenServerADODB(false, 3, QString(), false, true, startup::VentanaAcceso);
    EXPECT_FALSE(d.gOpenFlag);
    EXPECT_EQ(dialogos->preguntas.size(), 1);
}

TEST_F(Conexion, SegundaAperturaCierraUnaVezYReabre) {
    db::DB_Dll& d = db::gDB();
    Abrir(d, QStringLiteral("PRUEBA"));
    // Reopening an open connection closes it and opens it again, without any prompt.
    d.OpenServerADODB(false, 3, QString(), false, true, startup::VentanaAcceso);
    EXPECT_TRUE(d.gOpenFlag);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
    EXPECT_EQ(d.gCnn->State(), ado::adStateOpen);
}

TEST_F(Conexion, EstadisticasEsAdministradorSiLaPrincipalTieneUsuarios) {
    CrearBase(QStringLiteral("VQ_ESTADISTICAS"), {QStringLiteral("CREATE TABLE TA_CONFIGURACION (CLAVE VARCHAR(50))")});
    Abrir(db::gDB(), QStringLiteral("PRUEBA"));
    db::DB_Dll& e = db::gDBEstadisticas();
    // The statistics connection is marked administrator because the main base, already open, has
    // users.
    Abrir(e, QStringLiteral("VQ_ESTADISTICAS"), true, false);
    EXPECT_TRUE(e.gEsAdmin);
}

TEST_F(Conexion, AdministradorSoloTrasElControlDeIngreso) {
    struct Caso {
        const char* usuario;
        bool admin;
    };
    // Only a user whose ADMINISTRADOR is '1' becomes administrator, and the name is trimmed and
    // matched regardless of case. Users with '0', '2', a null value or no row at all do not.
    const Caso casos[] = {{"ANA", true}, {" ana ", true}, {"LUIS", false}, {"O'BRIEN", false},
                          {"EVA", false}, {"NADIE", false}};
    for (const Caso& c : casos) {
        // Instances and session are reset for each case, so no flag carries over from the case
        // before.
        db::ReiniciarInstanciasDB();
        db::sesion() = db::EstadoSesion{};
        db::sesion().gUsuarioLogeado = QString::fromUtf8(c.usuario);
        db::DB_Dll& d = db::gDB();
        Abrir(d, QStringLiteral("PRUEBA"), true, true);
        EXPECT_FALSE(d.gEsAdmin) << c.usuario;   // not before the login check
        d.ValidaAdministrador(QString::fromUtf8(c.usuario));
        EXPECT_EQ(d.gEsAdmin, c.admin) << c.usuario;
        // A later reopen decides for the same validated user.
        d.OpenServerADODB(false, 3, QString(), true, true, startup::VentanaAcceso);
        EXPECT_EQ(d.gEsAdmin, c.admin) << c.usuario;
    }
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Conexion, AccessNoSoportado) {
    // OpenLocalADODB is refused: one prompt names it, and the log records error 3251.
    dialogos->Responder(ui::kAceptar);
    db::gDB().OpenLocalADODB();
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_TRUE(dialogos->preguntas[0].titulo.contains(QStringLiteral("OpenLocalADODB")));
    EXPECT_TRUE(LeerLog().contains(QStringLiteral("(3251)")));
}

TEST_F(Conexion, InstanciasSeCreanUnaVezYSeLiberan) {
    // gDB returns the same instance on every call, separate from the statistics, gUDBC and gDBR
    // ones.
    db::DB_Dll* a = &db::gDB();
    EXPECT_EQ(a, &db::gDB());
    EXPECT_NE(a, &db::gDBEstadisticas());
    EXPECT_NE(&db::gUDBC(), &db::gDBR());
    Abrir(db::gDB(), QStringLiteral("PRUEBA"));
    // After LiberarGDB, gDB is still reachable, and its connection is closed.
    db::LiberarGDB();
    EXPECT_FALSE(db::gDB().gOpenFlag);
    EXPECT_EQ(db::gDB().gCnn->State(), ado::adStateClosed);
}

}  // namespace
