#pragma once
// The platform errors for ODBC diagnostic records.
#include "platform/ado/errors.h"

#include <QString>

#include <sql.h>

namespace ado::odbc {

// One record as the calling code expects it: link failures (08S01, 08003,
// 08007) are the unspecified failure, SQL Server's duplicate key and
// constraint conflicts an integrity violation, right truncation (22001) its
// own number; anything else `numeroBase`. The native number is kept.
Error ErrorOdbc(const QString& estado, qint32 nativo, const QString& mensaje, qint32 numeroBase);

// Every diagnostic record of `handle` into `errores`; `secreto`, when not
// empty, is masked in the texts. Adds a generic record when the handle has
// none, so a failure is never silent.
void LeerDiagnosticos(SQLSMALLINT tipo, SQLHANDLE handle, qint32 numeroBase, const QString& secreto,
                      Errors& errores);

}  // namespace ado::odbc
