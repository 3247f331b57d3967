/*
 * Decides whether something learnt at an earlier moment still holds at a later one, from the
 * schema version, this connection's own changes, other connections' commits and the table's mark.
 */
#include "platform/ado/sqlite/mapa_paginas.h"

namespace ado::sqlite {

Vigencia VigenciaDe(const Momento& antes, const Momento& ahora) {
    if (antes.esquema < 0 || antes.esquema != ahora.esquema || antes.cambios != ahora.cambios) return Vigencia::Vencida;
    if (antes.datos == ahora.datos) return Vigencia::Igual;
    // Another connection committed: only a mark proves what.
    if (!antes.marca || !ahora.marca || antes.marca->reescrituras != ahora.marca->reescrituras ||
        antes.marca->maximo > ahora.marca->maximo)
        return Vigencia::Vencida;
    // Same maximum: the commits added no rows above the mark; a higher one means rows were
    // appended past it.
    return antes.marca->maximo == ahora.marca->maximo ? Vigencia::Igual : Vigencia::ConAltas;
}

}  // namespace ado::sqlite
