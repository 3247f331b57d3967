#pragma once
// Tramvel: the user-access report form "Reporte Control de Acceso Usuarios".
// A supervisor filters by user, dates and, for the detailed report, voucher
// and action, and prints the log-ins (summary) or the voucher actions
// (detailed) on the screen or the printer through the report toolbar.
#include "audit/frm_visualiza_txt.h"
#include "platform/kit/dialogo_comun.h"
#include "platform/report/control_reporte.h"
#include "startup/formula_filtros.h"

#include <QList>
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QWidget>
#include <array>
#include <memory>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;

namespace audit {

class BarraReporte;

class Tramvel : public QWidget {
    Q_OBJECT
public:
    explicit Tramvel(QWidget* parent = nullptr);
    ~Tramvel() override;

    // The one form of the program, created and loaded on first use under
    // `principal`; null once it was closed.
    static Tramvel* Instancia();
    static Tramvel* Abrir(QWidget* principal);

    // The action items of the detailed report and their codes, in list order.
    static QStringList AccionesTexto();
    // The code of an action item; empty for any other text.
    static QString CodigoAccion(const QString& accion);

    void Form_Load();
    void CargarUsuarios(QWidget* lista);
    void CampoValida(QLineEdit* caja);
    // The lookup of the box that has the focus (the toolbar's command, F3).
    void ConsultarCampo();
    // The lookup of box `indice`: the date chooser of a date box opens on the
    // date it holds and a cancel leaves it as it was.
    void ConsultarCampo(int indice);
    void MostrarLogEliminados();
    void HabilitarComprobante(QObject* origen);
    void TBarRep1_Comando(const QString& comando);

    void EmitirReporte();
    // Runs a report file through the form's report control. A formula text
    // not given is a null QString; an empty one is set.
    void Reporte(const QString& NombreRep, const QStringList& Orden, const QString& Formula,
                 const QString& gConnString, const QString& TituloParametro = QString(),
                 const QString& TituloParametro1 = QString(), const QString& TituloParametro2 = QString(),
                 const QString& TituloParametro3 = QString(), const QString& TituloParametro4 = QString(),
                 const QString& SR1 = QString(), const QString& SR2 = QString(), const QString& SR3 = QString());
    void ImprimirReporte();

    // Event handlers, also reached by the controls' own events.
    void txtFields_GotFocus(int indice);
    // Enter validates and moves on; every key goes to the toolbar.
    void txtFields_KeyDown(int indice, int& tecla);
    void txtFields_KeyPress(int indice, int& caracter);
    void txtFields_MouseDown(int indice, Qt::MouseButton boton);
    void Cmb_U_GotFocus();
    void Cmb_U_KeyDown(int& tecla);
    void Cmb_Tipo_Accion_GotFocus();
    void Cmb_Tipo_Accion_KeyDown(int& tecla);
    void Cmb_Tipo_Accion_KeyPress(int& caracter);

    // The box whose data field is `campo` (without regard to case); null when none.
    QLineEdit* Caja(const QString& campo) const;

    BarraReporte* TBarRep1 = nullptr;
    QGroupBox* Frame1 = nullptr;
    QGroupBox* Frame2 = nullptr;
    QGroupBox* frmComprobante = nullptr;
    std::array<QLabel*, 3> Label1{};
    QLabel* Label2_1 = nullptr;
    QLabel* Label4_0 = nullptr;
    QLabel* Label4_6 = nullptr;
    QComboBox* Cmb_U0 = nullptr;
    std::array<QLineEdit*, 6> txtFields{};
    QCheckBox* chkDetallado = nullptr;
    QComboBox* Cmb_Tipo_Accion = nullptr;
    report::ControlReporte CrystalReport1;

    QString UsuarioExcluido;
    qint16 CampoActual = 0;
    bool CampoInvalido = false;
    QList<startup::FiltroReporte> FiltrosReporte;

    // The form's printer dialog, made on first use and kept.
    kit::DialogoComun& DialogoImpresora();
    FrmVisualizaTxt* Visor() const { return visor_; }

protected:
    bool eventFilter(QObject* objeto, QEvent* evento) override;
    void closeEvent(QCloseEvent* evento) override;

private:
    void CrearControles();
    // Each date box as wide as a whole date needs beside its calendar button.
    void EncajarFechas();
    void MostrarAviso(const QString& texto, int estilo, const QString& titulo);
    bool FechaDelReporte(const QString& campo, QString& fecha);
    bool AsignarConexion(const QString& conexion, qint32& numero, QString& descripcion);
    bool EjecutarControl();
    QString SinSecretos(QString texto) const;

    QPointer<FrmVisualizaTxt> visor_;
    std::unique_ptr<kit::DialogoComun> dialogo_;
    QString conexionEnUso_;
};

}  // namespace audit
