/*
 * Runs the whole start-up, IniciarAplicacion, against the demo database in the fixture folder,
 * with every dialog answered in advance from a script. Each test queues its answers in the order
 * the dialogs will appear and sets the command line on the test application. It then checks the
 * dialog sequence through Tipos, the rows written to the action and access tables, the global
 * login and connection state, and how many times the application was told to terminate. Limpiar
 * empties those two tables and resets the database instances first, so the counts start at zero.
 */
#include "base_prueba.h"
#include "platform/kit/sistema.h"
#include "startup/dialogos_inicio.h"
#include "startup/estado_inicio.h"
#include "startup/formato.h"
#include "startup/inicio.h"
#include "startup/mascaras_consultas.h"
#include "platform/ui/modal.h"
#include "startup/frm_acceso.h"
#include "support/dialogos_guionados.h"

#include <QFileInfo>
#include <QLineEdit>
#include <QPushButton>

using namespace startup;
using startup::frmAcceso;

namespace {

// Builds the reply the scripted frmAcceso returns: Aceptar set to true, the four text boxes, and
// the platform combo at its first entry.
QVariantMap Acceso(const QString& usuario, const QString& clave, const QString& base = QStringLiteral("DEMO"),
                   const QString& servidor = QStringLiteral("sqlite")) {
    return {{QStringLiteral("Aceptar"), true},
            {QStringLiteral("TxtUserId"), usuario},
            {QStringLiteral("TxtUserPassword"), clave},
            {QStringLiteral("TxtDbName"), base},
            {QStringLiteral("TxtServidor"), servidor},
            {QStringLiteral("CboPlataformaDB"), 0}};
}

class Inicio : public pruebas::EntornoBase {
protected:
    // The banner is closed both before and after each test, so a banner left open does not leak
    // into the next test. gConsultas is also set back to its defaults.
    void SetUp() override {
        pruebas::EntornoBase::SetUp();
        CartelCerrar();
        gConsultas() = ConfiguracionConsultas();
        // With this password the first login check fails, so tests that keep this line script the
        // error message and a frmAcceso reply next.
        app->lineaComandos = QStringLiteral("@Server=PC/sqlite:1433; @DbName=DEMO; @Usuario=ADMINISTRADOR; "
                                            "@Password=mala; @Caja=1;");
    }
    void TearDown() override {
        CartelCerrar();
        pruebas::EntornoBase::TearDown();
    }

    // The banner's two calls at the start.
    void ResponderCartel() {
        // Answers are consumed in the order they were queued, so these two must be queued before
        // the test's own answers.
        dialogos->Responder(QVariant());
        dialogos->Responder(QVariant());
    }
    // Flattens the dialogs asked into names, reporting a Dll_Display call by its Operacion value
    // instead of its type.
    QStringList Tipos() const {
        QStringList t;
        for (const ui::Pregunta& p : dialogos->preguntas)
            t.append(p.tipo == QStringLiteral("Dll_Display") ? p.datos.value(QStringLiteral("Operacion")).toString()
                                                               : p.tipo);
        return t;
    }
    QList<QVariantList> Acciones() {
        return Filas(QStringLiteral("SELECT Tipo_accion, SYSTEMUSER, IdComplemento FROM V_MV_CPTEACCIONES"));
    }
    QList<QVariantList> Ingresos() {
        return Filas(QStringLiteral("SELECT Maquina, Usuario, Formulario, Tarea, Ingreso, NombreUsuario FROM Control_Acceso"));
    }
    void Limpiar() {
        Abrir();
        Ejecutar(QStringLiteral("DELETE FROM V_MV_CPTEACCIONES"));
        Ejecutar(QStringLiteral("DELETE FROM Control_Acceso"));
        // Without this reset the start-up would find the connection Abrir opened and skip the
        // command line, as ConLaConexionAbiertaSoloCompruebaYRegistra shows.
        db::ReiniciarInstanciasDB();
    }
};

TEST_F(Inicio, ClaveMalaReintentoFallidoYReintentoBueno) {
    Limpiar();
    // The script runs in this order: the banner, the wrong-password message, a retry with another
    // wrong password and its message, the right password, and finally the banner's close.
    ResponderCartel();
    dialogos->Responder(ui::kAceptar);                                           // "El usuario o clave..."
    dialogos->Responder(Acceso(QStringLiteral("ADMINISTRADOR"), QStringLiteral("otra")));
    dialogos->Responder(ui::kAceptar);                                           // "Usuario o Clave incorrecta"
    dialogos->Responder(Acceso(QStringLiteral("ADMINISTRADOR"), QStringLiteral("ADMIN")));
    dialogos->Responder(QVariant());                                             // banner closes

    IniciarAplicacion();

    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_EQ(dialogos->sinRespuesta, 0);
    EXPECT_EQ(Tipos(), (QStringList{QStringLiteral("CartelInicio"), QStringLiteral("CartelMostrar"), QStringLiteral("Mensaje"),
                                    QStringLiteral("frmAcceso"), QStringLiteral("Mensaje"), QStringLiteral("frmAcceso"),
                                    QStringLiteral("CartelCerrar")}));
    const QList<ui::Pregunta>& p = dialogos->preguntas;
    EXPECT_EQ(p[0].datos.value(QStringLiteral("Titulo")).toString(), QStringLiteral("Conectando Base de Datos"));
    EXPECT_EQ(p[1].datos.value(QStringLiteral("Linea1")).toString(), QStringLiteral("Iniciando Aplicacion"));
    EXPECT_EQ(p[1].datos.value(QStringLiteral("Linea2")).toString(), QStringLiteral("vqauditoria"));
    EXPECT_EQ(p[1].datos.value(QStringLiteral("Linea3")).toString(), QStringLiteral("Espere por favor"));
    EXPECT_EQ(p[2].texto, QStringLiteral("El usuario o clave en la base de datos es incorrecto!\r\nIntentelo nuevamente"));
    EXPECT_EQ(p[2].titulo, QStringLiteral("Atencion!"));
    EXPECT_EQ(p[2].estilo, ui::kIconoCritico);
    EXPECT_EQ(p[3].datos.value(QStringLiteral("TxtDbName")).toString(), QStringLiteral("DEMO"));
    EXPECT_EQ(p[3].datos.value(QStringLiteral("TxtServidor")).toString(), QStringLiteral("sqlite"));
    EXPECT_EQ(p[3].datos.value(QStringLiteral("TxtUserId")).toString(), QStringLiteral("ADMINISTRADOR"));
    // The first frmAcceso is filled from the command line, password included.
    EXPECT_EQ(p[3].datos.value(QStringLiteral("TxtUserPassword")).toString(), QStringLiteral("mala"));
    EXPECT_EQ(p[4].texto, QStringLiteral("Usuario o Clave incorrecta"));
    EXPECT_EQ(p[4].titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(p[4].estilo, ui::kIconoInformacion);
    // The retry dialog shows the password typed last, not the one from the command line.
    EXPECT_EQ(p[5].datos.value(QStringLiteral("TxtUserPassword")).toString(), QStringLiteral("otra"));

    // The failed retry left its action row.
    const auto acciones = Acciones();
    ASSERT_EQ(acciones.size(), 1);
    EXPECT_EQ(acciones[0][0].toString(), QStringLiteral("A"));
    EXPECT_EQ(acciones[0][1].toString(), QStringLiteral("Intento de inicio de sesion fallido"));
    EXPECT_EQ(acciones[0][2].toInt(), 0);

    // The log-in row.
    const auto ingresos = Ingresos();
    ASSERT_EQ(ingresos.size(), 1);
    EXPECT_EQ(ingresos[0][0].toString(), kit::Sistema().NombreEquipo().trimmed().toUpper());
    EXPECT_EQ(ingresos[0][1].toString(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(ingresos[0][2].toString(), QStringLiteral("VQAUDITORIA"));
    EXPECT_EQ(ingresos[0][3].toString(), QStringLiteral("INFORME DE AUDITORÍA"));
    // Ingreso may come back as a QDateTime or as text, so both are accepted. Either way the stored
    // text begins with the dd/MM/yy HH:mm form and has no seconds.
    const QVariant ingreso = ingresos[0][4];
    const QDateTime cuando =
        ingreso.typeId() == QMetaType::QDateTime ? ingreso.toDateTime() : LeerFecha(ingreso.toString());
    EXPECT_EQ(cuando, QDateTime(QDate(2024, 3, 5), QTime(14, 7)));
    EXPECT_EQ(Filas(QStringLiteral("SELECT substr(Ingreso, 1, 30) FROM Control_Acceso")).value(0).value(0).toString(),
              QStringLiteral("05/03/24 14:07"));
    EXPECT_EQ(ingresos[0][5].toString(), QStringLiteral("ADMINISTRADOR"));

    // The login state and the connection.
    const db::DB_Dll& d = db::gDB();
    const kit::Sistema s;
    // The section key is the machine name and the workstation user, upper-cased, joined by '|' and
    // cut to 50 characters.
    EXPECT_EQ(gSeccionPC, (s.NombreEquipo().toUpper() + QLatin1Char('|') + s.UsuarioEquipo().toUpper()).left(50));
    EXPECT_EQ(gCaja, QStringLiteral("1"));
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(db::sesion().gClaveUsuario, QStringLiteral("ADMIN"));
    EXPECT_TRUE(d.gEsAdmin);
    EXPECT_EQ(d.gServidor, QStringLiteral("sqlite"));
    // The DSN is rebuilt from the connection's own user and password fields rather than from the
    // command line values.
    EXPECT_EQ(gCadenaDSN, QStringLiteral("DSN=DEMO; UID=") + d.gUsuario + QStringLiteral("; PWD=") + d.gUserPassWord);
    EXPECT_EQ(gTimeOut, 120);   // the demo's statistics setting
    EXPECT_EQ(d.gCnn->CommandTimeout(), 120);
    EXPECT_EQ(d.gCnn->IsolationLevel(), ado::adXactReadUncommitted);
    EXPECT_EQ(gCantidadDecimales, QStringLiteral("2"));
    EXPECT_EQ(gDLLPrint().pPathSistema, Carpeta() + QLatin1Char('/'));
    EXPECT_TRUE(gConsultas().gUsarMascarasConsultas);
    EXPECT_EQ(gConsultas().gConnString, d.gConnString);
    EXPECT_EQ(QFileInfo(Ruta(QStringLiteral("consultas.qxv"))).size(), 11 * 1202);
    EXPECT_FALSE(CartelAbierto());
}

// On a workstation with no registered connection, "Conectar" registers this
// one first and the dialog fills its boxes again: the login is still the one
// typed when "Conectar" was pressed.
TEST_F(Inicio, LaClaveCorregidaEnElDialogoConectaAunqueElRegistroRellenaLasCajas) {
    Limpiar();
    ASSERT_FALSE(QFileInfo::exists(Ruta(QStringLiteral("BASES.TXT"))));
    ResponderCartel();
    dialogos->Responder(ui::kAceptar);   // "El usuario o clave..."
    QVariantMap respuesta;
    // The answer is computed when frmAcceso is asked. AlAparecer hooks the real form as it opens,
    // types the right password and presses Aceptar, and p.ventana runs that form with the scripted
    // data to produce its reply.
    dialogos->Responder(ui::DialogosGuionados::Calculada([&](const ui::Pregunta& p) {
        AlAparecer<frmAcceso> al([](frmAcceso* f) {
            f->TxtUserPassword->setText(QStringLiteral("ADMIN"));
            f->bcAceptar->click();
        });
        // The reply is captured so the test can check that the returned login carries the
        // corrected password.
        respuesta = p.ventana(p.datos).toMap();
        return QVariant(respuesta);
    }));
    dialogos->Responder(QVariant());     // banner closes

    IniciarAplicacion();

    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_EQ(Tipos(), (QStringList{QStringLiteral("CartelInicio"), QStringLiteral("CartelMostrar"),
                                    QStringLiteral("Mensaje"), QStringLiteral("frmAcceso"),
                                    QStringLiteral("CartelCerrar")}));
    // BASES.TXT was absent before the start-up and is present after it, which shows that Conectar
    // registered the connection.
    EXPECT_TRUE(QFileInfo::exists(Ruta(QStringLiteral("BASES.TXT"))));
    EXPECT_EQ(respuesta.value(QStringLiteral("TxtUserId")).toString(), QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(respuesta.value(QStringLiteral("TxtUserPassword")).toString(), QStringLiteral("ADMIN"));
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("ADMINISTRADOR"));
    // A login corrected inside the same dialog leaves no failed-attempt action row.
    EXPECT_TRUE(Acciones().isEmpty());
    ASSERT_EQ(Ingresos().size(), 1);
    EXPECT_EQ(Ingresos()[0][1].toString(), QStringLiteral("ADMINISTRADOR"));
}

TEST_F(Inicio, UnReintentoConOtraBaseConectaAllaYVuelveAComprobar) {
    Limpiar();
    // A copy of the demo database under the name DEMO2 lets the retry reach another base that has
    // the same users.
    ASSERT_TRUE(QFile::copy(Ruta(QStringLiteral("DEMO.sqlite")), Ruta(QStringLiteral("DEMO2.sqlite"))));
    ResponderCartel();
    dialogos->Responder(ui::kAceptar);
    dialogos->Responder(Acceso(QStringLiteral("ANA"), QStringLiteral("ana"), QStringLiteral("DEMO2")));
    dialogos->Responder(QVariant());
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_EQ(dialogos->sinRespuesta, 0);
    EXPECT_EQ(db::gDB().gDBName, QStringLiteral("DEMO2"));
    EXPECT_TRUE(db::gDB().gOpenFlag);
    // The first 15 characters are exactly "DSN=DEMO2; UID=".
    EXPECT_EQ(gCadenaDSN.left(15), QStringLiteral("DSN=DEMO2; UID="));
    const auto filas = Filas(QStringLiteral("SELECT Usuario FROM Control_Acceso"));
    ASSERT_EQ(filas.size(), 1);
    EXPECT_EQ(filas[0][0].toString(), QStringLiteral("ANA"));
}

TEST_F(Inicio, SinCadenaSeArmaDesdeElIniCuandoSeLoPide) {
    Limpiar();
    app->lineaComandos.clear();
    ResponderCartel();
    // With an empty command line and usaIni set to true, only the banner's close needs an answer;
    // no login dialog is asked.
    dialogos->Responder(QVariant());
    bool usaIni = true;
    QString parametros, cadena;
    int cursor = 3;
    IniciarAplicacion(usaIni, parametros, cadena, cursor);
    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_EQ(gCaja, QStringLiteral("1"));
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("ADMINISTRADOR"));
    EXPECT_EQ(Ingresos().size(), 1);
}

TEST_F(Inicio, ServidorOracle) {
    // A server name starting with '#' selects Oracle. The '#' is dropped from gServidor, and the
    // connection string names the Oracle OLE DB provider with the database as Data Source.
    app->lineaComandos = QStringLiteral("@Server=#ORCL; @DbName=XE; @Usuario=SCOTT; @Password=tiger;");
    ResponderCartel();
    dialogos->Responder(ui::kNo);   // the connection error: do not retry
    bool usaIni = false;
    QString parametros, cadena;
    int cursor = 3;
    IniciarAplicacion(usaIni, parametros, cadena, cursor);
    EXPECT_EQ(cadena, QStringLiteral("Provider=OraOLEDB.Oracle.1;Data Source=XE;User Id=SCOTT;Password=tiger;"));
    EXPECT_EQ(db::gDB().gServidor, QStringLiteral("ORCL"));
    EXPECT_EQ(db::gDB().gConnString, cadena);
    EXPECT_EQ(app->terminaciones, 1);
}

TEST_F(Inicio, UnaComprobacionQueNoSePuedeLeerTermina) {
    Abrir();
    // Dropping TA_USUARIOS makes both reads of the user fail. Answering Abortar to each read leads
    // to one termination, with the banner closed.
    Ejecutar(QStringLiteral("DROP TABLE TA_USUARIOS"));
    db::ReiniciarInstanciasDB();
    ResponderCartel();
    dialogos->Responder(ui::kAbortar);   // the settings loader's read of the user
    dialogos->Responder(ui::kAbortar);   // the login check's query
    dialogos->Responder(QVariant());     // the banner closes
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 1);
    EXPECT_EQ(dialogos->sinRespuesta, 0);
    EXPECT_EQ(Tipos().last(), QStringLiteral("CartelCerrar"));
    EXPECT_FALSE(CartelAbierto());
}

TEST_F(Inicio, TresIntentosFallidosTerminan) {
    Limpiar();
    ResponderCartel();
    dialogos->Responder(ui::kAceptar);
    // Each failed try uses up one frmAcceso reply and one error message. The too-many-tries
    // message follows the third failure.
    for (int i = 0; i < 3; ++i) {
        dialogos->Responder(Acceso(QStringLiteral("ADMINISTRADOR"), QStringLiteral("no")));
        dialogos->Responder(ui::kAceptar);
    }
    dialogos->Responder(ui::kAceptar);   // "Demasiados intentos..."
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 1);
    ASSERT_FALSE(dialogos->preguntas.isEmpty());
    EXPECT_EQ(dialogos->preguntas.last().texto,
              QStringLiteral("Demasiados intentos para iniciar sesión!\r\nComuniquese con el administrador de sistemas"));
    EXPECT_EQ(dialogos->preguntas.last().titulo, QStringLiteral("Atencion!"));
    EXPECT_EQ(Acciones().size(), 3);
    EXPECT_TRUE(Ingresos().isEmpty());
    EXPECT_FALSE(db::gDB().gEsAdmin);
}

TEST_F(Inicio, ElDialogoCerradoSinConectarTermina) {
    Limpiar();
    ResponderCartel();
    dialogos->Responder(ui::kAceptar);
    // A reply with Aceptar set to false counts as closing the dialog without connecting. The
    // start-up ends there, so no banner close is asked.
    dialogos->Responder(QVariantMap{{QStringLiteral("Aceptar"), false}});
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 1);
    EXPECT_EQ(Tipos().last(), QStringLiteral("frmAcceso"));
    EXPECT_TRUE(Acciones().isEmpty());
    EXPECT_TRUE(Ingresos().isEmpty());
}

TEST_F(Inicio, UnaConexionQueNoAbreTermina) {
    app->lineaComandos = QStringLiteral("@Server=sqlite; @DbName=NO_EXISTE; @Usuario=ANA; @Password=ana;");
    ResponderCartel();
    dialogos->Responder(ui::kNo);   // the database object's connection error: do not retry
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 1);
    EXPECT_FALSE(db::gDB().gOpenFlag);
    // Only the connection error follows the banner, and the banner is left without a close call.
    EXPECT_EQ(Tipos(), (QStringList{QStringLiteral("CartelInicio"), QStringLiteral("CartelMostrar"), QStringLiteral("Mensaje")}));
}

TEST_F(Inicio, SinServidorPideLosDatosDeConexion) {
    // Without @Server the database object asks for the connection data itself, and the empty
    // answer counts as a cancel.
    app->lineaComandos = QStringLiteral("@DbName=DEMO; @Usuario=ANA; @Password=ana;");
    ResponderCartel();
    dialogos->Responder(QVariant());   // the database object's dialog, cancelled
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 1);
    EXPECT_EQ(Tipos().last(), QStringLiteral("frmAcceso"));
}

TEST_F(Inicio, CadenaDeInicioLeidaPorSusReglas) {
    // @UsuarioLogeado blank: the user of @Usuario; @Caja without its ";" closes
    // the banner at once and leaves the till empty; the rest goes on.
    app->lineaComandos = QStringLiteral("@usuario= ANA ; @UsuarioLogeado= ; @PASSWORD=ana; @server=x/sqlite:1; "
                                        "@dbname=DEMO; @ParametroAdicional = EXTRA ; @Caja=7");
    Limpiar();
    ResponderCartel();
    dialogos->Responder(QVariant());   // banner closed after the failed @Caja
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_EQ(dialogos->sinRespuesta, 0);
    EXPECT_EQ(Tipos(), (QStringList{QStringLiteral("CartelInicio"), QStringLiteral("CartelMostrar"),
                                    QStringLiteral("CartelCerrar")}));
    // Keys match regardless of case, and values are trimmed, so " ANA " becomes ANA and " EXTRA "
    // becomes EXTRA.
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("ANA"));
    EXPECT_EQ(gCaja, QString());
    EXPECT_EQ(gParametroAdicional, QStringLiteral("EXTRA"));
    // ANA logs in without administrator rights, unlike ADMINISTRADOR in the first test.
    EXPECT_FALSE(db::gDB().gEsAdmin);
    EXPECT_EQ(Ingresos().size(), 1);
}

TEST_F(Inicio, UnaClaveSinPuntoYComaDejaLaClaveQueHabia) {
    // The failed read of @Password skips its assignment: the password the
    // process already held stays, and the start-up goes on without the banner.
    app->lineaComandos = QStringLiteral("@Server=sqlite; @DbName=DEMO; @Usuario=ANA; @Caja=2; @Password=otra");
    Limpiar();
    // This password is set before the start-up, so the failed read of @Password has a held
    // password to leave in place.
    db::sesion().gClaveUsuario = QStringLiteral("ana");
    ResponderCartel();
    dialogos->Responder(QVariant());   // banner closed after the failed @Password
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_EQ(dialogos->sinRespuesta, 0);
    EXPECT_EQ(Tipos(), (QStringList{QStringLiteral("CartelInicio"), QStringLiteral("CartelMostrar"),
                                    QStringLiteral("CartelCerrar")}));
    EXPECT_EQ(db::sesion().gClaveUsuario, QStringLiteral("ana"));
    // @Caja comes before the bad @Password on the line and still took its value.
    EXPECT_EQ(gCaja, QStringLiteral("2"));
    EXPECT_EQ(Ingresos().size(), 1);
}

TEST_F(Inicio, TiempoDeEsperaDeLaBaseDeEstadisticas) {
    struct Caso {
        const char* valor;   // null: no row
        int esperado;
        const char* guardado;
    };
    // A positive TIMEOUT such as 45 is used as it is. A value of 0, text, or no row at all falls
    // back to 90 and stores 0. The value 99999 also falls back to 90, but it stays stored.
    const Caso casos[] = {{"45", 45, "45"}, {"0", 90, "0"}, {"abc", 90, "0"}, {nullptr, 90, "0"}, {"99999", 90, "99999"}};
    for (const Caso& c : casos) {
        // The instances are reset on both sides of the setup, so ConectarEstadisticas opens its
        // own connection and reads the row just written.
        db::ReiniciarInstanciasDB();
        AbrirEstadisticas();
        db::DB_Dll& est = db::gDBEstadisticas();
        Ejecutar(est, QStringLiteral("DELETE FROM TA_CONFIGURACION"));
        if (c.valor)
            Ejecutar(est, QStringLiteral("INSERT INTO TA_CONFIGURACION (CLAVE, VALOR) VALUES ('TIMEOUT', '%1')")
                              .arg(QString::fromUtf8(c.valor)));
        db::ReiniciarInstanciasDB();
        Abrir();
        ConectarEstadisticas();
        EXPECT_EQ(gTimeOut, c.esperado) << (c.valor ? c.valor : "(sin fila)");
        // Exactly one row must remain, so a missing row is inserted and an existing row is updated
        // in place.
        const auto filas = Filas(db::gDBEstadisticas(), QStringLiteral("SELECT CLAVE, VALOR, GRUPO FROM TA_CONFIGURACION"));
        ASSERT_EQ(filas.size(), 1);
        EXPECT_EQ(filas[0][1].toString(), QString::fromUtf8(c.guardado));
    }
}

TEST_F(Inicio, SinBaseDeEstadisticasNoventaSegundos) {
    ASSERT_TRUE(QFile::remove(Ruta(QStringLiteral("VQ_ESTADISTICAS.sqlite"))));
    Abrir();
    ConectarEstadisticas();
    EXPECT_EQ(gTimeOut, 90);
    EXPECT_FALSE(db::gDBEstadisticas().gOpenFlag);
    EXPECT_TRUE(dialogos->preguntas.isEmpty());
}

TEST_F(Inicio, ConLaConexionAbiertaSoloCompruebaYRegistra) {
    Limpiar();
    Abrir();
    // With Abrir's connection still open and a session user and password set, the start-up only
    // checks the login and writes the access row.
    db::sesion().gUsuarioLogeado = QStringLiteral("ANA");
    db::sesion().gClaveUsuario = QStringLiteral("ana");
    app->lineaComandos = QStringLiteral("@Caja=9;");
    ResponderCartel();
    dialogos->Responder(QVariant());
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_EQ(gCaja, QString());   // the string was not read
    EXPECT_EQ(Ingresos().size(), 1);
}

TEST_F(Inicio, UnArchivoDeMascarasQueNoSePuedeCrearSigueSinMascaras) {
    // A folder named consultas.qxv stops the masks file from being created. The start-up then
    // shows one message, turns masks off and carries on.
    ASSERT_TRUE(QDir(Carpeta()).mkdir(QStringLiteral("consultas.qxv")));
    pruebas::VariableEntorno temp("TEMP", "x");
    pruebas::VariableEntorno tmp("TMP", Carpeta().toLocal8Bit());
    app->lineaComandos = QStringLiteral("@Server=sqlite; @DbName=DEMO; @Usuario=ANA; @Password=ana;");
    ResponderCartel();
    dialogos->Responder(ui::kAceptar);   // the error is shown
    dialogos->Responder(QVariant());
    IniciarAplicacion();
    EXPECT_EQ(app->terminaciones, 0);
    EXPECT_FALSE(gConsultas().gUsarMascarasConsultas);
    EXPECT_EQ(Tipos(), (QStringList{QStringLiteral("CartelInicio"), QStringLiteral("CartelMostrar"), QStringLiteral("Mensaje"),
                                    QStringLiteral("CartelCerrar")}));
}

}  // namespace
