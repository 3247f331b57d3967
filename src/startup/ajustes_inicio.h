#pragma once
// The settings read once at start-up, and the company data of a business
// unit.
#include <QString>

namespace startup {

// Reads the start-up settings (state in estado_inicio.h). Every step skips
// its own failure; `carpetaPrograma` ends with its separator.
void CargarConfiguracion(const QString& carpetaPrograma);

// The fiscal identity of a business unit, with the company-wide settings as
// fallback for every output still empty. Sets gCondicionIva and
// gCondIvaEmpresa (a VAT condition that is no number reads as 0).
void ObtieneDatosEmpresa(const QString& uNegocio, QString& razonSocial, QString& cuit, QString& inicioActividades,
                         QString& ingresosBrutos, QString& condicionIva, QString& pdv, QString& domicilio);

// The tax number a voucher of the business unit prints: the unit's own, else
// the company's setting "CUIT". No global is touched.
QString CuitEmpresa(const QString& uNegocio);

// A VAT condition or similar code as a whole number; 0 when it is no number
// or out of range.
qint16 EnteroOCero(const QString& texto);

}  // namespace startup
