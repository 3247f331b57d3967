#include "platform/ado/sqlite/lecturas_volatiles.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

thread_local quint64 tVolatiles = 0;
thread_local quint64 tDeConexion = 0;

sqlite3_vfs* gSistema = nullptr;   // the system's own layer
sqlite3_vfs gConReloj;

// SQLite asks the time only for 'now' (date functions, CURRENT_*): once per
// step of a statement that reads it.
int Tiempo(sqlite3_vfs*, double* dia) {
    AnotarLecturaVolatil();
    return gSistema->xCurrentTime(gSistema, dia);
}

int TiempoEntero(sqlite3_vfs*, sqlite3_int64* ms) {
    AnotarLecturaVolatil();
    return gSistema->xCurrentTimeInt64(gSistema, ms);
}

const char* Registrar() {
    gSistema = sqlite3_vfs_find(nullptr);
    if (!gSistema || !gSistema->xCurrentTime) return nullptr;
    // Every other method is the system's, with its own data: the files,
    // locks and shared memory are the ones its connections use.
    gConReloj = *gSistema;
    gConReloj.pNext = nullptr;
    gConReloj.zName = "vq_reloj";
    gConReloj.xCurrentTime = &Tiempo;
    if (gSistema->iVersion >= 2 && gSistema->xCurrentTimeInt64) gConReloj.xCurrentTimeInt64 = &TiempoEntero;
    return sqlite3_vfs_register(&gConReloj, 0) == SQLITE_OK ? gConReloj.zName : nullptr;
}

}  // namespace

void AnotarLecturaVolatil() { ++tVolatiles; }

void AnotarLecturaDeConexion() { ++tDeConexion; }

LecturasDeSentencia::LecturasDeSentencia() : volatiles_(tVolatiles), deConexion_(tDeConexion) {}

bool LecturasDeSentencia::DelMomento() const { return tVolatiles != volatiles_; }

bool LecturasDeSentencia::DeLaConexion() const { return DelMomento() || tDeConexion != deConexion_; }

const char* SistemaConReloj() {
    static const char* const nombre = Registrar();
    return nombre;
}

}  // namespace ado::sqlite
