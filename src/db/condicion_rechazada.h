#pragma once
// A caller's condition that cannot stand whole in parentheses: refused with
// its reason, it never reaches the engine.
#include "db/db_dll.h"
#include "platform/ado/sql/condicion.h"

namespace db {

ErrorEjecucion ErrorCondicionRechazada(ado::sql::Encierro motivo);

}  // namespace db
