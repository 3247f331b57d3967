/*
 * Tests kit's form helpers: Texto's error box, date chooser and form preparation, DialogoComun's
 * file and printer dialogs, and AyudaFormulario's key, focus and field lookups. The
 * ConDialogosGuionados fixture installs a scripted dialog provider and keeps a raw pointer to it.
 * A test queues answers with Responder, which are consumed in order, and afterwards reads
 * preguntas, the record of each dialog asked for; a dialog with no queued answer comes back
 * cancelled. The focus tests show a real window and process events before checking where the focus
 * is.
 */
#include "platform/kit/ayuda_formulario.h"
#include "platform/kit/dialogo_comun.h"
#include "platform/kit/texto.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/regional.h"
#include "support/dialogos_guionados.h"
#include "support/aplicacion_prueba.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>
#include <QWidget>
#include <gtest/gtest.h>

namespace {

class ConDialogosGuionados : public ::testing::Test {
protected:
    // The raw pointer is taken before ownership moves into DialogosInstalados, because after the
    // move d is empty.
    ConDialogosGuionados() {
        auto d = std::make_unique<ui::DialogosGuionados>();
        d_ = d.get();
        instalados_ = std::make_unique<ui::DialogosInstalados>(std::move(d));
        ui::EstablecerRegional(ui::Regional{});
    }
    // This pointer does not own the provider and stays valid only while instalados_ holds it.
    ui::DialogosGuionados* d_ = nullptr;
    std::unique_ptr<ui::DialogosInstalados> instalados_;
    kit::Texto t_;
};

using MostrarError = ConDialogosGuionados;

// Each call consumes one queued answer. A fourth argument puts the source into the title as "Error
// - " followed by the source, while the second call, which has no buttons argument, still gets
// abort/retry/ignore. Both styles add the critical icon to the buttons.
TEST_F(MostrarError, AsksThroughTheSeamAndReturnsTheAnswer) {
    d_->Responder(ui::kReintentar);
    d_->Responder(ui::kIgnorar);
    EXPECT_EQ(t_.MostrarError(208, "Objeto no válido", ui::kAbortarReintentarIgnorar, "VTP_CrearVista"),
              ui::kReintentar);
    EXPECT_EQ(t_.MostrarError(547, "Conflicto"), ui::kIgnorar);
    ASSERT_EQ(d_->preguntas.size(), 2);
    EXPECT_EQ(d_->preguntas[0].titulo, "Error - VTP_CrearVista");
    EXPECT_EQ(d_->preguntas[0].texto, QString::fromUtf8("Ha ocurrido el Siguiente Error (208) Objeto no válido"));
    EXPECT_EQ(d_->preguntas[0].estilo, ui::kAbortarReintentarIgnorar + ui::kIconoCritico);
    EXPECT_EQ(d_->preguntas[1].titulo, "Error");
    EXPECT_EQ(d_->preguntas[1].estilo, ui::kAbortarReintentarIgnorar + ui::kIconoCritico);
}

// Error number 0 returns 0 and opens no dialog at all.
TEST_F(MostrarError, ErrorZeroShowsNothing) {
    EXPECT_EQ(t_.MostrarError(0, "nada"), 0);
    EXPECT_TRUE(d_->preguntas.isEmpty());
}

using ElegirFecha = ConDialogosGuionados;

// The starting date is read from the text day first, so "05/03/2024" becomes 5 March. The chosen
// date is then written back in the same layout.
TEST_F(ElegirFecha, StartsFromTheTextAndRewritesItWithTheChoice) {
    d_->Responder(QDate(2024, 12, 31));
    QString fecha = "05/03/2024";
    EXPECT_TRUE(t_.ElegirFecha(fecha));
    EXPECT_EQ(fecha, "31/12/2024");
    EXPECT_EQ(d_->preguntas[0].tipo, "Fecha");
    EXPECT_EQ(d_->preguntas[0].datos.value("inicial").toDate(), QDate(2024, 3, 5));

    // Nothing is queued for this second call, so it is cancelled, it returns false and the text is
    // left untouched.
    QString cancelada = "01/01/2020";
    EXPECT_FALSE(t_.ElegirFecha(cancelada));
    EXPECT_EQ(cancelada, "01/01/2020");
}

// A blank text holds no date, so the chooser starts from the installed test clock's date, 1 June
// 2025. It returns false because no answer is queued.
TEST_F(ElegirFecha, NoDateInTheTextStartsFromToday) {
    auto prueba = std::make_unique<ui::AplicacionPrueba>();
    prueba->ahora = QDateTime(QDate(2025, 6, 1), QTime(9, 0));
    ui::AplicacionInstalada app(std::move(prueba));
    QString fecha = "  ";
    EXPECT_FALSE(t_.ElegirFecha(fecha));
    EXPECT_EQ(d_->preguntas[0].datos.value("inicial").toDate(), QDate(2025, 6, 1));
}

using DialogoComun = ConDialogosGuionados;

TEST_F(DialogoComun, FileDialogsFillNameAndCancelled) {
    kit::DialogoComun dc;
    dc.Titulo = "Abrir consulta";
    dc.Filtro = "Consultas|*.sql";
    dc.NombreArchivo = "/datos/previo.sql";
    d_->Responder(QString("/datos/nuevo.sql"));
    dc.MostrarAbrir();
    EXPECT_FALSE(dc.Cancelado);
    EXPECT_EQ(dc.NombreArchivo, "/datos/nuevo.sql");
    EXPECT_EQ(d_->preguntas[0].titulo, "Abrir consulta");
    EXPECT_EQ(d_->preguntas[0].datos.value("filtro").toString(), "Consultas|*.sql");
    // The suggested folder is taken from the folder part of the previous NombreArchivo,
    // "/datos/previo.sql".
    EXPECT_EQ(d_->preguntas[0].datos.value("carpeta").toString(), "/datos");

    // The save dialog is offered the name that the open dialog just chose, and when it is
    // cancelled NombreArchivo is cleared.
    dc.MostrarGuardar();   // empty queue: cancelled
    EXPECT_TRUE(dc.Cancelado);
    EXPECT_TRUE(dc.NombreArchivo.isEmpty());
    EXPECT_EQ(d_->preguntas[1].datos.value("nombre").toString(), "/datos/nuevo.sql");
}

TEST_F(DialogoComun, PrinterDialogFillsCopiesPagesAndPrinter) {
    kit::DialogoComun dc;
    // A single map answer fills the printer, copies and page range fields.
    d_->Responder(QVariantMap{{"impresora", "Laser"}, {"copias", 2}, {"desde", 3}, {"hasta", 4}});
    dc.OpcionDialogo(true);
    dc.MostrarImpresora();
    EXPECT_FALSE(dc.Cancelado);
    EXPECT_EQ(dc.Impresora, "Laser");
    EXPECT_EQ(dc.Copias, 2);
    EXPECT_EQ(dc.PaginaDesde, 3);
    EXPECT_EQ(dc.PaginaHasta, 4);

    // A cancelled printer dialog leaves the earlier choices as they were.
    dc.MostrarImpresora();
    EXPECT_TRUE(dc.Cancelado);
    EXPECT_EQ(dc.Impresora, "Laser");
}

TEST(PrepararFormulario, EnterMovesToTheNextBoxAndHandlersStillRun) {
    QWidget form;
    auto* capas = new QVBoxLayout(&form);
    auto* etiqueta = new QLabel("Desde", &form);
    auto* desde = new QLineEdit(&form);
    auto* hasta = new QLineEdit(&form);
    auto* boton = new QPushButton("Aceptar", &form);
    for (QWidget* w : {static_cast<QWidget*>(etiqueta), static_cast<QWidget*>(desde),
                       static_cast<QWidget*>(hasta), static_cast<QWidget*>(boton)})
        capas->addWidget(w);
    int enters = 0;
    QObject::connect(desde, &QLineEdit::returnPressed, [&] { ++enters; });

    kit::Texto t;
    t.PrepararFormulario(&form, false);
    // The expectations that follow must still hold after a second call.
    t.PrepararFormulario(&form, false);   // again, as a reload does
    EXPECT_EQ(form.font().pointSizeF(), 9.0);
    EXPECT_EQ(etiqueta->font().pointSizeF(), 9.0);

    form.show();
    QApplication::setActiveWindow(&form);
    desde->setFocus();
    QApplication::processEvents();
    ASSERT_TRUE(desde->hasFocus());

    // Return still emits returnPressed for the box's own handler and then moves the focus to the
    // next box.
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier);
    QApplication::sendEvent(desde, &enter);
    EXPECT_EQ(enters, 1);
    EXPECT_TRUE(hasta->hasFocus());

    // Keypad Enter behaves like Return, here moving from the last box to the button.
    QKeyEvent enterTeclado(QEvent::KeyPress, Qt::Key_Enter, Qt::KeypadModifier);
    QApplication::sendEvent(hasta, &enterTeclado);
    EXPECT_TRUE(boton->hasFocus());

    // A handler that moves the focus itself is not overruled.
    QObject::connect(hasta, &QLineEdit::returnPressed, [&] { desde->setFocus(); });
    hasta->setFocus();
    QApplication::sendEvent(hasta, &enter);
    EXPECT_TRUE(desde->hasFocus());
}

TEST(AyudaFormulario, KeysFocusAndFieldLookup) {
    kit::AyudaFormulario a;
    EXPECT_TRUE(a.EsTeclaEnter(Qt::Key_Return));
    EXPECT_TRUE(a.EsTeclaEnter(Qt::Key_Enter));
    // The raw code 13 counts as Enter, just like the Qt key values.
    EXPECT_TRUE(a.EsTeclaEnter(13));
    EXPECT_FALSE(a.EsTeclaEnter(Qt::Key_Tab));

    struct Caso {
        int entrada;
        int salida;
    };
    // FiltrarTecla turns 13 and 9 into 0 and passes backspace, letters and 0xF1 through unchanged,
    // even with no widget.
    for (const Caso c : {Caso{'a', 'a'}, Caso{8, 8}, Caso{13, 0}, Caso{9, 0}, Caso{0xF1, 0xF1}}) {
        int caracter = c.entrada;
        a.FiltrarTecla(nullptr, caracter);
        EXPECT_EQ(caracter, c.salida) << c.entrada;
    }

    QWidget form;
    auto* capas = new QVBoxLayout(&form);
    auto* uno = new QLineEdit(&form);
    auto* dos = new QLineEdit(&form);
    auto* tres = new QLineEdit(&form);
    capas->addWidget(uno);
    capas->addWidget(dos);
    capas->addWidget(tres);
    uno->setProperty("campo", "FechaDesde");
    dos->setObjectName("txtTC");
    tres->setProperty("campo", "FECHAHASTA");
    const QList<QWidget*> controles{uno, dos, tres};
    // The result is the index in the list, matched against the "campo" property or the object name
    // regardless of case, and -1 when nothing matches.
    EXPECT_EQ(a.ValorCampoFormulario("fechahasta", controles), 2);
    EXPECT_EQ(a.ValorCampoFormulario("TXTTC", controles), 1);
    EXPECT_EQ(a.ValorCampoFormulario("otro", controles), -1);

    dos->setEnabled(false);
    form.show();
    QApplication::setActiveWindow(&form);
    uno->setFocus();
    QApplication::processEvents();
    // A key that is not Enter leaves the focus where it is; Enter without a widget moves on from
    // the focused box.
    a.PasarAlSiguiente(Qt::Key_A, uno);
    EXPECT_TRUE(uno->hasFocus());
    a.PasarAlSiguiente(Qt::Key_Return);
    EXPECT_TRUE(tres->hasFocus());   // the disabled box is skipped

    tres->setText("12/05/2024");
    a.SeleccionarTexto(tres, true);
    EXPECT_EQ(tres->selectedText(), "12/05/2024");
    a.SeleccionarTexto(tres, false);
    EXPECT_FALSE(tres->hasSelectedText());
}

TEST(AyudaFormulario, LasTeclasDeEdicionNoSonCaracteres) {
    const kit::AyudaFormulario a;
    const struct {
        int tecla;
        Qt::KeyboardModifiers modificadores;
        const char* texto;
        int caracter;
    } casos[] = {
        {Qt::Key_A, Qt::NoModifier, "a", 'a'},
        {Qt::Key_Backspace, Qt::NoModifier, "\b", 8},
        {Qt::Key_Escape, Qt::NoModifier, "\x1b", 27},
        {Qt::Key_A, Qt::ControlModifier, "\x01", 0},
        {Qt::Key_C, Qt::ControlModifier, "\x03", 0},
        {Qt::Key_V, Qt::ControlModifier, "\x16", 0},
        {Qt::Key_Z, Qt::ControlModifier, "\x1a", 0},
        {Qt::Key_Delete, Qt::NoModifier, "\x7f", 0},
        {Qt::Key_Tab, Qt::NoModifier, "\t", 0},
        {Qt::Key_Home, Qt::NoModifier, "", 0},
    };
    // Printable keys, backspace and escape give their character code, while control combinations,
    // Delete, Tab and keys with no text give 0.
    for (const auto& c : casos) {
        const QKeyEvent k(QEvent::KeyPress, c.tecla, c.modificadores, QString::fromLatin1(c.texto));
        EXPECT_EQ(a.CaracterTecleado(&k), c.caracter) << c.tecla;
    }
}

}  // namespace
