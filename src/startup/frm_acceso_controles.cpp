/*
 * Builds the access dialog's widgets and wires them: a coloured title strip along the top, the
 * connection captions and boxes in a frame on the left half, the registered-connection list with
 * its two buttons on the right half, and the two closing buttons at the bottom. Every position is
 * worked out from the dialog's current width and height, so its size must be set before the Crear
 * steps run. Once the widgets exist, OrdenarTabulacion sets the tab order and ConectarControles
 * hooks the boxes, list and buttons to the dialog's hint, list and button handlers.
 */
#include "startup/frm_acceso.h"

#include <QComboBox>
#include <QFrame>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>

namespace startup {

namespace {

// Bold, centred white text on the given colour; automatic fill is switched on because without it
// the palette's window colour would not be painted behind the label.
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

// Each box takes the given name as its object name and the help text as its tooltip; an empty help
// text leaves it without a tooltip.
QLineEdit* Caja(const char* nombre, const QString& ayuda, QWidget* padre) {
    auto* c = new QLineEdit(padre);
    c->setObjectName(QString::fromLatin1(nombre));
    c->setToolTip(ayuda);
    return c;
}

}  // namespace

void frmAcceso::CrearEncabezado() {
    // The left half holds the product label and the right half the web address; with a width of
    // 600 each is 300 wide, and the title above spans all 600.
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
    // The filter hands this label's mouse events to eventFilter, which is how the address gets
    // opened.
    Label8->installEventFilter(this);
}

void frmAcceso::CrearCamposAcceso() {
    const int mitad = width() / 2;

    titulos_[0] = Titulo(QStringLiteral("AUTENTICACION"), this, QColor(0, 0, 160));
    titulos_[0]->setObjectName(QStringLiteral("Label1_0"));
    titulos_[0]->setGeometry(8, 70, mitad - 16, 20);

    framAcceso = new QFrame(this);
    framAcceso->setObjectName(QStringLiteral("framAcceso"));
    framAcceso->setFrameShape(QFrame::NoFrame);
    framAcceso->setGeometry(8, 92, mitad - 16, 160);

    // The five captions follow the order of the boxes; ColocarCampos later sizes their column to
    // fit the widest one.
    const char* etiquetas[] = {"Usuario", "Contraseña", "Base de datos", "Servidor", "Plataforma"};
    for (int i = 0; i < 5; ++i)
        rotulos_[i] = new QLabel(QString::fromUtf8(etiquetas[i]), framAcceso);
    TxtUserId = Caja("TxtUserId", QStringLiteral("Ingrese el nombre de usuario"), framAcceso);
    TxtUserId->setText(QStringLiteral(" "));
    TxtUserPassword = Caja("TxtUserPassword", QStringLiteral("Ingrese la contraseña"), framAcceso);
    TxtUserPassword->setEchoMode(QLineEdit::Password);
    // The base and server boxes are explained by the hints they show.
    TxtDbName = Caja("TxtDbName", QString(), framAcceso);
    TxtDbName->setToolTip(Pista(TxtDbName));
    TxtServidor = Caja("TxtServidor", QString(), framAcceso);
    TxtServidor->setToolTip(Pista(TxtServidor));
    CboPlataformaDB = new QComboBox(framAcceso);
    CboPlataformaDB->setObjectName(QStringLiteral("CboPlataformaDB"));
    CboPlataformaDB->addItems({QStringLiteral("SQL Server"), QStringLiteral("ORACLE")});
    // Index -1 leaves no platform selected until a caller or a registered connection sets one.
    CboPlataformaDB->setCurrentIndex(-1);
    TxtPuerto = Caja("TxtPuerto", QStringLiteral("Ingrese el Puerto "), framAcceso);
    TxtPuerto->setText(QStringLiteral("1433"));
    // Runs last, once every caption and box exists, because it places all of them.
    ColocarCampos();
}

void frmAcceso::CrearListaBases() {
    const int ancho = width();
    const int mitad = ancho / 2;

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
    // With a width of 600, Registrar spans 308 to 408 and this button 412 to 592, so it ends 8
    // short of the right edge, like the list above it.
    CmdLineaComando->setGeometry(mitad + 112, 228, ancho - mitad - 120, 26);
}

void frmAcceso::CrearBotones() {
    const int ancho = width();

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    linea->setGeometry(8, 262, ancho - 16, 2);

    QFont negrita = font();
    negrita.setBold(true);
    bcAceptar = new QPushButton(QStringLiteral("Conectar"), this);
    bcAceptar->setObjectName(QStringLiteral("bcAceptar"));
    bcAceptar->setFont(negrita);
    // Both buttons sit 10 above the bottom edge and are 106 wide, with an 8 gap between them and 8
    // from the right edge.
    bcAceptar->setGeometry(ancho - 228, height() - 40, 106, 30);
    bcCancelar = new QPushButton(QStringLiteral("Cancelar"), this);
    bcCancelar->setObjectName(QStringLiteral("bcCancelar"));
    bcCancelar->setFont(negrita);
    bcCancelar->setGeometry(ancho - 114, height() - 40, 106, 30);
}

// Tab moves through the boxes from top to bottom, then the list and its two buttons, and ends on
// Conectar and Cancelar.
void frmAcceso::OrdenarTabulacion() {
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
}

void frmAcceso::ConectarControles() {
    // TxtUserId gets the event filter but no textChanged hookup, so only the other three boxes
    // refresh their hint as their text changes.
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
        // A cleared list reports row -1, which is ignored so that the boxes keep their text.
        if (fila >= 0) AsignarDatosBase();
    });
    // Clicking the row that is already current changes no row, so this second hookup is what
    // refills the boxes in that case.
    connect(lstBases, &QListWidget::itemClicked, this, [this] { AsignarDatosBase(); });
    connect(lstBases, &QListWidget::itemDoubleClicked, this, [this] {
        // The boxes are filled from the chosen entry before Conectar reads them.
        AsignarDatosBase();
        Conectar();
    });
}

}  // namespace startup
