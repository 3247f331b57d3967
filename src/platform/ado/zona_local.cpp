#include "platform/ado/zona_local.h"

#include <QFileInfo>
#include <QtGlobal>

#include <ctime>
#include <mutex>

namespace ado {

void FijarZonaLocal() {
    static std::once_flag hecho;
    std::call_once(hecho, [] {
        if (qEnvironmentVariableIsSet("TZ") || !QFileInfo::exists(QStringLiteral("/etc/localtime"))) return;
        // The form Qt also reads as "the system's zone".
        qputenv("TZ", ":/etc/localtime");
        tzset();
    });
}

}  // namespace ado
