/*
 * Maps the runtime's error numbers to their fixed Spanish descriptions, and builds the exception
 * the utility classes throw, which carries the number, that description and its UTF-8 bytes for
 * what().
 */
#include "util/error_util.h"

namespace util {

QString DescripcionError(int numero) {
    switch (numero) {
    case kErrArgumento: return QStringLiteral("Llamada a procedimiento o argumento no válidos");
    case kErrDesbordamiento: return QStringLiteral("Desbordamiento");
    case kErrSubindice: return QStringLiteral("El subíndice está fuera del intervalo");
    case kErrTipos: return QStringLiteral("No coinciden los tipos");
    case kErrPila: return QStringLiteral("Espacio de pila insuficiente");
    case kErrUsoNulo: return QStringLiteral("Uso no válido de Null");
    case kErrObjetoRequerido: return QStringLiteral("Se requiere un objeto");
    case kErrMetodo: return QStringLiteral("El objeto no acepta esta propiedad o método");
    case kErrClaveRepetida:
        return QStringLiteral("Esta clave ya está asociada con un elemento de esta colección");
    // Numbers without a fixed wording, such as 1234, read "Error 1234".
    default: return QStringLiteral("Error %1").arg(numero);
    }
}

// local8_ is declared after descripcion_, so it is initialised after it and holds the finished
// description's bytes.
ErrorUtil::ErrorUtil(int numero)
    : numero_(numero), descripcion_(DescripcionError(numero)), local8_(descripcion_.toUtf8()) {}

}  // namespace util
