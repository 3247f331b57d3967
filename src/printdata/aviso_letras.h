#pragma once
// The operator's notice that a voucher's amount prints without its words.
#include <QString>

namespace printdata {

// `importe` as the voucher prints it; `tc` and `id` name the voucher.
void AvisarImporteSinLetras(const QString& tc, const QString& id, const QString& importe);

}  // namespace printdata
