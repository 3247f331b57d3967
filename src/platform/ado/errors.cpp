/*
 * Gives the error at an index, or a shared empty Error.
 */
#include "platform/ado/errors.h"

namespace ado {

const Error& Errors::Item(int i) const {
    static const Error vacio;
    if (i < 0 || i >= lista_.size()) return vacio;
    return lista_.at(i);
}

}  // namespace ado
