#pragma once
// The login check against TA_USUARIOS and the log-in row of Control_Acceso.
#include <QString>

namespace startup {

// True when a row of the user (trimmed name, this family's SISTEMA values)
// holds the password, compared without regard to case after decoding. On a
// found row the logged user becomes `usuario` as given.
bool ValidaUsuario(const QString& usuario, const QString& clave);

// One row in Control_Acceso for the logged user (`formulario` empty: the
// executable's name). Failures never stop the caller.
void RegistrarIngreso(const QString& formulario = QString());

}  // namespace startup
