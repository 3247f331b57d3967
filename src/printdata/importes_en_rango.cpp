/*
 * Runs one part of a build and turns an overflow exception into a failed Pasos step, so the
 * overflow does not escape the build.
 */
#include "printdata/importes_en_rango.h"

#include "db/db_dll.h"
#include "platform/kit/desbordamiento.h"
#include "platform/ui/aplicacion.h"

namespace printdata {

void ConImportesEnRango(Pasos& pasos, const std::function<void()>& parte) {
    try {
        parte();
    } catch (const kit::Desbordamiento&) {
        // The callback fills in the overflow number, its description and the executable name, and
        // returns false so the step counts as failed.
        pasos.Correr([](db::ErrorEjecucion& error) {
            error = {kit::Desbordamiento::kNumero, kit::Desbordamiento::Descripcion(), ui::app().NombreEjecutable()};
            return false;
        });
    }
}

}  // namespace printdata
