/*
 * Runs the access dialog, where a user types login, password, database, server, platform and port,
 * and picks saved connections from a list read from the connection file. Choosing a list row
 * copies the stored server, database and port into the boxes. Conectar snapshots the boxes into
 * AlConectar, stores the credentials in the session and registers the connection while the file is
 * still missing. CmdRegistrar_Click tests a connection before adding it to the file and then
 * rereads the list. One form lives in a function-local static; FormularioAcceso creates it on
 * demand, and VentanaAcceso shows it modally and exchanges the box values as a QVariantMap.
 */
#include "startup/frm_acceso.h"

#include "db/sesion.h"
#include "platform/ado/cadena_conexion.h"
#include "platform/ado/connection.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/archivo_provisional.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/instalacion.h"
#include "platform/ui/twips.h"
#include "startup/aviso_error.h"
#include "startup/menu_exes.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QDir>
#include <QFileInfo>
#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QProcess>
#include <QPushButton>
#include <QScreen>
#include <QStandardPaths>
#include <memory>

namespace startup {

namespace {

using ado::ValorCadenaConexion;

const QString kPistaUsuario = QStringLiteral("Ingrese el usuario");
const QString kPistaBase = QStringLiteral("ingrese el nombre de la base de datos");
const QString kPistaServidor = QStringLiteral("ingrese el nombre del servidor e instancia");

// The registration's own error numbers that are passed over.
bool SeIgnoraEnRegistro(qint32 n) {
    // Failures with these numbers are not shown after registering; any other number reaches
    // MensajeRegistro.
    return n == 3704 || n == 1056 || n == qint32(0x80070420) || n == 440 || n == 20480;
}

// The general error dialog's answer for a failed step (4 retry, 5 go on).
int Aviso(const FalloBases& f, const QString& rutina) {
    // Callers compare the answer with ui::kReintentar and ui::kIgnorar; the error is always
    // reported with "frmAcceso" as its source.
    return AvisoError(ErrorRutina{f.Numero, f.Descripcion, QStringLiteral("frmAcceso")}, kBotonesAviso, rutina);
}

void MensajeRegistro(const FalloBases& f) {
    // A number of zero or more gets one more space, so 53 reads "error:   53" and -5 reads "error:
    // -5".
    const QString numero = (f.Numero >= 0 ? QStringLiteral(" ") : QString()) + QString::number(f.Numero);
    ui::dialogos().Mensaje(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') +
                               QStringLiteral("SQL-DMO error:  ") + numero + QLatin1Char(' ') +
                               f.Descripcion,
                           ui::kSoloAceptar, ui::app().NombreEjecutable());
}

// A dialog still loaded when the program ends outlives the application
// object; nothing is left to free by then.
struct BorrarAcceso {
    // The static unique_ptr is destroyed at program teardown, after main returns; by then
    // QCoreApplication::instance() is null, so the dialog is left alone.
    void operator()(frmAcceso* f) const {
        if (QCoreApplication::instance()) delete f;
    }
};

// The one slot shared by FormularioAcceso, AccesoCargado and DescargarAcceso; it starts empty.
std::unique_ptr<frmAcceso, BorrarAcceso>& Instancia() {
    static std::unique_ptr<frmAcceso, BorrarAcceso> f;
    return f;
}

}  // namespace

// Read from the installation settings on each call, with a built-in address when the key is
// absent.
QString DireccionWeb() {
    return ui::Instalacion().Valor(QStringLiteral("Acceso"), QStringLiteral("Web"),
                                   QStringLiteral("https://www.zovikit.com"));
}

frmAcceso::frmAcceso(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setFixedSize(ui::Twips(8685), ui::Twips(4695));
    CrearEncabezado();
    CrearCamposAcceso();
    CrearListaBases();
    CrearBotones();
    OrdenarTabulacion();
    ConectarControles();

    // Load.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.x() + r.width() / 2 - width() / 2, r.y() + r.height() / 2 - height() / 2);
    }
    // The list is filled before the hints because copying the first saved connection empties the
    // user and password boxes and may leave others blank; the hints then fill whatever is empty.
    llenarlist();
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(c);
}

QLabel* frmAcceso::Label1(int indice) const {
    // Only indices 0 to 2 are valid; any other index gives null.
    return indice >= 0 && indice < 3 ? titulos_[indice] : nullptr;
}

// Keyed by object name; the password box and any other box get an empty hint.
QString frmAcceso::Pista(const QLineEdit* caja) {
    const QString nombre = caja ? caja->objectName() : QString();
    if (nombre == QLatin1String("TxtUserId")) return kPistaUsuario;
    if (nombre == QLatin1String("TxtDbName")) return kPistaBase;
    if (nombre == QLatin1String("TxtServidor")) return kPistaServidor;
    return QString();
}

void frmAcceso::MensajeInicial(QLineEdit* caja) {
    // enPista_ stops a call made while setText below is still running from working on the hint
    // again.
    if (!caja || enPista_) return;
    const QString pista = Pista(caja);
    const QString texto = caja->text();
    // A box already showing its own hint gets it again and reselected; a box with real text is
    // left untouched.
    if (texto != pista && !texto.trimmed().isEmpty()) return;
    enPista_ = true;
    caja->setText(pista);
    // Selected from its end back to 0: the caret at the start keeps the
    // hint's beginning in sight when the box is narrower than the hint.
    const int largo = int(caja->text().trimmed().size());
    caja->setSelection(largo, -largo);
    caja->update();
    enPista_ = false;
}

bool frmAcceso::eventFilter(QObject* objeto, QEvent* evento) {
    if (evento->type() == QEvent::FocusIn && objeto == TxtUserId) {
        MensajeInicial(TxtUserId);
        // A focus by Tab selects the whole text after this; the hint stays selected.
        return false;
    }
    if (evento->type() == QEvent::KeyPress) {
        const auto* tecla = static_cast<QKeyEvent*>(evento);
        if (objeto == lstBases) {
            // The key is not consumed, so the list still acts on it after the copy.
            AsignarDatosBase();
            return false;
        }
        // Return or Enter in a box moves the focus one step along the chain user, password,
        // database, server, accept button, and is consumed; elsewhere the key goes on to default
        // handling.
        if (tecla->key() == Qt::Key_Return || tecla->key() == Qt::Key_Enter) {
            QWidget* siguiente = nullptr;
            if (objeto == TxtUserId) siguiente = TxtUserPassword;
            else if (objeto == TxtUserPassword) siguiente = TxtDbName;
            else if (objeto == TxtDbName) siguiente = TxtServidor;
            else if (objeto == TxtServidor) siguiente = bcAceptar;
            if (siguiente) {
                siguiente->setFocus(Qt::OtherFocusReason);
                return true;
            }
        }
    }
    if (evento->type() == QEvent::MouseButtonRelease && objeto == Label8) {
        // A click on Label8 opens its text through the system shell.
        AbrirConShell(Label8->text(), true);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmAcceso::ColocarCampos() {
    // The label column takes the widest label's preferred width but never less than 90 pixels;
    // rotulos_ must hold at least five labels, placed 30 pixels apart.
    int columna = 90;
    for (QLabel* l : rotulos_)
        columna = qMax(columna, l->sizeHint().width());
    for (int i = 0; i < 5; ++i)
        rotulos_[i]->setGeometry(0, 4 + i * 30, columna, 22);
    const int x = columna + 2;
    const int campo = framAcceso->width() - x;
    TxtUserId->setGeometry(x, 4, campo, 22);
    TxtUserPassword->setGeometry(x, 34, campo, 22);
    TxtDbName->setGeometry(x, 64, campo, 22);
    TxtServidor->setGeometry(x, 94, campo, 22);
    // The platform combo and the port box share the last row with a 4 pixel gap: with a 400 pixel
    // frame and a 110 pixel column, x is 112, the combo spans 224 pixels and the port box starts
    // at 340, 60 wide.
    CboPlataformaDB->setGeometry(x, 124, campo - 64, 22);
    TxtPuerto->setGeometry(x + campo - 60, 124, 60, 22);
}

void frmAcceso::changeEvent(QEvent* e) {
    QDialog::changeEvent(e);
    // Built yet: a font set while building comes before the fields.
    if (TxtPuerto && (e->type() == QEvent::FontChange || e->type() == QEvent::ApplicationFontChange))
        ColocarCampos();
}

void frmAcceso::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The first box of the tab order takes the focus, as the form opens.
    TxtUserId->setFocus(Qt::ActiveWindowFocusReason);
}

frmAcceso::DatosConexion frmAcceso::DatosEnPantalla() const {
    return {TxtDbName->text(), TxtServidor->text(), TxtUserId->text(), TxtUserPassword->text(),
            CboPlataformaDB->currentIndex()};
}

void frmAcceso::Conectar() {
    // The snapshot is taken first because RegistrarBases may trim the boxes and refill the list,
    // and refilling empties the user and password boxes; AlConectar keeps what was typed.
    AlConectar = DatosEnPantalla();
    db::sesion().gUsuarioLogeado = AlConectar->TxtUserId;
    db::sesion().gClaveUsuario = AlConectar->TxtUserPassword;
    Aceptar = true;
    RegistrarBases();
    // accept() is called only when the form is shown, so Conectar can also run on a hidden form
    // without closing anything.
    if (isVisible()) accept();
}

void frmAcceso::reject() {
    // Every dismissal that goes through reject, Escape included, leaves Aceptar false for
    // VentanaAcceso.
    Aceptar = false;
    QDialog::reject();
}

void frmAcceso::llenarlist() {
    archivo_ = ArchivoBases();
    // With no file the list is empty and no row is copied.
    if (!QFileInfo::exists(archivo_)) {
        lstBases->clear();
        return;
    }
    lstBases->clear();
    for (;;) {
        // Entries read before a failure are kept. Retry clears the list and rereads it; ignore
        // keeps the partial list and selects its first row; any other answer leaves it with
        // nothing selected.
        const LecturaBases l = LeerBases(archivo_);
        for (const EntradaBase& e : l.entradas)
            if (!e.Nombre.trimmed().isEmpty()) lstBases->addItem(e.Nombre);
        if (!l.fallo) break;
        const int r = Aviso(*l.fallo, QStringLiteral("FormLoad"));
        if (r == ui::kReintentar) {
            lstBases->clear();
            continue;
        }
        if (r != ui::kIgnorar) return;
        break;
    }
    if (lstBases->count() > 0) {
        lstBases->setCurrentRow(0);
        // Selecting the row already current raises no change: copy it all the same.
        AsignarDatosBase();
    }
}

void frmAcceso::DatosBase(const QString& nombre) {
    if (!QFileInfo::exists(archivo_)) return;
    const LecturaBases l = LeerBases(archivo_);
    for (const EntradaBase& e : l.entradas) {
        // Names match after trimming, with case kept; the first match wins and its stored password
        // is decoded.
        if (e.Nombre.trimmed() != nombre.trimmed()) continue;
        encontrada_ = e;
        encontrada_.Password = kit::Texto().DecodificarClave(e.Password);
        return;
    }
    // A read failure is reported only when no entry matched; with no match, encontrada_ keeps
    // whatever it held before.
    if (l.fallo) Aviso(*l.fallo, QStringLiteral("DatosBase"));
}

void frmAcceso::AsignarDatosBase() {
    const QListWidgetItem* actual = lstBases->currentItem();
    DatosBase(actual ? actual->text().trimmed() : QString());
    QString servidor = encontrada_.Servidor;
    const qsizetype dos = servidor.indexOf(QLatin1Char(':'));
    // A stored "srv1:1500" puts "1500" in the port box and "SRV1" in the server box; only a server
    // with a port is uppercased.
    if (dos >= 0) {
        puerto_ = servidor.mid(dos + 1);
        servidor = servidor.toUpper().trimmed();
        servidor = servidor.left(servidor.indexOf(QLatin1Char(':')));
    }
    TxtServidor->setText(servidor);
    // The user and password boxes are emptied on every copy.
    TxtUserId->setText(QString());
    TxtUserPassword->setText(QString());
    TxtDbName->setText(encontrada_.DbName);
    TxtPuerto->setText(puerto_.isValid() ? puerto_.toString() : QString());
}

void frmAcceso::RegistrarBases() {
    archivo_ = ArchivoBases();
    // This runs only while the connection file is still missing, so the first Conectar registers
    // the connection on screen.
    if (!QFileInfo::exists(archivo_)) CmdRegistrar_Click();
}

bool frmAcceso::ExisteBaseDeDatos(const QString& servidor, const QString& dbname, const QString& usuario,
                                  const QString& password, const QString& proveedor) {
    // Every value passes through ValorCadenaConexion before it is placed in the string.
    const QString cadena = QStringLiteral("PROVIDER=") + ValorCadenaConexion(proveedor) + QLatin1Char(';') +
                           QStringLiteral("Server=") + ValorCadenaConexion(servidor) + QLatin1Char(';') +
                           QStringLiteral("Database =") + ValorCadenaConexion(dbname) + QLatin1Char(';') +
                           QStringLiteral("UId=") + ValorCadenaConexion(usuario) + QLatin1Char(';') +
                           QStringLiteral("Pwd=") + ValorCadenaConexion(password) + QLatin1Char(';');
    ado::Connection prueba;
    // The test connection is opened and closed at once; the result is only whether Open succeeded.
    const bool abierta = prueba.Open(cadena, QString(), QString(), -1);
    prueba.Close();
    return abierta;
}

void frmAcceso::CmdRegistrar_Click() {
    QString servidor = TxtServidor->text().toUpper().trimmed();
    if (servidor.contains(QLatin1Char(':'))) servidor = servidor.left(servidor.indexOf(QLatin1Char(':')));
    // The entry name is the uppercased database, " / " and the server without its port: "ventas"
    // on "srv1:1500" gives "VENTAS / SRV1".
    const QString nombre = TxtDbName->text().toUpper().trimmed() + QStringLiteral(" / ") + servidor;

    // Cleared so that a server left from an earlier lookup cannot make a missing name look
    // registered.
    encontrada_.Servidor.clear();
    DatosBase(nombre);
    if (!encontrada_.Servidor.trimmed().isEmpty()) {
        ui::dialogos().Mensaje(QStringLiteral("La conexion que intenta registrar ya existe "),
                               ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Atencion"));
        return;
    }

    const double puerto = kit::Texto().TextoAMoneda(TxtPuerto->text());
    // An empty port box, or one that reads as 0, becomes 1433.
    puerto_ = puerto == 0.0 ? QVariant(1433) : QVariant(puerto);

    // The boxes are trimmed in place, so the texts tested and registered below carry no outer
    // spaces.
    for (QLineEdit* c : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) c->setText(c->text().trimmed());

    const ui::Instalacion instalacion;
    // The login and password stored with the entry come from the installation's SQL section, not
    // from the boxes; RegistrarBaseEnArchivo receives these.
    const QString login = instalacion.Valor(QStringLiteral("SQL"), QStringLiteral("Usuario"));
    const QString clave = instalacion.Valor(QStringLiteral("SQL"), QStringLiteral("Clave"));
    // Refused before any connection is tried: the file could not hold it.
    if (const QString motivo = MotivoEntradaNoRegistrable(nombre, TxtDbName->text(), login,
                                                          kit::Texto().CodificarClave(clave), TxtServidor->text());
        !motivo.isEmpty()) {
        ui::dialogos().Mensaje(motivo, ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("AVISO AL OPERADOR"));
        return;
    }
    // The connection is tried first with the installation's login and the database name
    // uppercased, then with the typed credentials; the registration stops only when both fail.
    if (!ExisteBaseDeDatos(TxtServidor->text(), TxtDbName->text().toUpper(), login, clave,
                           QStringLiteral("SQLOLEDB"))) {
        // The typed user and password as the login, on a connection of its
        // own: the shared connection and its credentials stay as they are.
        if (!ExisteBaseDeDatos(TxtServidor->text(), TxtDbName->text(), TxtUserId->text(),
                               TxtUserPassword->text(), QStringLiteral("SQLOLEDB"))) {
            ui::dialogos().Mensaje(QStringLiteral("NO SE PUDO CONECTAR AL SERVIDOR ") + TxtServidor->text() +
                                       QStringLiteral(" VERIFIQUE EL NOMBRE DE USUARIO Y PASSWORD INGRESADO"),
                                   ui::kSoloAceptar + ui::kIconoInformacion,
                                   QStringLiteral("AVISO AL OPERADOR"));
            return;
        }
    }

    // A failed write is shown unless SeIgnoraEnRegistro passes over its number; either way, the
    // helper start and the list refresh below still run.
    if (const std::optional<FalloBases> f =
            RegistrarBaseEnArchivo(nombre, TxtDbName->text(), login, clave, TxtServidor->text());
        f && !SeIgnoraEnRegistro(f->Numero))
        MensajeRegistro(*f);

    // The ODBC helper of the program folder, when there is one; not waited for.
    const std::optional<QString> odbc = ProgramaHermano(QStringLiteral("ODBC.exe"), ui::app().CarpetaPrograma());
    if (odbc && QFileInfo(*odbc).isFile()) {
        const QString argumento = QStringLiteral("Server=") + TxtServidor->text() + QStringLiteral(";DB=") +
                                  TxtDbName->text() + QLatin1Char(';');
        // The helper gets one argument, "Server=<server>;DB=<database>;", and runs in the program
        // folder; a failure to start it is shown as error 53.
        if (!QProcess::startDetached(*odbc, {argumento}, ui::app().CarpetaPrograma()))
            MensajeRegistro({53, QStringLiteral("No se pudo iniciar ") + QFileInfo(*odbc).fileName()});
    }

    // Rereading the list shows the new entry and copies the first row back into the boxes.
    llenarlist();
}

QString ArchivoAccesoDirecto(const QString& carpetaEscritorio, const QString& nombre) {
    // A folder "/home/u/Desktop" and the name " app " give "/home/u/Desktop/app.desktop".
    return QDir(carpetaEscritorio).filePath(nombre.trimmed() + QStringLiteral(".desktop"));
}

QString TextoAccesoDirecto(const QString& nombre, const QString& ejecutable) {
    // Exec: quoted when it holds a reserved character, with `"`, "`", "$" and
    // "\" escaped inside the quotes; "%" doubled; then the string escapes of
    // the entry format double every backslash once more.
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
    // For "/opt/a$b", the "$" forces quotes and is escaped to \$; the entry escapes then double
    // that backslash, so the line reads Exec="/opt/a\\$b". "50%" becomes "50%%".
    QString exec = ejecutable;
    exec.replace(QLatin1Char('%'), QStringLiteral("%%"));
    bool comillas = false;
    for (QChar c : exec)
        if (reservados.contains(c)) comillas = true;
    if (comillas) {
        QString q;
        for (QChar c : exec) {
            if (c == QLatin1Char('"') || c == QLatin1Char('`') || c == QLatin1Char('$') || c == QLatin1Char('\\'))
                q.append(QLatin1Char('\\'));
            q.append(c);
        }
        exec = QLatin1Char('"') + q + QLatin1Char('"');
    }
    auto cadena = [](QString s) {
        s.replace(QLatin1Char('\\'), QStringLiteral("\\\\"));
        s.replace(QLatin1Char('\n'), QStringLiteral("\\n"));
        return s;
    };
    // Name and Icon get only the entry escapes; Icon points at the executable itself.
    return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=") + cadena(nombre) +
           QStringLiteral("\nExec=") + cadena(exec) + QStringLiteral("\nIcon=") + cadena(ejecutable) +
           QStringLiteral("\nTerminal=false\n");
}

void frmAcceso::CrearAccesoDirecto() {
    // A two-step loop: retry repeats the failed step, and ignore after a failed folder step still
    // attempts the write with whatever folder text was found. Ignore after a failed write ends the
    // loop, and any other answer returns.
    enum class Paso { Carpeta, Escribir, Fin };
    const QString nombre = ui::app().NombreEjecutable().trimmed();
    const QString ejecutable = QDir(ui::app().CarpetaPrograma()).filePath(nombre);
    QString carpeta;
    Paso paso = Paso::Carpeta;
    while (paso != Paso::Fin) {
        FalloBases fallo;
        if (paso == Paso::Carpeta) {
            carpeta = QStandardPaths::writableLocation(QStandardPaths::DesktopLocation);
            if (!carpeta.isEmpty() && QDir().mkpath(carpeta)) {
                paso = Paso::Escribir;
                continue;
            }
            fallo = {76, QStringLiteral("No se encontró la carpeta del escritorio")};
        } else {
            const QString acceso = ArchivoAccesoDirecto(carpeta, nombre);
            // Desktops start a launcher only when it is executable, so it is
            // from the moment it has its name.
            if (ui::GrabarArchivo(acceso, TextoAccesoDirecto(nombre, ejecutable).toUtf8(), nullptr, 0755u)) return;
            fallo = {75, QStringLiteral("No se pudo crear el acceso directo ") + acceso};
        }
        const int r = Aviso(fallo, QStringLiteral("Click"));
        if (r == ui::kReintentar) continue;
        if (r != ui::kIgnorar) return;
        paso = paso == Paso::Carpeta ? Paso::Escribir : Paso::Fin;
    }
}

frmAcceso& FormularioAcceso() {
    // Created without a parent on first use and kept until DescargarAcceso or program end.
    if (!Instancia()) Instancia().reset(new frmAcceso());
    return *Instancia();
}

bool AccesoCargado() { return static_cast<bool>(Instancia()); }

void DescargarAcceso() { Instancia().reset(); }

QVariant VentanaAcceso(const QVariantMap& datos) {
    frmAcceso& f = FormularioAcceso();
    const struct { const char* clave; QLineEdit* caja; } cajas[] = {
        {"TxtDbName", f.TxtDbName}, {"TxtServidor", f.TxtServidor},
        {"TxtUserId", f.TxtUserId}, {"TxtUserPassword", f.TxtUserPassword}};
    for (const auto& c : cajas) {
        const QString k = QString::fromLatin1(c.clave);
        // Only keys that are present replace a box's text; the platform index is always set, to 0
        // when absent.
        if (datos.contains(k)) c.caja->setText(datos.value(k).toString());
    }
    f.CboPlataformaDB->setCurrentIndex(datos.value(QStringLiteral("CboPlataformaDB"), 0).toInt());
    // Cleared so that a snapshot from an earlier accepted call is never returned for this one.
    f.AlConectar.reset();
    f.exec();
    // An accepted call returns the snapshot taken by Conectar; otherwise it returns the boxes as
    // they stand, hints possibly included.
    const frmAcceso::DatosConexion d = f.Aceptar && f.AlConectar ? *f.AlConectar : f.DatosEnPantalla();
    const QVariantMap respuesta{
        {QStringLiteral("Aceptar"), f.Aceptar},
        {QStringLiteral("TxtDbName"), d.TxtDbName},
        {QStringLiteral("TxtServidor"), d.TxtServidor},
        {QStringLiteral("CboPlataformaDB"), d.CboPlataformaDB},
        {QStringLiteral("TxtUserId"), d.TxtUserId},
        {QStringLiteral("TxtUserPassword"), d.TxtUserPassword},
    };
    // Without "Descargar", the form and its texts stay for the next call.
    if (datos.value(QStringLiteral("Descargar")).toBool()) DescargarAcceso();
    return respuesta;
}

}  // namespace startup
