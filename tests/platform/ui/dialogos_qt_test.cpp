#include "platform/ui/dialogos.h"

#include "platform/ui/modal.h"
#include "support/aplicacion_prueba.h"

#include <QAbstractButton>
#include <QCalendarWidget>
#include <QDialogButtonBox>
#include <QInputDialog>
#include <QLineEdit>
#include <QMessageBox>
#include <QPushButton>
#include <gtest/gtest.h>
#include <ostream>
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

TEST(VentanaQt, RunsTheWindowItIsGiven) {
    QVariantMap recibidos;
    const ui::ManejadorVentana ventana = [&recibidos](const QVariantMap& datos) {
        recibidos = datos;
        return QVariant(datos.value("x").toInt() * 2);
    };
    EXPECT_EQ(ui::DialogosQt().Ventana("frmPrueba", {{"x", 21}}, ventana).toInt(), 42);
    EXPECT_EQ(recibidos, (QVariantMap{{"x", 21}}));
}

}  // namespace
