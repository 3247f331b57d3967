/*
 * Starts the program's main window, either into the event loop or, for a headless run, through one
 * execution of its view with a printed summary. Both paths install the lookup and report parts and
 * clear interrupted temporaries before the window is built.
 */
#include "audit/programa.h"

#include "audit/frm_principal.h"
#include "grid/vq_db_grid.h"
#include "lookup/lib_cls_cons3.h"
#include "platform/report/motor_reportes.h"
#include "platform/ui/aplicacion.h"
#include "platform/ui/archivo_provisional.h"

#include <QApplication>
#include <QComboBox>
#include <cstdio>

namespace audit {

namespace {

// What a lower library cannot name: the lookup object for startup, the report engine for kit.
void InstalarPartes() {
    lookup::InstalarConsultas();
    report::InstalarMotor();
}

}  // namespace

void LimpiarArchivosInterrumpidos() { ui::LimpiarProvisionales(); }

int EjecutarPrograma() {
    InstalarPartes();
    LimpiarArchivosInterrumpidos();
    FrmPrincipal ventana;
    ventana.Form_Load();
    ventana.showMaximized();
    return QApplication::exec();
}

int CargarYSalir() {
    InstalarPartes();
    LimpiarArchivosInterrumpidos();
    FrmPrincipal ventana;
    ventana.Form_Load();
    ventana.showMaximized();
    ventana.CmdEjecutar_Click();
    // The summary picks singular or plural: a count of 1 gives "fila", any other count "filas".
    // The function returns without entering the event loop.
    const long long filas = static_cast<long long>(ventana.VqDbGrid1->TotalRegistros());
    const int paginas = static_cast<int>(ventana.VqDbGrid1->UltimaPagina());
    std::printf("Ventana \"%s\" cargada; vista \"%s\": %lld %s en %d %s.\n", qPrintable(ventana.windowTitle()),
                qPrintable(ventana.cboVista->currentText()), filas, filas == 1 ? "fila" : "filas", paginas,
                paginas == 1 ? "página" : "páginas");
    return 0;
}

}  // namespace audit
