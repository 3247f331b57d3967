// Sections whose rows other parts of the builder write; until then they
// leave the voucher without those rows.
#include "printdata/contexto.h"
#include "printdata/secciones.h"

namespace printdata {

void SeccionQR(Contexto& c) { Q_UNUSED(c); }

void SeccionTareas(Contexto& c) { Q_UNUSED(c); }

void SeccionInsumosOrigen(Contexto& c) { Q_UNUSED(c); }

}  // namespace printdata
