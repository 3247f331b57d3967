/*
 * Tests the login form frmAcceso, starting with its initial texts, fonts, box hints and platform
 * list. It then tests how the boxes show their hints, and how the registered connections in
 * BASES.TXT are listed and fill the boxes. Next comes the modal showing through VentanaAcceso,
 * which takes a data map and returns one, covering keys, accept and cancel. Also tested are the
 * reloading of the form by the database object, and the desktop launcher's text and file.
 * MostrarYHacer pairs a showing with an action that runs once the form appears.
 */
#include "ventanas_acceso_comun.h"

#include "platform/ui/archivo_provisional.h"
#include "platform/ui/modal.h"
#include "support/dialogos_guionados.h"

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTextStream>

namespace {

using startup::frmAcceso;

TEST_F(AccesoPrueba, ControlesTextosYPistasSinConexionesRegistradas) {
    // The form is freshly loaded with no BASES.TXT, so the list is empty and the boxes show their
    // hints.
    frmAcceso& f = startup::FormularioAcceso();
    EXPECT_EQ(f.windowTitle(), QStringLiteral("Control de Acceso"));
    EXPECT_TRUE(f.windowFlags().testFlag(Qt::FramelessWindowHint));
    EXPECT_EQ(f.size(), QSize(579, 313));
    EXPECT_FALSE(f.Aceptar);

    const struct { QWidget* w; const char* texto; } rotulos[] = {
        {f.Label1(2), "Control de Acceso"}, {f.Label7, "ZOVI KIT"}, {f.Label1(0), "AUTENTICACION"},
        {f.Label1(1), "Conexiones registradas"}, {f.CmdRegistrar, "Registrar"},
        {f.CmdLineaComando, "Crear Acceso Directo"}, {f.bcAceptar, "Conectar"}, {f.bcCancelar, "Cancelar"}};
    for (const auto& r : rotulos) {
        const QString esperado = QString::fromUtf8(r.texto);
        // Each control listed is either a label or a push button. Anything that is not a QLabel is
        // read as a button.
        if (auto* l = qobject_cast<QLabel*>(r.w)) EXPECT_EQ(l->text(), esperado);
        else EXPECT_EQ(qobject_cast<QPushButton*>(r.w)->text(), esperado);
    }
    EXPECT_TRUE(f.bcAceptar->font().bold());
    EXPECT_TRUE(f.bcCancelar->font().bold());
    EXPECT_EQ(f.Label7->font().family(), QStringLiteral("Tahoma"));
    EXPECT_EQ(f.Label8->text(), startup::DireccionWeb());
    EXPECT_TRUE(f.Label8->font().underline());

    const struct { QLineEdit* caja; const char* texto; const char* ayuda; } cajas[] = {
        {f.TxtUserId, "Ingrese el usuario", "Ingrese el nombre de usuario"},
        {f.TxtUserPassword, "", "Ingrese la contraseña"},
        {f.TxtDbName, "ingrese el nombre de la base de datos", "ingrese el nombre de la base de datos"},
        {f.TxtServidor, "ingrese el nombre del servidor e instancia", "ingrese el nombre del servidor e instancia"},
        {f.TxtPuerto, "1433", "Ingrese el Puerto "}};
    for (const auto& c : cajas) {
        EXPECT_EQ(c.caja->text(), QString::fromUtf8(c.texto)) << c.ayuda;
        EXPECT_EQ(c.caja->toolTip(), QString::fromUtf8(c.ayuda));
    }
    EXPECT_EQ(f.TxtUserPassword->echoMode(), QLineEdit::Password);
    EXPECT_EQ(f.CboPlataformaDB->count(), 2);
    EXPECT_EQ(f.CboPlataformaDB->itemText(0), QStringLiteral("SQL Server"));
    EXPECT_EQ(f.CboPlataformaDB->itemText(1), QStringLiteral("ORACLE"));
    // No platform is chosen at first, so the index is -1.
    EXPECT_EQ(f.CboPlataformaDB->currentIndex(), -1);
    EXPECT_EQ(f.lstBases->count(), 0);
}

TEST_F(AccesoPrueba, PistasDeLasCajas) {
    frmAcceso& f = startup::FormularioAcceso();
    // Leading blanks are dropped from the password, so an all-blank entry becomes empty.
    f.TxtUserPassword->setText(QStringLiteral("   "));
    EXPECT_EQ(f.TxtUserPassword->text(), QString());   // a password never begins with a blank
    f.TxtDbName->setText(QStringLiteral("demo"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("demo"));
    // Emptying the box puts the hint back, fully selected so typing replaces it, with the cursor
    // at 0.
    f.TxtDbName->setText(QString());
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("ingrese el nombre de la base de datos"));
    EXPECT_EQ(f.TxtDbName->selectedText(), f.TxtDbName->text());
    EXPECT_EQ(f.TxtDbName->selectionStart(), 0);
    EXPECT_EQ(f.TxtDbName->cursorPosition(), 0);   // the hint's start shows in a narrow box
    // The user box shows its hint when it takes the focus.
    f.TxtUserId->setText(QStringLiteral("  "));
    EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("  "));
    QFocusEvent foco(QEvent::FocusIn, Qt::TabFocusReason);
    QApplication::sendEvent(f.TxtUserId, &foco);
    EXPECT_EQ(f.TxtUserId->text(), QStringLiteral("Ingrese el usuario"));
}

TEST_F(AccesoPrueba, ListaDeConexionesRegistradasYEleccion) {
    // Each line is "name,db,user,password,server[:port]". The third line's name is blank.
    EscribirArchivo(QStringLiteral("BASES.TXT"),
                    "DEMO / SRV1,demo,sa,x,srv1:1500\r\nOTRA / SRV2,otra,sa,x,srv2\r\n ,nada,sa,x,s\r\n");
    frmAcceso& f = startup::FormularioAcceso();
    ASSERT_EQ(f.lstBases->count(), 2);   // the blank name is read but not listed
    EXPECT_EQ(f.lstBases->currentRow(), 0);
    // With a port in the entry, the server box shows SRV1 and the port box 1500. The password box
    // stays empty even though the entry has one.
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("SRV1"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("demo"));
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1500"));
    EXPECT_EQ(f.TxtUserPassword->text(), QString());
    EXPECT_EQ(f.Encontrada().Usuario, QStringLiteral("sa"));

    // An entry without a port shows the dialog's last port value.
    f.lstBases->setCurrentRow(1);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("srv2"));
    EXPECT_EQ(f.TxtDbName->text(), QStringLiteral("otra"));
    EXPECT_EQ(f.TxtPuerto->text(), QStringLiteral("1500"));

    // A name that no longer matches keeps the entry found before.
    f.lstBases->item(1)->setText(QStringLiteral("BORRADA / X"));
    f.AsignarDatosBase();
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("srv2"));
}

TEST_F(AccesoPrueba, ArchivoIncompletoVaAlDialogoDeError) {
    // "MAL,uno" has too few fields. The Ignore answer is scripted first, because the error box
    // appears while the form loads.
    EscribirArchivo(QStringLiteral("BASES.TXT"), "DEMO / SRV1,demo,sa,x,srv1\r\nMAL,uno\r\n");
    guion->Responder(ui::kIgnorar);
    frmAcceso& f = startup::FormularioAcceso();
    ASSERT_GE(guion->preguntas.size(), 1);
    EXPECT_TRUE(guion->preguntas[0].titulo.contains(QStringLiteral("FormLoad")));
    // Ignore goes on: the complete entry is listed and chosen.
    EXPECT_EQ(f.lstBases->count(), 1);
    EXPECT_EQ(f.TxtServidor->text(), QStringLiteral("srv1"));
}

// Holds the map returned, whether the form appeared, and whether the guard had to close it.
struct Resultado {
    QVariantMap respuesta;
    bool visto = false;
    bool vigia = false;
};

// AlAparecer runs the action when the form appears inside the modal loop. VentanaAcceso returns
// only once the form is closed.
Resultado MostrarYHacer(const QVariantMap& datos, std::function<void(frmAcceso*)> accion) {
    Resultado r;
    AlAparecer<frmAcceso> al(std::move(accion));
    r.respuesta = startup::VentanaAcceso(datos).toMap();
    r.visto = al.visto;
    r.vigia = al.cerradoPorVigia;
    return r;
}

// Enter moves the focus from user to password to database to server to Conectar, and Esc closes
// without accepting.
TEST_F(AccesoPrueba, EnterPasaDeCajaEnCajaYEscCancela) {
    QStringList focos;
    const Resultado r = MostrarYHacer(
        {{"TxtDbName", "demo"}, {"TxtServidor", "srv"}, {"TxtUserId", ""}, {"TxtUserPassword", ""}},
        [&](frmAcceso* f) {
            f->activateWindow();
            f->TxtUserId->setFocus();
            // The dialog's own focus child: the offscreen window may not be active.
            for (int i = 0; i < 4; ++i) {
                QWidget* actual = f->focusWidget();
                focos.append(actual ? actual->objectName() : QString());
                // Each key goes to the form's focus child, or to the form itself if there is none.
                Tecla(actual ? actual : f, Qt::Key_Return);
            }
            QWidget* actual = f->focusWidget();
            focos.append(actual ? actual->objectName() : QString());
            Tecla(f, Qt::Key_Escape);
        });
    EXPECT_TRUE(r.visto);
    EXPECT_FALSE(r.vigia);
    EXPECT_EQ(focos, (QStringList{"TxtUserId", "TxtUserPassword", "TxtDbName", "TxtServidor", "bcAceptar"}));
    EXPECT_FALSE(r.respuesta.value("Aceptar").toBool());
    // A cancelled showing leaves the logged user empty.
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QString());
}

// MensajeInicial puts the hint into the user box, and accepting then delivers the hint as the
// user. The password is kept with its trailing blank, and the platform index 1 comes back.
TEST_F(AccesoPrueba, ConectarConLaPistaEntregaLaPistaComoUsuario) {
    EscribirArchivo(QStringLiteral("BASES.TXT"), "DEMO / SRV1,demo,sa,x,srv1\r\n");
    const Resultado r = MostrarYHacer(
        {{"TxtDbName", "demo"}, {"TxtServidor", "srv1"}, {"TxtUserId", ""}, {"TxtUserPassword", "clave "},
         {"CboPlataformaDB", 1}},
        [](frmAcceso* f) {
            f->MensajeInicial(f->TxtUserId);
            f->bcAceptar->click();
        });
    EXPECT_TRUE(r.visto);
    EXPECT_TRUE(r.respuesta.value("Aceptar").toBool());
    EXPECT_EQ(r.respuesta.value("TxtDbName").toString(), QStringLiteral("demo"));
    EXPECT_EQ(r.respuesta.value("TxtServidor").toString(), QStringLiteral("srv1"));
    EXPECT_EQ(r.respuesta.value("CboPlataformaDB").toInt(), 1);
    EXPECT_EQ(r.respuesta.value("TxtUserId").toString(), QStringLiteral("Ingrese el usuario"));
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QStringLiteral("Ingrese el usuario"));
    EXPECT_EQ(db::sesion().gClaveUsuario, QStringLiteral("clave "));
    // The dialog stays loaded between showings.
    EXPECT_TRUE(startup::AccesoCargado());
    EXPECT_TRUE(startup::FormularioAcceso().Aceptar);
}

// "Descargar" unloads the form after the showing. The double click accepts with the chosen entry's
// server and database instead of the ones sent. The session user and password are emptied,
// replacing "previo".
TEST_F(AccesoPrueba, DobleClicEnUnaConexionConecta) {
    EscribirArchivo(QStringLiteral("BASES.TXT"), "DEMO / SRV1,demo,sa,x,srv1\r\nOTRA / SRV2,otra,sa,x,srv2\r\n");
    db::sesion().gUsuarioLogeado = QStringLiteral("previo");
    const Resultado r = MostrarYHacer(
        {{"TxtDbName", "x"}, {"TxtServidor", "y"}, {"TxtUserId", "ana"}, {"TxtUserPassword", "c"},
         {"Descargar", true}},
        [](frmAcceso* f) {
            f->lstBases->setCurrentRow(1);
            emit f->lstBases->itemDoubleClicked(f->lstBases->item(1));
        });
    EXPECT_TRUE(r.respuesta.value("Aceptar").toBool());
    EXPECT_EQ(r.respuesta.value("TxtServidor").toString(), QStringLiteral("srv2"));
    EXPECT_EQ(r.respuesta.value("TxtDbName").toString(), QStringLiteral("otra"));
    EXPECT_EQ(db::sesion().gUsuarioLogeado, QString());
    EXPECT_EQ(db::sesion().gClaveUsuario, QString());
    EXPECT_FALSE(startup::AccesoCargado());
}

// The database object unloads the dialog after each showing, so the next
// one lists the registered connections as BASES.TXT holds them then.
TEST_F(AccesoPrueba, ElObjetoDeBaseDeDatosDescargaElDialogoYReleeLasConexiones) {
    EscribirArchivo(QStringLiteral("BASES.TXT"), "UNO / S1,uno,sa,x,s1\r\n");
    QList<QStringList> listas;
    // The scripted answer shows the real window with the question's data. The action records the
    // listed names, then cancels.
    const QVariant mostrar = ui::DialogosGuionados::Calculada([&](const ui::Pregunta& p) {
        AlAparecer<frmAcceso> al([&](frmAcceso* f) {
            QStringList nombres;
            for (int i = 0; i < f->lstBases->count(); ++i) nombres << f->lstBases->item(i)->text();
            listas.append(nombres);
            f->bcCancelar->click();
        });
        return p.ventana(p.datos);
    });
    db::DB_Dll& d = db::gDB();
    d.gServidor = QStringLiteral("sqlite");
    d.gDBName = QStringLiteral("uno");

    guion->Responder(mostrar);
    // A cancelled login leaves the connection closed and the form unloaded.
    d.OpenServerADODB(true, 3, QString(), false, false, startup::VentanaAcceso);
    EXPECT_FALSE(d.gOpenFlag);
    EXPECT_FALSE(startup::AccesoCargado());

    // BASES.TXT changes between showings, and the second list shows both entries, so the file was
    // read again.
    EscribirArchivo(QStringLiteral("BASES.TXT"), "UNO / S1,uno,sa,x,s1\r\nDOS / S2,dos,sa,x,s2\r\n");
    guion->Responder(mostrar);
    d.OpenServerADODB(true, 3, QString(), false, false, startup::VentanaAcceso);
    EXPECT_FALSE(startup::AccesoCargado());
    ASSERT_EQ(listas.size(), 2);
    EXPECT_EQ(listas[0], QStringList{QStringLiteral("UNO / S1")});
    EXPECT_EQ(listas[1], (QStringList{QStringLiteral("UNO / S1"), QStringLiteral("DOS / S2")}));
}

TEST(VentanasAccesoDirecto, TextoDelLanzador) {
    // Name, Exec and Icon take the given name and path. A plain path goes into Exec unquoted.
    EXPECT_EQ(startup::TextoAccesoDirecto(QStringLiteral("vqauditoria"), QStringLiteral("/opt/vq/vqauditoria")),
              QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=vqauditoria\n"
                             "Exec=/opt/vq/vqauditoria\nIcon=/opt/vq/vqauditoria\nTerminal=false\n"));
    const QString t = startup::TextoAccesoDirecto(QStringLiteral("vq"), QStringLiteral("/opt/mis programas/100%$vq"));
    // A path with a space is quoted in Exec, and % is doubled. $ is escaped with a backslash,
    // which is escaped again, giving \\$ in the file.
    EXPECT_TRUE(t.contains(QStringLiteral("\nExec=\"/opt/mis programas/100%%\\\\$vq\"\n"))) << t.toStdString();
    // The name is trimmed and given the .desktop suffix in the folder passed.
    EXPECT_EQ(startup::ArchivoAccesoDirecto(QStringLiteral("/home/a/Escritorio"), QStringLiteral(" vq ")),
              QStringLiteral("/home/a/Escritorio/vq.desktop"));
}

TEST_F(AccesoPrueba, CrearAccesoDirectoEnElEscritorio) {
    const QByteArray home = qgetenv("HOME");
    const QByteArray xdg = qgetenv("XDG_CONFIG_HOME");
    // HOME and XDG_CONFIG_HOME point into the test folder, so the launcher is expected at
    // dir/Desktop.
    qputenv("HOME", dir.path().toUtf8());
    qputenv("XDG_CONFIG_HOME", dir.filePath(QStringLiteral("config")).toUtf8());
    // A launcher killed right after it got its name must still start.
    QFileDevice::Permissions alPublicarse;
    // The observer records the permissions at the moment the file is published under its final
    // name. The previous observer is put back right after the click.
    const ui::ObservadorEtapas previo =
        ui::ObservarEtapas([&](ui::EtapaArchivo etapa, const QString& destino) {
            if (etapa == ui::EtapaArchivo::Publicado) alPublicarse = QFile(destino).permissions();
        });
    startup::FormularioAcceso().CmdLineaComando->click();
    ui::ObservarEtapas(previo);
    // The variables are restored, and XDG_CONFIG_HOME is unset if it was empty before.
    qputenv("HOME", home);
    if (xdg.isEmpty()) qunsetenv("XDG_CONFIG_HOME");
    else qputenv("XDG_CONFIG_HOME", xdg);

    const QString archivo = dir.filePath(QStringLiteral("Desktop/vqauditoria.desktop"));
    QFile f(archivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << archivo.toStdString();
    const QString texto = QString::fromUtf8(f.readAll());
    EXPECT_TRUE(texto.contains(QStringLiteral("\nExec=") + dir.filePath(QStringLiteral("vqauditoria")) + QLatin1Char('\n')));
    EXPECT_TRUE(f.permissions() & QFileDevice::ExeOwner);
    // The launcher is executable both in the end and already at publishing, and no message was
    // shown.
    EXPECT_TRUE(alPublicarse & QFileDevice::ExeOwner);
    EXPECT_TRUE(Mensajes().isEmpty());
}

}  // namespace
