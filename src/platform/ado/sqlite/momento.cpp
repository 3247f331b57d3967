#include "platform/ado/sqlite/momento.h"

#include "platform/ado/sql/tokenizador.h"
#include "platform/ado/sqlite/objeto_principal.h"
#include "platform/ado/sqlite/preparado.h"

#include <sqlite3.h>

namespace ado::sqlite {

namespace {

qint64 Pragma(sqlite3* db, const QString& texto) {
    Preparado c(db, texto);
    return c.Fila() ? c.Entero(0) : -1;
}

}  // namespace

Vigencia VigenciaDe(const Momento& antes, const Momento& ahora) {
    // A provisional moment on either side may yet be rolled back, so nothing learnt across it is
    // kept.
    if (!antes.Valido() || !ahora.Valido() || antes.provisional || ahora.provisional) return Vigencia::Vencida;
    // An attached database's commit: no mark tells what it changed.
    if (antes.esquema != ahora.esquema || antes.esquemaTemp != ahora.esquemaTemp || antes.cambios != ahora.cambios ||
        antes.ajustes != ahora.ajustes || antes.adjuntas != ahora.adjuntas)
        return Vigencia::Vencida;
    if (antes.datos == ahora.datos) return Vigencia::Igual;
    // Another connection committed: only a mark proves what.
    if (!antes.marca || !ahora.marca || antes.marca->reescrituras != ahora.marca->reescrituras ||
        antes.marca->maximo > ahora.marca->maximo)
        return Vigencia::Vencida;
    // Same rewrite count and a maximum not lower: only rows appended, perhaps none, which the
    // caller counts above antes.marca->maximo.
    return Vigencia::SoloAltas;
}

Momento LeerMomento(sqlite3* db, quint64 ajustes) {
    Momento m;
    if (!db) return m;
    m.esquema = Pragma(db, QStringLiteral("PRAGMA main.schema_version"));
    m.esquemaTemp = Pragma(db, QStringLiteral("PRAGMA temp.schema_version"));
    m.datos = Pragma(db, QStringLiteral("PRAGMA main.data_version"));
    // The attached databases, told without a statement: with none, nothing more is read.
    for (int i = 2; const char* nombre = sqlite3_db_name(db, i); ++i) {
        const QString esquema = ado::sql::IdentificadorCitado(QString::fromUtf8(nombre));
        m.adjuntas << Pragma(db, QStringLiteral("PRAGMA %1.schema_version").arg(esquema))
                   << Pragma(db, QStringLiteral("PRAGMA %1.data_version").arg(esquema));
    }
    m.cambios = sqlite3_total_changes64(db);
    m.ajustes = ajustes;
    m.provisional = sqlite3_txn_state(db, nullptr) == SQLITE_TXN_WRITE;
    return m;
}

bool Instante::Empezar(sqlite3* db, quint64 ajustes) {
    marcas_.clear();
    momento_ = LeerMomento(db, ajustes);
    // Names cached under another schema version are dropped, and the cache is keyed only at a
    // valid moment outside a write transaction.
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
    // With no schema version to key the cache by, the name is asked of the engine every time.
    if (esquemaNombres_ < 0) {
        nombre = NombreTabla(db, tabla);
    } else {
        auto n = nombres_.constFind(llave);
        if (n == nombres_.constEnd()) n = nombres_.insert(llave, NombreTabla(db, tabla));
        nombre = *n;
    }
    // An absent mark (nullopt) is cached as well, so it is not asked again in this read.
    return *marcas_.insert(llave, LeerMarcaDe(db, nombre));
}

Momento Instante::ConMarca(sqlite3* db, const QString& tabla) {
    Momento m = momento_;
    m.marca = MarcaDe(db, tabla);
    return m;
}

Vigencia Instante::VigenciaPara(sqlite3* db, const Momento& antes, const QString& tabla) {
    Momento ahora = momento_;
    // The mark is read only when antes has one and data_version moved; otherwise VigenciaDe
    // decides before looking at it.
    if (antes.marca && antes.datos != ahora.datos) ahora.marca = MarcaDe(db, tabla);
    return VigenciaDe(antes, ahora);
}

}  // namespace ado::sqlite
