#pragma once
// The demo database of the small demo windows: made in the data folder when
// missing, then opened as the database object's connection.
#include "db/db_dll.h"
#include "demo/generador.h"
#include "platform/ui/aplicacion.h"
#include "startup/frm_acceso.h"

#include <QDir>
#include <QFileInfo>
#include <cstdio>

namespace app_demo {

// false (with the reason on stderr) when the database cannot be made or opened.
inline bool AbrirBaseDemo(int filasAuditoria = 0) {
    const QString carpeta = ui::app().CarpetaDatos();
    if (!QFileInfo::exists(QDir(carpeta).filePath(QStringLiteral("DEMO.sqlite")))) {
        demo::OpcionesDemo opciones;
        opciones.carpeta = carpeta;
        if (filasAuditoria > 0) opciones.filasAuditoria = filasAuditoria;
        QString error;
        if (!demo::CrearBasesDemo(opciones, &error)) {
            std::fprintf(stderr, "No se pudo crear la base de demostración: %s\n", qPrintable(error));
            return false;
        }
    }
    db::gDB().OpenServerADODB(false, ado::adUseClient, demo::CadenaConexionDemo(QStringLiteral("DEMO")), false, true, startup::VentanaAcceso);
    return db::gDB().gOpenFlag;
}

}  // namespace app_demo
