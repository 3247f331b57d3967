#pragma once
// Puts the real start-up windows behind their names in the dialog seam:
// "Dll_Display" (the banner) and "frmAcceso" (the connection dialog). The
// program's entry calls it once, before the start-up routine runs.
namespace startup {

void RegistrarVentanas();

}  // namespace startup
