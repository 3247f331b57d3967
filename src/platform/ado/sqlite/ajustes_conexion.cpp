#include "platform/ado/sqlite/ajustes_conexion.h"

#include "platform/ado/sqlite/preparado.h"

#include <sqlite3.h>

namespace ado::sqlite {

void AjustesConexion::Vigilar(sqlite3* db) {
    *this = AjustesConexion{};
    sqlite3_set_authorizer(db, &AjustesConexion::Autorizar, this);
}

int AjustesConexion::Autorizar(void* propio, int accion, const char* a, const char* b, const char*, const char*) {
    // Only a PRAGMA with a value sets anything; without one it reads.
    if (accion != SQLITE_PRAGMA || !a || !b) return SQLITE_OK;
    auto* ajustes = static_cast<AjustesConexion*>(propio);
    if (sqlite3_stricmp(a, "reverse_unordered_selects") == 0) {
        ++ajustes->version_;
    } else if (sqlite3_stricmp(a, "case_sensitive_like") == 0) {
        ++ajustes->version_;
        ajustes->likeAjeno_ = true;
    }
    return SQLITE_OK;
}

bool AjustesConexion::Reves(sqlite3* db) {
    if (leidaEn_ != version_) {
        Preparado c(db, QStringLiteral("PRAGMA reverse_unordered_selects"));
        // Unknown is taken as set: the statements then run as written.
        reves_ = !c.Fila() || c.Entero(0) != 0;
        leidaEn_ = version_;
    }
    return reves_;
}

}  // namespace ado::sqlite
