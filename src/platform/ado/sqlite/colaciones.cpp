#include "platform/ado/sqlite/colaciones.h"

#include "platform/ado/fecha_texto.h"
#include "platform/ado/sqlite/texto_utf8.h"

#include <sqlite3.h>

#include <cstring>

namespace ado::sqlite {

namespace {

int Signo(char32_t a, char32_t b) { return a < b ? -1 : 1; }

int SqlSrv(void*, int na, const void* a, int nb, const void* b) { return CompararSqlSrv(a, na, b, nb); }
int Fechas(void*, int na, const void* a, int nb, const void* b) { return CompararFechas(a, na, b, nb); }

bool EnBlanco(const unsigned char* p, int n) {
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ' && p[i] != '\t') return false;
    return true;
}

// The moment a date text names; a blank text is SQL Server's zero date.
bool Momento(const unsigned char* p, int n, qint64& clave) {
    FechaTexto f;
    if (EnBlanco(p, n)) {
        f.anio = 1900;
        f.mes = 1;
        f.dia = 1;
    } else if (!LeerFechaTexto(reinterpret_cast<const char*>(p), n, f)) {
        return false;
    }
    clave = ClaveFecha(f);
    return true;
}

}  // namespace

int CompararSqlSrv(const void* va, int na, const void* vb, int nb) {
    const auto* a = static_cast<const unsigned char*>(va);
    const auto* b = static_cast<const unsigned char*>(vb);
    const unsigned char* finA = a + SinBlancosFinales(a, na);
    const unsigned char* finB = b + SinBlancosFinales(b, nb);

    // First level: base letters; the texts' lengths in characters decide next.
    bool ascii = true;
    const unsigned char* p = a;
    const unsigned char* q = b;
    while (p < finA && q < finB) {
        const unsigned ca = *p, cb = *q;
        if (ca < 0x80 && cb < 0x80) {
            ++p;
            ++q;
            if (ca == cb) continue;
            const char32_t la = Base(ca), lb = Base(cb);
            if (la != lb) return Signo(la, lb);
            continue;
        }
        ascii = false;
        const char32_t la = Base(SiguienteCodigo(p, finA));
        const char32_t lb = Base(SiguienteCodigo(q, finB));
        if (la != lb) return Signo(la, lb);
    }
    if (p < finA) return 1;
    if (q < finB) return -1;
    if (ascii) return 0;

    // Second level: the accents.
    p = a;
    q = b;
    while (p < finA && q < finB) {
        const char32_t la = Plegado(SiguienteCodigo(p, finA));
        const char32_t lb = Plegado(SiguienteCodigo(q, finB));
        if (la != lb) return Signo(la, lb);
    }
    return 0;
}

int CompararFechas(const void* va, int na, const void* vb, int nb) {
    const auto* a = static_cast<const unsigned char*>(va);
    const auto* b = static_cast<const unsigned char*>(vb);
    if (na == nb) {
        const int c = memcmp(a, b, size_t(na));
        if (c == 0) return 0;
        // Two texts of one length in the stored form: of the first by its
        // bytes, only whether it is a date needs reading. When it is, it comes
        // first: the other is a later date or no date.
        const auto* primero = static_cast<const char*>(c < 0 ? va : vb);
        const auto* segundo = static_cast<const char*>(c < 0 ? vb : va);
        if (EnFormaGuardada(primero, na) && EnFormaGuardada(segundo, na)) {
            if (FechaPosible(primero, na)) return c < 0 ? -1 : 1;
            if (FechaPosible(segundo, na)) return c < 0 ? 1 : -1;
            return CompararSqlSrv(a, na, b, nb);
        }
    }
    qint64 ka = 0, kb = 0;
    const bool fa = Momento(a, na, ka);
    const bool fb = Momento(b, nb, kb);
    if (fa && fb) return ka < kb ? -1 : (ka > kb ? 1 : 0);
    if (fa) return -1;
    if (fb) return 1;
    return CompararSqlSrv(a, na, b, nb);
}

void RegistrarColaciones(sqlite3* db) {
    sqlite3_create_collation_v2(db, "SQLSRV", SQLITE_UTF8, nullptr, &SqlSrv, nullptr);
    sqlite3_create_collation_v2(db, "SQLFECHA", SQLITE_UTF8, nullptr, &Fechas, nullptr);
}

}  // namespace ado::sqlite
