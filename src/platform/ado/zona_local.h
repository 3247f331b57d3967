#pragma once

namespace ado {

// With TZ unset, glibc stats /etc/localtime again on every local-time
// conversion (one per DATETIME value read): naming that same file in TZ keeps
// the zone and drops the stat. Does nothing when TZ is set or the file is
// missing; safe to call many times.
void FijarZonaLocal();

}  // namespace ado
