#include "demo/generador.h"

namespace demo {

bool CrearBasesDemo(const OpcionesDemo&, QString* error) {
    if (error) *error = QStringLiteral("No implementado");
    return false;
}
bool CrearBaseDemo(ado::Connection&, int, unsigned, QString* error) {
    if (error) *error = QStringLiteral("No implementado");
    return false;
}
bool CrearBaseEstadisticas(ado::Connection&, QString* error) {
    if (error) *error = QStringLiteral("No implementado");
    return false;
}

}  // namespace demo
