#include "platform/kit/archivo_ini.h"

#include "platform/kit/ruta.h"
#include "platform/ui/archivo_ini.h"

namespace kit {

QString ArchivoIni::LeerValor(const QString& archivo, const QString& seccion, const QString& clave,
                              const QString& defecto) const {
    if (archivo.trimmed().isEmpty()) return defecto;
    return ui::LeerValorIni(RutaReal(archivo), seccion, clave, defecto);
}

}  // namespace kit
