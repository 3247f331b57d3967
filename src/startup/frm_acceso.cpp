#include "startup/frm_acceso.h"

#include "db/sesion.h"
#include "platform/ado/cadena_conexion.h"
#include "platform/ado/connection.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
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
#include <QSaveFile>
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
    return n == 3704 || n == 1056 || n == qint32(0x80070420) || n == 440 || n == 20480;
}

// The general error dialog's answer for a failed step (4 retry, 5 go on).
int Aviso(const FalloBases& f, const QString& rutina) {
    return AvisoError(ErrorRutina{f.Numero, f.Descripcion, QStringLiteral("frmAcceso")}, kBotonesAviso, rutina);
}

void MensajeRegistro(const FalloBases& f) {
    const QString numero = (f.Numero >= 0 ? QStringLiteral(" ") : QString()) + QString::number(f.Numero);
    ui::dialogos().Mensaje(QStringLiteral("SQL Server start failed.  ") + QLatin1Char('\r') +
                               QStringLiteral("SQL-DMO error:  ") + numero + QLatin1Char(' ') +
                               f.Descripcion,
                           ui::kSoloAceptar, ui::app().NombreEjecutable());
}

QLabel* Titulo(const QString& texto, QWidget* padre, const QColor& fondo) {
    auto* l = new QLabel(texto, padre);
    l->setAlignment(Qt::AlignCenter);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAutoFillBackground(true);
    QPalette p = l->palette();
    p.setColor(QPalette::Window, fondo);
    p.setColor(QPalette::WindowText, Qt::white);
    l->setPalette(p);
    return l;
}

QLineEdit* Caja(const char* nombre, const QString& ayuda, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setToolTip(ayuda);
    return c;
}

// A dialog still loaded when the program ends outlives the application
// object; nothing is left to free by then.
struct BorrarAcceso {
    void operator()(frmAcceso* f) const {
        if (QCoreApplication::instance()) delete f;
    }
};

std::unique_ptr<frmAcceso, BorrarAcceso>& Instancia() {
    static std::unique_ptr<frmAcceso, BorrarAcceso> f;
    return f;
}

}  // namespace

QString DireccionWeb() {
    return ui::Instalacion().Valor(QStringLiteral("Acceso"), QStringLiteral("Web"),
                                   QStringLiteral("https://www.zovikit.com"));
}

frmAcceso::frmAcceso(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::FramelessWindowHint) {
    setObjectName(QStringLiteral("frmAcceso"));
    setWindowTitle(QStringLiteral("Control de Acceso"));
    setFixedSize(ui::Twips(8685), ui::Twips(4695));
    const int ancho = width();
    const int mitad = ancho / 2;

    titulos_[2] = Titulo(QStringLiteral("Control de Acceso"), this, Qt::black);
    titulos_[2]->setObjectName(QStringLiteral("Label1_2"));
    titulos_[2]->setGeometry(0, 0, ancho, 22);

    Label7 = new QLabel(QStringLiteral("ZOVI KIT"), this);
    Label7->setObjectName(QStringLiteral("Label7"));
    Label7->setAlignment(Qt::AlignCenter);
    QFont grande(QStringLiteral("Tahoma"), 24);
    grande.setBold(true);
    Label7->setFont(grande);
    Label7->setGeometry(0, 24, mitad, 42);

    Label8 = new QLabel(DireccionWeb(), this);
    Label8->setObjectName(QStringLiteral("Label8"));
    Label8->setAlignment(Qt::AlignCenter);
    QFont enlace = Label8->font();
    enlace.setUnderline(true);
    Label8->setFont(enlace);
    QPalette azul = Label8->palette();
    azul.setColor(QPalette::WindowText, Qt::blue);
    Label8->setPalette(azul);
    Label8->setCursor(Qt::UpArrowCursor);
    Label8->setGeometry(mitad, 24, ancho - mitad, 42);
    Label8->installEventFilter(this);

    titulos_[0] = Titulo(QStringLiteral("AUTENTICACION"), this, QColor(0, 0, 160));
    titulos_[0]->setObjectName(QStringLiteral("Label1_0"));
    titulos_[0]->setGeometry(8, 70, mitad - 16, 20);

    framAcceso = new QFrame(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    framAcceso->setFrameShape(QFrame::NoFrame);
    framAcceso->setGeometry(8, 92, mitad - 16, 160);

    const char* etiquetas[] = {"Usuario", "Contraseña", "Base de datos", "Servidor", "Plataforma"};
    for (int i = 0; i < 5; ++i)
        rotulos_[i] = new QLabel(QString::fromUtf8(etiquetas[i]), framAcceso);
    TxtUserId = Caja("TxtUserId", QStringLiteral("Ingrese el nombre de usuario"), framAcceso);
    TxtUserId->setText(QStringLiteral(" "));
    TxtUserPassword = Caja("TxtUserPassword", QStringLiteral("Ingrese la contraseña"), framAcceso);
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    TxtDbName = Caja("TxtDbName", kPistaBase, framAcceso);
    TxtServidor = Caja("TxtServidor", kPistaServidor, framAcceso);
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    CboPlataformaDB->setCurrentIndex(-1);
    TxtPuerto = Caja("TxtPuerto", QStringLiteral("Ingrese el Puerto "), framAcceso);
    TxtPuerto->setText(QStringLiteral("1433"));
    ColocarCampos();

    titulos_[1] = Titulo(QStringLiteral("Conexiones registradas"), this, QColor(0, 0, 160));
    titulos_[1]->setObjectName(QStringLiteral("Label1_1"));
    titulos_[1]->setGeometry(mitad + 8, 70, ancho - mitad - 16, 20);

    lstBases = new QListWidget(this);
    lstBases->setObjectName(QStringLiteral("lstBases"));
    lstBases->setGeometry(mitad + 8, 92, ancho - mitad - 16, 130);
    lstBases->installEventFilter(this);

    CmdRegistrar = new QPushButton(QStringLiteral("Registrar"), this);
    CmdRegistrar->setObjectName(QStringLiteral("CmdRegistrar"));
    CmdRegistrar->setGeometry(mitad + 8, 228, 100, 26);
    CmdLineaComando = new QPushButton(QStringLiteral("Crear Acceso Directo"), this);
    CmdLineaComando->setObjectName(QStringLiteral("CmdLineaComando"));
    CmdLineaComando->setGeometry(mitad + 112, 228, ancho - mitad - 120, 26);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setGeometry(8, 262, ancho - 16, 2);

    QFont negrita = font();
    negrita.setBold(true);
    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    bcAceptar->setFont(negrita);
    bcAceptar->setGeometry(ancho - 228, height() - 40, 106, 30);
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    bcCancelar->setFont(negrita);
    bcCancelar->setGeometry(ancho - 114, height() - 40, 106, 30);

    setTabOrder(TxtUserId, TxtUserPassword);
    setTabOrder(TxtUserPassword, TxtDbName);
    setTabOrder(TxtDbName, TxtServidor);
    setTabOrder(TxtServidor, CboPlataformaDB);
    setTabOrder(CboPlataformaDB, TxtPuerto);
    setTabOrder(TxtPuerto, lstBases);
    setTabOrder(lstBases, CmdRegistrar);
    setTabOrder(CmdRegistrar, CmdLineaComando);
    setTabOrder(CmdLineaComando, bcAceptar);
    setTabOrder(bcAceptar, bcCancelar);

    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) c->installEventFilter(this);
    for (QLineEdit* c : {TxtUserPassword, TxtDbName, TxtServidor})
        connect(c, &QLineEdit::textChanged, this, [this, c] { MensajeInicial(c); });

    connect(bcAceptar, &QPushButton::clicked, this, &frmAcceso::Conectar);
    connect(bcCancelar, &QPushButton::clicked, this, &frmAcceso::reject);
    connect(CmdRegistrar, &QPushButton::clicked, this, &frmAcceso::CmdRegistrar_Click);
    connect(CmdLineaComando, &QPushButton::clicked, this, &frmAcceso::CrearAccesoDirecto);
    // The list's click runs on a choice made by the mouse, the keys or the
    // program alike.
    connect(lstBases, &QListWidget::currentRowChanged, this, [this](int fila) {
        if (fila >= 0) AsignarDatosBase();
    });
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
        AsignarDatosBase();
        Conectar();
    });

    // Load.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        move(r.x() + r.width() / 2 - width() / 2, r.y() + r.height() / 2 - height() / 2);
    }
    llenarlist();
    for (QLineEdit* c : {TxtUserId, TxtUserPassword, TxtDbName, TxtServidor}) MensajeInicial(c);
}

QLabel* frmAcceso::Label1(int indice) const {
    return indice >= 0 && indice < 3 ? titulos_[indice] : nullptr;
}

QString frmAcceso::Pista(const QLineEdit* caja) {
    const QString nombre = caja ? caja->objectName() : QString();
    if (nombre == QLatin1String("TxtUserId")) return kPistaUsuario;
    if (nombre == QLatin1String("TxtDbName")) return kPistaBase;
    if (nombre == QLatin1String("TxtServidor")) return kPistaServidor;
    return QString();
}

void frmAcceso::MensajeInicial(QLineEdit* caja) {
    if (!caja || enPista_) return;
    const QString pista = Pista(caja);
    const QString texto = caja->text();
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
            AsignarDatosBase();
            return false;
        }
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
        AbrirConShell(Label8->text(), true);
        return true;
    }
    return QDialog::eventFilter(objeto, evento);
}

void frmAcceso::ColocarCampos() {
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

void frmAcceso::Conectar() {
    db::sesion().gUsuarioLogeado = TxtUserId->text();
    db::sesion().gClaveUsuario = TxtUserPassword->text();
    Aceptar = true;
    RegistrarBases();
    if (isVisible()) accept();
}

void frmAcceso::reject() {
    Aceptar = false;
    QDialog::reject();
}

void frmAcceso::llenarlist() {
    archivo_ = ArchivoBases();
    if (!QFileInfo::exists(archivo_)) {
        lstBases->clear();
        return;
    }
    lstBases->clear();
    for (;;) {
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
        if (e.Nombre.trimmed() != nombre.trimmed()) continue;
        encontrada_ = e;
        encontrada_.Password = kit::Texto().DecodificarClave(e.Password);
        return;
    }
    if (l.fallo) Aviso(*l.fallo, QStringLiteral("DatosBase"));
}

void frmAcceso::AsignarDatosBase() {
    const QListWidgetItem* actual = lstBases->currentItem();
    DatosBase(actual ? actual->text().trimmed() : QString());
    QString servidor = encontrada_.Servidor;
    const qsizetype dos = servidor.indexOf(QLatin1Char(':'));
    if (dos >= 0) {
        puerto_ = servidor.mid(dos + 1);
        servidor = servidor.toUpper().trimmed();
        servidor = servidor.left(servidor.indexOf(QLatin1Char(':')));
    }
    TxtServidor->setText(servidor);
    TxtUserId->setText(QString());
    TxtUserPassword->setText(QString());
    TxtDbName->setText(encontrada_.DbName);
    TxtPuerto->setText(puerto_.isValid() ? puerto_.toString() : QString());
}

void frmAcceso::RegistrarBases() {
    archivo_ = ArchivoBases();
    if (!QFileInfo::exists(archivo_)) CmdRegistrar_Click();
}

bool frmAcceso::ExisteBaseDeDatos(const QString& servidor, const QString& dbname, const QString& usuario,
                                  const QString& password, const QString& proveedor) {
    const QString cadena = QStringLiteral("PROVIDER=") + ValorCadenaConexion(proveedor) + QLatin1Char(';') +
                           QStringLiteral("Server=") + ValorCadenaConexion(servidor) + QLatin1Char(';') +
                           QStringLiteral("Database =") + ValorCadenaConexion(dbname) + QLatin1Char(';') +
                           QStringLiteral("UId=") + ValorCadenaConexion(usuario) + QLatin1Char(';') +
                           QStringLiteral("Pwd=") + ValorCadenaConexion(password) + QLatin1Char(';');
    ado::Connection prueba;
    const bool abierta = prueba.Open(cadena, QString(), QString(), -1);
    prueba.Close();
    return abierta;
}

void frmAcceso::CmdRegistrar_Click() {
    QString servidor = TxtServidor->text().toUpper().trimmed();
    if (servidor.contains(QLatin1Char(':'))) servidor = servidor.left(servidor.indexOf(QLatin1Char(':')));
    const QString nombre = TxtDbName->text().toUpper().trimmed() + QStringLiteral(" / ") + servidor;

    encontrada_.Servidor.clear();
    DatosBase(nombre);
    if (!encontrada_.Servidor.trimmed().isEmpty()) {
        ui::dialogos().Mensaje(QStringLiteral("La conexion que intenta registrar ya existe "),
                               ui::kSoloAceptar + ui::kIconoInformacion, QStringLiteral("Atencion"));
        return;
    }

    const double puerto = kit::Texto().TextoAMoneda(TxtPuerto->text());
    puerto_ = puerto == 0.0 ? QVariant(1433) : QVariant(puerto);

    for (QLineEdit* c : {TxtServidor, TxtUserId, TxtUserPassword, TxtDbName}) c->setText(c->text().trimmed());

    const ui::Instalacion instalacion;
    const QString login = instalacion.Valor(QStringLiteral("SQL"), QStringLiteral("Usuario"));
    const QString clave = instalacion.Valor(QStringLiteral("SQL"), QStringLiteral("Clave"));
    // Refused before any connection is tried: the file could not hold it.
    if (const QString motivo = MotivoEntradaNoRegistrable(nombre, TxtDbName->text(), login,
                                                          kit::Texto().CodificarClave(clave), TxtServidor->text());
        !motivo.isEmpty()) {
        ui::dialogos().Mensaje(motivo, ui::kSoloAceptar + ui::kIconoExclamacion, QStringLiteral("AVISO AL OPERADOR"));
        return;
    }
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

    if (const std::optional<FalloBases> f =
            RegistrarBaseEnArchivo(nombre, TxtDbName->text(), login, clave, TxtServidor->text());
        f && !SeIgnoraEnRegistro(f->Numero))
        MensajeRegistro(*f);

    // The ODBC helper of the program folder, when there is one; not waited for.
    const std::optional<QString> odbc = ProgramaHermano(QStringLiteral("ODBC.exe"), ui::app().CarpetaPrograma());
    if (odbc && QFileInfo(*odbc).isFile()) {
        const QString argumento = QStringLiteral("Server=") + TxtServidor->text() + QStringLiteral(";DB=") +
                                  TxtDbName->text() + QLatin1Char(';');
        if (!QProcess::startDetached(*odbc, {argumento}, ui::app().CarpetaPrograma()))
            MensajeRegistro({53, QStringLiteral("No se pudo iniciar ") + QFileInfo(*odbc).fileName()});
    }

    llenarlist();
}

QString ArchivoAccesoDirecto(const QString& carpetaEscritorio, const QString& nombre) {
    return QDir(carpetaEscritorio).filePath(nombre.trimmed() + QStringLiteral(".desktop"));
}

QString TextoAccesoDirecto(const QString& nombre, const QString& ejecutable) {
    // Exec: quoted when it holds a reserved character, with `"`, "`", "$" and
    // "\" escaped inside the quotes; "%" doubled; then the string escapes of
    // the entry format double every backslash once more.
    static const QString reservados = QStringLiteral(" \t\n\"'\\><~|&;$*?#()`");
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
    return QStringLiteral("[Desktop Entry]\nType=Application\nVersion=1.0\nName=") + cadena(nombre) +
           QStringLiteral("\nExec=") + cadena(exec) + QStringLiteral("\nIcon=") + cadena(ejecutable) +
           QStringLiteral("\nTerminal=false\n");
}

void frmAcceso::CrearAccesoDirecto() {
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
            QSaveFile f(ArchivoAccesoDirecto(carpeta, nombre));
            if (f.open(QIODevice::WriteOnly) && f.write(TextoAccesoDirecto(nombre, ejecutable).toUtf8()) >= 0 &&
                f.commit()) {
                // Desktops start a launcher only when it is executable.
                QFile(f.fileName()).setPermissions(QFileDevice::ReadOwner | QFileDevice::WriteOwner |
                                                   QFileDevice::ExeOwner | QFileDevice::ReadGroup |
                                                   QFileDevice::ExeGroup | QFileDevice::ReadOther |
                                                   QFileDevice::ExeOther);
                return;
            }
            fallo = {75, QStringLiteral("No se pudo crear el acceso directo ") + f.fileName()};
        }
        const int r = Aviso(fallo, QStringLiteral("Click"));
        if (r == ui::kReintentar) continue;
        if (r != ui::kIgnorar) return;
        paso = paso == Paso::Carpeta ? Paso::Escribir : Paso::Fin;
    }
}

frmAcceso& FormularioAcceso() {
    if (!Instancia()) Instancia().reset(new frmAcceso());
    return *Instancia();
}

bool AccesoCargado() { return static_cast<bool>(Instancia()); }

void DescargarAcceso() { Instancia().reset(); }

void RegistrarVentanaAcceso() {
    ui::RegistrarVentana(QStringLiteral("frmAcceso"), [](const QVariantMap& datos) -> QVariant {
        frmAcceso& f = FormularioAcceso();
        const struct { const char* clave; QLineEdit* caja; } cajas[] = {
            {"TxtDbName", f.TxtDbName}, {"TxtServidor", f.TxtServidor},
            {"TxtUserId", f.TxtUserId}, {"TxtUserPassword", f.TxtUserPassword}};
        for (const auto& c : cajas) {
            const QString k = QString::fromLatin1(c.clave);
            if (datos.contains(k)) c.caja->setText(datos.value(k).toString());
        }
        f.CboPlataformaDB->setCurrentIndex(datos.value(QStringLiteral("CboPlataformaDB"), 0).toInt());
        f.exec();
        const QVariantMap respuesta{
            {QStringLiteral("Aceptar"), f.Aceptar},
            {QStringLiteral("TxtDbName"), f.TxtDbName->text()},
            {QStringLiteral("TxtServidor"), f.TxtServidor->text()},
            {QStringLiteral("CboPlataformaDB"), f.CboPlataformaDB->currentIndex()},
            {QStringLiteral("TxtUserId"), f.TxtUserId->text()},
            {QStringLiteral("TxtUserPassword"), f.TxtUserPassword->text()},
        };
        if (datos.value(QStringLiteral("Descargar")).toBool()) DescargarAcceso();
        return respuesta;
    });
}

}  // namespace startup
