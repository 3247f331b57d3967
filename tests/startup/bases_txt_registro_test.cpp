/*
 * Checks how the start-up code registers connections in BASES.TXT, fills the status bar, launches
 * sibling programs and picks the skin from the INI file, all against a DEMO base on the shared
 * connection. The fixture opens that shared connection first. Each test then drives the login
 * dialog or a start-up function and checks three things: the files written in the test directory,
 * the questions recorded by the scripted answerer, and that the shared connection stayed open with
 * its own credentials. Helper programs are shell scripts that write their argument count and first
 * argument to a file. The tests poll for that file because the programs run on their own.
 */
#include "ventanas_acceso_comun.h"

#include "platform/kit/texto.h"
#include "startup/barra_estado.h"
#include "startup/estado_inicio.h"
#include "startup/frm_acceso.h"
#include "startup/instalacion_inicio.h"
#include "startup/menu_exes.h"
#include "startup/skin.h"
#include "platform/kit/sistema.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace {

using startup::frmAcceso;

// The shared connection open on DEMO, as the start-up leaves it.
class RegistroPrueba : public AccesoPrueba {
protected:
    // Opens the shared connection as sa with password secreto, so later checks can tell it apart
    // from what the dialog typed; the assert stops the test body when no connection could be
    // opened.
    void SetUp() override {
        AccesoPrueba::SetUp();
        CrearBase(QStringLiteral("DEMO"));
        db::DB_Dll& d = db::gDB();
        d.gServidor = QStringLiteral("sqlite");
        d.gDBName = QStringLiteral("DEMO");
        d.gUsuario = QStringLiteral("sa");
        d.gUserPassWord = QStringLiteral("secreto");
        d.OpenServerADODB(false, 3, QString(), false, false, startup::VentanaAcceso);
        ASSERT_TRUE(d.gOpenFlag);
    }
    // Spins a local event loop every 20 ms until the file exists or 5000 ms pass, then waits 50 ms
    // more so the writer can finish; it never fails by itself, the read that follows does.
    void EsperarArchivo(const QString& nombre) {
        QElapsedTimer reloj;
        reloj.start();
        while (!QFile::exists(dir.filePath(nombre)) && reloj.elapsed() < 5000) {
            QEventLoop bucle;
            QTimer::singleShot(20, &bucle, &QEventLoop::quit);
            bucle.exec();
        }
        QEventLoop bucle;
        QTimer::singleShot(50, &bucle, &QEventLoop::quit);
        bucle.exec();
    }
    // Gives the script owner read, write and execute rights only, which is enough for it to be
    // started as a program.
    void Guion(const QString& nombre, const QByteArray& cuerpo) {
        EscribirArchivo(nombre, "#!/bin/sh\n" + cuerpo);
        QFile(dir.filePath(nombre)).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner);
    }
};

// The typed user ana becomes the session user, yet the row written carries sa and the coded
// secreto, so registering went through a connection built from the shared settings rather than the
// typed ones.
TEST_F(RegistroPrueba, ConectarSinArchivoRegistraEnUnaConexionAparte) {
    frmAcceso& f = startup::FormularioAcceso();
    f.TxtDbName->setText(QStringLiteral(" DEMO "));
    f.TxtServidor->setText(QStringLiteral("sqlite"));
    f.TxtUserId->setText(QStringLiteral("ana"));
    f.TxtUserPassword->setText(QStringLiteral("clave"));
    f.TxtPuerto->setText(QStringLiteral("0"));
    f.Conectar();
    EXPECT_TRUE(f.Aceptar);
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("ana"));
    EXPECT_EQ(db::sesion().gClaveUsuario, QStringLiteral("clave"));

    // The row stores the coded shared password, never the typed clave.
    const QByteArray clave = kit::Texto().CodificarClave(QStringLiteral("secreto")).toLatin1();
    // Row layout is label (base, slash, upper-case server), base, user, coded password, server,
    // ended by CRLF; the spaces typed around DEMO are gone.
    EXPECT_EQ(LeerArchivo(QStringLiteral("BASES.TXT")), "DEMO / SQLITE,DEMO,sa," + clave + ",sqlite\r\n");
    // The list is filled again and its first entry copied into the boxes.
    ASSERT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("sqlite"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("DEMO"));
    EXPECT_EQ(f.TxtUserPassword->text(), QString());
    // The port box showed 0 before; after the first entry is copied in it reads 1433.
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1433"));
    // The found entry keeps the plain password even though the password box is left empty.
    EXPECT_EQ(f.Encontrada().Password, QStringLiteral("secreto"));
    EXPECT_TRUE(Mensajes().isEmpty()) << Mensajes().join('|').toStdString();

    // The shared connection and its credentials are untouched.
    EXPECT_TRUE(db::gDB().gOpenFlag);
    // Both the flag and the connection's own state are checked, since either alone could disagree
    // with the other.
    EXPECT_EQ(db::gDB().gCnn->State(), ado::adStateOpen);
    EXPECT_EQ(db::gDB().gUsuario, QStringLiteral("sa"));
    EXPECT_EQ(db::gDB().gDBName, QStringLiteral("DEMO"));
}

// 'demo' with 'SQLite:1500' must match the stored 'DEMO / SQLITE' row, so case and a port suffix
// on the server are ignored when looking for duplicates.
TEST_F(RegistroPrueba, RegistrarDosVecesLaMismaConexionAvisaYNoEscribe) {
    EscribirArchivo(QStringLiteral("BASES.TXT"), "DEMO / SQLITE,DEMO,sa,x,sqlite\r\n");
    frmAcceso& f = startup::FormularioAcceso();
    f.TxtDbName->setText(QStringLiteral("demo"));
    f.TxtServidor->setText(QStringLiteral("SQLite:1500"));
    f.CmdRegistrar->click();
    // Exactly one informative question, and the file stays byte for byte as seeded.
    ASSERT_EQ(guion->preguntas.size(), 1);
    EXPECT_EQ(guion->preguntas[0].texto, QStringLiteral("La conexion que intenta registrar ya existe "));
    EXPECT_EQ(guion->preguntas[0].titulo, QStringLiteral("Atencion"));
    EXPECT_EQ(guion->preguntas[0].estilo, ui::kIconoInformacion);
    EXPECT_EQ(LeerArchivo(QStringLiteral("BASES.TXT")), QByteArray("DEMO / SQLITE,DEMO,sa,x,sqlite\r\n"));
}

// The failure message names the server trimmed, 'sqlite' from ' sqlite ', and no BASES.TXT is
// created while the shared connection stays open.
TEST_F(RegistroPrueba, ConexionQueNoAbreAvisaYNoEscribe) {
    frmAcceso& f = startup::FormularioAcceso();
    f.TxtDbName->setText(QStringLiteral("NOEXISTE"));
    f.TxtServidor->setText(QStringLiteral(" sqlite "));
    f.CmdRegistrar->click();
    ASSERT_EQ(Mensajes().size(), 1);
    EXPECT_EQ(Mensajes()[0], QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR sqlite VERIFIQUE EL NOMBRE DE "
                                            "USUARIO Y PASSWORD INGRESADO"));
    EXPECT_EQ(guion->preguntas[0].titulo, QStringLiteral("AVISO AL OPERADOR"));
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("BASES.TXT"))));
    EXPECT_TRUE(db::gDB().gOpenFlag);
    // Typed text never adds keys to the tested connection string.
    f.TxtDbName->setText(QStringLiteral("x;Server=sqlite;Database=DEMO"));
    f.TxtServidor->setText(QStringLiteral("nada"));
    f.CmdRegistrar->click();
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("BASES.TXT"))));
}

// A comma typed into the dialog is refused with a message before any
// connection is tried; the file is left as it was.
TEST_F(RegistroPrueba, ComaEnUnCampoSeRechazaConMensaje) {
    EscribirArchivo(QStringLiteral("BASES.TXT"), "OTRA / X,otra,sa,x,x\r\n");
    frmAcceso& f = startup::FormularioAcceso();
    const std::pair<QString, QString> casos[] = {{QStringLiteral("DE,MO"), QStringLiteral("sqlite")},
                                                 {QStringLiteral("DEMO"), QStringLiteral("sqlite,1")}};
    // One case puts the comma in the base, the other in the server; clearing the questions lets
    // each round count exactly one message.
    for (const auto& [base, servidor] : casos) {
        guion->preguntas.clear();
        f.TxtDbName->setText(base);
        f.TxtServidor->setText(servidor);
        f.CmdRegistrar->click();
        ASSERT_EQ(guion->preguntas.size(), 1) << base.toStdString();
        EXPECT_TRUE(guion->preguntas[0].texto.contains(QStringLiteral("contiene una coma")))
            << guion->preguntas[0].texto.toStdString();
        EXPECT_EQ(guion->preguntas[0].titulo, QStringLiteral("AVISO AL OPERADOR"));
        EXPECT_EQ(LeerArchivo(QStringLiteral("BASES.TXT")), QByteArray("OTRA / X,otra,sa,x,x\r\n"));
    }
    EXPECT_TRUE(db::gDB().gOpenFlag);
}

// With a BASES.TXT present, a successful registration starts ODBC.exe from the test directory.
TEST_F(RegistroPrueba, ConRegistroSeIniciaElAyudanteOdbc) {
    Guion(QStringLiteral("ODBC.exe"), "printf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/odbc.out\"\n");
    EscribirArchivo(QStringLiteral("BASES.TXT"), "OTRA / X,otra,sa,x,x\r\n");
    frmAcceso& f = startup::FormularioAcceso();
    f.TxtDbName->setText(QStringLiteral("DEMO "));
    f.TxtServidor->setText(QStringLiteral("sqlite"));
    f.CmdRegistrar->click();
    EsperarArchivo(QStringLiteral("odbc.out"));
    // '1|' shows the server and base string reaches the helper as one argument.
    EXPECT_EQ(LeerArchivo(QStringLiteral("odbc.out")), QByteArray("1|Server=sqlite;DB=DEMO;"));
    // The old row stays first and the new DEMO row is appended after it, so the list now has two
    // entries.
    EXPECT_EQ(f.lstBases->count(), 2);
    EXPECT_TRUE(LeerArchivo(QStringLiteral("BASES.TXT")).startsWith("OTRA / X,otra,sa,x,x\r\nDEMO / SQLITE,DEMO,sa,"));
}

// The cash-register table starts empty and gCaja blank, so loading the bar must choose register 1
// and insert its row.
TEST_F(RegistroPrueba, BarraDeEstadoConLaCajaQueFaltaba) {
    QString sql = QStringLiteral("CREATE TABLE V_TA_Cajas (IdCajas VARCHAR(4) COLLATE SQLSRV, "
                                 "Descripcion VARCHAR(50) COLLATE SQLSRV)");
    db::gDB().EjecutaConsultaSQL(sql);
    startup::gCaja.clear();
    db::sesion().gUsuarioLogeado.clear();
    startup::BarraEstado barra;
    barra.resize(100, 24);  // filled before its window has its size
    startup::CargarBarraEstado(&barra, QString());
    EXPECT_EQ(startup::gCaja, QStringLiteral("1"));
    EXPECT_EQ(barra.Panel(QStringLiteral("SERVER"))->text(), QStringLiteral("Srv: sqlite"));
    // The user panel shows the shared connection's user sa; the session user is blank here.
    EXPECT_EQ(barra.Panel(QStringLiteral("USUARIO"))->text(), QStringLiteral("Uid: sa"));
    EXPECT_EQ(barra.Panel(QStringLiteral("BASEDEDATOS"))->text(), QStringLiteral("Db: DEMO"));
    EXPECT_EQ(barra.Panel(QStringLiteral("BASEDEDATOS"))->toolTip(), QStringLiteral("Db: DEMO"));
    EXPECT_EQ(barra.Panel(QStringLiteral("CAJA"))->text(), QStringLiteral("1 CAJA 1"));
    // The shares hold once the bar is shown and after it is resized, whatever
    // its width when it was filled.
    barra.show();
    // Widths are checked at three sizes, one narrower than the last, so shares must follow both
    // growing and shrinking. The shares 5, 15, 15, 15, 10, 10 and 30 percent sum to 100: at a
    // total of 1000 the first panel is about 50 pixels and the last about 300, each within 2
    // pixels.
    for (int ancho : {1000, 1600, 640}) {
        barra.resize(ancho, 24);
        // Lets the layout apply the resize before widths are read.
        QCoreApplication::processEvents();
        int total = 0;
        for (int i = 1; i <= 7; ++i) total += barra.Panel(i)->width();
        // The seven panels together must cover more than 90 percent of the bar, e.g. more than 900
        // of 1000 pixels.
        EXPECT_GT(total, ancho * 9 / 10) << ancho;
        const int porcentajes[] = {5, 15, 15, 15, 10, 10, 30};
        for (int i = 1; i <= 7; ++i)
            EXPECT_NEAR(barra.Panel(i)->width(), total * porcentajes[i - 1] / 100.0, 2.0) << ancho << " " << i;
    }
    EXPECT_TRUE(guion->preguntas.isEmpty());
    ado::Recordset rs;
    db::gDB().AbrirRecordset(QStringLiteral("SELECT IdCajas, Descripcion FROM V_TA_Cajas"), rs);
    ASSERT_EQ(rs.RecordCount(), 1);
    // The inserted id is right-aligned in four characters.
    EXPECT_EQ(rs.Valor(QStringLiteral("IdCajas")).toString(), QStringLiteral("   1"));
    EXPECT_EQ(rs.Valor(QStringLiteral("Descripcion")).toString(), QStringLiteral("CAJA 1"));

    // A later call only changes the message.
    db::sesion().gUsuarioLogeado = QStringLiteral("otro");
    startup::CargarBarraEstado(&barra, QStringLiteral("Listo"));
    EXPECT_EQ(barra.Panel(QStringLiteral("MENSAJE"))->text(), QStringLiteral("Listo"));
    // The user panel still shows sa although the session user changed to otro.
    EXPECT_EQ(barra.Panel(QStringLiteral("USUARIO"))->text(), QStringLiteral("Uid: sa"));
}

// The parameter loses its leading word, the id turns positive once the program starts, and the
// whole list of settings arrives as one argument. The password's space and semicolon pass through
// unchanged.
TEST_F(RegistroPrueba, LanzadorPasaLaCadenaComoUnSoloArgumento) {
    Guion(QStringLiteral("Hermano"), "printf '%s|%s' \"$#\" \"$1\" > \"$(dirname \"$0\")/hermano.out\"\n");
    db::sesion().gUsuarioLogeado = QStringLiteral("ANA");
    db::sesion().gClaveUsuario = QStringLiteral("c l;ave");
    startup::gCaja = QStringLiteral("2");
    QString parametro = QStringLiteral("TABLA MA_CLIENTES");
    qint32 id = 0;
    startup::MenuExes(QStringLiteral("shell:hermano.exe"), parametro, id);
    EXPECT_EQ(parametro, QStringLiteral("MA_CLIENTES"));
    EXPECT_GT(id, 0);
    EsperarArchivo(QStringLiteral("hermano.out"));
    EXPECT_EQ(QString::fromUtf8(LeerArchivo(QStringLiteral("hermano.out"))),
              QStringLiteral("1|; @server=sqlite; @dbname=DEMO; @usuario=ANA; @Password=c l;ave; "
                             "@ParametroAdicional=MA_CLIENTES; ") + startup::MarcaFamilia() +
                  QStringLiteral(" ; @UsuarioLogeado = ANA; @Caja=2;"));
    EXPECT_TRUE(guion->preguntas.isEmpty());
}

// A NUL in the program's name would start the program named by the part
// before it; the launcher starts nothing and says the option is not there.
TEST_F(RegistroPrueba, LanzadorRehusaNombreConNul) {
    // The script file exists, so a launch of the text before the NUL would create hermano.out.
    Guion(QStringLiteral("hermano"), "echo x > \"$(dirname \"$0\")/hermano.out\"\n");
    for (const QString& nombre : {QStringLiteral("shell:hermano") + QChar(0) + QStringLiteral(".exe"),
                                  QStringLiteral("hermano") + QChar(0) + QStringLiteral("/../otro")}) {
        SCOPED_TRACE(nombre.toStdString());
        guion->preguntas.clear();
        QString parametro;
        qint32 id = 0;
        startup::MenuExes(nombre, parametro, id);
        // No start leaves the id at 0, and each name gives the same single notice.
        EXPECT_EQ(id, 0);
        ASSERT_EQ(guion->preguntas.size(), 1);
        EXPECT_EQ(guion->preguntas[0].texto,
                  QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
    }
    // No output file proves neither name started the script.
    EXPECT_FALSE(QFile::exists(dir.filePath(QStringLiteral("hermano.out"))));
}

// An upper-case SHELL: prefix with a Windows path is refused with a critical notice; its title
// carries an accent, unlike the registration notice.
TEST_F(RegistroPrueba, LanzadorRehusaRutasYAvisaSiNoInicia) {
    QString parametro;
    qint32 id = 0;
    startup::MenuExes(QStringLiteral("SHELL:C:\\\\Windows\\\\x.exe"), parametro, id);
    ASSERT_EQ(guion->preguntas.size(), 1);
    EXPECT_EQ(guion->preguntas[0].texto,
              QStringLiteral("Opcion no Implementada!\rComuniquese con su proveedor de sistemas"));
    EXPECT_EQ(guion->preguntas[0].titulo, QStringLiteral("Atención"));
    EXPECT_EQ(guion->preguntas[0].estilo, ui::kIconoCritico);
    EXPECT_EQ(id, 0);

    // A program that does not start goes to the error dialog; Ignore goes on
    // to the notice.
    guion->preguntas.clear();
    // The answer is queued before the call so the error dialog receives it; two questions follow,
    // the error dialog titled with MenuExes and then the notice.
    guion->Responder(ui::kIgnorar);
    startup::MenuExes(QStringLiteral("NoEsta.exe"), parametro, id);
    ASSERT_EQ(guion->preguntas.size(), 2);
    EXPECT_TRUE(guion->preguntas[0].titulo.contains(QStringLiteral("MenuExes")));
    EXPECT_TRUE(guion->preguntas[1].texto.startsWith(QStringLiteral("Opcion no Implementada!")));
}

// The INI is written into the test directory, which is made current for the reads and restored at
// the end.
TEST_F(RegistroPrueba, SkinDelUsuarioYLaBaseEnElIni) {
    const QString anterior = QDir::currentPath();
    ASSERT_TRUE(QDir::setCurrent(dir.path()));
    QWidget form;
    // No INI: skin 4.
    startup::CargarSkin(&form);
    EXPECT_EQ(startup::gSkin, 4);
    EXPECT_EQ(form.styleSheet(), startup::HojaEstiloSkin(4));

    // The section name joins the machine user and the base DEMO.
    const QString seccion = startup::SeccionSkin(kit::Sistema().UsuarioEquipo(), QStringLiteral("DEMO"));
    EscribirArchivo(QStringLiteral("Kr517tx.INI"), "[" + seccion.toUtf8() + "]\r\nStyles=2\r\n");
    startup::CargarSkin(&form);
    EXPECT_EQ(startup::gSkin, 2);
    EXPECT_EQ(form.styleSheet(), startup::HojaEstiloSkin(2));
    startup::CargarSkin(nullptr);   // no form: the number is read all the same
    EXPECT_EQ(startup::gSkin, 2);

    // The number is rounded; one beyond 16 bits keeps the skin read before.
    EscribirArchivo(QStringLiteral("Kr517tx.INI"), "[" + seccion.toUtf8() + "]\r\nStyles=2.7\r\n");
    startup::CargarSkin(&form);
    // 2.7 rounds to 3.
    EXPECT_EQ(startup::gSkin, 3);
    EscribirArchivo(QStringLiteral("Kr517tx.INI"), "[" + seccion.toUtf8() + "]\r\nStyles=99999\r\n");
    startup::CargarSkin(&form);
    // 99999 is above 32767, the largest 16-bit signed value, so gSkin stays 3 and the style sheet
    // is that of skin 3.
    EXPECT_EQ(startup::gSkin, 3);
    EXPECT_EQ(form.styleSheet(), startup::HojaEstiloSkin(3));
    QDir::setCurrent(anterior);
}

}  // namespace
