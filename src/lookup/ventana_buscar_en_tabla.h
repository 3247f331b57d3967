#pragma once
// Puts the lookup launcher behind the dialog seam's window "BuscarEnTabla",
// where the report form of the audit window asks for a voucher type.
namespace lookup {

void RegistrarVentanaBuscarEnTabla();

}  // namespace lookup
