#pragma once
// The restaurant part of the demo: order vouchers with kitchen and bar items,
// and the kitchen-printer table of the demo workstation.
#include <QString>

namespace demo {

struct ContextoDemo;

bool CargarComandas(ContextoDemo& c);

// Writes <carpeta>/Comanderas.cfg with this workstation's kitchen (COCINA)
// and bar (BARRA) printers on COM9, which the demo installation file maps
// to the device "comandera" in the program folder (socat makes it).
bool EscribirComanderasDemo(const QString& carpeta, QString* error);

}  // namespace demo
