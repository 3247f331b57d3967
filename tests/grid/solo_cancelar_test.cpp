// While a long grid operation runs, only "Cancelar carga..." takes input, but
// a question that opens in its middle can still be answered.
#include "grid/solo_cancelar.h"

#include <QApplication>
#include <QDialog>
#include <QMouseEvent>
#include <QPushButton>
#include <QVBoxLayout>
#include <gtest/gtest.h>

namespace {

void Clic(QPushButton* b) {
    const QPointF centro = QRectF(b->rect()).center();
    QMouseEvent pulsa(QEvent::MouseButtonPress, centro, b->mapToGlobal(centro), Qt::LeftButton, Qt::LeftButton,
                      Qt::NoModifier);
    QApplication::sendEvent(b, &pulsa);
    QMouseEvent suelta(QEvent::MouseButtonRelease, centro, b->mapToGlobal(centro), Qt::LeftButton, Qt::NoButton,
                       Qt::NoModifier);
    QApplication::sendEvent(b, &suelta);
}

struct Ventana {
    explicit Ventana(QWidget* padre = nullptr) : marco(padre) {
        auto* capas = new QVBoxLayout(&marco);
        capas->addWidget(cancelar = new QPushButton(QStringLiteral("Cancelar carga..."), &marco));
        capas->addWidget(otro = new QPushButton(QStringLiteral("Ejecutar"), &marco));
        QObject::connect(cancelar, &QPushButton::clicked, [this] { ++cancelaciones; });
        QObject::connect(otro, &QPushButton::clicked, [this] { ++otros; });
    }
    QDialog marco;
    QPushButton* cancelar = nullptr;
    QPushButton* otro = nullptr;
    int cancelaciones = 0, otros = 0;
};

TEST(SoloCancelar, SoloCancelarYLaPreguntaQueSeAbreEnMedioTomanEntrada) {
    Ventana ventana;
    ventana.marco.show();
    {
        const grid::SoloCancelar solo(ventana.cancelar);
        Clic(ventana.otro);
        Clic(ventana.cancelar);
        EXPECT_EQ(ventana.otros, 0);
        EXPECT_EQ(ventana.cancelaciones, 1);

        // An error to answer opens meanwhile: its buttons work, the window's still do not.
        Ventana pregunta;
        pregunta.marco.setModal(true);
        pregunta.marco.show();
        ASSERT_EQ(QApplication::activeModalWidget(), &pregunta.marco);
        Clic(pregunta.otro);
        EXPECT_EQ(pregunta.otros, 1);
        Clic(ventana.otro);
        EXPECT_EQ(ventana.otros, 0);
    }
    Clic(ventana.otro);
    EXPECT_EQ(ventana.otros, 1);
}

// The grid inside a modal window: that window is no question of the
// operation's, so its other controls stay closed to input.
TEST(SoloCancelar, DentroDeUnaVentanaModalSusOtrosControlesNoTomanEntrada) {
    Ventana ventana;
    ventana.marco.setModal(true);
    ventana.marco.show();
    ASSERT_EQ(QApplication::activeModalWidget(), &ventana.marco);
    const grid::SoloCancelar solo(ventana.cancelar);
    Clic(ventana.otro);
    Clic(ventana.cancelar);
    EXPECT_EQ(ventana.otros, 0);
    EXPECT_EQ(ventana.cancelaciones, 1);
}

}  // namespace
