// The date box's entry: typing and pasting by every road, the regional
// layouts, the clock's century, in-place edits, the calendar button and the
// width a whole date needs.
#include "platform/kit/entrada_fecha.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "platform/ui/traducciones_qt.h"
#include "support/aplicacion_prueba.h"
#include "support/dialogos_guionados.h"
#include "support/servidor_x.h"
#include "support/tecleo_fecha.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QSignalSpy>
#include <QToolButton>
#include <QToolTip>
#include <QTranslator>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>
#include <memory>

namespace {

// A date box after another box, in a shown window.
class CajaFecha : public ::testing::Test {
protected:
    void SetUp() override {
        ui::EstablecerRegional(ui::Regional{});
        auto* capas = new QVBoxLayout(&form);
        otra = new QLineEdit(&form);
        fecha = new QLineEdit(&form);
        fecha->setObjectName("fecha");
        fecha->setMaxLength(10);
        capas->addWidget(otra);
        capas->addWidget(fecha);
        entrada = kit::EntradaFecha::Instalar(fecha);
        form.show();
        QApplication::setActiveWindow(&form);
        QApplication::processEvents();
        reloj.app.ahora = prueba::RelojTecleoFecha();
    }
    void TearDown() override { ui::EstablecerRegional(ui::Regional{}); }
    // Everything selected, the keys, and Tab away.
    QString TodoTecleado(const QString& teclas) {
        fecha->setFocus(Qt::OtherFocusReason);
        QTest::keyClick(fecha, Qt::Key_A, Qt::ControlModifier);
        QTest::keyClicks(fecha, teclas);
        QTest::keyClick(fecha, Qt::Key_Tab);
        return fecha->text();
    }
    QToolButton* BotonCalendario() const {
        for (QObject* o : entrada->Calendario()->associatedObjects())
            if (auto* b = qobject_cast<QToolButton*>(o)) return b;
        return nullptr;
    }

    ui::AplicacionConReloj reloj;
    ui::DialogosGuionados* dialogos = nullptr;
    ui::DialogosInstalados instalados{[this] {
        auto d = std::make_unique<ui::DialogosGuionados>();
        dialogos = d.get();
        return d;
    }()};
    QWidget form;
    QLineEdit* otra = nullptr;
    QLineEdit* fecha = nullptr;
    kit::EntradaFecha* entrada = nullptr;
};

TEST_F(CajaFecha, TomaLoTecleadoYLoPegadoPorCadaCamino) {
    prueba::ProbarTecleoFecha(fecha);
    // The menu's "Pegar" as the program shows it, in Spanish.
    const std::unique_ptr<QTranslator> catalogo(ui::CargarTraduccionesQt());
    ASSERT_NE(catalogo, nullptr);
    ASSERT_EQ(QLineEdit::tr("&Paste"), QStringLiteral("&Pegar"));
    for (const auto camino : {prueba::Pegado::Teclado, prueba::Pegado::Menu, prueba::Pegado::Soltar})
        prueba::ProbarPegadoFecha(fecha, camino);
}

// Typing that gives no date leaves the box as it was and says so beside it;
// typing that gives one says nothing.
TEST_F(CajaFecha, LoQueNoEsFechaDejaLaCajaComoEstabaYLoDice) {
    const struct {
        const char* inicial;
        int posicion;
        const char* teclas;
        const char* resultado;
        bool dice;
    } casos[] = {
        {"09/12/2026", 4, "31/02/2026", "09/12/2026", true},
        {"09/12/2026", 4, "13", "09/12/2026", true},
        {"15/12/2026", 1, "29/02", "15/12/2026", true},
        {"09/12/2026", 4, "17/12/2026", "17/12/2026", false},
        {"09/12/2026", 4, "3", "09/03/2026", false},
    };
    for (const auto& c : casos) {
        const std::string id = std::string(c.inicial) + " " + std::to_string(c.posicion) + " " + c.teclas;
        QToolTip::hideText();
        otra->setFocus(Qt::OtherFocusReason);
        fecha->setText(QString::fromLatin1(c.inicial));
        prueba::ClicEnCaracter(fecha, c.posicion);
        prueba::TeclearEn(fecha, c.teclas);
        QTest::keyClick(fecha, Qt::Key_Tab);
        QApplication::processEvents();
        EXPECT_EQ(fecha->text(), QString::fromLatin1(c.resultado)) << id;
        EXPECT_EQ(QToolTip::isVisible() && QToolTip::text() == kit::EntradaFecha::kNoEsFechaTecleada, c.dice) << id;
    }
    QToolTip::hideText();
}

// The offscreen platform has no X selection: the middle button's paste runs
// on a private X server.
TEST_F(CajaFecha, ElBotonDelMedioPegaLaSeleccionPorLaMismaRegla) {
    if (QGuiApplication::clipboard()->supportsSelection()) {
        prueba::ProbarPegadoFecha(fecha, prueba::Pegado::BotonMedio);
        return;
    }
    ASSERT_FALSE(prueba::ServidorX::EnServidorX()) << "el servidor X no tiene selección";
    const prueba::ServidorX servidor;
    if (!servidor.Motivo().isEmpty()) GTEST_SKIP() << qPrintable(servidor.Motivo());
    QString salida;
    EXPECT_EQ(servidor.CorrerPrueba(QStringLiteral("CajaFecha.ElBotonDelMedioPegaLaSeleccionPorLaMismaRegla"), salida), 0)
        << qPrintable(salida);
    EXPECT_TRUE(salida.contains(QLatin1String("[  PASSED  ] 1 test"))) << qPrintable(salida);
}

TEST_F(CajaFecha, SigueLaFechaCortaRegional) {
    const struct {
        const char* formato;
        const char* patron;
        const char* teclas;
        const char* resultado;
    } casos[] = {
        {"dd/MM/yyyy", "99/99/9999", "1/3/2024", "01/03/2024"},
        {"d/M/yyyy", "99/99/9999", "1/3/2024", "01/03/2024"},
        {"MM/dd/yyyy", "99/99/9999", "3/1/24", "03/01/2024"},
        {"yyyy-MM-dd", "9999-99-99", "2024-3-1", "2024-03-01"},
        {"yyyy-MM-dd", "9999-99-99", "24/3/1", "2024-03-01"},
        {"dd.MM.yy", "99.99.99", "1.3.24", "01.03.24"},
    };
    for (const auto& c : casos) {
        ui::Regional r;
        r.fechaCorta = c.formato;
        ui::EstablecerRegional(r);
        EXPECT_EQ(kit::FormatoFecha(c.formato).Patron(), c.patron) << c.formato;
        fecha->setText("x");
        EXPECT_EQ(TodoTecleado(c.teclas), c.resultado) << c.formato;
    }
}

// A two-digit year is the one between 80 years before and 19 years after the
// application clock's year, whatever the machine's date.
TEST_F(CajaFecha, ElAnioDeDosCifrasVaDeOchentaAntesADiecinueveDespues) {
    const struct {
        int anio;
        const char* teclas;
        const char* resultado;
    } casos[] = {
        {1999, "1/3/26", "01/03/1926"}, {1999, "1/3/18", "01/03/2018"}, {1999, "1/3/19", "01/03/1919"},
        {2026, "1/3/26", "01/03/2026"}, {2026, "1/3/75", "01/03/1975"}, {2026, "31/12/99", "31/12/1999"},
        {2026, "1/3/45", "01/03/2045"}, {2026, "1/3/46", "01/03/1946"}, {2100, "15/1/00", "15/01/2100"},
        {2100, "1/3/19", "01/03/2119"}, {2100, "1/3/20", "01/03/2020"},
    };
    for (const auto& c : casos) {
        reloj.app.ahora = QDateTime(QDate(c.anio, 6, 1), QTime(12, 0));
        EXPECT_EQ(TodoTecleado(c.teclas), c.resultado) << c.anio << " " << c.teclas;
        EXPECT_EQ(kit::AnioDeDosCifras(QString::fromLatin1(c.resultado).right(2).toInt(), c.anio),
                  QString::fromLatin1(c.resultado).right(4).toInt())
            << c.anio << " " << c.teclas;
    }
}

// What the entry asks of a text on the layout: that some calendar date
// still fits its digits.
TEST(ReglaFecha, PuedeSerFecha) {
    const kit::FormatoFecha dmy(QStringLiteral("dd/MM/yyyy"));
    const kit::FormatoFecha corto(QStringLiteral("dd.MM.yy"));
    const struct {
        const kit::FormatoFecha& formato;
        const char* texto;
        bool puede;
    } casos[] = {
        {dmy, "__/__/____", true},   {dmy, "31/__/____", true},  {dmy, "31/02/____", false},
        {dmy, "30/02/____", false},  {dmy, "29/02/____", true},  {dmy, "29/02/2024", true},
        {dmy, "29/02/2025", false},  {dmy, "29/02/202_", true},  {dmy, "29/02/25__", true},
        {dmy, "00/__/____", false},  {dmy, "__/13/____", false}, {dmy, "_0/__/____", true},
        {dmy, "4_/__/____", false},  {dmy, "31/04/____", false}, {dmy, "__/__/0000", false},
        {dmy, "31/12/2026", true},   {dmy, "31/12/2026x", false}, {corto, "29.02.25", false},
        {corto, "29.02.24", true},   {corto, "29.02.2_", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(kit::PuedeSerFecha(QString::fromLatin1(c.texto), c.formato, 2031), c.puede) << c.texto;
}

// Cutting blanks what it takes, Undo takes an edit back, the word keys blank
// a part, and an edit that comes by no road of the entry cannot leave a text
// that is no date.
TEST_F(CajaFecha, EdicionesEnElLugar) {
    fecha->setText("01/03/2024");
    fecha->setFocus(Qt::OtherFocusReason);
    fecha->setSelection(3, 2);
    QTest::keyClick(fecha, Qt::Key_X, Qt::ControlModifier);
    EXPECT_EQ(QGuiApplication::clipboard()->text(), "03");
    EXPECT_EQ(fecha->text(), "01/__/2024");
    QTest::keyClick(fecha, Qt::Key_Z, Qt::ControlModifier);
    EXPECT_EQ(fecha->text(), "01/03/2024");

    const struct {
        int cursor;
        QKeySequence::StandardKey tecla;
        const char* resultado;
    } palabras[] = {
        {5, QKeySequence::DeleteStartOfWord, "01/__/2024"},
        {3, QKeySequence::DeleteEndOfWord, "01/__/2024"},
        {6, QKeySequence::DeleteStartOfWord, "01/__/2024"},
        {6, QKeySequence::DeleteEndOfWord, "01/03/____"},
    };
    for (const auto& p : palabras) {
        fecha->setText("01/03/2024");
        fecha->setCursorPosition(p.cursor);
        const QKeySequence secuencia(p.tecla);
        ASSERT_FALSE(secuencia.isEmpty());
        QTest::keySequence(fecha, secuencia);
        EXPECT_EQ(fecha->text(), p.resultado) << p.cursor << " " << qPrintable(secuencia.toString());
    }

    // An input method's committed text is typed; anything else is refused.
    fecha->setText("15/12/2026");
    fecha->selectAll();
    QInputMethodEvent compuesto;
    compuesto.setCommitString("1/3/2026");
    QApplication::sendEvent(fecha, &compuesto);
    EXPECT_EQ(fecha->text(), "01/03/2026");
    fecha->selectAll();
    QInputMethodEvent otro;
    otro.setCommitString("hola");
    QApplication::sendEvent(fecha, &otro);
    EXPECT_EQ(fecha->text(), "01/03/2026");

    // The box's own editing is no way around the rule.
    fecha->setSelection(0, 2);
    fecha->insert("ho");
    EXPECT_EQ(fecha->text(), "01/03/2026");
    fecha->setSelection(2, 1);
    fecha->del();
    EXPECT_EQ(fecha->text(), "01/03/2026");
}

TEST_F(CajaFecha, ElBotonDelCalendarioEligeLaFecha) {
    QToolButton* boton = BotonCalendario();
    ASSERT_NE(boton, nullptr);
    EXPECT_TRUE(boton->isVisible());
    EXPECT_EQ(boton->focusPolicy(), Qt::NoFocus);
    EXPECT_EQ(entrada->Calendario()->toolTip(), QStringLiteral("Elegir la fecha en el calendario"));
    QSignalSpy elegidas(entrada, &kit::EntradaFecha::FechaElegida);

    // The chooser starts from the box's date, a half-typed one read whole.
    fecha->setFocus(Qt::OtherFocusReason);
    QTest::keyClick(fecha, Qt::Key_A, Qt::ControlModifier);
    QTest::keyClicks(fecha, "1/3/26");
    dialogos->Responder(QDate(2026, 12, 24));
    QTest::mouseClick(boton, Qt::LeftButton);
    ASSERT_EQ(dialogos->preguntas.size(), 1);
    EXPECT_EQ(dialogos->preguntas[0].tipo, QStringLiteral("Fecha"));
    EXPECT_EQ(dialogos->preguntas[0].datos.value("inicial").toDate(), QDate(2026, 3, 1));
    EXPECT_EQ(fecha->text(), QStringLiteral("24/12/2026"));
    EXPECT_EQ(elegidas.size(), 1);

    // Cancelled: the box as it was. Typing afterwards starts again.
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(dialogos->preguntas.size(), 2);
    EXPECT_EQ(fecha->text(), QStringLiteral("24/12/2026"));
    EXPECT_EQ(elegidas.size(), 1);

    // A form that has its own date lookup puts it in the button's place.
    int pedidos = 0;
    entrada->AlPedirCalendario([&] { ++pedidos; });
    QTest::mouseClick(boton, Qt::LeftButton);
    EXPECT_EQ(pedidos, 1);
    EXPECT_EQ(dialogos->preguntas.size(), 2);
}

// At the width the entry asks for, a whole date shows beside the button,
// whatever the font; narrower, it does not.
TEST_F(CajaFecha, AnchoParaUnaFechaEntera) {
    const QString fecha8 = QStringLiteral("28/08/2028");
    for (const int puntos : {7, 9, 14}) {
        for (const bool negrita : {false, true}) {
            QFont f = fecha->font();
            f.setPointSize(puntos);
            f.setBold(negrita);
            fecha->setFont(f);
            const int ancho = entrada->AnchoNecesario();
            fecha->setFixedWidth(ancho);
            QApplication::processEvents();
            EXPECT_EQ(prueba::FechaCortada(fecha, fecha8), "") << puntos << " " << negrita;
            fecha->setFixedWidth(ancho - 8);
            QApplication::processEvents();
            EXPECT_NE(prueba::FechaCortada(fecha, fecha8), "") << puntos << " " << negrita;
        }
    }
}

}  // namespace
