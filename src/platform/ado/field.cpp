/*
 * Appends a chunk to a field's value, as UTF-8 text for character column types and as raw bytes
 * for any other type, and marks the field changed.
 */
#include "platform/ado/field.h"

#include "platform/ado/tipos.h"

namespace ado {

void Field::AppendChunk(const QByteArray& trozo) {
    const bool texto = tipo_ == adChar || tipo_ == adWChar || tipo_ == adVarChar ||
                       tipo_ == adLongVarChar || tipo_ == adVarWChar || tipo_ == adLongVarWChar;
    // A null value starts from empty.
    const bool conValor = valor_.isValid() && !valor_.isNull();
    if (texto) {
        valor_ = (conValor ? valor_.toString() : QString()) + QString::fromUtf8(trozo);
    } else {
        QByteArray actual = conValor ? valor_.toByteArray() : QByteArray();
        actual.append(trozo);
        valor_ = actual;
    }
    cambiado_ = true;
}

}  // namespace ado
