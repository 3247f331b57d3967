/*
 * Ignores SIGXFSZ for the whole process through sigaction, with an empty signal mask.
 */
#include "platform/ui/limite_archivo.h"

#include <csignal>

namespace ui {

void IgnorarSenalLimiteArchivo() {
    struct sigaction accion {};
    accion.sa_handler = SIG_IGN;
    sigemptyset(&accion.sa_mask);
    ::sigaction(SIGXFSZ, &accion, nullptr);
}

}  // namespace ui
