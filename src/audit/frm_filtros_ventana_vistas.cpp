// The designer's saved views: their list, choosing and loading one, saving
// the view in work and deleting one.
#include "audit/dialogo_criterios.h"
#include "audit/frm_filtros.h"
#include "audit/frm_filtros_ventana.h"
#include "platform/ui/dialogos.h"
#include "startup/mostrar_mensaje.h"
#include "platform/ui/textos.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopedValueRollback>
#include <QTabWidget>

#include <optional>

#include <utility>

namespace audit {

namespace {

const QString kAviso = QStringLiteral("Aviso al operador");
const QString kAtencion = QStringLiteral("Atencion");
// How the question and the title name a view not named yet.
const QString kVistaNueva = QStringLiteral("nueva");
const QString kTituloVistaNueva = QStringLiteral("Vista nueva");

QString PreguntaCambios(const QString& vista) {
    return QStringLiteral("Hay cambios sin grabar en la vista ") +
           (vista.trimmed().isEmpty() ? kVistaNueva : vista) + QStringLiteral(", -Desea grabarlos ahora?");
}

}  // namespace

void FrmFiltrosVentana::CargarFiltros() {
    const QString texto = cboFiltros->currentText();
    cboFiltros->clear();
    LstVistas->clear();
    const QStringList nombres = LeerListaVistas(f_.Proceso).nombres;
    cboFiltros->addItems(nombres);
    LstVistas->addItems(nombres);
    // Filling the list picks nothing.
    cboFiltros->setCurrentIndex(-1);
    cboFiltros->setEditText(texto);
}

void FrmFiltrosVentana::cboFiltros_Click() {
    bool seguir = true;
    if (hayCambios_) {
        const int r =
            ui::dialogos().Mensaje(PreguntaCambios(vistaEnTrabajo_), ui::kSiNo + ui::kIconoPregunta, kAtencion);
        if (r == ui::kSi) {
            // The view in work is saved under its own name, which the pick
            // already replaced in the box. A save that failed or found no
            // name keeps the work in the dialog: nothing else is loaded.
            seguir = GrabarTrabajo(QString());
            if (seguir) {
                TrabajoEn(cboFiltros->currentText().trimmed());
                hayCambios_ = false;
                // A new view saved here joins the list.
                CargarFiltros();
                for (int i = 0; i < LstVistas->count(); ++i)
                    if (ui::IgualRecortado(LstVistas->item(i)->text(), cboFiltros->currentText()))
                        LstVistas->setCurrentRow(i);
            } else {
                cboFiltros->setEditText(vistaEnTrabajo_);
            }
        }
    }
    if (!seguir)
        return;
    // Not saved: the work is dropped for the view picked.
    hayCambios_ = false;
    detalleonoff();
    TrabajoEn(cboFiltros->currentText());
    if (!cboFiltros->currentText().isEmpty())
        AsignarDatos();
}

bool FrmFiltrosVentana::PuedeDejarLaVista() {
    if (!hayCambios_)
        return true;
    // Work not named yet goes by the name typed for it, if any.
    const QString nombre =
        vistaEnTrabajo_.trimmed().isEmpty() ? cboFiltros->currentText().trimmed() : vistaEnTrabajo_;
    const int r =
        ui::dialogos().Mensaje(PreguntaCambios(nombre), ui::kSiNoCancelar + ui::kIconoPregunta, kAtencion);
    if (r == ui::kSi)
        // A refused or failed save keeps the dialog and the work in it.
        return GrabarTrabajo(cboFiltros->currentText().trimmed());
    if (r == ui::kNo) {
        hayCambios_ = false;
        return true;
    }
    return false;
}

bool FrmFiltrosVentana::GrabarTrabajo(const QString& propuesto) {
    if (!vistaEnTrabajo_.trimmed().isEmpty()) {
        cboFiltros->setEditText(vistaEnTrabajo_);
        return ActualizarDatos();
    }
    // Work on a view not named yet: under the new name typed for it, else
    // under the one the operator gives now.
    if (!propuesto.isEmpty() && f_.NombreRechazado(propuesto).isEmpty() &&
        !f_.BuscarVista(propuesto, f_.Proceso).misma) {
        cboFiltros->setEditText(propuesto);
        return ActualizarDatos();
    }
    QString nombre = propuesto;
    for (;;) {
        const std::optional<QString> dado =
            ui::dialogos().Entrada(QStringLiteral("Nombre de la vista nueva:"), QStringLiteral("Grabar vista"), nombre);
        if (!dado)
            return false;
        nombre = dado->trimmed();
        if (const QString motivo = f_.NombreRechazado(nombre); !motivo.isEmpty()) {
            ui::dialogos().Mensaje(motivo, ui::kSoloAceptar + ui::kIconoExclamacion, kAviso);
            continue;
        }
        // Another saved view is replaced only when the operator says so.
        if (f_.BuscarVista(nombre, f_.Proceso).misma &&
            ui::dialogos().Mensaje(QStringLiteral("Ya hay una vista ") + nombre +
                                       QString::fromUtf8(". ¿Desea reemplazarla por esta?"),
                                   ui::kSiNo + ui::kIconoPregunta + ui::kDefecto2, kAtencion) != ui::kSi)
            continue;
        break;
    }
    cboFiltros->setEditText(nombre);
    return ActualizarDatos();
}

void FrmFiltrosVentana::TrabajoEn(const QString& vista) {
    vistaEnTrabajo_ = vista;
    lblTitulo->setText(vista.trimmed().isEmpty() ? kTituloVistaNueva : vista);
}

void FrmFiltrosVentana::LstVistas_Click() {
    QListWidgetItem* item = LstVistas->currentItem();
    if (!item || item->text().isEmpty())
        return;
    cboFiltros->setEditText(item->text());
    cboFiltros_Click();
}

void FrmFiltrosVentana::cboFiltros_LostFocus() {
    const QString texto = cboFiltros->currentText();
    if (texto.isEmpty() || ui::IgualRecortado(texto, QStringLiteral("CONFIGURACION_VISTA")))
        return;
    // Coming back to the new name and leaving it again keeps the work begun under it.
    if (texto == nombreNuevo_)
        return;
    // A saved view of this name is not reset; a key that reaches another is
    // refused below.
    if (f_.BuscarVista(texto, f_.Proceso).misma)
        return;
    // A name the save would refuse is refused now, before any work is done
    // under it; its correction goes on with the new name it corrects.
    const QString motivo = f_.NombreRechazado(texto.trimmed());
    if (!motivo.isEmpty()) {
        ui::dialogos().Mensaje(motivo, ui::kSoloAceptar + ui::kIconoExclamacion, kAviso);
        corrigiendo_ = true;
        return;
    }
    // A correction goes on with the new name it corrects, and work begun on
    // a view not named yet takes the name: neither is dropped by a reset.
    const bool corrige = std::exchange(corrigiendo_, false) && !nombreNuevo_.isEmpty();
    if (corrige || (hayCambios_ && vistaEnTrabajo_.trimmed().isEmpty())) {
        nombreNuevo_ = texto;
        TrabajoEn(texto);
        return;
    }
    // The box is often left for another tab, which the focus reaches after
    // the tab opened: the reset shows the first tab, the user's tab comes back.
    const int pestana = SSTab1->currentIndex();
    Inicializa();
    cboFiltros->setEditText(texto);
    nombreNuevo_ = texto;
    TrabajoEn(texto);
    SSTab1->setCurrentIndex(pestana);
}

void FrmFiltrosVentana::CmdNueva_Click() {
    if (!PuedeDejarLaVista())
        return;
    Inicializa();
    cboFiltros->setEditText(QString());
    cboFiltros->setFocus();
}

void FrmFiltrosVentana::AsignarDatos() {
    // The dialog now holds a saved view, no longer a new one in progress.
    nombreNuevo_.clear();
    corrigiendo_ = false;
    CargarCampos();
    f_.vista = DefinicionVista{};
    f_.cboFiltros = cboFiltros->currentText();
    f_.AsignarDatos();
    TrabajoEn(cboFiltros->currentText());
    MostrarVistaCargada();
}

void FrmFiltrosVentana::MostrarVistaCargada() {
    const QScopedValueRollback<bool> escribiendo(escribiendo_, true);
    const DefinicionVista& v = f_.vista;
    Filtros->Repoblar();
    Filtros->optVisible();
    lstSeleccionados->clear();
    chkAvanzada->setChecked(false);
    chkfavorito->setChecked(false);
    ChkPideFiltros->setChecked(false);
    TxtComentario->clear();
    LblInfo->clear();
    const QString nombre = cboFiltros->currentText().trimmed();
    QString aux;
    if (ui::IgualRecortado(f_.CfgEspecial(QStringLiteral("CC_FAV_") + nombre, aux), f_.Proceso))
        chkfavorito->setChecked(true);
    for (QString c : v.campos)
        lstSeleccionados->addItem(c.remove(QLatin1Char('\r')).remove(QLatin1Char('\n')));
    if (!v.campoOrden.isEmpty()) {
        campoOrden_ = v.campoOrden.trimmed();
        sentidoOrden_ = v.ascendente ? QStringLiteral("asc") : QStringLiteral("desc");
    }
    ChkPideFiltros->setChecked(v.pideFiltros);
    if (!v.grupo.isEmpty())
        campoGrupo_ = v.grupo;
    if (!v.informacion.isEmpty())
        LblInfo->setText(v.informacion + QStringLiteral("\nNombre real: ") + f_.VTP_Nombre() +
                         QStringLiteral("\nTabla Origen: ") + f_.Tabla);
    chkAvanzada->setChecked(v.avanzada);
    TxtComentario->setPlainText(v.comentario);
    txtConsulta->setPlainText(v.consulta);
    CargarFiltrosCampos();
    VerObligatorios();
    QuitarSeleccionados();
    if (v.avanzada) {
        LBLAVANZADO->setText(QStringLiteral("Modo Avanzado"));
        LBLAVANZADO->setStyleSheet(QStringLiteral("QLabel { color: white; background-color: red; }"));
    }
    LBLAVANZADO->setVisible(v.avanzada);
}

bool FrmFiltrosVentana::ActualizarDatos() {
    GuardarEnEstado();
    if (cboFiltros->currentText().trimmed().isEmpty()) {
        hayCambios_ = false;
        return true;
    }
    // A refused or failed save leaves the view in work as it was.
    const DefinicionVista enTrabajo = f_.vista;
    if (!f_.GrabarVista(chkfavorito->isChecked())) {
        f_.vista = enTrabajo;
        return false;
    }
    hayCambios_ = false;
    TrabajoEn(cboFiltros->currentText().trimmed());
    return true;
}

void FrmFiltrosVentana::cmdOK_Click() {
    const bool grabada = ActualizarDatos();
    QApplication::restoreOverrideCursor();
    // A refused or failed save keeps the work in the dialog.
    if (!grabada)
        return;
    Inicializa();
    SSTab1->setCurrentIndex(0);
}

void FrmFiltrosVentana::cmdBorrar_Click() {
    const QString nombre = cboFiltros->currentText();
    if (nombre.isEmpty()) {
        startup::MostrarMensaje(QStringLiteral("Para poder eliminar un consulata debe de selecionar una"), 64, kAviso,
                                0);
        cboFiltros->setFocus();
        return;
    }
    // A name that is not a saved view deletes nothing, and no other view's
    // SQL view either. A failed read is left to the delete, which says why.
    const FrmFiltros::VistaDelNombre vista = f_.BuscarVista(nombre, f_.Proceso);
    if (vista.leida && !vista.misma) {
        ui::dialogos().Mensaje(BorradoDeVistaNoGuardada(nombre), ui::kSoloAceptar + ui::kIconoExclamacion, kAviso);
        cboFiltros->setFocus();
        return;
    }
    if (ui::dialogos().Mensaje(QString::fromUtf8("¿Esta seguro de eliminar la consulta ") + nombre +
                                   QStringLiteral(" ?"),
                               ui::kSiNo + ui::kIconoInformacion, kAviso) != ui::kSi)
        return;
    f_.BorrarVista(nombre);
    Inicializa();
}

}  // namespace audit
