#pragma once
// The start-up's windows through the dialogs: the banner "Dll_Display"
// (VentanaDisplay) and the connection dialog "frmAcceso" (VentanaAcceso).
// This is the one place that shows them.
//
//   Ventana("Dll_Display", {"Operacion": "CartelInicio", "Titulo", "PermiteCancelar"})
//   Ventana("Dll_Display", {"Operacion": "CartelMostrar", "Linea1", "Linea2", "Linea3"})
//       -> bool Cancelado
//   Ventana("Dll_Display", {"Operacion": "CartelCerrar"})
//   Ventana("frmAcceso", {"TxtDbName", "TxtServidor", "TxtUserId", "TxtUserPassword",
//                         "CboPlataformaDB": 0})
//       -> {"Aceptar": bool, "TxtDbName", "TxtServidor", "TxtUserId",
//           "TxtUserPassword", "CboPlataformaDB": int}
#include <QString>

namespace startup {

void CartelInicio(const QString& titulo, bool permiteCancelar);
bool CartelMostrar(const QString& linea1, const QString& linea2, const QString& linea3);
// Closes the banner when it is shown.
void CartelCerrar();
bool CartelAbierto();

struct RespuestaAcceso {
    bool Aceptar = false;
    QString TxtDbName;
    QString TxtServidor;
    QString TxtUserId;
    QString TxtUserPassword;
    int CboPlataformaDB = 0;
};

// Shows the connection dialog filled with the given texts and platform 0. On
// "Conectar" the login state takes the typed user and password as typed.
RespuestaAcceso MostrarAcceso(const QString& dbName, const QString& servidor, const QString& usuario,
                              const QString& clave);

}  // namespace startup
