#include "platform/ui/dialogos.h"

#include "platform/ui/modal.h"
#include "platform/ui/traducciones_qt.h"
#include "support/aplicacion_prueba.h"
#include "support/hija_escalada.h"
#include "support/planificador_cups.h"

#include <QAbstractButton>
#include <QAction>
#include <QAbstractItemView>
#include <QCalendarWidget>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QGroupBox>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPageSetupDialog>
#include <QPainter>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrinter>
#include <QPushButton>
#include <QScrollArea>
#include <QTabWidget>
#include <QTableView>
#include <QHeaderView>
#include <QTranslator>
#include <functional>
#include <memory>
#include <gtest/gtest.h>
#include <ostream>
#include <optional>
#include <string>

namespace {

QAbstractButton* BotonConTexto(QWidget* caja, const QString& texto) {
    for (QAbstractButton* b : caja->findChildren<QAbstractButton*>())
        if (b->text() == texto && b->isVisible()) return b;
    return nullptr;
}

QStringList TextosDeBotones(QMessageBox* box) {
    QStringList t;
    for (QAbstractButton* b : box->buttons()) t.append(b->text());
    t.sort();
    return t;
}

struct CasoMensaje {
    int estilo;
    QStringList botones;            // sorted
    QString pulsar;
    int respuesta;
    QString defecto;
    QMessageBox::Icon icono;
};

void PrintTo(const CasoMensaje& c, std::ostream* os) {
    *os << "estilo " << c.estilo << ", pulsar " << c.pulsar.toStdString();
}

class MensajeQt : public ::testing::TestWithParam<CasoMensaje> {};

TEST_P(MensajeQt, ShowsSpanishButtonsAndAnswersWithThePressedOne) {
    const CasoMensaje& c = GetParam();
    QStringList vistos;
    QString defecto;
    QMessageBox::Icon icono = QMessageBox::NoIcon;
    QString texto, titulo;
    AlAparecer<QMessageBox> accion([&](QMessageBox* box) {
        vistos = TextosDeBotones(box);
        defecto = box->defaultButton() ? box->defaultButton()->text() : QString();
        icono = box->icon();
        texto = box->text();
        titulo = box->windowTitle();
        QAbstractButton* b = BotonConTexto(box, c.pulsar);
        ASSERT_NE(b, nullptr) << c.pulsar.toStdString();
        QTimer::singleShot(0, b, &QAbstractButton::click);
    });
    const int r = ui::DialogosQt().Mensaje("¿Continuar?", c.estilo, "Pregunta");
    EXPECT_TRUE(accion.visto);
    EXPECT_FALSE(accion.cerradoPorVigia);
    EXPECT_EQ(r, c.respuesta);
    EXPECT_EQ(vistos, c.botones);
    EXPECT_EQ(defecto, c.defecto);
    EXPECT_EQ(icono, c.icono);
    EXPECT_EQ(texto, "¿Continuar?");
    EXPECT_EQ(titulo, "Pregunta");
}

INSTANTIATE_TEST_SUITE_P(
    Estilos, MensajeQt,
    ::testing::Values(
        CasoMensaje{ui::kSoloAceptar, {"Aceptar"}, "Aceptar", ui::kAceptar, "Aceptar", QMessageBox::NoIcon},
        CasoMensaje{ui::kAceptarCancelar + ui::kIconoExclamacion, {"Aceptar", "Cancelar"}, "Cancelar",
                    ui::kCancelar, "Aceptar", QMessageBox::Warning},
        CasoMensaje{ui::kAbortarReintentarIgnorar + ui::kIconoCritico, {"Abortar", "Ignorar", "Reintentar"},
                    "Reintentar", ui::kReintentar, "Abortar", QMessageBox::Critical},
        CasoMensaje{ui::kAbortarReintentarIgnorar + ui::kIconoCritico + ui::kDefecto3,
                    {"Abortar", "Ignorar", "Reintentar"}, "Ignorar", ui::kIgnorar, "Ignorar",
                    QMessageBox::Critical},
        CasoMensaje{ui::kAbortarReintentarIgnorar, {"Abortar", "Ignorar", "Reintentar"}, "Abortar",
                    ui::kAbortar, "Abortar", QMessageBox::NoIcon},
        CasoMensaje{ui::kSiNoCancelar + ui::kIconoPregunta + ui::kDefecto2, {"Cancelar", "No", "Sí"}, "No",
                    ui::kNo, "No", QMessageBox::Question},
        CasoMensaje{ui::kSiNo + ui::kIconoInformacion, {"No", "Sí"}, "Sí", ui::kSi, "Sí",
                    QMessageBox::Information},
        CasoMensaje{ui::kReintentarCancelar + ui::kDefecto2, {"Cancelar", "Reintentar"}, "Reintentar",
                    ui::kReintentar, "Cancelar", QMessageBox::NoIcon}),
    [](const ::testing::TestParamInfo<CasoMensaje>& i) {
        return "estilo" + std::to_string(i.param.estilo) + "_" + std::to_string(i.param.respuesta);
    });

// The box's wait runs on the application's clock, moved on by the test.
class MensajeTemporizadoQt : public ::testing::Test {
protected:
    ui::AplicacionConReloj reloj;
    ui::AplicacionPrueba& app = reloj.app;
};

TEST_F(MensajeTemporizadoQt, ClosesItselfAfterItsSecondsWhileEventsKeepFlowing) {
    QString boton;
    bool abiertaAntesDeTiempo = false;
    bool eventoAtendido = false;
    AlAparecer<QMessageBox> mirar([&](QMessageBox* box) {
        ASSERT_EQ(box->buttons().size(), 1);
        boton = box->buttons().first()->text();
        app.Avanzar(999);
        abiertaAntesDeTiempo = box->isVisible();
        // Reached only if the box's loop keeps serving events while it waits.
        QTimer::singleShot(0, box, [&] {
            eventoAtendido = true;
            app.Avanzar(1);
        });
    });
    ui::DialogosQt().MensajeTemporizado("No se puede ver el Comprobante", "Aviso al operador",
                                        ui::kIconoExclamacion, 1);
    EXPECT_TRUE(mirar.visto);
    EXPECT_FALSE(mirar.cerradoPorVigia);
    EXPECT_TRUE(abiertaAntesDeTiempo);
    EXPECT_TRUE(eventoAtendido);
    EXPECT_EQ(boton, "&Aceptar");
    EXPECT_EQ(app.Programados(), 0);
}

TEST_F(MensajeTemporizadoQt, WithoutSecondsWaitsForAceptar) {
    bool seguiaAbierto = false;
    AlAparecer<QMessageBox> pulsar([&](QMessageBox* box) {
        app.Avanzar(3600 * 1000);
        seguiaAbierto = box->isVisible();
        BotonConTexto(box, "&Aceptar")->click();
    });
    ui::DialogosQt().MensajeTemporizado("Grabado correctamente", "Aviso", ui::kIconoInformacion, 0);
    EXPECT_TRUE(pulsar.visto);
    EXPECT_TRUE(seguiaAbierto);
    EXPECT_FALSE(pulsar.cerradoPorVigia);
}

TEST(EntradaQt, MaskedInputReturnsTheTypedTextAndCancelGivesNothing) {
    QLineEdit::EchoMode modo = QLineEdit::Normal;
    AlAparecer<QInputDialog> escribir([&](QInputDialog* d) {
        modo = d->textEchoMode();
        d->setTextValue("secreta");
        QTimer::singleShot(0, d, &QDialog::accept);
    });
    EXPECT_EQ(ui::DialogosQt().Entrada("Clave de autorización", "Scripts", "", true), QStringLiteral("secreta"));
    EXPECT_EQ(modo, QLineEdit::Password);

    QString defecto;
    AlAparecer<QInputDialog> cancelar([&](QInputDialog* d) {
        defecto = d->textValue();
        QTimer::singleShot(0, BotonConTexto(d, "Cancelar"), &QAbstractButton::click);
    });
    EXPECT_FALSE(ui::DialogosQt().Entrada("Nombre", "Vista", "inicial", false).has_value());
    EXPECT_EQ(defecto, "inicial");
}

TEST(FechaQt, CalendarAnswersTheChosenDate) {
    QDate inicial;
    AlAparecer<QDialog> elegir([&](QDialog* d) {
        auto* cal = d->findChild<QCalendarWidget*>("calendario");
        ASSERT_NE(cal, nullptr);
        inicial = cal->selectedDate();
        cal->setSelectedDate(QDate(2023, 12, 31));
        QTimer::singleShot(0, BotonConTexto(d, "Aceptar"), &QAbstractButton::click);
    });
    EXPECT_EQ(ui::DialogosQt().Fecha(QDate(2024, 3, 15), "Fecha"), QDate(2023, 12, 31));
    EXPECT_EQ(inicial, QDate(2024, 3, 15));
}

// The skins frame every table: the calendar still shows its six weeks whole.
TEST(FechaQt, EveryWeekShowsUnderAFramedTable) {
    const QString antes = qApp->styleSheet();
    qApp->setStyleSheet(QStringLiteral("QTableView { border: 1px solid #9c9c9c; }"));
    int filas = 0, alto = 0, visible = 0;
    AlAparecer<QDialog> mirar([&](QDialog* d) {
        auto* dias = d->findChild<QCalendarWidget*>("calendario")->findChild<QTableView*>();
        ASSERT_NE(dias, nullptr);
        filas = dias->model()->rowCount();
        for (int f = 0; f < filas; ++f) alto += dias->verticalHeader()->sectionSize(f);
        visible = dias->viewport()->height();
        QTimer::singleShot(0, BotonConTexto(d, "Cancelar"), &QAbstractButton::click);
    });
    EXPECT_FALSE(ui::DialogosQt().Fecha(QDate(2026, 12, 15), "Fecha").has_value());
    qApp->setStyleSheet(antes);
    EXPECT_EQ(filas, 7);   // the weekdays' names and six weeks
    EXPECT_GT(alto, 0);
    EXPECT_LE(alto, visible);
}

TEST(VentanaQt, RunsTheWindowItIsGiven) {
    QVariantMap recibidos;
    const ui::ManejadorVentana ventana = [&recibidos](const QVariantMap& datos) {
        recibidos = datos;
        return QVariant(datos.value("x").toInt() * 2);
    };
    EXPECT_EQ(ui::DialogosQt().Ventana("frmPrueba", {{"x", 21}}, ventana).toInt(), 42);
    EXPECT_EQ(recibidos, (QVariantMap{{"x", 21}}));
}

// English texts Qt shows in its print dialogs where no catalogue answers,
// written as compared: no '&', no closing ':'.
const char* const kIngles[] = {
    "Print", "Cancel", "OK", "Options >>", "Options <<", "Options", "Copies", "Properties", "Printer", "Name",
    "Location", "Type", "Output file", "Print to File (PDF)", "Print range", "Print all", "Pages from", "to",
    "Pages", "Current Page", "Selection", "Page Set", "All Pages", "Odd Pages", "Even Pages", "Output Settings",
    "Collate", "Reverse", "Color Mode", "Grayscale", "Double Sided Printing", "Duplex Printing", "Off",
    "None", "Long side binding", "Short side binding", "Long side", "Short side",
    "Specify pages or ranges separated by commas. Ranges are specified by two numbers separated by a hyphen. "
    "E.g: 3,5-7,9 prints pages 3, 5, 6, 7 and 9.",
    "Printer Properties", "Page", "Job Options", "Advanced", "There are conflicts in some options. Please fix them.",
    "Paper", "Page size", "Width", "Height", "Paper source", "Orientation", "Portrait", "Landscape",
    "Reverse landscape", "Reverse portrait", "Margins", "top margin", "left margin", "right margin",
    "bottom margin", "Page Layout", "Pages per sheet", "Page order", "Millimeters (mm)", "Points (pt)",
    "Inches (in)", "Job", "Job Control", "Scheduled printing", "Print Immediately", "Hold Indefinitely",
    "Billing information", "Job priority", "Banner Pages", "Start", "End", "Standard", "Unclassified",
    "Confidential", "Secret"};

QString Comparable(QString texto) {
    texto.remove(QLatin1Char('&'));
    texto = texto.trimmed();
    if (texto.endsWith(QLatin1Char(':'))) texto.chop(1);
    return texto;
}

// Every text the window shows now: titles, labels, buttons, group boxes,
// tab titles, a box's values and the hints.
void AgregarVisibles(QWidget* ventana, QStringList& textos) {
    textos << ventana->windowTitle();
    for (QWidget* w : ventana->findChildren<QWidget*>()) {
        if (!w->isVisible()) continue;
        // The printer's own options (its PPD, in the advanced tab's scroll
        // area) are the printer's words, not Qt's.
        bool dePpd = false;
        for (QWidget* p = w->parentWidget(); p && p != ventana; p = p->parentWidget())
            dePpd = dePpd || qobject_cast<QScrollArea*>(p);
        if (dePpd) continue;
        textos << w->toolTip();
        if (auto* b = qobject_cast<QAbstractButton*>(w)) textos << b->text();
        if (auto* l = qobject_cast<QLabel*>(w)) textos << l->text();
        if (auto* g = qobject_cast<QGroupBox*>(w)) textos << g->title();
        if (auto* c = qobject_cast<QComboBox*>(w))
            for (int i = 0; i < c->count(); ++i) textos << c->itemText(i);
        if (auto* t = qobject_cast<QTabWidget*>(w))
            for (int i = 0; i < t->count(); ++i) textos << t->tabText(i);
    }
}

// Runs `mirar` on the window as it is and on each page of each of its tabs.
void EnCadaPagina(QWidget* ventana, const std::function<void()>& mirar) {
    mirar();
    for (QTabWidget* t : ventana->findChildren<QTabWidget*>()) {
        if (!t->isVisible()) continue;
        const int actual = t->currentIndex();
        for (int i = 0; i < t->count(); ++i) {
            t->setCurrentIndex(i);
            mirar();
        }
        t->setCurrentIndex(actual);
    }
}

QStringList TextosVisibles(QWidget* ventana) {
    QStringList textos;
    EnCadaPagina(ventana, [&] { AgregarVisibles(ventana, textos); });
    return textos;
}

QStringList EnIngles(const QStringList& textos) {
    QStringList r;
    for (const QString& t : textos)
        for (const char* ingles : kIngles)
            if (Comparable(t) == QString::fromUtf8(ingles) && !r.contains(t)) r << t;
    return r;
}

// The two pictures are the same up to the wide one's last ink left of
// `limite`, in the middle rows (clear of a frame's top and bottom lines).
bool MismaTinta(const QImage& justa, const QImage& holgada, int limite) {
    const int y0 = holgada.height() / 4, y1 = holgada.height() * 3 / 4;
    const QRgb fondo = holgada.pixel(limite, holgada.height() / 2);
    int tinta = -1;
    for (int x = 0; x < limite; ++x)
        for (int y = y0; y <= y1; ++y)
            if (holgada.pixel(x, y) != fondo) tinta = x;
    if (tinta < 0 || tinta >= justa.width()) return false;
    for (int x = 0; x <= tinta; ++x)
        for (int y = y0; y <= y1; ++y)
            if (justa.pixel(x, y) != holgada.pixel(x, y)) return false;
    return true;
}

// The box shows its value whole: drawn at its width, it is the same picture
// as drawn with room to spare, up to the value's last ink.
bool CajaEntera(QComboBox* caja) {
    const QSize tamano = caja->size();
    const QImage justa = caja->grab().toImage();
    caja->resize(tamano.width() + 400, tamano.height());
    const QImage holgada = caja->grab().toImage();
    caja->resize(tamano);
    // Left of where the wide box draws its arrow.
    return MismaTinta(justa, holgada, holgada.width() - int(100 * holgada.devicePixelRatio()));
}

// The row `fila` of the open list as its delegate draws it at `ancho`.
QImage FilaDibujada(QComboBox* caja, int fila, int ancho) {
    QAbstractItemView* lista = caja->view();
    const QModelIndex indice = caja->model()->index(fila, caja->modelColumn());
    QStyleOptionViewItem opcion;
    opcion.initFrom(lista);
    opcion.state &= ~(QStyle::State_Selected | QStyle::State_HasFocus | QStyle::State_MouseOver);
    opcion.rect = QRect(0, 0, ancho, lista->visualRect(indice).height());
    const qreal escala = lista->devicePixelRatioF();
    QImage imagen((opcion.rect.size() * escala), QImage::Format_ARGB32);
    imagen.setDevicePixelRatio(escala);
    imagen.fill(Qt::white);
    QPainter pintor(&imagen);
    lista->itemDelegate()->paint(&pintor, opcion, indice);
    return imagen;
}

// The row reads whole in the open list: drawn at the width the list gives
// it, it is the same picture as with room to spare, up to its last ink.
bool FilaEntera(QComboBox* caja, int fila) {
    const int ancho = caja->view()->viewport()->width();
    const QImage holgada = FilaDibujada(caja, fila, ancho + 400);
    return MismaTinta(FilaDibujada(caja, fila, ancho), holgada, holgada.width() - 1);
}

// The boxes of the window, on any page of its tabs, whose value shows cut.
QStringList CajasRecortadas(QWidget* ventana) {
    QStringList r;
    EnCadaPagina(ventana, [&] {
        for (QComboBox* c : ventana->findChildren<QComboBox*>())
            if (c->isVisible() && !CajaEntera(c) && !r.contains(c->currentText())) r << c->currentText();
    });
    return r;
}

// The program's forms carry a skin's style sheet, and so do the dialogs they
// open: boxes with a border of their own. For one test.
struct HojaComoSkin {
    QString anterior = qApp->styleSheet();
    HojaComoSkin() {
        qApp->setStyleSheet(QStringLiteral("QWidget { background-color: #d5e4f2; color: #15428b; }\n"
                                           "QLineEdit, QComboBox, QAbstractSpinBox { background-color: white; "
                                           "border: 1px solid #a5bfe1; }"));
    }
    ~HojaComoSkin() { qApp->setStyleSheet(anterior); }
    HojaComoSkin(const HojaComoSkin&) = delete;
    HojaComoSkin& operator=(const HojaComoSkin&) = delete;
};

struct Revision {
    QStringList inglesDialogo, inglesPropiedades;
    QStringList recortadas;
    QStringList impresoras;
    bool cajaEntera = false;
    bool filaEntera = false;
    bool propiedadesVistas = false;
};

// The dialog the program shows to choose a printer, with its options open,
// and the properties of the private queue.
Revision RevisarDialogoImpresion() {
    Revision r;
    const QString archivo = QString::fromUtf8("Imprimir a archivo (PDF)");
    QTimer sondeoPropiedades;
    AlAparecer<QPrintDialog> revisar([&](QPrintDialog* d) {
        if (QAbstractButton* opciones = BotonConTexto(d, "&Opciones >>")) opciones->click();
        QApplication::processEvents();
        r.inglesDialogo = EnIngles(TextosVisibles(d));
        r.recortadas = CajasRecortadas(d);

        auto* caja = d->findChild<QComboBox*>("printers");
        if (!caja) return;
        for (int i = 0; i < caja->count(); ++i) r.impresoras << caja->itemText(i);
        const int fila = caja->findText(archivo);
        if (fila < 0) return;
        caja->setCurrentIndex(fila);
        QApplication::processEvents();
        r.cajaEntera = CajaEntera(caja);
        caja->showPopup();
        QApplication::processEvents();
        r.filaEntera = FilaEntera(caja, fila);
        caja->hidePopup();
        caja->setCurrentIndex(caja->findText(prueba::PlanificadorCups::kCola));

        // The properties open in a window of their own: look at it, then leave both.
        sondeoPropiedades.setInterval(10);
        QObject::connect(&sondeoPropiedades, &QTimer::timeout, d, [&r, d, &sondeoPropiedades] {
            for (QWidget* w : QApplication::topLevelWidgets()) {
                auto* propiedades = qobject_cast<QDialog*>(w);
                if (!propiedades || propiedades == d || !propiedades->isVisible()) continue;
                sondeoPropiedades.stop();
                r.propiedadesVistas = true;
                r.inglesPropiedades = EnIngles(TextosVisibles(propiedades));
                r.recortadas << CajasRecortadas(propiedades);
                propiedades->reject();
                QTimer::singleShot(0, d, &QDialog::reject);
                return;
            }
        });
        sondeoPropiedades.start();
        QTimer::singleShot(0, BotonConTexto(d, "P&ropiedades"), &QAbstractButton::click);
    });
    ui::DialogosQt().Impresora(QString(), QPageLayout());
    EXPECT_TRUE(revisar.visto);
    EXPECT_FALSE(revisar.cerradoPorVigia);
    return r;
}

// Nothing of Qt's print dialog is left in English, and the file printer's
// Spanish name reads whole in the box and in its list, at the platform's
// scale and at a fractional one (a child of this test program, since the
// scale is the process's own).
TEST(ImpresoraQt, EverythingSpanishAndTheFilePrinterNamedWhole) {
    {
        prueba::PlanificadorCups cups;
        if (!cups.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups.Motivo().toStdString();
        // Taken out again when the test ends: the others see Qt as it was.
        const std::unique_ptr<QTranslator> catalogo(ui::CargarTraduccionesQt());
        ASSERT_NE(catalogo, nullptr) << "Qt's Spanish catalogue (qt6-translations-l10n) is not installed";

        const Revision r = [] {
            const HojaComoSkin hoja;
            return RevisarDialogoImpresion();
        }();
        EXPECT_TRUE(r.impresoras.contains(prueba::PlanificadorCups::kCola))
            << qPrintable(r.impresoras.join('|'));
        EXPECT_TRUE(r.impresoras.contains(QString::fromUtf8("Imprimir a archivo (PDF)")))
            << qPrintable(r.impresoras.join('|'));
        EXPECT_EQ(r.inglesDialogo, QStringList());
        EXPECT_TRUE(r.propiedadesVistas);
        EXPECT_EQ(r.inglesPropiedades, QStringList());
        EXPECT_TRUE(r.cajaEntera);
        EXPECT_EQ(r.recortadas, QStringList());
        EXPECT_TRUE(r.filaEntera);
    }

    if (!prueba::EnHijaEscalada())
        prueba::CorrerEnHijaEscalada(QStringLiteral("ImpresoraQt.EverythingSpanishAndTheFilePrinterNamedWhole"));
}

// Qt's own print dialogs over the private queue, in Spanish and under a
// skin's sheet, as the program opens them.
class DialogosDeImpresionQt : public ::testing::Test {
protected:
    void SetUp() override {
        if (!cups_.Motivo().isEmpty()) GTEST_SKIP() << "sin planificador CUPS: " << cups_.Motivo().toStdString();
        catalogo_.reset(ui::CargarTraduccionesQt());
        ASSERT_NE(catalogo_, nullptr) << "Qt's Spanish catalogue (qt6-translations-l10n) is not installed";
        hoja_.emplace();
        impresora_.setPrinterName(QString::fromLatin1(prueba::PlanificadorCups::kCola));
    }

    prueba::PlanificadorCups cups_;
    std::unique_ptr<QTranslator> catalogo_;
    std::optional<HojaComoSkin> hoja_;
    QPrinter impresora_;
};

// The print dialog Qt opens itself, from the print preview's Print button,
// shows its boxes whole too.
TEST_F(DialogosDeImpresionQt, ThePreviewsOwnPrintDialogShowsItsBoxesWhole) {
    QPrintPreviewDialog vista(&impresora_);
    vista.show();
    QAction* imprimir = nullptr;
    for (QAction* a : vista.findChildren<QAction*>())
        if (a->toolTip() == QStringLiteral("Imprimir")) imprimir = a;
    ASSERT_NE(imprimir, nullptr);

    QStringList recortadas;
    AlAparecer<QPrintDialog> mirar([&](QPrintDialog* d) {
        if (QAbstractButton* opciones = BotonConTexto(d, "&Opciones >>")) opciones->click();
        QApplication::processEvents();
        recortadas = CajasRecortadas(d);
        d->reject();
    });
    imprimir->trigger();
    EXPECT_TRUE(mirar.visto);
    EXPECT_FALSE(mirar.cerradoPorVigia);
    EXPECT_EQ(recortadas, QStringList());
}

}  // namespace

namespace {

// The page setup (from a page-setup menu item or a preview's button) shows
// its Spanish values whole too: "Milímetros (mm)", the order of the pages.
TEST_F(DialogosDeImpresionQt, LaConfiguracionDePaginaMuestraSusCajasEnteras) {
    QPageSetupDialog dialogo(&impresora_);
    QStringList recortadas;
    AlAparecer<QPageSetupDialog> mirar([&](QPageSetupDialog* d) {
        recortadas = CajasRecortadas(d);
        d->reject();
    });
    dialogo.exec();
    EXPECT_TRUE(mirar.visto);
    EXPECT_EQ(recortadas, QStringList());
}

}  // namespace
