/*
 * Tests MostrarFrmMsgBox with its box FrmMsgBox, and MostrarMensaje, which goes through the
 * installed dialog layer. AlAparecer runs a callback when a box appears, so the test can read the
 * box and close it while the call is still waiting. Its visto flag confirms the box appeared, and
 * each test expects cerradoPorVigia to stay false. Timed tests use AplicacionConReloj, so a wait
 * only elapses when the test calls Avanzar.
 */
#include "startup/mostrar_mensaje.h"

#include "platform/ui/dialogos.h"
#include "platform/ui/modal.h"
#include "support/aplicacion_prueba.h"
#include "support/dialogos_guionados.h"

#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

namespace {

using startup::FrmMsgBox;

// Sends the key press directly and synchronously to the widget.
void Tecla(QWidget* w, int tecla) {
    QKeyEvent e(QEvent::KeyPress, tecla, Qt::NoModifier);
    QApplication::sendEvent(w, &e);
}

// Holds what the box showed, read before it is closed.
struct Visto {
    QString titulo;
    QString texto;
    int imagen = -1;
    QString boton;
    bool defecto = false;
};

Visto Leer(FrmMsgBox* f) {
    return {f->windowTitle(), f->LblMensaje()->text(), f->ImagenVisible(), f->CmdAceptar()->text(),
            f->CmdAceptar()->isDefault()};
}

TEST(VentanasMensaje, ImagenPorEstilo) {
    // Only the exact values 16, 64, 32 and 48 pick images 0 to 3. Anything else, including the sum
    // 36 and -1, shows image 4.
    const struct { int estilo; int imagen; } casos[] = {
        {16, 0}, {64, 1}, {32, 2}, {48, 3}, {0, 4}, {36, 4}, {-1, 4}};
    for (const auto& c : casos) {
        Visto visto;
        AlAparecer<FrmMsgBox> al([&](FrmMsgBox* f) {
            visto = Leer(f);
            f->CmdAceptar()->click();
        });
        startup::MostrarFrmMsgBox(QStringLiteral("Grabado correctamente"), c.estilo,
                                  QStringLiteral("ATENCION"), 0);
        EXPECT_TRUE(al.visto);
        EXPECT_FALSE(al.cerradoPorVigia);
        EXPECT_EQ(visto.imagen, c.imagen) << "estilo " << c.estilo;
        EXPECT_EQ(visto.titulo, QStringLiteral("ATENCION"));
        EXPECT_EQ(visto.texto, QStringLiteral("Grabado correctamente"));
        EXPECT_EQ(visto.boton, QStringLiteral("&Aceptar"));
        EXPECT_TRUE(visto.defecto);
    }
}

// Without a wait the box stays until the user closes it, by any of its ways;
// Esc is not one of them.
TEST(VentanasMensaje, SinEsperaCierraSoloElUsuario) {
    const struct { const char* como; } casos[] = {{"aceptar"}, {"enter"}, {"cerrar"}};
    for (const auto& c : casos) {
        const QString como = QString::fromLatin1(c.como);
        bool seguiaTrasEsc = false;
        AlAparecer<FrmMsgBox> al([&](FrmMsgBox* f) {
            // Esc comes first, and the box must still be visible afterwards.
            Tecla(f, Qt::Key_Escape);
            seguiaTrasEsc = f->isVisible();
            if (como == QLatin1String("aceptar")) f->CmdAceptar()->click();
            else if (como == QLatin1String("enter")) Tecla(f, Qt::Key_Return);
            else f->close();
        });
        startup::MostrarFrmMsgBox(QStringLiteral("No se puede ver el Comprobante"), 64,
                                  QStringLiteral("Aviso al operador"), 0);
        EXPECT_TRUE(al.visto) << c.como;
        EXPECT_FALSE(al.cerradoPorVigia) << c.como;
        EXPECT_TRUE(seguiaTrasEsc) << c.como;
    }
}

// The wait runs on the application's clock, moved on by the test.
TEST(VentanasMensaje, EsperaCierraSolaSinBloquear) {
    ui::AplicacionConReloj reloj;
    bool abiertaAntesDeTiempo = false;
    bool eventoAtendido = false;
    AlAparecer<FrmMsgBox> al([&](FrmMsgBox* f) {
        // 999 ms of the 1-second wait have passed, so the box must still be open.
        reloj.app.Avanzar(999);
        abiertaAntesDeTiempo = f->isVisible();
        // Reached only if the box's loop keeps serving events while it waits.
        QTimer::singleShot(0, f, [&] {
            eventoAtendido = true;
            reloj.app.Avanzar(1);
        });
    });
    startup::MostrarFrmMsgBox(QStringLiteral("Grabado correctamente"), 0, QStringLiteral("ATENCION"), 1);
    EXPECT_TRUE(al.visto);
    EXPECT_FALSE(al.cerradoPorVigia);
    EXPECT_TRUE(abiertaAntesDeTiempo);
    EXPECT_TRUE(eventoAtendido);
}

TEST(VentanasMensaje, AceptarAntesDeLaEsperaCierraYaYNoVuelve) {
    ui::AplicacionConReloj reloj;
    AlAparecer<FrmMsgBox> al([](FrmMsgBox* f) { f->CmdAceptar()->click(); });
    startup::MostrarFrmMsgBox(QStringLiteral("x"), 0, QStringLiteral("t"), 1);
    EXPECT_TRUE(al.visto);
    EXPECT_FALSE(al.cerradoPorVigia);
    // The wait of the closed box runs out without bringing anything back.
    EXPECT_EQ(reloj.app.Programados(), 0);
    reloj.app.Avanzar(1200);
    QCoreApplication::processEvents();
    // Once time has passed the wait, no visible FrmMsgBox remains.
    for (QWidget* w : QApplication::topLevelWidgets())
        EXPECT_FALSE(qobject_cast<FrmMsgBox*>(w) && w->isVisible());
}

TEST(VentanasMensaje, DosLlamadasCajasNuevas) {
    QList<Visto> vistos;
    for (const QString& t : {QStringLiteral("uno"), QStringLiteral("dos")}) {
        AlAparecer<FrmMsgBox> al([&](FrmMsgBox* f) {
            vistos.append(Leer(f));
            f->CmdAceptar()->click();
        });
        // The first call uses style 16 (image 0). The second, with style 0, must show image 4, so
        // nothing carries over from the first box.
        startup::MostrarFrmMsgBox(t, t == QLatin1String("uno") ? 16 : 0, QStringLiteral("T ") + t, 0);
    }
    ASSERT_EQ(vistos.size(), 2);
    EXPECT_EQ(vistos[1].texto, QStringLiteral("dos"));
    EXPECT_EQ(vistos[1].titulo, QStringLiteral("T dos"));
    EXPECT_EQ(vistos[1].imagen, 4);
}

TEST(VentanasMensaje, ConDialogosGuionadosPasaPorLaCosturaSinVentana) {
    auto guion = std::make_unique<ui::DialogosGuionados>();
    ui::DialogosGuionados* g = guion.get();
    // Installs the scripted dialogs for this scope. A timed message is then recorded as a
    // "MensajeTemporizado" question with its seconds, and no window opens.
    ui::DialogosInstalados instalados(std::move(guion));
    startup::MostrarMensaje(QStringLiteral("Grabado correctamente"), 0, QStringLiteral("ATENCION"), 1);
    ASSERT_EQ(g->preguntas.size(), 1);
    EXPECT_EQ(g->preguntas[0].tipo, QStringLiteral("MensajeTemporizado"));
    EXPECT_EQ(g->preguntas[0].texto, QStringLiteral("Grabado correctamente"));
    EXPECT_EQ(g->preguntas[0].titulo, QStringLiteral("ATENCION"));
    EXPECT_EQ(g->preguntas[0].segundos, 1);
}

}  // namespace
