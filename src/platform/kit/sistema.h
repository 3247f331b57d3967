#pragma once
#include <QString>
#include <QStringList>

class QWidget;

namespace kit {

// Workstation information and the shell.
class Sistema {
public:
    // The computer's name (host name).
    QString NombreEquipo() const;
    // The name of the user logged on to the workstation.
    QString UsuarioEquipo() const;
    // A folder for temporary files (TEMP, else TMP, else the system's).
    QString CarpetaTemporal() const;
    // Opens a file or address with the desktop's associated program. Never
    // through a shell. Returns whether the start was accepted.
    bool EjecutarShell(QWidget* ventana, const QString& operacion, const QString& archivo,
                       const QString& parametros = QString(), const QString& carpeta = QString(),
                       int estiloVentana = 1) const;
    // The message number that widens a combo box's list; with EnviarMensaje it
    // sets the drop-down width (in pixels) of a QComboBox.
    int MensajeAnchoLista() const { return 352; }
    long EnviarMensaje(QWidget* ventana, int mensaje, long wParam, long lParam) const;
};

}  // namespace kit
