/*
 * Builds and shows the timed operator message box. FrmMsgBox stacks five picture labels on one
 * spot and adds a centred wrapped message label, a separator and a default "&Aceptar" button, all
 * sized in twips through ui::Twips. MostrarImagen keeps one picture visible, chosen through
 * ImagenDeEstilo. showEvent starts the self-closing timer at most once per box. MostrarMensaje
 * decides between this box and the dialog seam's own timed message by checking whether the
 * installed dialogs are the Qt ones.
 */
#include "startup/mostrar_mensaje.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/dialogos.h"
#include "platform/ui/twips.h"

#include <QFrame>
#include <QGuiApplication>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QStyle>

namespace startup {

namespace {

QPixmap Imagen(QStyle* estilo, QStyle::StandardPixmap cual) {
    // Each picture is rendered at 64 pixels and stretched to the label's full 1020 by 900 twips,
    // ignoring its aspect ratio.
    const QSize lado(ui::Twips(1020), ui::Twips(900));
    return estilo->standardIcon(cual).pixmap(64, 64).scaled(lado, Qt::IgnoreAspectRatio,
                                                              Qt::SmoothTransformation);
}

}  // namespace

int ImagenDeEstilo(int estilo) {
    switch (estilo) {
    case ui::kIconoCritico: return 0;
    case ui::kIconoInformacion: return 1;
    case ui::kIconoPregunta: return 2;
    case ui::kIconoExclamacion: return 3;
    default: return 4;
    }
}

FrmMsgBox::FrmMsgBox(QWidget* padre)
    : QDialog(padre, Qt::Dialog | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowTitleHint |
                         Qt::WindowCloseButtonHint | Qt::CustomizeWindowHint) {
    setObjectName(QStringLiteral("FrmMsgBox"));
    setFixedSize(ui::Twips(6720), ui::Twips(2010));
    setWindowTitle(QStringLiteral("Aviso al operador"));
    setWindowIcon(style()->standardIcon(QStyle::SP_MessageBoxInformation));

    // This order fixes the indices ImagenDeEstilo returns: 0 critical, 1 information, 2 question,
    // 3 warning, 4 the neutral computer icon.
    const QStyle::StandardPixmap dibujos[5] = {
        QStyle::SP_MessageBoxCritical, QStyle::SP_MessageBoxInformation,
        QStyle::SP_MessageBoxQuestion, QStyle::SP_MessageBoxWarning, QStyle::SP_ComputerIcon};
    for (int i = 0; i < 5; ++i) {
        auto* l = new QLabel(this);
        l->setObjectName(QStringLiteral("Image1_%1").arg(i));
        l->setGeometry(ui::Twips(120), ui::Twips(240), ui::Twips(1020), ui::Twips(900));
        l->setPixmap(Imagen(style(), dibujos[i]));
        // Only the neutral picture shows until MostrarImagen is called.
        l->setVisible(i == 4);
        imagenes_[i] = l;
    }
    mensaje_ = new QLabel(QStringLiteral("Atencion!"), this);
    mensaje_->setObjectName(QStringLiteral("LblMensaje"));
    mensaje_->setGeometry(ui::Twips(1440), ui::Twips(120), ui::Twips(4935), ui::Twips(1095));
    mensaje_->setAlignment(Qt::AlignCenter);
    mensaje_->setWordWrap(true);

    auto* linea = new QFrame(this);
    linea->setFrameShape(QFrame::HLine);
    linea->setFrameShadow(QFrame::Sunken);
    // The separator starts one pixel above 1320 twips and is 2 pixels tall. It runs from 1320 to
    // 6480 twips across.
    linea->setGeometry(ui::Twips(1320), ui::Twips(1320) - 1, ui::Twips(6480 - 1320), 2);

    aceptar_ = new QPushButton(QStringLiteral("&Aceptar"), this);
    aceptar_->setObjectName(QStringLiteral("CmdAceptar"));
    aceptar_->setGeometry(ui::Twips(2040), ui::Twips(1440), ui::Twips(3375), ui::Twips(495));
    // As the default button it answers Enter, which accepts the box.
    aceptar_->setDefault(true);
    connect(aceptar_, &QPushButton::clicked, this, &QDialog::accept);
}

QLabel* FrmMsgBox::Image1(int indice) const {
    // An index outside 0..4 gives null instead of reading past the array.
    return indice >= 0 && indice < 5 ? imagenes_[indice] : nullptr;
}

void FrmMsgBox::ActualizarLeyenda() {
    setWindowTitle(Titulo);
    mensaje_->setText(Mensaje);
    // repaint draws the new text at once instead of waiting for the event loop.
    mensaje_->repaint();
}

void FrmMsgBox::MostrarImagen(int estilo) {
    // All pictures are hidden first so that a single one stays visible. An unknown style selects
    // index 4.
    for (QLabel* l : imagenes_) l->setVisible(false);
    imagenes_[ImagenDeEstilo(estilo)]->setVisible(true);
}

int FrmMsgBox::ImagenVisible() const {
    for (int i = 0; i < 5; ++i)
        if (!imagenes_[i]->isHidden()) return i;
    return -1;
}

void FrmMsgBox::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // The wait is a duration from the first showing, on a timer, so the
    // event loop keeps running meanwhile.
    if (Espera > 0 && !esperaIniciada_) {
        // The flag stops a later showing of the same box from starting a second timer.
        esperaIniciada_ = true;
        // The timer runs Espera times 1000 ms, so 5 gives 5000 ms. Hiding a dialog that is in exec
        // ends exec, so MostrarFrmMsgBox returns at that point.
        ui::app().Programar(int(Espera) * 1000, this, [this] { hide(); });
    }
}

void FrmMsgBox::keyPressEvent(QKeyEvent* e) {
    // The box has no cancel button: Esc does not close it.
    if (e->key() == Qt::Key_Escape) {
        e->accept();
        return;
    }
    QDialog::keyPressEvent(e);
}

void MostrarFrmMsgBox(const QString& mensaje, int estilo, const QString& titulo, int espera) {
    FrmMsgBox f;
    f.Mensaje = mensaje;
    f.Titulo = titulo;
    // The wait is clamped to the qint16 range, so 40000 becomes 32767 seconds. Zero or a negative
    // value starts no timer.
    f.Espera = qint16(qBound(-32768, espera, 32767));
    f.MostrarImagen(estilo);
    // Load: centred, caption and message.
    if (const QScreen* pantalla = QGuiApplication::primaryScreen()) {
        const QRect r = pantalla->geometry();
        // The box is centred on the primary screen's geometry, with the screen's origin added.
        f.move(r.x() + (r.width() - f.width()) / 2, r.y() + (r.height() - f.height()) / 2);
    }
    // These two steps set the caption and text as ActualizarLeyenda does, but without the repaint,
    // before the box is shown.
    f.setWindowTitle(f.Titulo);
    f.LblMensaje()->setText(f.Mensaje);
    f.exec();
}

void MostrarMensaje(const QString& mensaje, int estilo, const QString& titulo, int espera) {
    // Only the Qt dialog implementation gets the real box. Any other installed dialogs receive the
    // same values through MensajeTemporizado, with the title placed before the style.
    if (dynamic_cast<ui::DialogosQt*>(&ui::dialogos()))
        MostrarFrmMsgBox(mensaje, estilo, titulo, espera);
    else
        ui::dialogos().MensajeTemporizado(mensaje, titulo, estilo, espera);
}

}  // namespace startup
