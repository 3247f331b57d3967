/*
 * Keeps four DB_Dll objects in fixed static slots, one for each accessor, gDB, gDBEstadisticas,
 * gUDBC and gDBR. Each accessor builds its object on first call. LiberarGDB and
 * ReiniciarInstanciasDB destroy objects, so the next call builds a fresh one.
 */
#include "db/db_dll.h"

#include "platform/kit/dialogo_comun.h"
#include "platform/kit/texto.h"

namespace db {

// Each instance owns its own connection object.
DB_Dll::DB_Dll() : gCnn(std::make_unique<ado::Connection>()) {}
DB_Dll::~DB_Dll() = default;

kit::Texto& DB_Dll::Texto() {
    if (!texto_) texto_ = std::make_unique<kit::Texto>();
    return *texto_;
}

namespace {

enum Instancia { kPrincipal, kEstadisticas, kUDBC, kDBR, kCantidad };

std::unique_ptr<DB_Dll>& Ranura(Instancia i) {
    static std::unique_ptr<DB_Dll> ranuras[kCantidad];
    return ranuras[i];
}

DB_Dll& Obtener(Instancia i) {
    auto& r = Ranura(i);
    if (!r) r = std::make_unique<DB_Dll>();
    return *r;
}

}  // namespace

DB_Dll& gDB() { return Obtener(kPrincipal); }
DB_Dll& gDBEstadisticas() { return Obtener(kEstadisticas); }
DB_Dll& gUDBC() { return Obtener(kUDBC); }
DB_Dll& gDBR() { return Obtener(kDBR); }

void LiberarGDB() { Ranura(kPrincipal).reset(); }

void ReiniciarInstanciasDB() {
    for (int i = 0; i < kCantidad; ++i) Ranura(static_cast<Instancia>(i)).reset();
}

}  // namespace db
