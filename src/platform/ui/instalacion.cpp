/*
 * Reads installation settings by section and key from an INI file, by default the one in the
 * program's folder.
 */
#include "platform/ui/instalacion.h"

#include "platform/ui/aplicacion.h"
#include "platform/ui/archivo_ini.h"

namespace ui {

Instalacion::Instalacion() : archivo_(app().CarpetaPrograma() + QStringLiteral("/vqauditoria.ini")) {}
Instalacion::Instalacion(const QString& archivo) : archivo_(archivo) {}

QString Instalacion::Valor(const QString& seccion, const QString& clave, const QString& defecto) const {
    return LeerValorIni(archivo_, seccion, clave, defecto);
}

}  // namespace ui
