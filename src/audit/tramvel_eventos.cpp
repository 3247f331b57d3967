// The report form's fields: focus, keys, mouse, the date check, the lookups
// and the toolbar's commands.
#include "audit/barra_reporte.h"
#include "audit/frm_visualiza_txt.h"
#include "audit/periodos.h"
#include "audit/tramvel.h"
#include "lookup/buscar_en_tabla.h"
#include "platform/kit/ayuda_formulario.h"
#include "platform/kit/entrada_fecha.h"
#include "platform/kit/texto.h"
#include "platform/ui/dialogos.h"
#include "startup/inicio.h"
#include "platform/ui/textos.h"

#include <QCheckBox>
#include <QComboBox>
#include <QGroupBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>

namespace audit {

namespace {

// Shown when a Desde or Hasta text is not a date, both by the check on Enter and in a
// calendar-free form the report reads the same way.
const QString kFechaIncorrecta = QStringLiteral("La fecha ingresada no es correcta!!");
const QString kDesdeMayor = QStringLiteral("La fecha desde es mayor que la fecha Hasta");
const QString kTituloCampo = QStringLiteral("Aviso al operador...");


// The box's lookup name, trimmed; an empty one means the box has no lookup, which disables the
// toolbar's consult and makes a right click do nothing.
QString Etiqueta(const QLineEdit* caja) { return caja->property("etiqueta").toString().trimmed(); }
// The report column the box stands for; CampoValida chooses its date checks by this name, and
// ConsultarCampo opens a calendar only when it holds FECHA.
QString Campo(const QLineEdit* caja) { return caja->property("campo").toString().trimmed(); }

}  // namespace

// Commands are matched without regard to case. Both print commands set the shared printing
// object's destination before EmitirReporte runs, and ImprimirReporte reads that destination
// later.
void Tramvel::TBarRep1_Comando(const QString& comando) {
    const QString c = comando.toUpper();
    if (c == QLatin1String("PANTALLA")) {
        startup::gDLLPrint().Destino = kit::DLL_Print::DestinoPantalla;
        EmitirReporte();
    } else if (c == QLatin1String("IMPRESORA")) {
        startup::gDLLPrint().Destino = kit::DLL_Print::DestinoImpresora;
        EmitirReporte();
    } else if (c == QLatin1String("CERRAR")) {
        hide();
    } else if (c == QLatin1String("CONSULTAR")) {
        ConsultarCampo();
    }
    // Any command, even one that matches none of the above, closes the log viewer if it is
    // showing.
    if (visor_ && visor_->isVisible()) visor_->Cerrar();
}

void Tramvel::HabilitarComprobante(QObject* origen) {
    // Only the detail check box toggles the voucher frame; the voucher filters are read only for
    // the detailed report.
    if (origen == chkDetallado) frmComprobante->setEnabled(chkDetallado->isChecked());
}

void Tramvel::txtFields_GotFocus(int indice) {
    if (indice < 0 || indice >= int(txtFields.size())) return;
    // Remembered so that the toolbar's consult, whose buttons take no focus, acts on the box
    // entered last.
    CampoActual = qint16(indice);
    TBarRep1->SetHabilitarConsulta(!Etiqueta(txtFields[indice]).isEmpty());
    kit::AyudaFormulario().SeleccionarTexto(txtFields[indice], true);
}

void Tramvel::txtFields_KeyDown(int indice, int& tecla) {
    const kit::AyudaFormulario ayuda;
    if (ayuda.EsTeclaEnter(tecla)) {
        // Enter validates the box, and the focus moves on only when the check passed; otherwise
        // CampoValida has already put the focus back in the box.
        CampoValida(txtFields[indice]);
        if (!CampoInvalido) ayuda.PasarAlSiguiente(tecla, txtFields[indice]);
    }
    // Every key, Enter included, also goes to the toolbar, so its shortcut keys work from inside a
    // box.
    TBarRep1->ProcesarTecla(tecla);
}

void Tramvel::txtFields_KeyPress(int indice, int& caracter) {
    // The filter may set caracter to 0, which eventFilter takes as a key to swallow.
    kit::AyudaFormulario().FiltrarTecla(txtFields[indice], caracter);
}

void Tramvel::txtFields_MouseDown(int indice, Qt::MouseButton boton) {
    // Only a right click on a box in range is handled here; eventFilter gives the focus on a left
    // click.
    if (boton != Qt::RightButton || indice < 0 || indice >= int(txtFields.size())) return;
    // The clicked box is consulted, and has the focus as its lookup runs;
    // one without a lookup leaves the focus where it was.
    QLineEdit* caja = txtFields[indice];
    if (Etiqueta(caja).isEmpty()) return;
    if (!caja->hasFocus()) caja->setFocus(Qt::MouseFocusReason);
    ConsultarCampo(indice);
}

void Tramvel::Cmb_U_GotFocus() { TBarRep1->SetHabilitarConsulta(false); }

void Tramvel::Cmb_U_KeyDown(int& tecla) { kit::AyudaFormulario().PasarAlSiguiente(tecla, Cmb_U0); }

void Tramvel::Cmb_Tipo_Accion_GotFocus() { TBarRep1->SetHabilitarConsulta(false); }

// After the move, the key is cleared so that nothing further acts on it; eventFilter also swallows
// it.
void Tramvel::Cmb_Tipo_Accion_KeyDown(int& tecla) {
    kit::AyudaFormulario().PasarAlSiguiente(tecla, Cmb_Tipo_Accion);
    tecla = 0;
}

// Every typed character is dropped, so nothing can be typed into the action list.
void Tramvel::Cmb_Tipo_Accion_KeyPress(int& caracter) { caracter = 0; }

void Tramvel::CampoValida(QLineEdit* caja) {
    // Reset first, because callers read the flag right after and a box with no date rule is always
    // valid.
    CampoInvalido = false;
    if (!caja) return;
    // Completes a half-typed date before the text is read.
    kit::EntradaFecha::Terminar(caja);
    const QString texto = caja->text().trimmed();
    const QString campo = Campo(caja);
    QString mensaje;
    if (ui::IgualRecortado(campo, "FECHA_DESDE")) {
        // An empty Desde is accepted: the report then has no lower date.
        if (!texto.isEmpty() && !LeerFecha(texto).isValid()) mensaje = kFechaIncorrecta;
    } else if (ui::IgualRecortado(campo, "FECHA_HASTA") && !texto.isEmpty()) {
        const QDate hasta = LeerFecha(texto);
        QLineEdit* cajaDesde = Caja(QStringLiteral("FECHA_DESDE"));
        // A Desde text that is no date has its own check (and the report's).
        const QDate desde = cajaDesde ? LeerFecha(cajaDesde->text()) : QDate();
        if (!hasta.isValid())
            mensaje = kFechaIncorrecta;
        else if (desde.isValid() && desde > hasta)
            mensaje = kDesdeMayor;
    }
    if (mensaje.isEmpty()) return;
    CampoInvalido = true;
    ui::dialogos().Mensaje(mensaje, ui::kSoloAceptar + ui::kIconoInformacion, kTituloCampo);
    // The focus returns to the rejected box, so KeyDown does not pass on to the next one.
    caja->setFocus(Qt::OtherFocusReason);
}

void Tramvel::ConsultarCampo() { ConsultarCampo(CampoActual); }

void Tramvel::ConsultarCampo(int indice) {
    if (indice < 0 || indice >= int(txtFields.size())) return;
    QLineEdit* caja = txtFields[indice];
    const QString etiqueta = Etiqueta(caja);
    if (etiqueta.isEmpty()) return;
    CampoActual = qint16(indice);
    // A FECHA lookup opens the calendar only on a box whose column name contains FECHA.
    if (ui::IgualRecortado(etiqueta, "FECHA")) {
        if (!Campo(caja).contains(QLatin1String("FECHA"), Qt::CaseInsensitive)) return;
        // From the date the box holds (today when none); a cancel keeps it:
        // an emptied "Hasta" would run the report with no upper date.
        if (kit::EntradaFecha* entrada = kit::EntradaFecha::De(caja)) {
            entrada->ElegirEnCalendario();
        } else {
            QString fecha = caja->text();
            if (kit::Texto().ElegirFecha(fecha)) caja->setText(fecha);
        }
    } else if (ui::IgualRecortado(etiqueta, "V_TA_CPTE")) {
        QString tabla = QStringLiteral("V_TA_CPTE");
        QString mostrar;
        // The current text seeds the lookup, and whatever devuelto holds after the call replaces
        // the box's text.
        QString devuelto = caja->text().trimmed();
        QString extra;
        QString where;
        lookup::BuscarEnTabla(tabla, mostrar, devuelto, extra, true, where);
        caja->setText(devuelto);
    }
}

void Tramvel::MostrarLogEliminados() {
    // Created on first use and reused by every later call.
    if (!visor_) visor_ = new FrmVisualizaTxt(this);
    visor_->Leer(QStringLiteral("VQELI.LOG"), QString(), this);
}

bool Tramvel::eventFilter(QObject* objeto, QEvent* evento) {
    const QEvent::Type tipo = evento->type();
    // The text boxes are matched first, and a matched box never falls through to the combo checks
    // below.
    for (int i = 0; i < int(txtFields.size()); ++i) {
        if (objeto != txtFields[i]) continue;
        if (tipo == QEvent::FocusIn) {
            txtFields_GotFocus(i);
        } else if (tipo == QEvent::KeyPress) {
            auto* k = static_cast<QKeyEvent*>(evento);
            int tecla = k->key();
            const bool enter = kit::AyudaFormulario().EsTeclaEnter(tecla);
            txtFields_KeyDown(i, tecla);
            // Enter is consumed after KeyDown has validated and moved, so the box itself never
            // receives it.
            if (enter) return true;
            if (int caracter = kit::AyudaFormulario().CaracterTecleado(k); caracter != 0) {
                txtFields_KeyPress(i, caracter);
                // A character the filter zeroed is swallowed; any other goes on to the box.
                if (caracter == 0) return true;
            }
        } else if (tipo == QEvent::MouseButtonPress) {
            const auto* m = static_cast<QMouseEvent*>(evento);
            // A left press focuses the box explicitly, so GotFocus runs before the mouse handler.
            if (m->button() == Qt::LeftButton) txtFields[i]->setFocus(Qt::MouseFocusReason);
            txtFields_MouseDown(i, m->button());
            // A right press never reaches the box; it only consults.
            if (m->button() == Qt::RightButton) return true;
        }
        return QWidget::eventFilter(objeto, evento);
    }
    // The combo's inner line edit receives the keys, so both widgets are watched.
    if (objeto == Cmb_U0 || (Cmb_U0 && objeto == Cmb_U0->lineEdit())) {
        if (tipo == QEvent::FocusIn) Cmb_U_GotFocus();
        if (tipo == QEvent::KeyPress) {
            int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (kit::AyudaFormulario().EsTeclaEnter(tecla)) {
                Cmb_U_KeyDown(tecla);
                // Only Enter is taken here; other keys edit the user name as usual.
                return true;
            }
        }
    } else if (objeto == chkDetallado) {
        // Away from the boxes nothing is consulted: F3 acts on the box it is
        // pressed in.
        if (tipo == QEvent::FocusIn) TBarRep1->SetHabilitarConsulta(false);
    } else if (objeto == Cmb_Tipo_Accion) {
        if (tipo == QEvent::FocusIn) Cmb_Tipo_Accion_GotFocus();
        if (tipo == QEvent::KeyPress) {
            int tecla = static_cast<QKeyEvent*>(evento)->key();
            if (tecla == Qt::Key_Tab || tecla == Qt::Key_Backtab) return false;   // the form's own move
            Cmb_Tipo_Accion_KeyDown(tecla);
            return true;   // the action is chosen with the mouse
        }
    }
    return QWidget::eventFilter(objeto, evento);
}

}  // namespace audit
