/*
 * Tests the status bar's panels, the progress bar's rounding and drawing, and skin selection:
 * reading a skin number, mapping it to a style entry, and loading a style sheet from the install
 * folder or a built-in one. The progress functions keep a last drawn value between calls, so each
 * test that draws first calls ReiniciarProgreso. The skin tests install a test application whose
 * program folder is an empty temporary directory, so HojaEstiloSkin searches there. The last test
 * renders real controls under each built-in sheet and compares pixel lightness.
 */
#include "startup/barra_estado.h"
#include "startup/skin.h"

#include "platform/ui/aplicacion.h"
#include "support/aplicacion_prueba.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTabBar>
#include <QTemporaryDir>
#include <gtest/gtest.h>

namespace {

using namespace startup;

TEST(VentanasBarra, SietePanelesPorClaveYPosicion) {
    BarraEstado barra;
    const char* claves[] = {"VERSION", "SERVER", "BASEDEDATOS", "USUARIO", "CAJA", nullptr, "MENSAJE"};
    for (int i = 1; i <= 7; ++i) {
        ASSERT_NE(barra.Panel(i), nullptr);
        if (claves[i - 1]) { EXPECT_EQ(barra.Panel(QString::fromLatin1(claves[i - 1]).toLower()), barra.Panel(i)); }
    }
    // Positions outside 1..7 and an empty key give no panel.
    EXPECT_EQ(barra.Panel(0), nullptr);
    EXPECT_EQ(barra.Panel(8), nullptr);
    EXPECT_EQ(barra.Panel(QString()), nullptr);
    EXPECT_EQ(barra.Panel(6)->text(), ui::app().Ahora().date().toString(QStringLiteral("dd/MM/yyyy")));
    // The widths add up to the given total: 50 + 3×150 + 100 + 100 + 300 = 1000.
    EXPECT_EQ(AnchosPaneles(1000), (QList<int>{50, 150, 150, 150, 100, 100, 300}));
    // Leading zeros are dropped from each part, so "00" becomes "0" and "0070" becomes "70".
    EXPECT_EQ(TextoVersion(QStringLiteral("1.00.0070")), QStringLiteral("V.1.0.70"));
}

TEST(VentanasBarra, PorcentajesDelProgreso) {
    // Values are given in percent and divided by 100 before the call, so the function takes a
    // fraction. Without extremos the result stays within 1..99 (0.4 and 0.0 give 1, 99.6 gives
    // 99). With extremos, 0 and 100 are allowed, and 0.5 gives 1.
    const struct { float valor; bool extremos; int porcentaje; } casos[] = {
        {0.4f, false, 1}, {99.6f, false, 99}, {0.4f, true, 0}, {99.6f, true, 100},
        {50.0f, false, 50}, {0.5f, true, 1}, {12.49f, false, 12}, {0.0f, false, 1}};
    for (const auto& c : casos)
        EXPECT_EQ(PorcentajeProgreso(c.valor / 100.0f, c.extremos), c.porcentaje) << c.valor;
}

// Counts the navy (0,0,128) fill pixels in columns desde up to, but not including, hasta, over the
// full height.
int PixelesTinta(const QImage& img, int desde, int hasta) {
    int n = 0;
    for (int x = desde; x < hasta; ++x)
        for (int y = 0; y < img.height(); ++y)
            if (img.pixelColor(x, y) == QColor(0, 0, 128)) ++n;
    return n;
}

TEST(VentanasBarra, DibujoLlenaLaFraccionEInvierteLaLeyenda) {
    ReiniciarProgreso();
    QLabel caja;
    caja.resize(200, 20);
    // A value of 50 out of 100 should fill 100 of the label's 200 columns.
    DibujarProgreso(&caja, 50.0f, 100.0f, false, QStringLiteral("Cargando"));
    const QImage img = caja.pixmap().toImage();
    ASSERT_EQ(img.size(), QSize(200, 20));
    // Left half: ink everywhere but the caption's inverted letters.
    EXPECT_GT(PixelesTinta(img, 0, 100), 100 * 20 * 3 / 4);
    EXPECT_EQ(img.pixelColor(2, 2), QColor(0, 0, 128));
    // Column 197 lies past the fill, so it stays white.
    EXPECT_EQ(img.pixelColor(197, 2), QColor(Qt::white));
    // The drawn value is stored, and later calls can draw it again.
    EXPECT_FLOAT_EQ(UltimoValorProgreso(), 50.0f);

    // -1 redraws the last value; a form without picStatus draws nothing.
    QWidget form;
    // MostrarProgreso finds the picture among the form's children by the object name "picStatus".
    QLabel* pic = new QLabel(&form);
    pic->setObjectName(QStringLiteral("picStatus"));
    pic->resize(200, 20);
    // With a null QVariant value, the picture is drawn half full again from the stored 50.
    EXPECT_TRUE(MostrarProgreso(7, QStringLiteral("x"), QVariant(), &form));
    EXPECT_GT(PixelesTinta(pic->pixmap().toImage(), 0, 100), 100 * 20 * 3 / 4);
    QWidget sinCaja;
    // A form without a "picStatus" child reports false.
    EXPECT_FALSE(MostrarProgreso(7, QStringLiteral("x"), QVariant(), &sinCaja));
    // With no form at all, the call still reports true.
    EXPECT_TRUE(MostrarProgreso(7, QStringLiteral("x"), QVariant(), nullptr));
}

TEST(VentanasBarra, SinValorPrevioLeyendaSobreBarraVacia) {
    // Clears the value stored by the earlier test, so no fill can carry over.
    ReiniciarProgreso();
    QWidget form;
    QLabel* pic = new QLabel(&form);
    pic->setObjectName(QStringLiteral("picStatus"));
    pic->resize(200, 20);
    EXPECT_TRUE(MostrarProgreso(0, QStringLiteral("Ejecutando"), QVariant(), &form));
    const QImage img = pic->pixmap().toImage();
    // Pixel (2,2) is white, so there is no fill.
    EXPECT_EQ(img.pixelColor(2, 2), QColor(Qt::white));
    EXPECT_GT(PixelesTinta(img, 0, 200), 0);        // the caption
    // A quarter of the 4000 pixels is 1000. Only the caption's ink can stay below that.
    EXPECT_LT(PixelesTinta(img, 0, 200), 200 * 20 / 4);
}

TEST(VentanasSkin, NumeroYHojaPorNumero) {
    // Each case shows one parsing rule. Blanks around the number are ignored, and text after a
    // number is ignored ("2abc" gives 2). Text with no number gives 0. Fractions round half to
    // even ("2.5" gives 2, "3.5" gives 4). Exponents are read ("4e-1" gives 0). Numbers outside
    // 1..4, such as 0 and 7, share the Office2007 entry. Only 4 has a settings file.
    const struct { const char* ini; int numero; const char* ruta; const char* ajustes; } casos[] = {
        {"4", 4, "Styles\\iTunes", "Normalitunes.ini"},
        {"1", 1, "Styles\\Vista.cjstyles", ""},
        {"2", 2, "Styles\\WinXP.Luna.cjstyles", ""},
        {"3 ", 3, "Styles\\WinXP.Royale.cjstyles", ""},
        {"7", 7, "Styles\\Office2007.cjstyles", ""},
        {"0", 0, "Styles\\Office2007.cjstyles", ""},
        {"abc", 0, "Styles\\Office2007.cjstyles", ""},
        {"2abc", 2, "Styles\\WinXP.Luna.cjstyles", ""},
        // Rounded, not cut; halves go to the even number.
        {"2.7", 3, "Styles\\WinXP.Royale.cjstyles", ""},
        {" 1.4 ", 1, "Styles\\Vista.cjstyles", ""},
        {"2.5", 2, "Styles\\WinXP.Luna.cjstyles", ""},
        {"3.5", 4, "Styles\\iTunes", "Normalitunes.ini"},
        {"0.6x", 1, "Styles\\Vista.cjstyles", ""},
        {"-0.4", 0, "Styles\\Office2007.cjstyles", ""},
        {"4e-1", 0, "Styles\\Office2007.cjstyles", ""},
    };
    for (const auto& c : casos) {
        const std::optional<qint16> leido = NumeroSkin(QString::fromLatin1(c.ini));
        ASSERT_TRUE(leido.has_value()) << c.ini;
        const qint16 n = *leido;
        EXPECT_EQ(n, c.numero) << c.ini;
        EXPECT_EQ(SkinDeNumero(n).Ruta, QString::fromLatin1(c.ruta)) << c.ini;
        EXPECT_EQ(SkinDeNumero(n).Ajustes, QString::fromLatin1(c.ajustes)) << c.ini;
    }
    // 32767.6 rounds to 32768, which does not fit in qint16, so there is no value. -32768 fits.
    EXPECT_FALSE(NumeroSkin(QStringLiteral("32767.6")).has_value());
    EXPECT_EQ(NumeroSkin(QStringLiteral("-32768")), qint16(-32768));
    // User and database are upper-cased, joined with "_", and followed by "Styles".
    EXPECT_EQ(SeccionSkin(QStringLiteral("ana"), QStringLiteral("Demo")), QStringLiteral("ANA_DEMOStyles"));
}

TEST(VentanasSkin, HojaDeLaInstalacionOLaIncorporada) {
    QTemporaryDir dir;
    auto a = std::make_unique<ui::AplicacionPrueba>();
    a->carpetaPrograma = dir.path();
    // Installs the test application for this scope, so the styles folder starts out absent.
    ui::AplicacionInstalada app(std::move(a));
    const QString incorporada = HojaEstiloSkin(1);
    EXPECT_FALSE(incorporada.isEmpty());
    EXPECT_NE(HojaEstiloSkin(4), incorporada);
    // Skins 9 and 0 both fall back to the same default sheet.
    EXPECT_EQ(HojaEstiloSkin(9), HojaEstiloSkin(0));

    QDir(dir.path()).mkdir(QStringLiteral("styles"));
    // The folder and file name differ in case from the entry "Styles\\Vista.cjstyles", yet the
    // file is found. Its content then replaces the built-in sheet unchanged.
    QFile f(dir.filePath(QStringLiteral("styles/VISTA.qss")));
    ASSERT_TRUE(f.open(QIODevice::WriteOnly));
    f.write("QWidget { color: red; }");
    f.close();
    EXPECT_EQ(HojaEstiloSkin(1), QStringLiteral("QWidget { color: red; }"));
}

// The lightness of the darkest pixel inside a widget's drawing, its frame left
// out: the ink of its text.
int Tinta(QWidget* w) {
    // Skips a 4-pixel border on every side, so the frame cannot count as the darkest ink.
    const QImage img = w->grab().toImage();
    int tinta = 255;
    for (int y = 4; y < img.height() - 4; ++y)
        for (int x = 4; x < img.width() - 4; ++x) tinta = qMin(tinta, qGray(img.pixel(x, y)));
    return tinta;
}

std::string Fondo(QWidget* w) {
    // Samples 6 pixels in from the right edge at half height. This lands past the short text, on
    // the background.
    return w->grab().toImage().pixelColor(w->width() - 6, w->height() / 2).name().toStdString();
}

// Disabled controls look disabled and enabled ones live, in every built-in
// look: greyed text on buttons, boxes and tabs, and a text box shows white only
// while it can be typed in.
TEST(VentanasSkin, LoInactivoSeVeInactivoEnCadaSkin) {
    QTemporaryDir dir;
    auto a = std::make_unique<ui::AplicacionPrueba>();
    a->carpetaPrograma = dir.path();
    ui::AplicacionInstalada app(std::move(a));
    // Numbers 0 to 4 cover every distinct built-in look in the skin table.
    for (int numero = 0; numero <= 4; ++numero) {
        QWidget forma;
        forma.setStyleSheet(HojaEstiloSkin(numero));
        QPushButton boton(QStringLiteral("Grabar"), &forma), botonInactivo(QStringLiteral("Grabar"), &forma);
        QLineEdit caja(QStringLiteral("Ventas"), &forma), cajaInactiva(QStringLiteral("Ventas"), &forma);
        QPlainTextEdit comentario(&forma), comentarioInactivo(&forma);
        QTabBar pestanas(&forma);
        pestanas.addTab(QStringLiteral("Campos a mostrar"));
        pestanas.addTab(QStringLiteral("Campos a mostrar"));
        botonInactivo.setEnabled(false);
        cajaInactiva.setEnabled(false);
        comentarioInactivo.setEnabled(false);
        pestanas.setTabEnabled(1, false);
        int y = 0;
        for (QWidget* w : std::initializer_list<QWidget*>{&boton, &botonInactivo, &caja, &cajaInactiva, &comentario,
                                                          &comentarioInactivo, &pestanas}) {
            // Widgets are stacked 44 pixels apart, so 40-pixel rows never overlap. The tab bar
            // gets 400 pixels to fit both tabs.
            w->setGeometry(0, y, w == &pestanas ? 400 : 160, 40);
            y += 44;
        }
        forma.resize(400, y);
        // Applies the style sheet before the grabs below.
        forma.ensurePolished();

        EXPECT_EQ(Fondo(&caja), "#ffffff") << numero;
        EXPECT_EQ(Fondo(&comentario), "#ffffff") << numero;
        EXPECT_NE(Fondo(&cajaInactiva), "#ffffff") << numero;
        EXPECT_NE(Fondo(&comentarioInactivo), "#ffffff") << numero;
        // The disabled control's darkest pixel must be more than 40 grey levels lighter.
        EXPECT_GT(Tinta(&botonInactivo), Tinta(&boton) + 40) << numero;
        EXPECT_GT(Tinta(&cajaInactiva), Tinta(&caja) + 40) << numero;
        const QImage tabs = pestanas.grab().toImage();
        auto tintaPestana = [&](int i) {
            // The 4-pixel inset keeps each tab's frame out of the measurement.
            const QRect r = pestanas.tabRect(i).adjusted(4, 4, -4, -4);
            int t = 255;
            for (int py = r.top(); py <= r.bottom(); ++py)
                for (int px = r.left(); px <= r.right(); ++px) t = qMin(t, qGray(tabs.pixel(px, py)));
            return t;
        };
        EXPECT_GT(tintaPestana(1), tintaPestana(0) + 40) << numero;
    }
}

}  // namespace
