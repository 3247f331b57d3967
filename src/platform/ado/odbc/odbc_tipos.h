#pragma once
// Field type numbers of the platform for ODBC SQL types.
#include <QString>

namespace ado::odbc {

// The platform type for an ODBC SQL type; `nombreTipo` is the engine's own
// name ("money" reads as currency). Unknown types read as wide text.
int TipoAdo(int tipoSql, const QString& nombreTipo);

}  // namespace ado::odbc
