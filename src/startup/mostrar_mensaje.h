#pragma once
// The timed message box: a modal box with a picture chosen by the message-box
// style, a caption and "&Aceptar"; with a positive wait it closes itself after
// that many seconds, while the event loop keeps running.
#include <QDialog>
#include <QString>

class QLabel;
class QPushButton;

namespace startup {

class FrmMsgBox : public QDialog {
    Q_OBJECT
public:
    explicit FrmMsgBox(QWidget* padre = nullptr);

    QString Mensaje;
    QString Titulo;
    qint16 Espera = 0;

    // Caption := Titulo, the label := Mensaje.
    void ActualizarLeyenda();
    // Shows the picture of a style: 16, 64, 32, 48, or the neutral one.
    void MostrarImagen(int estilo);
    // The index of the visible picture, 0..4 (-1 when none).
    int ImagenVisible() const;

    QLabel* Image1(int indice) const;
    QLabel* LblMensaje() const { return mensaje_; }
    QPushButton* CmdAceptar() const { return aceptar_; }

protected:
    void showEvent(QShowEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    QLabel* imagenes_[5] = {};
    QLabel* mensaje_ = nullptr;
    QPushButton* aceptar_ = nullptr;
    bool esperaIniciada_ = false;
};

// The picture index of a message-box style (16 -> 0, 64 -> 1, 32 -> 2, 48 -> 3,
// any other -> 4).
int ImagenDeEstilo(int estilo);

// Shows the box modally and returns when it has closed: by "&Aceptar", Enter,
// the close button or, with `espera` > 0, after that many seconds. Goes
// through the dialog seam's MensajeTemporizado when a replacement is installed.
void MostrarMensaje(const QString& mensaje, int estilo, const QString& titulo, int espera);

// The box itself, without the seam (what the real seam shows).
void MostrarFrmMsgBox(const QString& mensaje, int estilo, const QString& titulo, int espera);

}  // namespace startup
