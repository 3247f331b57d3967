#pragma once
// The voucher-type lookup of the report form. The lookups build on this
// library, so the form reaches their launcher through the dialog seam: the
// window "BuscarEnTabla" takes the launcher's arguments under these keys and
// answers a map with the same keys after the lookup (an invalid answer, or an
// empty "CampoDevuelto", when nothing was chosen).
#include <QString>

namespace audit {

inline const QString kVentanaBuscarEnTabla = QStringLiteral("BuscarEnTabla");
inline const QString kBuscarTabla = QStringLiteral("Tabla");
inline const QString kBuscarCamposMostrar = QStringLiteral("CamposMostrar");
inline const QString kBuscarCampoDevuelto = QStringLiteral("CampoDevuelto");
inline const QString kBuscarCampoExtra = QStringLiteral("CampoExtra");
inline const QString kBuscarSinMascara = QStringLiteral("UsarSinMascara");
inline const QString kBuscarWhere = QStringLiteral("Where");

}  // namespace audit
