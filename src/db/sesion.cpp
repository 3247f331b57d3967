/*
 * Hands out the one process-wide EstadoSesion, created on first call.
 */
#include "db/sesion.h"

namespace db {

EstadoSesion& sesion() {
    static EstadoSesion s;
    return s;
}

}  // namespace db
