#pragma once
// Amounts beyond the currency's range in a build: the part of the build that
// met one stops there, and the operator hears of it in the build's error
// dialog as of any failed step; the voucher never prints another number.
#include "printdata/pasos.h"

#include <functional>

namespace printdata {

// Runs `parte`; an amount beyond the currency's range (kit::Desbordamiento)
// ends it and fails a step of `pasos` with the overflow (6). Retry asks
// again, since the same amounts overflow again.
void ConImportesEnRango(Pasos& pasos, const std::function<void()>& parte);

}  // namespace printdata
