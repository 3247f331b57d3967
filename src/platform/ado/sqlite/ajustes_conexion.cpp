#include "platform/ado/sqlite/ajustes_conexion.h"

#include "platform/ado/sqlite/preparado.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

// A PRAGMA whose argument names what it reads (a table, an index): it sets
// nothing.
bool Consulta(const char* pragma) {
    static const char* const kConsultas[] = {
        "table_info",    "table_xinfo",      "table_list",      "index_list",        "index_info",
        "index_xinfo",   "foreign_key_list", "foreign_key_check", "integrity_check", "quick_check",
        "function_list", "collation_list",   "module_list",     "pragma_list",       "database_list",
        "compile_options"};
    for (const char* c : kConsultas)
        if (sqlite3_stricmp(pragma, c) == 0) return true;
    return false;
}

}  // namespace

void AjustesConexion::Vigilar(sqlite3* db) {
    *this = AjustesConexion{};
    sqlite3_set_authorizer(db, &AjustesConexion::Autorizar, this);
}

int AjustesConexion::Autorizar(void* propio, int accion, const char* a, const char* b, const char*, const char*) {
    auto* ajustes = static_cast<AjustesConexion*>(propio);
    switch (accion) {
    case SQLITE_ATTACH:
    case SQLITE_DETACH:
        // Another database under a name: a read may read another one; the
        // versions of the one attached before say nothing of this one.
        ++ajustes->version_;
        ++ajustes->planes_;
        return SQLITE_OK;
    case SQLITE_ANALYZE:
        ++ajustes->planes_;
        return SQLITE_OK;
    case SQLITE_INSERT:
    case SQLITE_UPDATE:
    case SQLITE_DELETE:
    case SQLITE_READ:
        // The engine loads the statistics with a statement of its own, which
        // reads them (ANALYZE sqlite_schema, after another connection wrote them).
        if (a && sqlite3_strnicmp(a, "sqlite_stat", 11) == 0) ++ajustes->planes_;
        return SQLITE_OK;
    case SQLITE_PRAGMA:
        break;
    default:
        return SQLITE_OK;
    }
    if (a && (b ? !Consulta(a) : sqlite3_stricmp(a, "optimize") == 0)) ++ajustes->planes_;
    // Only a PRAGMA with a value sets anything; without one it reads.
    if (!a || !b) return SQLITE_OK;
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
