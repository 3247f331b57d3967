/*
 * Builds the start-up window's status bar, fills it, and draws a text progress bar on a label. The
 * constructor makes one sunken label per key. CargarBarraEstado fills the labels from the database
 * layer's connection and session globals and the shared till code gCaja, creating a till row when
 * none is found. DibujarProgreso keeps its last value in a file-level float, which MostrarProgreso
 * redraws by passing -1.
 */
#include "startup/barra_estado.h"

#include "db/db_dll.h"
#include "db/sesion.h"
#include "platform/kit/texto.h"
#include "platform/ui/aplicacion.h"
#include "startup/estado_inicio.h"

#include <QPainter>
#include <QtMath>
#include <iterator>

namespace startup {

namespace {

// The empty key marks the date panel; Panel(clave) rejects a blank key before matching, so the
// date panel is reachable only as position 6.
const char* const kClaves[BarraEstado::kPaneles] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO",
                                                    "CAJA", "", "MENSAJE"};
// Shares that sum to 100, taken by the same positions as kClaves.
constexpr int kPorcentajes[BarraEstado::kPaneles] = {5, 15, 15, 15, 10, 10, 30};

// Shared by every progress drawing in the process; a value of -1 reads it back instead of
// replacing it.
float gUltimoValor = 0.0f;

}  // namespace

BarraEstado::BarraEstado(QWidget* padre) : QStatusBar(padre) {
    setObjectName(QStringLiteral("sbStatusBar"));
    setSizeGripEnabled(false);
    for (int i = 0; i < kPaneles; ++i) {
        auto* p = new QLabel(this);
        const QString clave = QString::fromLatin1(kClaves[i]);
        p->setObjectName(clave.isEmpty() ? QStringLiteral("FECHA") : clave);
        p->setFrameShape(QFrame::Panel);
        p->setFrameShadow(QFrame::Sunken);
        if (clave.isEmpty())
            p->setText(ui::app().Ahora().date().toString(QStringLiteral("dd/MM/yyyy")));
        addWidget(p, i == kPaneles - 1 ? 1 : 0);
        paneles_[i] = p;
    }
}

void BarraEstado::FijarPorcentajes(const QList<int>& porcentajes) {
    // The bar's layout takes a stretch only when a widget is added.
    for (QLabel* p : paneles_) removeWidget(p);
    for (int i = 0; i < kPaneles; ++i) {
        QLabel* p = paneles_[i];
        // An ignored horizontal policy with no minimum lets the stretch alone set the width.
        p->setSizePolicy(QSizePolicy::Ignored, p->sizePolicy().verticalPolicy());
        p->setMinimumWidth(0);
        // A missing or negative percentage gives stretch 0; a list of five leaves the date and
        // message panels at 0.
        addWidget(p, qMax(0, porcentajes.value(i)));
        p->show();
    }
}

QLabel* BarraEstado::Panel(const QString& clave) const {
    if (clave.trimmed().isEmpty()) return nullptr;
    for (int i = 0; i < kPaneles; ++i)
        if (clave.trimmed().compare(QLatin1String(kClaves[i]), Qt::CaseInsensitive) == 0) return paneles_[i];
    return nullptr;
}

QLabel* BarraEstado::Panel(int posicion) const {
    return posicion >= 1 && posicion <= kPaneles ? paneles_[posicion - 1] : nullptr;
}

QList<int> AnchosPaneles(int ancho) {
    QList<int> anchos;
    // Width 800 gives 40, 120, 120, 120, 80, 80 and 240; each share is rounded on its own, so the
    // sum can miss the width by a pixel.
    for (int p : kPorcentajes) anchos.append(qRound(ancho * p / 100.0));
    return anchos;
}

QString TextoVersion(const QString& version) {
    const QStringList partes = version.split(QLatin1Char('.'));
    // A missing or non-numeric part reads as 0: "2.05" gives "V.2.5.0".
    auto numero = [&partes](int i) { return QString::number(partes.value(i).trimmed().toInt()); };
    return QStringLiteral("V.") + numero(0) + QLatin1Char('.') + numero(1) + QLatin1Char('.') + numero(2);
}

QString VersionPrograma() { return QStringLiteral(VQ_VERSION); }

int PorcentajeProgreso(float fraccion, bool permitirExtremos) {
    // Halves round up: 0.125 gives 12.5 + 0.5, floored to 13.
    int porcentaje = static_cast<int>(qFloor(fraccion * 100.0f + 0.5f));
    if (!permitirExtremos) {
        if (porcentaje == 0) porcentaje = 1;
        if (porcentaje == 100) porcentaje = 99;
    }
    return porcentaje;
}

void DibujarProgreso(QLabel* imagen, float valor, float maximo, bool permitirExtremos,
                     const QString& texto) {
    float fraccion = 0.0f;
    if (valor == -1.0f) {
        // A maximum of 0 draws an empty bar instead of dividing by zero.
        fraccion = maximo != 0.0f ? gUltimoValor / maximo : 0.0f;
    } else {
        gUltimoValor = valor;
        fraccion = maximo != 0.0f ? valor / maximo : 0.0f;
    }
    const QColor tinta(0, 0, 128);
    const QColor fondo(Qt::white);
    const QString leyenda = texto + QLatin1Char(' ') +
                            QString::number(PorcentajeProgreso(fraccion, permitirExtremos)) +
                            QLatin1Char('%');

    // Each drawing starts from the back colour, so a redraw never inverts
    // the bar drawn before it.
    QImage lienzo(imagen->size(), QImage::Format_RGB32);
    lienzo.fill(fondo);
    {
        QPainter p(&lienzo);
        p.setFont(imagen->font());
        const QFontMetrics m(imagen->font());
        const int ancho = m.horizontalAdvance(leyenda);
        const int alto = m.height();
        const QRect caja(qRound(lienzo.width() / 2.0 - ancho / 2.0),
                         qRound(lienzo.height() / 2.0 - alto / 2.0), ancho, alto);
        p.fillRect(caja, fondo);
        p.setPen(tinta);
        p.drawText(caja, Qt::AlignLeft | Qt::AlignTop, leyenda);
        // Not-xor with the ink: white turns to ink and the ink of the caption
        // to white where the bar covers it.
        if (fraccion > 0.0f) {
            p.setCompositionMode(QPainter::RasterOp_NotSourceXorDestination);
            // The fraction is capped at 1 so the fill never passes the image; 0.25 on a 200-pixel
            // label fills 50 pixels.
            p.fillRect(QRect(0, 0, qRound(lienzo.width() * qMin(fraccion, 1.0f)), lienzo.height()), tinta);
        }
    }
    imagen->setPixmap(QPixmap::fromImage(lienzo));
    // repaint paints at once instead of scheduling, so the bar updates during a long loop that
    // does not return to the event loop.
    imagen->repaint();
}

// Always draws the stored last value against 100, so that value reads as a percentage, and 0 or
// 100 never show.
bool MostrarProgreso(double, const QString& texto, const QVariant&, QWidget* formulario) {
    if (!formulario) return true;
    auto* caja = formulario->findChild<QLabel*>(QStringLiteral("picStatus"));
    if (!caja) return false;
    DibujarProgreso(caja, -1.0f, 100.0f, false, texto);
    return true;
}

void CargarBarraEstado(BarraEstado* barra, const QString& mensaje) {
    if (!barra) return;
    auto texto = [barra](const char* clave, const QString& t) {
        if (QLabel* p = barra->Panel(QString::fromLatin1(clave))) p->setText(t);
    };
    texto("MENSAJE", mensaje);
    // A filled SERVER panel means an earlier call loaded everything, so later calls change only
    // the message.
    if (QLabel* servidor = barra->Panel(QStringLiteral("SERVER")); servidor && !servidor->text().isEmpty())
        return;

    // Shares rather than fixed widths: the bar is laid out before its window
    // has its final size, and follows every later resize.
    barra->FijarPorcentajes(QList<int>(std::begin(kPorcentajes), std::end(kPorcentajes)));

    db::DB_Dll& base = db::gDB();
    texto("SERVER", QStringLiteral("Srv: ") + base.gServidor);
    const QString usuario = db::sesion().gUsuarioLogeado;
    // The logged-in session user is preferred; the connection's login shows only when no one is
    // logged in.
    texto("USUARIO", QStringLiteral("Uid: ") + (usuario.isEmpty() ? base.gUsuario : usuario));
    texto("BASEDEDATOS", QStringLiteral("Db: ") + base.gDBName);

    // An empty till code becomes 1 and stays in the shared gCaja for the lookups below and for
    // later readers.
    if (gCaja.isEmpty()) gCaja = QStringLiteral("1");
    const kit::Texto t;
    // Tills are stored right-aligned; a row written by hand may hold the bare
    // code. Both forms are the same till.
    auto descripcion = [&base, &t](const QString& tabla) {
        for (const QString& codigo : {t.FormatoCodigo(gCaja.trimmed(), 4), gCaja.trimmed()}) {
            const QString d = base.DatosTabla(tabla, codigo, QStringLiteral("Descripcion"),
                                              QStringLiteral("IdCajas"), QVariant(8), QString(), true, true);
            if (!d.trimmed().isEmpty()) return d;
        }
        return QString();
    };
    // The existence check reads the @Admin_ form of the table, while the panel reads V_TA_Cajas. A
    // new row gets the formatted code and the description "CAJA " plus the code, so till 3 becomes
    // "CAJA 3".
    if (descripcion(QStringLiteral("@Admin_V_TA_Cajas")).trimmed().isEmpty())
        base.EjecutaConsultaSQL(QStringLiteral("INSERT INTO @Admin_V_TA_Cajas (IDCAJAS, DESCRIPCION) VALUES (") +
                                base.SQLValue(t.FormatoCodigo(gCaja.trimmed(), 4), QStringLiteral("'")) +
                                QStringLiteral(", ") +
                                base.SQLValue(QStringLiteral("CAJA ") + gCaja, QStringLiteral("'")) +
                                QStringLiteral(")"));
    texto("CAJA", gCaja + QLatin1Char(' ') + descripcion(QStringLiteral("V_TA_Cajas")));
    texto("VERSION", TextoVersion(VersionPrograma()));
    for (const char* clave : {"SERVER", "USUARIO", "BASEDEDATOS", "CAJA"})
        if (QLabel* p = barra->Panel(QString::fromLatin1(clave))) p->setToolTip(p->text());
}

float UltimoValorProgreso() { return gUltimoValor; }
// Later redraws with -1 then show an empty bar until a new value is given.
void ReiniciarProgreso() { gUltimoValor = 0.0f; }

}  // namespace startup
