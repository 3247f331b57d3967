/*
 * Registers the banner window and then the connection dialog with the dialog seam.
 */
#include "startup/ventanas_registradas.h"

#include "startup/dll_display.h"
#include "startup/frm_acceso.h"

namespace startup {

void RegistrarVentanas() {
    RegistrarVentanaDisplay();
    RegistrarVentanaAcceso();
}

}  // namespace startup
