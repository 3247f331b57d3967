#include "support/cliente_cups.h"

#include <QLibrary>
#include <QtGlobal>

namespace prueba {

void ApuntarCups(const QByteArray& servidor) {
    if (servidor.isNull())
        qunsetenv("CUPS_SERVER");
    else
        qputenv("CUPS_SERVER", servidor);
    qunsetenv("PRINTER");
    qunsetenv("LPDEST");
    // cupsSetServer(NULL) empties the server the client remembers and closes
    // its connection: the next request reads CUPS_SERVER again. The library is
    // the one Qt's print support already loaded; without it nothing is kept.
    using FijarServidor = void (*)(const char*);
    QLibrary cups(QStringLiteral("cups"), 2);
    if (const auto fijar = reinterpret_cast<FijarServidor>(cups.resolve("cupsSetServer"))) fijar(nullptr);
}

}  // namespace prueba
