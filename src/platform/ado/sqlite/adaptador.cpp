#include "platform/ado/sqlite/adaptador.h"

namespace ado::sqlite {

Adaptacion AdaptarSqlServer(const QString& sql, const ContextoAdaptacion&) {
    Adaptacion a;
    a.sentencias.append({sql, QString(), false});
    return a;
}

}  // namespace ado::sqlite
