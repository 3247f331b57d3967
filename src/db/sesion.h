#pragma once
// The login state the start-up writes and the database object reads. The
// start-up routine and its connection dialog own these values; they live here
// because the database object is the lowest layer that reads them.
#include <QString>

namespace db {

struct EstadoSesion {
    QString gUsuarioLogeado;   // application user who logged in
    QString gClaveUsuario;     // that user's password (never logged or shown)
    // Journal entries are confidential ("SS_CONFIDENCIALIDAD" setting): the
    // security views then cover MV_ASIENTOS too.
    bool gConfidencialidad = false;
    // The application user whose login check passed (DB_Dll::ValidaAdministrador
    // records it); empty until then. A later reopen decides the administrator
    // flag for this user.
    QString gUsuarioValidado;
};

EstadoSesion& sesion();

}  // namespace db
