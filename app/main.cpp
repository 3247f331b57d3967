// The program: the start-up window "INFORME DE AUDITORIA".
#include "audit/programa.h"
#include "platform/ui/limite_archivo.h"
#include "platform/ui/traducciones_qt.h"
#include "startup/barra_estado.h"

#include <QApplication>

int main(int argc, char** argv) {
    ui::IgnorarSenalLimiteArchivo();
    QApplication app(argc, argv);
    ui::CargarTraduccionesQt();
    // The version is set before either path below, so the load-and-exit run and the normal run
    // both see it.
    QApplication::setApplicationVersion(startup::VersionPrograma());
    // Only whether VQ_CERRAR_TRAS_CARGA is set decides the path; any value, even an empty one,
    // chooses CargarYSalir.
    if (qEnvironmentVariableIsSet("VQ_CERRAR_TRAS_CARGA")) return audit::CargarYSalir();
    return audit::EjecutarPrograma();
}
