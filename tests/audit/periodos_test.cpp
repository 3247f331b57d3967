// Date presets of the date-range control with a fixed "today".
#include "audit/fh_ocx.h"
#include "audit/periodos.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "platform/ui/traducciones_qt.h"

#include <QClipboard>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QTest>
#include <QToolButton>
#include <QTranslator>
#include <QCoreApplication>
#include <QKeyEvent>
#include "audit/apoyo_texto.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"
#include "support/tecleo_fecha.h"

#include <gtest/gtest.h>

namespace {

// One preset worked out against a fixed "today": `desde` and `hasta` are the exact dd/MM/yyyy
// strings that CalcularPeriodo must write for the preset named `periodo`.
struct CasoPeriodo {
    const char* hoy;      // yyyy-MM-dd
    const char* periodo;
    const char* desde;
    const char* hasta;
};

const CasoPeriodo kCasos[] = {
    {"2024-03-13", "Fecha", "13/03/2024", "13/03/2024"},
    // Wednesday: the week runs Sunday to Saturday.
    {"2024-03-13", "Semana Actual", "10/03/2024", "16/03/2024"},
    {"2024-03-13", "Semana Proxima", "17/03/2024", "23/03/2024"},
    {"2024-03-13", "Semana Pasada", "03/03/2024", "09/03/2024"},
    // Sunday and Saturday at the edges of the week.
    {"2024-03-10", "Semana Actual", "10/03/2024", "16/03/2024"},
    {"2024-03-10", "Semana Pasada", "03/03/2024", "09/03/2024"},
    {"2024-03-16", "Semana Actual", "10/03/2024", "16/03/2024"},
    // A week across the year's end.
    {"2024-12-31", "Semana Proxima", "05/01/2025", "11/01/2025"},
    {"2024-02-10", "Mes Actual", "01/02/2024", "29/02/2024"},
    {"2023-02-10", "Mes Actual", "01/02/2023", "28/02/2023"},
    {"2024-03-31", "Mes Pasado", "01/02/2024", "29/02/2024"},
    {"2023-03-31", "Mes Pasado", "01/02/2023", "28/02/2023"},
    {"2024-01-15", "Mes Pasado", "01/12/2023", "31/12/2023"},
    {"2024-07-04", "mes actual", "01/07/2024", "31/07/2024"},
    {"2024-07-04", "Año Actual", "01/01/2024", "31/12/2024"},
    {"2024-07-04", "  AÑO PASADO ", "01/01/2023", "31/12/2023"},
    {"2024-07-04", "Todo", "01/01/1980", "31/12/2220"},
};

// The ASSERT stops the loop at the first name that is not recognised, and it streams that name so
// the failure shows which preset it was. Today is parsed from the ISO text in each row.
TEST(Periodos, CadaPresetConSuAritmetica) {
    for (const auto& c : kCasos) {
        QString desde, hasta;
        ASSERT_TRUE(audit::CalcularPeriodo(QString::fromUtf8(c.periodo),
                                           QDate::fromString(QString::fromLatin1(c.hoy), Qt::ISODate),
                                           desde, hasta))
            << c.periodo;
        EXPECT_EQ(desde, QString::fromLatin1(c.desde)) << c.hoy << " " << c.periodo;
        EXPECT_EQ(hasta, QString::fromLatin1(c.hasta)) << c.hoy << " " << c.periodo;
    }
}

// Seeding the out strings with "x" and "y" proves that an unknown name returns false without
// writing either string, not even to clear it.
TEST(Periodos, NombreDesconocidoDejaLasFechas) {
    QString desde = QStringLiteral("x"), hasta = QStringLiteral("y");
    EXPECT_FALSE(audit::CalcularPeriodo(QStringLiteral("Quincena"), QDate(2024, 1, 1), desde, hasta));
    EXPECT_EQ(desde, QStringLiteral("x"));
    EXPECT_EQ(hasta, QStringLiteral("y"));
}

// fDiaSem counts Sunday as 1 through Saturday as 7 (10/03/2024 is a Sunday, 16/03/2024 a
// Saturday). It takes a QDate or dd/MM/yyyy text, and returns an empty string for unparsable text
// or a null QVariant. fUltimoDiaDelMes takes the month with or without a leading zero: 2000 is a
// leap year and 1900 is not, and month 13 gives 0.
TEST(Periodos, DiaDeSemanaYUltimoDia) {
    EXPECT_EQ(audit::fDiaSem(QDate(2024, 3, 10)), QStringLiteral("1"));   // Sunday
    EXPECT_EQ(audit::fDiaSem(QStringLiteral("16/03/2024")), QStringLiteral("7"));
    EXPECT_EQ(audit::fDiaSem(QStringLiteral("no es fecha")), QString());
    EXPECT_EQ(audit::fDiaSem(QVariant()), QString());
    EXPECT_EQ(audit::fUltimoDiaDelMes(QStringLiteral("02"), QStringLiteral("2000")), 29);
    EXPECT_EQ(audit::fUltimoDiaDelMes(QStringLiteral("2"), QStringLiteral("1900")), 28);
    EXPECT_EQ(audit::fUltimoDiaDelMes(QStringLiteral("12"), QStringLiteral("2024")), 31);
    EXPECT_EQ(audit::fUltimoDiaDelMes(QStringLiteral("13"), QStringLiteral("2024")), 0);
}

// Each test gets a test application whose clock reads 29/02/2024 10:00, so "today" in every
// expectation is that date. It also gets scripted dialogs that record each question in `guion` and
// answer from a queue instead of showing anything.
class ControlFechas : public ::testing::Test {
protected:
    void SetUp() override {
        auto app = std::make_unique<ui::AplicacionPrueba>();
        app->ahora = QDateTime(QDate(2024, 2, 29), QTime(10, 0));
        aplicacion_.emplace(std::move(app));
        auto d = std::make_unique<ui::DialogosGuionados>();
        // The raw pointer is taken before the move, because `d` is empty afterwards; `dialogos_`
        // owns the object from then on.
        guion = d.get();
        dialogos_.emplace(std::move(d));
    }
    // sendEvent delivers the Return press synchronously. The control's Enter handling therefore
    // runs before this returns, even on a control that was never shown or focused.
    void Enter(QLineEdit* caja) {
        QKeyEvent k(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, QStringLiteral("\r"));
        QCoreApplication::sendEvent(caja, &k);
    }

    ui::DialogosGuionados* guion = nullptr;
    // Members are destroyed in reverse order of declaration, so `dialogos_` goes before
    // `aplicacion_`.
    std::optional<ui::AplicacionInstalada> aplicacion_;
    std::optional<ui::DialogosInstalados> dialogos_;
};

// A new control offers 9 presets and starts on "Fecha" with both dates empty. The dates are filled
// only once the click handler runs, which sets the from date to today, 29/02/2024.
TEST_F(ControlFechas, IniciaEnFechaSinFechasYElManejadorPoneHoy) {
    audit::FhOcx control;
    EXPECT_EQ(control.CmbComboFH()->count(), 9);
    EXPECT_EQ(control.CmbComboFH()->currentText(), QStringLiteral("Fecha"));
    EXPECT_TRUE(control.Fh_Desde.isEmpty());
    EXPECT_TRUE(control.Fh_Hasta.isEmpty());
    control.CmbComboFH_Click();
    EXPECT_EQ(control.Fh_Desde, QStringLiteral("29/02/2024"));
    EXPECT_EQ(control.txtFechas(1)->text(), QStringLiteral("29/02/2024"));
    EXPECT_EQ(control.PeriodoSeleccionado, QStringLiteral("Fecha"));
    // Lower-case text set straight into the combo is still resolved. From 29/02/2024 "mes pasado"
    // gives all of January.
    control.setComboText(QStringLiteral("mes pasado"));
    control.CmbComboFH_Click();
    EXPECT_EQ(control.Fh_Desde, QStringLiteral("01/01/2024"));
    EXPECT_EQ(control.Fh_Hasta, QStringLiteral("31/01/2024"));
}

// Each case builds a fresh control, so the host dates start empty. After a rejected Enter,
// Fh_Desde stays empty; after an accepted one, both host dates equal the boxes.
TEST_F(ControlFechas, EnterValidaCadaCaja) {
    struct Caso {
        const char* desde;
        const char* hasta;
        int caja;
        const char* mensaje;   // empty: accepted
    } casos[] = {
        {"", "01/01/2024", 0, "Debe ingresar una fecha!!!"},
        {"31/02/2024", "01/01/2024", 0, "Debe ingresar un formato de fecha válido!!!"},
        {"02/01/2024", "01/01/2024", 1, "La fecha hasta no puede ser menor a la fecha desde"},
        {"01/01/2024", "01/01/2024", 1, ""},
        {"05/01/2024", "01/01/2024", 0, ""},   // only the to box compares
        {"abc", "01/01/2024", 1, "Debe ingresar un formato de fecha válido!!!"},
    };
    for (const auto& c : casos) {
        audit::FhOcx control;
        control.txtFechas(0)->setText(QString::fromUtf8(c.desde));
        control.txtFechas(1)->setText(QString::fromUtf8(c.hasta));
        // Cleared per case so the size check counts only this case's question.
        guion->preguntas.clear();
        Enter(control.txtFechas(c.caja));
        const QString esperado = QString::fromUtf8(c.mensaje);
        if (esperado.isEmpty()) {
            EXPECT_TRUE(guion->preguntas.isEmpty()) << c.desde << " " << c.hasta;
            EXPECT_EQ(control.Fh_Desde, QString::fromUtf8(c.desde));
            EXPECT_EQ(control.Fh_Hasta, QString::fromUtf8(c.hasta));
        } else {
            ASSERT_EQ(guion->preguntas.size(), 1) << c.desde << " " << c.hasta;
            EXPECT_EQ(guion->preguntas[0].texto, esperado);
            EXPECT_EQ(guion->preguntas[0].titulo, QStringLiteral("Aviso al Operador"));
            // The style is the sum of the accept-only flag and the critical-icon flag.
            EXPECT_EQ(guion->preguntas[0].estilo, ui::kSoloAceptar + ui::kIconoCritico);
            EXPECT_TRUE(control.Fh_Desde.isEmpty());
        }
    }
}

// Each box shows a whole date beside its calendar button, takes typing and
// every paste by one rule, and what it then holds is what Enter checks and
// the host reads.
TEST_F(ControlFechas, LasCajasTomanElTecleoYLoPegadoYLoValidanConEnter) {
    // Default regional settings give the dd/MM/yyyy form that every expected text below uses. The
    // geometry checks require, from left to right, the from box, the label, then the to box, all
    // inside the control's width.
    ui::EstablecerRegional(ui::Regional{});
    audit::FhOcx control;
    control.show();
    QApplication::setActiveWindow(&control);
    QApplication::processEvents();
    const QLabel* rotulo = control.findChild<QLabel*>();
    ASSERT_NE(rotulo, nullptr);
    EXPECT_LT(control.txtFechas(0)->geometry().right(), rotulo->x());
    EXPECT_LT(rotulo->geometry().right(), control.txtFechas(1)->x());
    EXPECT_LE(control.txtFechas(1)->geometry().right(), control.width());
    // The unique_ptr keeps the loaded Qt translation catalogue for the rest of the test.
    const std::unique_ptr<QTranslator> catalogo(ui::CargarTraduccionesQt());
    // Both boxes, 0 then 1, go through the shared typing check and every paste path: keyboard,
    // menu, drop and middle button.
    for (int i = 0; i < 2; ++i) {
        QLineEdit* caja = control.txtFechas(i);
        EXPECT_EQ(prueba::FechaCortada(caja, QStringLiteral("28/08/2028")), "") << i;
        prueba::ProbarTecleoFecha(caja);
        for (const auto camino :
             {prueba::Pegado::Teclado, prueba::Pegado::Menu, prueba::Pegado::Soltar, prueba::Pegado::BotonMedio})
            prueba::ProbarPegadoFecha(caja, camino);
    }

    // Typed or pasted (Ctrl+V), then Enter; "24" is 2024 (today is
    // 29/02/2024); a month that leaves no calendar date is not taken: the
    // box is as it was, and Enter takes that date.
    const struct {
        int caja;
        const char* teclas;   // null: `pegado` is pasted over the box
        const char* pegado;
        const char* texto;    // what the box holds
        const char* mensaje;  // empty: accepted
    } casos[] = {
        {0, "31/2/24", nullptr, "15/12/2026", ""},
        {0, nullptr, "31/02/2024", "15/12/2026", ""},
        {0, "1/3", nullptr, "01/03/____", "Debe ingresar un formato de fecha válido!!!"},
        {0, "1/3/24", nullptr, "01/03/2024", ""},
        {1, "28-2-24", nullptr, "28/02/2024", "La fecha hasta no puede ser menor a la fecha desde"},
        {1, "15.3.24", nullptr, "15/03/2024", ""},
        {1, nullptr, "hola", "15/03/2024", ""},
        {0, nullptr, "2024-03-02", "02/03/2024", ""},
        {0, nullptr, "1/3/2024 hola", "02/03/2024", ""},
    };
    for (const auto& c : casos) {
        QLineEdit* caja = control.txtFechas(c.caja);
        // The row is identified in failure output by its keys or, for a paste, by the pasted text.
        const std::string id = c.teclas ? c.teclas : c.pegado;
        guion->preguntas.clear();
        if (c.teclas) {
            prueba::ReemplazarTecleando(caja, c.teclas);
        } else {
            // Selecting everything first makes Ctrl+V replace the box's whole text rather than
            // insert into it.
            caja->setFocus(Qt::OtherFocusReason);
            caja->selectAll();
            QGuiApplication::clipboard()->setText(QString::fromLatin1(c.pegado));
            QTest::keyClick(caja, Qt::Key_V, Qt::ControlModifier);
        }
        QTest::keyClick(caja, Qt::Key_Return);
        EXPECT_EQ(caja->text(), QString::fromLatin1(c.texto)) << id;
        if (*c.mensaje) {
            ASSERT_EQ(guion->preguntas.size(), 1) << id;
            EXPECT_EQ(guion->preguntas[0].texto, QString::fromUtf8(c.mensaje)) << id;
        } else {
            EXPECT_TRUE(guion->preguntas.isEmpty()) << id;
        }
    }
    // The host holds the last accepted dates. 02/03/2024 comes from the ISO paste, because the
    // later "1/3/2024 hola" was refused, and 15/03/2024 comes from "15.3.24", because "hola" was
    // refused.
    EXPECT_EQ(control.Fh_Desde, QStringLiteral("02/03/2024"));
    EXPECT_EQ(control.Fh_Hasta, QStringLiteral("15/03/2024"));

    // Left half typed for another control, the date is read whole.
    prueba::ReemplazarTecleando(control.txtFechas(0), "5/3/24");
    // Moving focus away with only the left part typed still completes the date to 05/03/2024 and
    // copies it to Fh_Desde, without Enter.
    control.CmbComboFH()->setFocus(Qt::MouseFocusReason);
    EXPECT_EQ(control.txtFechas(0)->text(), QStringLiteral("05/03/2024"));
    EXPECT_EQ(control.Fh_Desde, QStringLiteral("05/03/2024"));

    // A date chosen with the calendar button reaches the host at once.
    auto* boton = control.txtFechas(1)->findChild<QToolButton*>();
    ASSERT_NE(boton, nullptr);
    guion->preguntas.clear();
    // The scripted answer is queued before the click. The dialog's starting date must be what the
    // to box held, 15/03/2024, and the answer 20/03/2024 goes to both the box and Fh_Hasta.
    guion->Responder(QDate(2024, 3, 20));
    QTest::mouseClick(boton, Qt::LeftButton);
    ASSERT_EQ(guion->preguntas.size(), 1);
    EXPECT_EQ(guion->preguntas[0].datos.value("inicial").toDate(), QDate(2024, 3, 15));
    EXPECT_EQ(control.txtFechas(1)->text(), QStringLiteral("20/03/2024"));
    EXPECT_EQ(control.Fh_Hasta, QStringLiteral("20/03/2024"));
}

// The calendar button, F3 in a box and the calendar entry of a box's menu
// each open that box's calendar on the date it holds (today when none):
// Cancel leaves the box and the host's dates as they were, a date chosen
// reaches both; the other box is never touched.
TEST_F(ControlFechas, CadaCaminoAlCalendarioActuaSobreSuCaja) {
    ui::EstablecerRegional(ui::Regional{});
    audit::FhOcx control;
    control.show();
    QApplication::setActiveWindow(&control);
    QApplication::processEvents();
    // `nombres` below is indexed by int(camino), so its order must follow this enum's order.
    enum class Camino { Boton, F3, Menu };
    const QDate hoy(2024, 2, 29);
    const struct {
        Camino camino;
        int caja;
        const char* fecha;   // what the box holds
        QDate inicial;
    } casos[] = {
        {Camino::Boton, 1, "10/12/2026", QDate(2026, 12, 10)}, {Camino::F3, 1, "10/12/2026", QDate(2026, 12, 10)},
        {Camino::F3, 0, "01/12/2026", QDate(2026, 12, 1)},     {Camino::Menu, 1, "10/12/2026", QDate(2026, 12, 10)},
        {Camino::Menu, 0, "", hoy},                            {Camino::F3, 1, "", hoy},
    };
    // The box is focused, and events are processed, before each path so that F3 and the context
    // menu act on this box.
    const auto abrir = [](Camino camino, QLineEdit* caja) {
        caja->setFocus(Qt::OtherFocusReason);
        QApplication::processEvents();
        if (camino == Camino::Boton) {
            QTest::mouseClick(caja->findChild<QToolButton*>(), Qt::LeftButton);
        } else if (camino == Camino::F3) {
            QTest::keyClick(caja, Qt::Key_F3);
        } else {
            // The menu path sends a context-menu event at (3,3) inside the box and takes the open
            // popup as the menu. It finds the entry by object name rather than by its text, then
            // clicks the centre of that entry. An ASSERT inside this void lambda returns only from
            // the lambda.
            const QPoint punto(3, 3);
            QContextMenuEvent pedido(QContextMenuEvent::Mouse, punto, caja->mapToGlobal(punto));
            QApplication::sendEvent(caja, &pedido);
            auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget());
            ASSERT_NE(menu, nullptr);
            auto* elegir = menu->findChild<QAction*>(QStringLiteral("elegirEnCalendario"));
            ASSERT_NE(elegir, nullptr);
            EXPECT_EQ(elegir->text(), QStringLiteral("Elegir en el calendario..."));
            QTest::mouseClick(menu, Qt::LeftButton, Qt::NoModifier, menu->actionGeometry(elegir).center());
        }
    };
    const char* nombres[] = {"botón", "F3", "menú"};
    for (const auto& c : casos) {
        const std::string id =
            std::string(nombres[int(c.camino)]) + " " + std::to_string(c.caja) + " '" + c.fecha + "'";
        // Both boxes are reset to known dates before the tested box gets the case's text.
        control.txtFechas(0)->setText(QStringLiteral("01/12/2026"));
        control.txtFechas(1)->setText(QStringLiteral("10/12/2026"));
        QLineEdit* caja = control.txtFechas(c.caja);
        QLineEdit* otra = control.txtFechas(1 - c.caja);
        caja->setText(QString::fromLatin1(c.fecha));
        // txtFechas_LostFocus(0) is called before any path opens the calendar. Every later check
        // compares the host dates with these box texts.
        control.txtFechas_LostFocus(0);
        const QString otraAntes = otra->text();
        // The first round queues no answer, which the scripted dialog treats as Cancel. The second
        // queues 24/12/2026 as the chosen date.
        for (const QVariant& respuesta : {QVariant(), QVariant(QDate(2026, 12, 24))}) {
            guion->preguntas.clear();
            guion->respuestas.clear();
            if (respuesta.isValid()) guion->Responder(respuesta);
            abrir(c.camino, caja);
            ASSERT_EQ(guion->preguntas.size(), 1) << id;
            EXPECT_EQ(guion->preguntas[0].tipo, QStringLiteral("Fecha")) << id;
            // The calendar opens on the box's date, or on today, 29/02/2024, when the box is
            // empty.
            EXPECT_EQ(guion->preguntas[0].datos.value("inicial").toDate(), c.inicial) << id;
            const QString esperada = respuesta.isValid() ? QStringLiteral("24/12/2026") : QString::fromLatin1(c.fecha);
            EXPECT_EQ(caja->text(), esperada) << id;
            EXPECT_EQ(c.caja == 0 ? control.Fh_Desde : control.Fh_Hasta, esperada) << id;
            EXPECT_EQ(otra->text(), otraAntes) << id;
            EXPECT_EQ(c.caja == 0 ? control.Fh_Hasta : control.Fh_Desde, otraAntes) << id;
        }
    }
}

TEST_F(ControlFechas, PerderElFocoCopiaSinValidar) {
    audit::FhOcx control;
    control.txtFechas(0)->setText(QStringLiteral("hola"));
    control.txtFechas_LostFocus(0);
    EXPECT_EQ(control.Fh_Desde, QStringLiteral("hola"));
    control.CargarPeriodo(QStringLiteral("Todo"), QStringLiteral("01/05/2024"), QStringLiteral("mal"));
    EXPECT_EQ(control.CmbComboFH()->currentText(), QStringLiteral("Todo"));
    EXPECT_EQ(control.txtFechas(0)->text(), QStringLiteral("01/05/2024"));
    EXPECT_EQ(control.txtFechas(1)->text(), QString());
    quint32 color = 0;
    // The colour is an out argument, so a nonzero value proves the call wrote it.
    control.DefineColorFondo(color);
    EXPECT_NE(color, 0u);
}

}  // namespace
