#pragma once
// The connection dialog: application user and password, database, server and
// platform, with the connections registered on this workstation (BASES.TXT)
// to choose from, their registration, and a desktop shortcut to the program.
//
// Callers show it through the dialogs with VentanaAcceso as the window:
//   ui::dialogos().Ventana("frmAcceso", {"TxtDbName", "TxtServidor",
//       "TxtUserId", "TxtUserPassword": texts, "CboPlataformaDB": index,
//       "Descargar": bool (optional: unload after this showing)}, VentanaAcceso)
// Each key given sets its box (an absent platform selects index 0). The
// answer is a map {"Aceptar": bool, "TxtDbName", "TxtServidor", "TxtUserId",
// "TxtUserPassword": texts, "CboPlataformaDB": int (0 SQL Server, 1 Oracle)}.
// "Conectar" itself stores the typed user and password in the login state
// (db::sesion()).
//
// One dialog serves the whole run: it stays loaded between showings (its
// list, port value and Aceptar as the last showing left them) unless unloaded.
#include "startup/bases_txt.h"

#include <QDialog>
#include <QString>
#include <QVariant>
#include <QVariantMap>

#include <optional>

class QComboBox;
class QFrame;
class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

namespace startup {

class frmAcceso : public QDialog {
    Q_OBJECT
public:
    // Creating the dialog runs its load: centred, the registered connections
    // listed (the first one copied into the boxes) and the hints shown.
    explicit frmAcceso(QWidget* padre = nullptr);

    // True when last closed with "Conectar".
    bool Aceptar = false;

    QLabel* Label1(int indice) const;
    QLabel* Label7 = nullptr;
    QLabel* Label8 = nullptr;
    QFrame* framAcceso = nullptr;
    QLineEdit* TxtUserId = nullptr;
    QLineEdit* TxtUserPassword = nullptr;
    QLineEdit* TxtDbName = nullptr;
    QLineEdit* TxtServidor = nullptr;
    QComboBox* CboPlataformaDB = nullptr;
    QLineEdit* TxtPuerto = nullptr;
    QListWidget* lstBases = nullptr;
    QPushButton* CmdRegistrar = nullptr;
    QPushButton* CmdLineaComando = nullptr;
    QPushButton* bcAceptar = nullptr;
    QPushButton* bcCancelar = nullptr;

    // The hint a box shows while it is empty: the box's text becomes the hint,
    // selected, when it holds the hint, nothing or blanks.
    void MensajeInicial(QLineEdit* caja);
    static QString Pista(const QLineEdit* caja);

    // Registered connections.
    void llenarlist();
    void DatosBase(const QString& nombre);
    void AsignarDatosBase();
    void RegistrarBases();
    void CmdRegistrar_Click();
    // Whether a connection with these data opens, tested on a connection of
    // its own: the shared connection is never touched.
    bool ExisteBaseDeDatos(const QString& servidor, const QString& dbname, const QString& usuario,
                           const QString& password, const QString& proveedor);
    // The entry DatosBase found last (the password decoded).
    const EntradaBase& Encontrada() const { return encontrada_; }
    QVariant ValorPuerto() const { return puerto_; }

    // The connection as it stood when "Conectar" was pressed. That is the
    // dialog's answer: registering the connection refills the boxes after it.
    struct DatosConexion {
        QString TxtDbName, TxtServidor, TxtUserId, TxtUserPassword;
        int CboPlataformaDB = 0;
    };
    std::optional<DatosConexion> AlConectar;
    // The connection as the boxes hold it now.
    DatosConexion DatosEnPantalla() const;

    // "Conectar" and "Cancelar".
    void Conectar();
    void reject() override;

    // "Crear Acceso Directo": a freedesktop launcher of the program, without
    // arguments, in the user's desktop folder.
    void CrearAccesoDirecto();

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void showEvent(QShowEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    // The title and the vendor's name and web address along the top.
    void CrearEncabezado();
    // "AUTENTICACION": the captions and the boxes of a connection.
    void CrearCamposAcceso();
    // "Conexiones registradas": the list and its two buttons.
    void CrearListaBases();
    // The rule and "Conectar" / "Cancelar" along the bottom.
    void CrearBotones();
    void OrdenarTabulacion();
    void ConectarControles();
    // The captions' column as wide as the widest caption asks (90 at least),
    // the fields beside it; again whenever the font changes.
    void ColocarCampos();

    QLabel* rotulos_[5] = {};
    QLabel* titulos_[3] = {};
    QString archivo_;
    EntradaBase encontrada_;
    QVariant puerto_;
    bool enPista_ = false;
};

// The freedesktop launcher text for an executable (Exec quoted as the
// desktop-entry rules ask).
QString TextoAccesoDirecto(const QString& nombre, const QString& ejecutable);
// The launcher's path: the desktop folder and the executable name, trimmed,
// with ".desktop".
QString ArchivoAccesoDirecto(const QString& carpetaEscritorio, const QString& nombre);

// The run's dialog, loading it when absent; and its unloading.
frmAcceso& FormularioAcceso();
bool AccesoCargado();
void DescargarAcceso();

// Shows the run's dialog with the data above and answers what it holds.
QVariant VentanaAcceso(const QVariantMap& datos);

// The vendor's web address Label8 shows and opens (installation file,
// [Acceso] Web).
QString DireccionWeb();

}  // namespace startup
