#pragma once
// Which print spooler a test process sees. The CUPS client reads CUPS_SERVER
// once and keeps that server (and its connection) for the rest of the
// process: pointing it elsewhere also makes it forget the one it had. The
// process starts pointed at a socket that does not exist, so no test sees
// the machine's printers or its default printer; a test that needs a queue
// starts its own scheduler (planificador_cups.h).
#include <QByteArray>

namespace prueba {

// Points the CUPS client of this thread (the GUI thread, where Qt asks for
// printers) at `servidor` (a socket path, or null for CUPS' own default) and
// drops the default printer that PRINTER and LPDEST would name.
void ApuntarCups(const QByteArray& servidor);

}  // namespace prueba
