// The program: the start-up window "INFORME DE AUDITORIA".
#include "audit/frm_filtros_ventana.h"
#include "audit/frm_principal.h"
#include "audit/programa.h"
#include "grid/vq_db_grid.h"
#include "lookup/lib_cls_cons3.h"
#include "lookup/ventana_buscar_en_tabla.h"
#include "platform/report/motor_reportes.h"
#include "startup/barra_estado.h"
#include "startup/dialogos_inicio.h"
#include "startup/ventanas_registradas.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>

namespace {

// Headless check used by run.sh on machines without a display: load the
// window, run the chosen view once, say what was shown and leave.
int CargarYSalir() {
    audit::FrmPrincipal ventana;
    ventana.Form_Load();
    ventana.showMaximized();
    ventana.CmdEjecutar_Click();
    const long long filas = static_cast<long long>(ventana.VqDbGrid1->TotalRegistros());
    const int paginas = static_cast<int>(ventana.VqDbGrid1->UltimaPagina());
    std::printf("Ventana \"%s\" cargada; vista \"%s\": %lld %s en %d %s.\n", qPrintable(ventana.windowTitle()),
                qPrintable(ventana.cboVista->currentText()), filas, filas == 1 ? "fila" : "filas", paginas,
                paginas == 1 ? "página" : "páginas");
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    QApplication app(argc, argv);
    QApplication::setApplicationVersion(startup::VersionPrograma());
    startup::RegistrarVentanasProvisionales();
    startup::RegistrarVentanas();
    lookup::InstalarConsultas();
    lookup::RegistrarVentanaBuscarEnTabla();
    report::InstalarMotor();
    audit::InstalarDisenador();
    if (qEnvironmentVariableIsSet("VQ_CERRAR_TRAS_CARGA")) return CargarYSalir();
    return audit::EjecutarPrograma();
}
