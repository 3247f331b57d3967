#include "platform/ado/sqlite/momento.h"

#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/preparado.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

qint64 Pragma(sqlite3* db, const char* texto) {
    Preparado c(db, QString::fromLatin1(texto));
    return c.Fila() ? c.Entero(0) : -1;
}

}  // namespace

Vigencia VigenciaDe(const Momento& antes, const Momento& ahora) {
    if (!antes.Valido() || !ahora.Valido() || antes.provisional || ahora.provisional) return Vigencia::Vencida;
    if (antes.esquema != ahora.esquema || antes.esquemaTemp != ahora.esquemaTemp || antes.cambios != ahora.cambios ||
        antes.ajustes != ahora.ajustes)
        return Vigencia::Vencida;
    if (antes.datos == ahora.datos) return Vigencia::Igual;
    // Another connection committed: only a mark proves what.
    if (!antes.marca || !ahora.marca || antes.marca->reescrituras != ahora.marca->reescrituras ||
        antes.marca->maximo > ahora.marca->maximo)
        return Vigencia::Vencida;
    return Vigencia::SoloAltas;
}

Momento LeerMomento(sqlite3* db, quint64 ajustes) {
    Momento m;
    if (!db) return m;
    m.esquema = Pragma(db, "PRAGMA main.schema_version");
    m.esquemaTemp = Pragma(db, "PRAGMA temp.schema_version");
    m.datos = Pragma(db, "PRAGMA main.data_version");
    m.cambios = sqlite3_total_changes64(db);
    m.ajustes = ajustes;
    m.provisional = sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE;
    return m;
}

bool Instante::Empezar(sqlite3* db, quint64 ajustes) {
    marcas_.clear();
    momento_ = LeerMomento(db, ajustes);
    if (!momento_.Valido() || momento_.provisional || momento_.esquema != esquemaNombres_) {
        nombres_.clear();
        esquemaNombres_ = momento_.Valido() && !momento_.provisional ? momento_.esquema : -1;
    }
    return momento_.Valido();
}

std::optional<Marca> Instante::MarcaDe(sqlite3* db, const QString& tabla) {
    const QString llave = ClaveDeNombre(tabla);
    auto it = marcas_.constFind(llave);
    if (it != marcas_.constEnd()) return *it;
    // Asking the engine for the name walks its list of every table.
    QString nombre;
    if (esquemaNombres_ < 0) {
        nombre = NombreTabla(db, tabla);
    } else {
        auto n = nombres_.constFind(llave);
        if (n == nombres_.constEnd()) n = nombres_.insert(llave, NombreTabla(db, tabla));
        nombre = *n;
    }
    return *marcas_.insert(llave, LeerMarcaDe(db, nombre));
}

Momento Instante::ConMarca(sqlite3* db, const QString& tabla) {
    Momento m = momento_;
    m.marca = MarcaDe(db, tabla);
    return m;
}

Vigencia Instante::VigenciaPara(sqlite3* db, const Momento& antes, const QString& tabla) {
    Momento ahora = momento_;
    if (antes.marca && antes.datos != ahora.datos) ahora.marca = MarcaDe(db, tabla);
    return VigenciaDe(antes, ahora);
}

}  // namespace ado::sqlite
